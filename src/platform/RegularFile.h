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
//
// The player's own files (the functions below OpenRegularFile) never go
// through a symbolic link: not at the file itself, and, for a path relative
// to the home folder, not at any folder on the way, so a link planted in
// the home cannot send the game's reads or writes elsewhere.

// Opens `path` for reading if it is a regular file; nullptr otherwise (also
// when it is missing or unreadable). The caller closes it with fclose. Links
// are followed: this is for the game's media, which a package may link.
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
// "PATH.tmp" beside it (made anew, never through a link; another name when
// something that cannot be removed holds that one), are flushed to the
// disk, and the temporary file is renamed over `path`. False (and the old
// file untouched) when anything fails (a full disk, a file-size limit),
// or when `path` is a folder, a FIFO or a device: those are left alone. A
// link at `path` is replaced by the file, never written through.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Removes the file (or link) `path`; true when nothing is left by that name.
bool RemoveFile(const std::string& path);

// Gives the regular file `from` the name `to` when nothing has that name
// (links are neither followed nor moved). False when it was not renamed.
bool RenameFileIfFree(const std::string& from, const std::string& to);

// A write beyond the process's file-size limit fails like a full disk
// instead of ending the program (the signal it raises is ignored): the
// game then reports the failed save and keeps the previous file.
void KeepRunningPastFileSizeLimit();

// Whether `path` names an existing regular file (a link is not one).
bool IsRegularFile(const std::string& path);

// The saved game of a player: "save/NAME.sav", the name in UTF-8 as every
// file name of the system is. Nothing when the name is empty, holds a
// control character, a path separator, a character without a single-byte
// form (the profile files keep names in Windows-1251), or is "." or "..":
// such a name could reach outside the save folder (or name the folder
// itself), so it has no saved game.
std::optional<std::string> PlayerSavePath(std::string_view playerNameUtf8);
// Where builds before UTF-8 file names kept that save: the name in
// Windows-1251 bytes. The same as PlayerSavePath for a name in ASCII.
std::optional<std::string> LegacyPlayerSavePath(std::string_view playerNameUtf8);

}  // namespace zelgara
