#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelgara {

// settings.opt: three bytes, the sound volume, the music volume (0-100
// each) and whether the game runs full screen (not 0). A short file gives
// what it has; bytes past the third are ignored.
struct SettingsFile {
    static constexpr std::size_t kSize = 3;

    std::optional<int> soundVolume;  // nothing: keep the default
    std::optional<int> musicVolume;
    bool fullScreen = true;

    // Never fails: every byte string gives settings within range (volumes
    // above 100 are read as 100).
    static SettingsFile Decode(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> Encode(int soundVolume, int musicVolume, bool fullScreen);
};

}  // namespace zelgara
