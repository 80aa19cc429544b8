#pragma once

#include <cstdint>

namespace zelgara {

// Record types of the media archives. Type 1 is an image; the others are ours.
enum class RecordType : std::uint32_t {
    Data = 0,
    Image = 1,
    FontDescriptor = 2,
    Cursor = 3,
    Sound = 4,
    Effect = 5,
};

}  // namespace zelgara
