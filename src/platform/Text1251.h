#pragma once

#include <string>
#include <string_view>

namespace zelgara {

// Texts are UTF-8 in memory. Windows-1251 appears only where a file format
// asks for it (saved games, profile files).

// Characters without a Windows-1251 form become '?'.
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);

// Decodes one character at `pos` and advances it; malformed bytes (overlong
// forms, surrogates and code points past U+10FFFF included) decode as
// U+FFFD one byte at a time, so decoding always makes progress.
char32_t NextCodepoint(std::string_view utf8, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);
std::size_t CountCodepoints(std::string_view utf8);

// The short text: at most `limit` characters (255 by default), counted in
// characters, never cutting one in half.
std::string ShortText(std::string_view utf8, std::size_t limit = 255);

}  // namespace zelgara
