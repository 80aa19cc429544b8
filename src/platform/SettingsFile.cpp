/*
 * Reads the three-byte settings file and writes it back; Decode fills only what the bytes present
 * hold.
 */
#include "platform/SettingsFile.h"

#include <algorithm>

namespace zelgara {

SettingsFile SettingsFile::Decode(std::span<const std::uint8_t> bytes) {
    auto volume = [](std::uint8_t b) { return std::min(100, int(b)); };
    SettingsFile s;
    if (bytes.size() >= 1) s.soundVolume = volume(bytes[0]);
    if (bytes.size() >= 2) s.musicVolume = volume(bytes[1]);
    s.fullScreen = bytes.size() >= 3 ? bytes[2] != 0 : true;
    return s;
}

// Keeps only the low byte of each volume; Decode reads any byte above 100 as 100.
std::vector<std::uint8_t> SettingsFile::Encode(int soundVolume, int musicVolume, bool fullScreen) {
    return {std::uint8_t(soundVolume & 0xFF), std::uint8_t(musicVolume & 0xFF), std::uint8_t(fullScreen ? 1 : 0)};
}

}  // namespace zelgara
