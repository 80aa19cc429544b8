/*
 * Reads and writes the player list and the current-player file, converting between UTF-8 in memory
 * and Windows-1251 on disk. ParsePlayerList splits a list into the names shown and what a rewrite
 * must keep: the skipped lines and an unread tail. WritePlayerList reads the file again and hands
 * both to EncodePlayerList. The current player is one line cut to 15 characters.
 */
#include "profiles/ProfileFiles.h"

#include "platform/RegularFile.h"
#include "platform/Text1251.h"
#include "profiles/PlayerNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_set>

namespace zelgara {

namespace {

constexpr std::size_t kMaxNameCharacters = 255;

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<std::uint8_t> AsBytes(std::string_view text) { return {text.begin(), text.end()}; }

bool Exists(const char* path) {
    struct stat st;
    return ::lstat(path, &st) == 0;
}

}  // namespace

PlayerListFile ParsePlayerList(std::span<const std::uint8_t> bytes) {
    PlayerListFile file;
    std::string_view text = AsText(bytes);
    // Beyond the part that is read, whole lines are kept unread.
    if (text.size() > kMaxPlayerListBytes) {
        // The cut falls after the last line end within the first kMaxPlayerListBytes bytes; with
        // none there, keep is 0 and the whole file becomes the tail, showing no names.
        const std::size_t cut = text.rfind('\n', kMaxPlayerListBytes - 1);
        const std::size_t keep = cut == std::string_view::npos ? 0 : cut + 1;
        file.unreadTail = std::string(text.substr(keep));
        text = text.substr(0, keep);
    }
    std::unordered_set<std::string> profiles;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string name = TrimName(ShortText(Cp1251ToUtf8(line), kMaxNameCharacters));
        const NameVerdict verdict = CheckNewName({}, name);
        // Blank lines are dropped outright rather than kept, so a rewrite removes them.
        if (verdict == NameVerdict::Empty) continue;
        // A line that could not be a profile, or whose folded profile name was seen on an earlier
        // line, goes to skippedLines as its raw bytes without the CR; the first spelling of a
        // profile wins.
        if (verdict != NameVerdict::Accepted || !profiles.insert(FoldCase(ProfileName(name))).second) {
            file.skippedLines.emplace_back(line);
            continue;
        }
        file.names.push_back(name);
    }
    return file;
}

std::vector<std::string> DecodePlayerList(std::span<const std::uint8_t> bytes) {
    return ParsePlayerList(bytes).names;
}

std::vector<std::uint8_t> EncodePlayerList(const std::vector<std::string>& names) {
    return EncodePlayerList(names, {});
}

std::vector<std::uint8_t> EncodePlayerList(const std::vector<std::string>& names, const PlayerListFile& read) {
    std::string text;
    for (const std::string& name : names) text += Utf8ToCp1251(name) + "\r\n";
    for (const std::string& line : read.skippedLines) {
        const std::string name = TrimName(ShortText(Cp1251ToUtf8(line), kMaxNameCharacters));
        // A kept line that is now a usable name whose profile is no longer listed is dropped;
        // unusable lines and spellings of a listed profile are written back.
        if (CheckNewName({}, name) == NameVerdict::Accepted &&
            std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameProfile(n, name); }))
            continue;
        text += line + "\r\n";
    }
    text += read.unreadTail;
    return AsBytes(text);
}

std::string DecodeCurrentPlayer(std::span<const std::uint8_t> bytes) {
    std::string_view line = AsText(bytes);
    line = line.substr(0, line.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only the first 15 characters count, so a long line is cut before it is decoded.
    const std::string name = ProfileName(Cp1251ToUtf8(line.substr(0, kPlayerNameLength)));
    return IsUsableName(name) ? name : std::string();
}

std::vector<std::uint8_t> EncodeCurrentPlayer(std::string_view name) {
    return name.empty() ? std::vector<std::uint8_t>{} : AsBytes(Utf8ToCp1251(name) + "\r\n");
}

bool PrepareProfileFiles() {
    // EEXIST is accepted so that a folder made between the check and mkdir still counts as there.
    if (!Exists(kSaveFolder) && ::mkdir(kSaveFolder, 0755) != 0 && errno != EEXIST) return false;
    bool ok = true;
    for (const char* file : {kPlayerListFile, kCurrentPlayerFile})
        if (!Exists(file)) ok = WriteFileAtomically(file, {}) && ok;
    return ok;
}

std::optional<std::vector<std::string>> ReadPlayerList() {
    const auto bytes = ReadRegularFile(kPlayerListFile, kMaxPlayerListBytes + 1);
    if (!bytes) return std::nullopt;
    return DecodePlayerList(*bytes);
}

std::optional<std::string> ReadCurrentPlayer() {
    // The first line is all that is read of it; a long file is read this far.
    const auto bytes = ReadRegularFile(kCurrentPlayerFile, 4096);
    if (!bytes) return std::nullopt;
    return DecodeCurrentPlayer(*bytes);
}

bool WritePlayerList(const std::vector<std::string>& names) {
    // What the file holds besides the names shown goes back with them; a
    // list too big to keep is left alone rather than cut.
    PlayerListFile kept;
    // If the file cannot be read at all, kept stays empty and the list is written with the names
    // alone.
    if (const auto bytes = ReadRegularFile(kPlayerListFile, kMaxKeptPlayerListBytes + 1)) {
        if (bytes->size() > kMaxKeptPlayerListBytes) return false;
        kept = ParsePlayerList(*bytes);
    }
    return WriteFileAtomically(kPlayerListFile, EncodePlayerList(names, kept));
}

bool ListCurrentPlayer(std::string_view name) {
    if (name.empty()) return true;
    auto names = ReadPlayerList();
    if (!names) return false;
    for (const std::string& listed : *names)
        if (SameProfile(listed, name)) return true;
    names->emplace_back(name);
    return WritePlayerList(*names);
}

bool WriteCurrentPlayer(std::string_view name) {
    return WriteFileAtomically(kCurrentPlayerFile, EncodeCurrentPlayer(name));
}

bool DeleteSavedGame(std::string_view listName) {
    const std::string profile = ProfileName(listName);
    const auto path = PlayerSavePath(profile);
    if (!path) return true;  // such a name never had a file
    // Every base and suffix is tried even after a failure; with no legacy path the first base is
    // tried twice.
    bool gone = true;
    // The backup, a temporary file left by an interrupted save, and the same
    // files under the single-byte name of older builds belong to the profile too.
    for (const std::string& base : {*path, LegacyPlayerSavePath(profile).value_or(*path)})
        for (const char* suffix : {"", ".tmp", ".bak", ".bak.tmp"})
            if (!RemoveFile(base + suffix)) gone = false;
    return gone;
}

}  // namespace zelgara
