/*
 * Serialises a LayoutObject tree into a layout file in the same layout that ReadLayout accepts.
 * StreamWriter only appends to its public out vector. Object writes the class name, the object
 * name and the properties ended by a zero byte, then each child and another zero byte, in the
 * order the reader expects. WriteLayout first writes "TPF0" and the tree into one writer so the
 * stream's length is known. It then builds the resource header in a second writer and appends the
 * stream. Integers and strings are written by their content, so the written type can differ from
 * LayoutValue::type.
 */
#include "gui/layout/LayoutFile.h"

#include "platform/Text1251.h"

#include <cmath>
#include <cstring>

namespace zelgara {

namespace {

class StreamWriter {
public:
    std::vector<std::uint8_t> out;

    void U8(std::uint8_t v) { out.push_back(v); }
    // n bytes, little-endian; bytes beyond the eighth are zero.
    void Unsigned(std::uint64_t v, int n) {
        // Counts above 8 pad with zero bytes; the 32-bit header uses this to write 16 zeros at
        // once.
        for (int i = 0; i < n; ++i) out.push_back(i < 8 ? std::uint8_t(v >> (8 * i)) : 0);
    }
    // Byte by byte: GCC 12 at -O3 misreads a ranged insert here as an
    // overflow (-Wstringop-overflow).
    void Raw(std::string_view s) {
        out.reserve(out.size() + s.size());
        for (char c : s) out.push_back(std::uint8_t(c));
    }
    void ShortName(std::string_view s) {
        // The length goes into a single byte, so longer names cannot be written and throw
        // LayoutError.
        if (s.size() > 255) throw LayoutError("name longer than 255 bytes: " + std::string(s));
        U8(std::uint8_t(s.size()));
        Raw(s);
    }
    void Type(LayoutValueType t) { U8(std::uint8_t(t)); }

    void Value(const LayoutValue& v);
    void Properties(const std::vector<LayoutProperty>& props) {
        for (const auto& p : props) {
            ShortName(p.name);
            Value(p.value);
        }
        U8(0);
    }
    void Object(const LayoutObject& o) {
        ShortName(o.className);
        ShortName(o.name);
        Properties(o.properties);
        for (const auto& c : o.children) Object(c);
        U8(0);
    }
};

// Whether the UTF-8 text survives the trip through Windows-1251.
bool Fits1251(std::string_view utf8) { return Cp1251ToUtf8(Utf8ToCp1251(utf8)) == utf8; }

void StreamWriter::Value(const LayoutValue& v) {
    switch (v.type) {
        case LayoutValueType::Int8:
        case LayoutValueType::Int16:
        case LayoutValueType::Int32:
        case LayoutValueType::Int64: {
            // The stored type is ignored and the value decides: an Int64 holding 5 is written as
            // Int8 05.
            LayoutValue fitted = LayoutValue::Integer(v.integer);
            Type(fitted.type);
            int size = fitted.type == LayoutValueType::Int8    ? 1
                       : fitted.type == LayoutValueType::Int16 ? 2
                       : fitted.type == LayoutValueType::Int32 ? 4
                                                               : 8;
            // Only the low bytes of the two's complement are written; for example -2 as Int8 is
            // FE, which the reader sign-extends back to -2.
            Unsigned(std::uint64_t(v.integer), size);
            return;
        }
        case LayoutValueType::String:
        case LayoutValueType::LString:
        case LayoutValueType::WString:
        case LayoutValueType::Utf8String: {
            // Every string kind is rewritten. Text that survives Windows-1251 becomes String or
            // LString; anything else becomes Utf8String. WString is never produced.
            if (Fits1251(v.text)) {
                std::string s = Utf8ToCp1251(v.text);
                // The limit applies to the Windows-1251 length, which can be shorter than the
                // UTF-8 length: 200 Cyrillic letters take 400 UTF-8 bytes but 200 here, so they
                // still fit a String.
                if (s.size() <= 255) {
                    Type(LayoutValueType::String);
                    U8(std::uint8_t(s.size()));
                } else {
                    Type(LayoutValueType::LString);
                    Unsigned(s.size(), 4);
                }
                Raw(s);
            } else {
                Type(LayoutValueType::Utf8String);
                // The length written is the UTF-8 byte count.
                Unsigned(v.text.size(), 4);
                Raw(v.text);
            }
            return;
        }
        case LayoutValueType::Ident:
            Type(v.type);
            ShortName(v.text);
            return;
        case LayoutValueType::Extended: {
            Type(v.type);
            double d = std::fabs(v.real);
            std::uint64_t mantissa = 0;
            int exponent = 0;
            if (d != 0) {
                int e = 0;
                // frexp gives a fraction in [0.5, 1), and ldexp(frac, 64) turns it into a 64-bit
                // mantissa with the top bit set. For 1.0 the fraction is 0.5 and e is 1, giving
                // mantissa 2^63 and exponent 16383, the same pair the reader maps back to 1.
                double frac = std::frexp(d, &e);  // d = frac * 2^e, frac in [0.5, 1)
                mantissa = std::uint64_t(std::ldexp(frac, 64));
                exponent = e - 1 + 16383;
            }
            Unsigned(mantissa, 8);
            // signbit keeps the sign of -0.0, which is written with mantissa and exponent both 0.
            Unsigned(std::uint16_t(exponent | (std::signbit(v.real) ? 0x8000 : 0)), 2);
            return;
        }
        case LayoutValueType::Single: {
            Type(v.type);
            // Narrowed to float, so precision beyond float is lost.
            float f = float(v.real);
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            Unsigned(bits, 4);
            return;
        }
        case LayoutValueType::Date: {
            Type(v.type);
            std::uint64_t bits;
            std::memcpy(&bits, &v.real, 8);
            Unsigned(bits, 8);
            return;
        }
        case LayoutValueType::Currency:
            Type(v.type);
            Unsigned(std::uint64_t(v.integer), 8);
            return;
        case LayoutValueType::List:
            Type(v.type);
            for (const auto& item : v.items) Value(item);
            U8(0);
            return;
        case LayoutValueType::Set:
            Type(v.type);
            for (const auto& n : v.names) ShortName(n);
            U8(0);
            return;
        case LayoutValueType::Binary:
            Type(v.type);
            Unsigned(v.bytes.size(), 4);
            out.insert(out.end(), v.bytes.begin(), v.bytes.end());
            return;
        case LayoutValueType::Collection:
            Type(v.type);
            for (const auto& item : v.collection) {
                // The index, when present, goes first and uses the smallest integer type. An item
                // without an index starts directly with the List byte.
                if (item.index) Value(LayoutValue::Integer(*item.index));
                Type(LayoutValueType::List);
                Properties(item.properties);
            }
            U8(0);
            return;
        case LayoutValueType::Null:
        case LayoutValueType::Nil:
        case LayoutValueType::False:
        case LayoutValueType::True:
            Type(v.type);
            return;
    }
    // Every named case returns, so only type values outside the enum's names arrive here.
    throw LayoutError("unknown value type " + std::to_string(int(v.type)));
}

}  // namespace

std::vector<std::uint8_t> WriteLayout(const LayoutObject& root, ResourceHeader header, std::string_view resourceName) {
    StreamWriter data;
    data.Raw("TPF0");
    data.Object(root);

    StreamWriter file;
    // The 16-bit header is the byte FF, the type word 10, the name as raw bytes with a zero
    // terminator, the flags and the data size; the reader skips the terminator plus exactly 6
    // bytes.
    if (header == ResourceHeader::Bits16) {
        file.U8(0xFF);
        file.Unsigned(10, 2);
        file.Raw(resourceName);
        file.U8(0);
        file.Unsigned(0x1030, 2);  // moveable, pure, discardable
        file.Unsigned(data.out.size(), 4);
    } else {
        // The empty entry that opens every 32-bit resource file.
        file.Unsigned(0, 4);
        // These are the 32 bytes the reader's Header checks for: data size 0, header size 0x20,
        // two FFFF ordinals and 16 zero bytes.
        file.Unsigned(0x20, 4);
        file.Unsigned(0x0000FFFF, 4);
        file.Unsigned(0x0000FFFF, 4);
        file.Unsigned(0, 16);
        // The entry of the data: its name as UTF-16, padded to a dword.
        StreamWriter name;
        // Each byte is widened to a 16-bit unit as it stands. Bytes above 0x7F keep their number
        // and are not decoded.
        for (char c : resourceName) name.Unsigned(std::uint8_t(c), 2);
        name.Unsigned(0, 2);
        while (name.out.size() % 4) name.U8(0);
        // The header size covers the size fields (8), the type (4), the padded name and the 16
        // bytes of version, flags, language and characteristics. For "TWCONTROL", 9 units plus the
        // terminator take 20 bytes, so headerSize is 48 and the reader finds the stream at 32 + 48
        // = 80.
        std::uint32_t headerSize = std::uint32_t(8 + 4 + name.out.size() + 16);
        file.Unsigned(data.out.size(), 4);
        file.Unsigned(headerSize, 4);
        file.Unsigned(0x000AFFFF, 4);
        file.out.insert(file.out.end(), name.out.begin(), name.out.end());
        file.Unsigned(0, 4);       // data version
        file.Unsigned(0x1030, 2);  // memory flags
        file.Unsigned(0, 2);       // language
        file.Unsigned(0, 4);       // version
        file.Unsigned(0, 4);       // characteristics
    }
    file.out.insert(file.out.end(), data.out.begin(), data.out.end());
    return file.out;
}

}  // namespace zelgara
