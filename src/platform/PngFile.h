#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelgara {

// Writes straight RGBA pixels as a PNG file; false when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace zelgara
