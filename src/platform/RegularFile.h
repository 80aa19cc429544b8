#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelgara {

// Files the game reads are opened only when they are regular files: a FIFO,
// a device or a folder put where a file is expected would otherwise block
// start-up for ever or read endless data. Opening never blocks, and the
// check is made on the opened file, so nothing can be swapped in between.

// Opens `path` for reading if it is a regular file; nullptr otherwise (also
// when it is missing or unreadable). The caller closes it with fclose.
std::FILE* OpenRegularFile(const std::string& path);

// The first `maxBytes` bytes of a regular file, or nothing when the file is
// missing, not a regular file, or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& path,
                                                          std::size_t maxBytes);

// Replaces the content of `path` with `bytes` when it is a regular file or
// does not exist yet; false (nothing written) for anything else, or when
// the file cannot be written.
bool WriteRegularFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Replaces `path` with `bytes` so that a crash or a full disk at any moment
// leaves either the old file or the new one whole: the bytes go to
// "PATH.tmp" beside it (made anew, never through a link), are flushed to
// the disk, and the temporary file is renamed over `path`. False (and the
// old file untouched) when anything fails, or when `path` exists and is not
// a regular file: a FIFO or a device put there is left alone.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Whether `path` names an existing regular file (links followed).
bool IsRegularFile(const std::string& path);

// The saved game of a player: "save/NAME.sav", the name in the single-byte
// code page of the profile files. Nothing when the name is empty, holds a
// control character, a path separator, a character without a single-byte
// form, or is "." or "..": such a name could reach outside the save folder
// (or name the folder itself), so it has no saved game.
std::optional<std::string> PlayerSavePath(std::string_view playerNameUtf8);

}  // namespace zelgara
