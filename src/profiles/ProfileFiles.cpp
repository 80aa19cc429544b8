#include "profiles/ProfileFiles.h"

#include "platform/RegularFile.h"
#include "platform/Text1251.h"
#include "profiles/PlayerNames.h"

#include <sys/stat.h>
#include <unistd.h>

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

std::vector<std::string> DecodePlayerList(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> names;
    std::unordered_set<std::string> profiles;
    const std::string_view text = AsText(bytes);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string name = TrimName(ShortText(Cp1251ToUtf8(line), kMaxNameCharacters));
        if (CheckNewName({}, name) != NameVerdict::Accepted) continue;
        if (!profiles.insert(FoldCase(ProfileName(name))).second) continue;
        names.push_back(name);
    }
    return names;
}

std::vector<std::uint8_t> EncodePlayerList(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += Utf8ToCp1251(name) + "\r\n";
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
    if (!Exists(kSaveFolder) && ::mkdir(kSaveFolder, 0755) != 0 && errno != EEXIST) return false;
    bool ok = true;
    for (const char* file : {kPlayerListFile, kCurrentPlayerFile})
        if (!Exists(file)) ok = WriteFileAtomically(file, {}) && ok;
    return ok;
}

std::optional<std::vector<std::string>> ReadPlayerList() {
    const auto bytes = ReadRegularFile(kPlayerListFile, kMaxPlayerListBytes);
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
    return WriteFileAtomically(kPlayerListFile, EncodePlayerList(names));
}

bool WriteCurrentPlayer(std::string_view name) {
    return WriteFileAtomically(kCurrentPlayerFile, EncodeCurrentPlayer(name));
}

bool DeleteSavedGame(std::string_view listName) {
    const auto path = PlayerSavePath(ProfileName(listName));
    if (!path) return true;  // such a name never had a file
    bool gone = true;
    // A temporary file left by an interrupted save belongs to the profile too.
    for (const std::string& file : {*path, *path + ".tmp"})
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) gone = false;
    return gone;
}

}  // namespace zelgara
