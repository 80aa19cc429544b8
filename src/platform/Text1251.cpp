/*
 * Converts text between UTF-8 and Windows-1251, and counts or cuts UTF-8 by characters.
 * Utf8ToCp1251, CountCodepoints and ShortText all step through text with NextCodepoint, so they
 * share its rule of one U+FFFD per malformed byte. Bytes 0xC0 and above map to Cyrillic letters by
 * arithmetic, lower high bytes go through the table, and bytes below 0x80 pass unchanged.
 */
#include "platform/Text1251.h"

#include <array>

namespace zelgara {

namespace {

// Unicode code points of Windows-1251 bytes 0x80..0xFF (0 = unassigned).
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Expects b of 0x80 or more, since the table covers only the high half; e.g. 0xC0 gives U+0410 and
// 0xFF gives U+044F, and an unassigned byte gives 0.
char32_t HighToUnicode(unsigned char b) {
    if (b >= 0xC0) return char32_t(0x0410 + (b - 0xC0));  // А..я
    return kHigh[b - 0x80];
}

// Returns the byte, or -1 when the character has no Windows-1251 form; the table is searched
// linearly, skipping its unassigned entries.
int UnicodeToByte(char32_t cp) {
    if (cp < 0x80) return int(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return int(0xC0 + (cp - 0x0410));
    for (int i = 0; i < 64; ++i)
        if (kHigh[std::size_t(i)] != 0 && kHigh[std::size_t(i)] == cp) return 0x80 + i;
    return -1;
}

}  // namespace

// Expects pos below s.size().
char32_t NextCodepoint(std::string_view s, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(pos);
    int len;
    char32_t cp;
    if (c < 0x80) {
        ++pos;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + std::size_t(len) > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        unsigned char cc = byte(pos + std::size_t(k));
        if ((cc & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms ("C0 AF" for '/'), UTF-16 surrogates and numbers past
    // U+10FFFF are not characters: a check made on the decoded text must
    // not be dodged by spelling a character another way.
    static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    // E.g. "C0 AF" builds 0x2F, below the two-byte least of 0x80, so it gives U+FFFD and moves one
    // byte; the lone AF then fails as a lead byte and gives another U+FFFD.
    if (cp < kLeast[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++pos;
        return 0xFFFD;
    }
    pos += std::size_t(len);
    return cp;
}

// Writes one to four bytes by the size of cp, with no range check; e.g. U+0410 becomes D0 90.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::size_t CountCodepoints(std::string_view s) {
    std::size_t n = 0;
    // Each malformed byte counts as one character, as NextCodepoint decodes it.
    for (std::size_t pos = 0; pos < s.size(); ++n) NextCodepoint(s, pos);
    return n;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    // The input size is enough, since each character takes at least one input byte and exactly one
    // output byte.
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        int b = UnicodeToByte(NextCodepoint(utf8, pos));
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    // Doubling is only a hint: characters from U+0800 take three bytes.
    out.reserve(cp1251.size() * 2);
    for (char ch : cp1251) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            char32_t cp = HighToUnicode(b);
            AppendUtf8(out, cp ? cp : char32_t(0xFFFD));
        }
    }
    return out;
}

std::string ShortText(std::string_view utf8, std::size_t limit) {
    std::size_t pos = 0, n = 0;
    while (pos < utf8.size() && n < limit) {
        NextCodepoint(utf8, pos);
        ++n;
    }
    // Cutting at pos keeps whole characters; a limit of 0 gives an empty string.
    return std::string(utf8.substr(0, pos));
}

}  // namespace zelgara
