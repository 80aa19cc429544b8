/*
 * An abstract receiver of named values. Four virtual Field overloads take 64-bit integers,
 * doubles, bools and string views, and the inline overloads convert narrower or owning types to
 * one of those before calling.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelgara {

// Receives the named fields of a scene object, for the scenario tool's dump.
class FieldSink {
public:
    virtual ~FieldSink() = default;
    virtual void Field(std::string_view name, std::int64_t value) = 0;
    virtual void Field(std::string_view name, double value) = 0;
    virtual void Field(std::string_view name, bool value) = 0;
    virtual void Field(std::string_view name, std::string_view value) = 0;

    // These are reached through a FieldSink reference; a subclass that declares its own Field
    // hides them by name unless it adds a using-declaration.
    void Field(std::string_view name, int value) { Field(name, std::int64_t(value)); }
    void Field(std::string_view name, float value) { Field(name, double(value)); }
    void Field(std::string_view name, std::uint8_t value) { Field(name, std::int64_t(value)); }
    void Field(std::string_view name, const char* value) { Field(name, std::string_view(value)); }
    void Field(std::string_view name, const std::string& value) { Field(name, std::string_view(value)); }
};

}  // namespace zelgara
