#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelgara {

// The rules of player names. Names are UTF-8 in memory; on disk they are
// single-byte (Windows-1251), so a name is made only of characters that
// have a single-byte form.

// The current player's name and the save file use at most this many
// characters of a name; the list keeps names whole.
constexpr std::size_t kPlayerNameLength = 15;

// The name without spaces (and tabs, no-break spaces) around it.
std::string TrimName(std::string_view name);

// A character folded for comparing names ignoring case: Latin and Cyrillic
// capitals (Ё, Ў, Є, Ґ... included) become small letters.
char32_t FoldCase(char32_t c);
// The whole text folded (malformed bytes as U+FFFD).
std::string FoldCase(std::string_view utf8);

// What a list line gives as the current player's name and the save file's
// name: its first 15 characters, without the spaces at their end.
std::string ProfileName(std::string_view listName);

// Whether two list names are one profile: their profile names are equal
// ignoring case, so they would share the current-player line and the
// saved game ("Игрок" and "игрок"; two long names with the same first 15
// characters).
bool SameProfile(std::string_view a, std::string_view b);

// Whether a name can hold the character: one with a single-byte form that
// is neither a control character nor a path separator.
bool IsNameCharacter(char32_t c);

// Whether a (trimmed) name can be a profile: not empty, and its profile
// name is a file name inside the save folder (no separator, no control
// character, not "." or "..", every character with a single-byte form).
bool IsUsableName(std::string_view name);

// The answer to adding a name to a list.
enum class NameVerdict {
    Accepted,
    Empty,     // nothing but spaces: nothing happens
    Unusable,  // could not be a file in the save folder
    Taken,     // the list holds the same profile
};
NameVerdict CheckNewName(const std::vector<std::string>& list, std::string_view trimmedName);

}  // namespace zelgara
