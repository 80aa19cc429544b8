#pragma once

// Builds layout files byte by byte for the tests, so that the reader is
// checked against the format itself rather than against our own writer.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zelgara::test {

struct Bytes {
    std::vector<std::uint8_t> b;

    Bytes& u8(unsigned v) {
        b.push_back(std::uint8_t(v));
        return *this;
    }
    Bytes& le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(i < 8 ? std::uint8_t(v >> (8 * i)) : 0);
        return *this;
    }
    Bytes& raw(std::string_view s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // A length byte and the characters (names, short strings).
    Bytes& name(std::string_view s) { return u8(unsigned(s.size())).raw(s); }
    Bytes& append(const Bytes& other) {
        b.insert(b.end(), other.b.begin(), other.b.end());
        return *this;
    }
    std::size_t size() const { return b.size(); }
};

// The empty entry of a 32-bit resource file, then the entry of the data.
inline Bytes Header32() {
    Bytes h;
    h.le(0, 4).le(0x20, 4).le(0xFFFF, 4).le(0xFFFF, 4).le(0, 16);
    // Data entry: size, header size 32, type RT_RCDATA, name by ordinal 1.
    h.le(0, 4).le(32, 4).le(0x000AFFFF, 4).le(0x0001FFFF, 4).le(0, 4).le(0x1030, 2).le(0, 2).le(0, 4).le(0, 4);
    return h;
}

inline Bytes Header16(std::string_view resourceName = "TWCONTROL") {
    Bytes h;
    h.u8(0xFF).le(10, 2).raw(resourceName).u8(0).le(0x1030, 2).le(0, 4);
    return h;
}

// "TPF0" and a root TWControl named `name` holding `body` (properties,
// the end of properties, children and the end of children are up to it).
inline Bytes Stream(const Bytes& body) {
    Bytes s;
    s.raw("TPF0");
    s.append(body);
    return s;
}

}  // namespace zelgara::test
