/*
 * Parses a layout file held in memory into a LayoutObject tree. ReadLayout builds a StreamReader
 * over the bytes and calls Header, which skips a 32-bit or 16-bit resource header and the "TPF0"
 * signature. It then calls Object, which reads a class name, an object name, the properties and
 * the children. Object, PropertiesUntilEnd and Value call one another recursively and raise a
 * depth count that is checked against kMaxDepth. Every read of the stream goes through Need, so a
 * file that ends early throws LayoutError naming the file and the byte offset. ReadLayoutFile
 * loads a file whole and hands it to ReadLayout.
 */
#include "gui/layout/LayoutFile.h"

#include "platform/Text1251.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace zelgara {

namespace {

// Deeper nesting than this is no dialog but a damaged or hostile file; the
// limit keeps the recursive reader far from the end of the stack.
constexpr int kMaxDepth = 48;

// In a 32-bit resource entry the type field is the word FFFF followed by the number 10 (RCDATA,
// raw data); read as one little-endian dword it gives this value.
constexpr std::uint32_t kResourceTypeRcData = 0x000AFFFF;

// A cursor over bytes the caller owns. fileName_ is a reference, so the caller's string must
// outlive the reader. pos_ only moves forward, except where Value rewinds it for an error message.
class StreamReader {
public:
    StreamReader(std::span<const std::uint8_t> bytes, const std::string& fileName)
        : bytes_(bytes), fileName_(fileName) {}

    // The offset in the message is pos_ at the moment of the throw, that is, after whatever part
    // of the item was already consumed.
    [[noreturn]] void Fail(const std::string& what) const {
        throw LayoutError("layout file \"" + fileName_ + "\": " + what + " at byte " + std::to_string(pos_));
    }
    [[noreturn]] void InvalidFormat() const {
        throw LayoutError("layout file \"" + fileName_ + "\": Invalid stream format");
    }

    std::size_t Remaining() const { return bytes_.size() - pos_; }
    std::size_t Pos() const { return pos_; }
    void Seek(std::size_t pos) { pos_ = pos; }

    // Comparing against Remaining, rather than adding n to pos_, keeps the check free of overflow
    // for any n.
    void Need(std::size_t n, const char* what) const {
        if (Remaining() < n) Fail(std::string("the file ends inside ") + what);
    }
    std::uint8_t U8(const char* what) {
        Need(1, what);
        return bytes_[pos_++];
    }
    // Reads little-endian with n from 1 to 8; for example the bytes 34 12 with n = 2 give 0x1234.
    std::uint64_t Unsigned(std::size_t n, const char* what) {
        Need(n, what);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(bytes_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }
    std::span<const std::uint8_t> Bytes(std::size_t n, const char* what) {
        Need(n, what);
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    // A length given as a signed 32-bit number; never negative and never
    // past the end of the file (checked before anything is allocated).
    std::size_t Length32(std::size_t unit, const char* what) {
        // The dword is reinterpreted as signed, so FF FF FF FF becomes -1 and is refused rather
        // than taken as about four billion.
        std::int32_t n = std::int32_t(std::uint32_t(Unsigned(4, what)));
        if (n < 0) Fail(std::string("negative length of ") + what);
        // Remaining is divided by unit instead of multiplying n, so the product cannot overflow.
        // For wide strings unit is 2: with 9 bytes left, n = 5 fails because 9 / 2 is 4.
        if (std::size_t(n) > Remaining() / unit) Fail(std::string("the length of ") + what + " runs past the end");
        return std::size_t(n);
    }
    // One length byte, then that many raw bytes with no code page conversion. A zero length gives
    // "", which callers use as a list terminator.
    std::string ShortName(const char* what) {
        std::uint8_t n = U8(what);
        auto s = Bytes(n, what);
        return std::string(s.begin(), s.end());
    }

    void Header();
    LayoutObject Object(int depth);
    LayoutValue Value(int depth);

private:
    std::vector<LayoutProperty> PropertiesUntilEnd(int depth);
    std::string Text1251(std::span<const std::uint8_t> s) {
        return Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(s.data()), s.size()));
    }

    std::span<const std::uint8_t> bytes_;
    const std::string& fileName_;
    std::size_t pos_ = 0;
};

void StreamReader::Header() {
    const auto& b = bytes_;
    // The lambda does no bounds checks of its own; each use below is guarded by a size test made
    // first.
    auto dword = [&](std::size_t at) {
        return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
               std::uint32_t(b[at + 3]) << 24;
    };
    // The 32-byte empty entry has data size 0, header size 0x20, and type and name both given as
    // FFFF ordinals; the data entry follows at offset 32.
    if (b.size() >= 32 && dword(0) == 0 && dword(4) == 0x20 && dword(8) == 0x0000FFFF && dword(12) == 0x0000FFFF) {
        // 32-bit resource file: the empty entry, then the entry of the data.
        if (b.size() < 32 + 12) InvalidFormat();
        // The data entry starts with its data size at offset 32 and its header size at 36, with
        // the type at 40. The data size is not used, because the stream ends by its own
        // terminators.
        std::uint32_t headerSize = dword(32 + 4);
        // pos_ = 32 + headerSize jumps over the whole entry header, including the name and version
        // fields, to the stream.
        if (dword(32 + 8) != kResourceTypeRcData || headerSize < 12 || headerSize > b.size() - 32) InvalidFormat();
        pos_ = 32 + std::size_t(headerSize);
    } else if (b.size() >= 3 && b[0] == 0xFF && b[1] == 10 && b[2] == 0) {
        // 16-bit resource file: type, zero-terminated name, flags and size.
        std::size_t end = 3;
        while (end < b.size() && b[end] != 0) ++end;
        // After the name's zero terminator there must be 6 bytes: 2 of flags and 4 of size. For
        // example, with the name "TW" at bytes 3 and 4 and the terminator at 5, the stream starts
        // at 5 + 1 + 6 = 12.
        if (end >= b.size() || b.size() - end - 1 < 6) InvalidFormat();
        pos_ = end + 1 + 6;
    } else {
        InvalidFormat();
    }
    if (Remaining() < 4 || std::memcmp(&b[pos_], "TPF0", 4) != 0) InvalidFormat();
    pos_ += 4;
}

LayoutObject StreamReader::Object(int depth) {
    // Depth grows by one per child object and per nested value, so both kinds of nesting count
    // against the same limit.
    if (depth > kMaxDepth) Fail("objects nested too deeply");
    LayoutObject obj;
    obj.className = ShortName("a class name");
    // An empty class name is refused. The object name may be empty.
    if (obj.className.empty()) Fail("an empty class name");
    obj.name = ShortName("an object name");
    obj.properties = PropertiesUntilEnd(depth);
    for (;;) {
        Need(1, "the child list");
        // A zero byte ends the child list. Any other byte is the class-name length of the next
        // child, so it is only peeked and left for the recursive call to read.
        if (bytes_[pos_] == 0) {
            ++pos_;
            break;
        }
        obj.children.push_back(Object(depth + 1));
    }
    return obj;
}

std::vector<LayoutProperty> StreamReader::PropertiesUntilEnd(int depth) {
    std::vector<LayoutProperty> props;
    for (;;) {
        std::string name = ShortName("a property name");
        if (name.empty()) break;
        // The value is read at depth + 1, so a property counts one level deeper than its object.
        LayoutValue value = Value(depth + 1);
        props.push_back({std::move(name), std::move(value)});
    }
    return props;
}

LayoutValue StreamReader::Value(int depth) {
    if (depth > kMaxDepth) Fail("values nested too deeply");
    // The position of the type byte is kept so that the unknown-type error can point at it.
    std::size_t at = pos_;
    std::uint8_t typeByte = U8("a value");
    LayoutValue v;
    v.type = LayoutValueType(typeByte);
    switch (v.type) {
        case LayoutValueType::Null:
        case LayoutValueType::Nil:
        case LayoutValueType::False:
        case LayoutValueType::True:
            break;
        // A zero byte ends the list. Because Null is type 0, a Null value can never appear as a
        // list item.
        case LayoutValueType::List:
            for (;;) {
                Need(1, "a list");
                if (bytes_[pos_] == 0) {
                    ++pos_;
                    break;
                }
                v.items.push_back(Value(depth + 1));
            }
            break;
        // Each cast sign-extends; for example an Int8 byte FF gives -1 and Int16 bytes 00 80 give
        // -32768.
        case LayoutValueType::Int8: v.integer = std::int8_t(Unsigned(1, "an Int8")); break;
        case LayoutValueType::Int16: v.integer = std::int16_t(Unsigned(2, "an Int16")); break;
        case LayoutValueType::Int32: v.integer = std::int32_t(Unsigned(4, "an Int32")); break;
        case LayoutValueType::Int64: v.integer = std::int64_t(Unsigned(8, "an Int64")); break;
        // Kept as the raw 64-bit count, without scaling.
        case LayoutValueType::Currency: v.integer = std::int64_t(Unsigned(8, "a currency value")); break;
        // An 80-bit number: a 64-bit mantissa with an explicit top bit, then a word with the sign
        // in bit 15 and a 15-bit exponent biased by 16383.
        case LayoutValueType::Extended: {
            std::uint64_t mantissa = Unsigned(8, "an extended number");
            std::uint16_t signExp = std::uint16_t(Unsigned(2, "an extended number"));
            int exponent = signExp & 0x7FFF;
            if (exponent == 0x7FFF) Fail("an infinite or undefined number");
            double m = double(mantissa);
            // The value is mantissa * 2^(exponent - 16383 - 63). For 1.0 the mantissa is 2^63 and
            // the exponent 16383, giving 2^63 * 2^-63 = 1. Exponent 0 is treated as 1, and
            // converting to double rounds the mantissa to 53 bits.
            v.real = std::ldexp(m, (exponent == 0 ? 1 : exponent) - 16383 - 63);
            if (signExp & 0x8000) v.real = -v.real;
            break;
        }
        case LayoutValueType::Single: {
            std::uint32_t bits = std::uint32_t(Unsigned(4, "a single number"));
            float f;
            std::memcpy(&f, &bits, 4);
            // The bits are copied into a float, and infinities and NaNs are refused.
            if (!std::isfinite(f)) Fail("an infinite or undefined number");
            v.real = f;
            break;
        }
        case LayoutValueType::Date: {
            std::uint64_t bits = Unsigned(8, "a date");
            double d;
            std::memcpy(&d, &bits, 8);
            if (!std::isfinite(d)) Fail("an infinite or undefined date");
            v.real = d;
            break;
        }
        // The bytes are Windows-1251 and are converted to UTF-8, so v.text can be longer than n.
        case LayoutValueType::String: {
            std::uint8_t n = U8("a string");
            v.text = Text1251(Bytes(n, "a string"));
            break;
        }
        case LayoutValueType::Ident:
            // Identifiers are taken as raw bytes, without conversion.
            v.text = ShortName("an identifier");
            if (v.text.empty()) Fail("an empty identifier");
            break;
        case LayoutValueType::LString: {
            std::size_t n = Length32(1, "a long string");
            v.text = Text1251(Bytes(n, "a long string"));
            break;
        }
        case LayoutValueType::Utf8String: {
            std::size_t n = Length32(1, "a UTF-8 string");
            auto s = Bytes(n, "a UTF-8 string");
            // Re-encode so that malformed bytes become U+FFFD, never pass on.
            for (std::size_t p = 0; p < s.size();)
                AppendUtf8(v.text, NextCodepoint(std::string_view(reinterpret_cast<const char*>(s.data()), s.size()), p));
            break;
        }
        case LayoutValueType::WString: {
            // n counts 16-bit units. Length32 has already checked that n * 2 bytes remain, so
            // Bytes below cannot fail.
            std::size_t n = Length32(2, "a wide string");
            auto s = Bytes(n * 2, "a wide string");
            for (std::size_t i = 0; i < n; ++i) {
                char32_t c = char32_t(s[2 * i]) | char32_t(s[2 * i + 1]) << 8;
                if (c >= 0xD800 && c < 0xDC00 && i + 1 < n) {
                    char32_t low = char32_t(s[2 * i + 2]) | char32_t(s[2 * i + 3]) << 8;
                    if (low >= 0xDC00 && low < 0xE000) {
                        // Joins a surrogate pair: D83D followed by DE00 gives 0x10000 + (0x3D <<
                        // 10) + 0x200 = 0x1F600, and the low unit is consumed.
                        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                        ++i;
                    }
                }
                // Any surrogate left at this point is unpaired, either a high one without a low
                // one after it or a lone low one, and becomes U+FFFD.
                if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
                AppendUtf8(v.text, c);
            }
            break;
        }
        case LayoutValueType::Binary: {
            std::size_t n = Length32(1, "binary data");
            auto s = Bytes(n, "binary data");
            v.bytes.assign(s.begin(), s.end());
            break;
        }
        // Element names run until an empty name.
        case LayoutValueType::Set:
            for (;;) {
                std::string name = ShortName("a set");
                if (name.empty()) break;
                v.names.push_back(std::move(name));
            }
            break;
        case LayoutValueType::Collection:
            for (;;) {
                Need(1, "a collection");
                std::uint8_t next = bytes_[pos_];
                if (next == 0) {
                    ++pos_;
                    break;
                }
                LayoutCollectionItem item;
                // An item may start with an index written as an Int8, Int16 or Int32 value. It is
                // only peeked here and then read through Value.
                if (next == std::uint8_t(LayoutValueType::Int8) || next == std::uint8_t(LayoutValueType::Int16) ||
                    next == std::uint8_t(LayoutValueType::Int32)) {
                    item.index = Value(depth + 1).integer;
                }
                // After the optional index, each item must begin with the List type byte, followed
                // by properties ended by an empty name.
                if (U8("a collection item") != std::uint8_t(LayoutValueType::List))
                    Fail("a collection item that is not a property list");
                item.properties = PropertiesUntilEnd(depth + 1);
                v.collection.push_back(std::move(item));
            }
            break;
        default:
            // The cursor is rewound so the error offset names the type byte itself rather than the
            // byte after it.
            pos_ = at;
            Fail("an unknown value type " + std::to_string(typeByte));
    }
    return v;
}

}  // namespace

// Currency does not count as an integer here, although it also uses the integer field.
bool LayoutValue::IsInteger() const {
    switch (type) {
        case LayoutValueType::Int8:
        case LayoutValueType::Int16:
        case LayoutValueType::Int32:
        case LayoutValueType::Int64: return true;
        default: return false;
    }
}

// Identifiers are not strings here, although they also use the text field.
bool LayoutValue::IsString() const {
    switch (type) {
        case LayoutValueType::String:
        case LayoutValueType::LString:
        case LayoutValueType::WString:
        case LayoutValueType::Utf8String: return true;
        default: return false;
    }
}

LayoutValue LayoutValue::Integer(std::int64_t v) {
    LayoutValue r;
    // Picks the smallest integer type that holds v; for example 127 gives Int8, 200 gives Int16,
    // 40000 gives Int32 and 2^31 gives Int64.
    r.type = v >= -128 && v <= 127          ? LayoutValueType::Int8
             : v >= -32768 && v <= 32767    ? LayoutValueType::Int16
             : v >= INT32_MIN && v <= INT32_MAX ? LayoutValueType::Int32
                                                : LayoutValueType::Int64;
    r.integer = v;
    return r;
}

LayoutValue LayoutValue::Str(std::string utf8) {
    LayoutValue r;
    r.type = LayoutValueType::String;
    r.text = std::move(utf8);
    return r;
}

LayoutValue LayoutValue::Identifier(std::string name) {
    LayoutValue r;
    r.type = LayoutValueType::Ident;
    r.text = std::move(name);
    return r;
}

LayoutValue LayoutValue::Boolean(bool v) {
    LayoutValue r;
    r.type = v ? LayoutValueType::True : LayoutValueType::False;
    return r;
}

// Each line becomes a String value; the writer still chooses the string type it actually writes.
LayoutValue LayoutValue::StringList(const std::vector<std::string>& lines) {
    LayoutValue r;
    r.type = LayoutValueType::List;
    for (const auto& line : lines) r.items.push_back(Str(line));
    return r;
}

LayoutObject ReadLayout(std::span<const std::uint8_t> bytes, const std::string& fileName) {
    StreamReader reader(bytes, fileName);
    // Header must run first, because it moves the cursor past the resource header and the
    // signature.
    reader.Header();
    return reader.Object(0);
}

LayoutObject ReadLayoutFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LayoutError("layout file \"" + path + "\" cannot be opened");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only bad() signals a read failure; the eof and fail bits are set normally when the copy
    // reaches the end of the file.
    if (in.bad()) throw LayoutError("layout file \"" + path + "\" cannot be read");
    return ReadLayout(bytes, path);
}

}  // namespace zelgara
