#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zelgara {

// A dialog layout file (".gui"): a component resource file, that is a
// resource header followed by the toolkit's binary component stream
// ("TPF0", then one object with its properties and children).

// Raised for every file that cannot be read; the message names the file and,
// for damage inside the stream, the byte where it was found.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The type byte in front of every value of the stream.
enum class LayoutValueType : std::uint8_t {
    Null = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LString = 12,
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WString = 18,
    Int64 = 19,
    Utf8String = 20,
};

struct LayoutProperty;

struct LayoutCollectionItem {
    std::optional<std::int64_t> index;
    std::vector<LayoutProperty> properties;
};

// One value. Strings of every kind are held as UTF-8 (single-byte strings of
// the file are Windows-1251); numbers by their kind.
struct LayoutValue {
    LayoutValueType type = LayoutValueType::Null;
    std::int64_t integer = 0;          // Int8..Int64, Currency (in 1/10000)
    double real = 0;                   // Extended, Single, Date
    std::string text;                  // strings and identifiers
    std::vector<std::uint8_t> bytes;   // Binary
    std::vector<std::string> names;    // Set
    std::vector<LayoutValue> items;    // List
    std::vector<LayoutCollectionItem> collection;

    bool IsInteger() const;
    bool IsString() const;
    bool IsBoolean() const { return type == LayoutValueType::False || type == LayoutValueType::True; }

    static LayoutValue Integer(std::int64_t v);
    static LayoutValue Str(std::string utf8);
    static LayoutValue Identifier(std::string name);
    static LayoutValue Boolean(bool v);
    static LayoutValue StringList(const std::vector<std::string>& lines);
};

struct LayoutProperty {
    std::string name;  // "Left", or "Color.TopLeft" for a property of a sub-object
    LayoutValue value;
};

struct LayoutObject {
    std::string className;
    std::string name;
    std::vector<LayoutProperty> properties;
    std::vector<LayoutObject> children;
};

// Reads a whole layout file held in memory. `fileName` only names the file
// in error messages. Throws LayoutError for a damaged or foreign file.
LayoutObject ReadLayout(std::span<const std::uint8_t> bytes, const std::string& fileName);
// Reads the file at `path`; a missing or unreadable file is a LayoutError too.
LayoutObject ReadLayoutFile(const std::string& path);

enum class ResourceHeader { Bits32, Bits16 };

// Writes an object tree as a layout file. Single-byte strings are written in
// Windows-1251 when they can be, otherwise as UTF-8 strings.
std::vector<std::uint8_t> WriteLayout(const LayoutObject& root, ResourceHeader header = ResourceHeader::Bits32,
                                      std::string_view resourceName = "TWCONTROL");

}  // namespace zelgara
