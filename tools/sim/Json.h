/*
 * Builds JSON text by appending to one string, in the order the calls are made. Containers are
 * opened and closed with the Begin and End calls. An object member is written as Key() followed by
 * exactly one value, and an array element is a value alone. Two flags decide the commas. first_
 * says the current container has no entry yet. afterKey_ says the next value belongs to the key
 * just written, so it takes no comma.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace zelgara::sim {

// Just enough JSON writing for the dump: values are appended in order and
// the caller places the commas through Key()/Element().
class JsonWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    void Key(std::string_view key) {
        Comma();
        String(key);
        out_ += ':';
        afterKey_ = true;
    }
    void Value(std::int64_t v) { Prefix(); out_ += std::to_string(v); }
    void Value(double v) {
        Prefix();
        char buf[40];
        // Ten significant digits, so 1.0/3 is written 0.3333333333.
        std::snprintf(buf, sizeof buf, "%.10g", v);
        out_ += buf;
    }
    void Value(bool v) { Prefix(); out_ += v ? "true" : "false"; }
    void Value(std::string_view v) { Prefix(); String(v); }
    void Null() { Prefix(); out_ += "null"; }
    // A value that is JSON already.
    void Raw(std::string_view json) { Prefix(); out_ += json; }

    const std::string& Text() const { return out_; }
    void Clear() { out_.clear(); first_ = true; afterKey_ = false; }

private:
    // Puts a comma before every entry of a container except its first.
    void Comma() {
        if (!first_) out_ += ',';
        first_ = false;
    }
    // A value right after Key() uses up the afterKey_ flag instead of taking a comma.
    void Prefix() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        Comma();
    }
    void Open(char c) {
        Prefix();
        out_ += c;
        first_ = true;
    }
    // The container just closed counts as an entry of its parent, so the next sibling gets a
    // comma.
    void Close(char c) {
        out_ += c;
        first_ = false;
    }
    void String(std::string_view s) {
        out_ += '"';
        for (char ch : s) {
            auto c = static_cast<unsigned char>(ch);
            if (c == '"') out_ += "\\\"";
            else if (c == '\\') out_ += "\\\\";
            else if (c == '\n') out_ += "\\n";
            else if (c == '\r') out_ += "\\r";
            else if (c == '\t') out_ += "\\t";
            else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out_ += buf;
            } else out_ += ch;
        }
        out_ += '"';
    }

    std::string out_;
    bool first_ = true;
    bool afterKey_ = false;
};

}  // namespace zelgara::sim
