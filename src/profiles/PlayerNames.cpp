/*
 * Holds the rules for player names: trimming by whole UTF-8 characters, case folding for Latin and
 * Cyrillic capitals, and the checks for adding a name. Comparisons go through ProfileName, the
 * first 15 characters trimmed, so names that differ only in case or past the 15th character are
 * one profile.
 */
#include "profiles/PlayerNames.h"

#include "platform/RegularFile.h"
#include "platform/Text1251.h"

namespace zelgara {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0; }

}  // namespace

// begin starts past the end and end at 0, so a name of spaces alone leaves begin >= end and gives
// an empty result; for "  ab " begin becomes 2 and end 4, giving "ab".
std::string TrimName(std::string_view name) {
    // Characters are walked whole, so a trim never cuts one in half.
    std::size_t begin = name.size(), end = 0;
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t start = pos;
        if (IsSpace(NextCodepoint(name, pos))) continue;
        if (begin == name.size()) begin = start;
        end = pos;
    }
    return begin < end ? std::string(name.substr(begin, end - begin)) : std::string();
}

char32_t FoldCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;  // А..Я
    // This block sits 0x50 below its small letters: Ё, U+0401, becomes ё, U+0451.
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;  // Ѐ..Џ, Ё and the others
    if (c == 0x0490) return 0x0491;                   // Ґ
    return c;
}

std::string FoldCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) AppendUtf8(out, FoldCase(NextCodepoint(utf8, pos)));
    return out;
}

std::string ProfileName(std::string_view listName) { return TrimName(ShortText(listName, kPlayerNameLength)); }

bool SameProfile(std::string_view a, std::string_view b) {
    return FoldCase(ProfileName(a)) == FoldCase(ProfileName(b));
}

bool IsNameCharacter(char32_t c) {
    if (c < 0x20 || c == 0x7F || c == U'/' || c == U'\\') return false;
    std::string utf8;
    AppendUtf8(utf8, c);
    // A character without a single-byte form converts to "?", so only a real question mark may
    // give that result.
    return c == U'?' || Utf8ToCp1251(utf8) != "?";
}

bool IsUsableName(std::string_view name) {
    const std::string profile = ProfileName(name);
    return !profile.empty() && PlayerSavePath(profile).has_value();
}

NameVerdict CheckNewName(const std::vector<std::string>& list, std::string_view name) {
    if (TrimName(name).empty()) return NameVerdict::Empty;
    // Every character of the whole name must survive the list file, not
    // only the part that names the save.
    if (!IsUsableName(name) || !PlayerSavePath(TrimName(name))) return NameVerdict::Unusable;
    for (const std::string& known : list)
        if (SameProfile(known, name)) return NameVerdict::Taken;
    return NameVerdict::Accepted;
}

}  // namespace zelgara
