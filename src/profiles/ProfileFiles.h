#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelgara {

// The profile files, relative to the working folder: the player list (one
// name per CR LF line, in the order of adding) and the current player (the
// first line of "save/default"; empty when there is none). Both are
// Windows-1251 on disk.
constexpr const char* kSaveFolder = "save";
constexpr const char* kPlayerListFile = "save/players.lst";
constexpr const char* kCurrentPlayerFile = "save/default";
// More than any list a player could type; of a bigger file the names are
// read this far, and the rest is kept as it is when the list is written.
constexpr std::size_t kMaxPlayerListBytes = 1 << 20;
// A list file beyond this is not even kept: it is left alone, unwritten.
constexpr std::size_t kMaxKeptPlayerListBytes = 64 << 20;

// The names of a list file: lines (CR LF or LF) trimmed; empty lines, names
// that could not be a profile and second spellings of a profile already
// listed are left out, so the list is always a set of distinct profiles.
// Names keep at most 255 characters.
std::vector<std::string> DecodePlayerList(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodePlayerList(const std::vector<std::string>& names);

// A list file as read: the names it shows, and what it holds that is not
// shown, so that writing the list back loses nothing a player typed. Lines
// left out (a second spelling of a profile, a line that could not be a
// profile) are kept as they were, and so is everything past the part that
// is read (kMaxPlayerListBytes, cut at a line's end).
struct PlayerListFile {
    std::vector<std::string> names;
    std::vector<std::string> skippedLines;  // single-byte, without line ends
    std::string unreadTail;                 // single-byte, as on disk
};
PlayerListFile ParsePlayerList(std::span<const std::uint8_t> bytes);
// The file for `names`, with the kept lines and tail of `read` after them. A
// second spelling is kept only while its profile is still listed: a player
// deleted from the list takes their other spellings along.
std::vector<std::uint8_t> EncodePlayerList(const std::vector<std::string>& names, const PlayerListFile& read);

// The current player of a default file: the profile name of its first line
// (at most 15 characters); empty when the file is empty or the name could
// not be a profile.
std::string DecodeCurrentPlayer(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeCurrentPlayer(std::string_view name);

// Makes the save folder and the two profile files (empty) where they are
// missing; what exists is left alone. False when something could not be made.
bool PrepareProfileFiles();
// The files as they are on disk; nothing when a file cannot be read (missing,
// not a regular file, no permission).
std::optional<std::vector<std::string>> ReadPlayerList();
std::optional<std::string> ReadCurrentPlayer();
// Written whole or not at all (a temporary file renamed over the old one).
// The file keeps what it holds besides the names shown (ParsePlayerList).
bool WritePlayerList(const std::vector<std::string>& names);
bool WriteCurrentPlayer(std::string_view name);
// A current player missing from the list (the program stopped between the
// two writes of a new player) is added back to it. False when the list
// cannot be read or written.
bool ListCurrentPlayer(std::string_view name);
// Deletes the saved game of the profile a list name stands for. True when
// no saved game of that profile is left.
bool DeleteSavedGame(std::string_view listName);

}  // namespace zelgara
