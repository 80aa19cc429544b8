/*
 * Turns layout text into a tree of LayoutObject values in two passes. Lexer scans the whole text
 * into a token list that ends with one End token. Parser then walks that list recursively,
 * building one object per "object Name: Class ... end" block along with its properties and nested
 * objects. Both stages report errors by throwing LayoutTextError, prefixed with the source name
 * and a line number. Both keep a reference to the source name, so the string must outlive them;
 * ParseLayoutText holds it for the whole call.
 */
#include "LayoutText.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace zelgara {

namespace {

// Number holds decimal or $-prefixed hex integers, Real holds decimal numbers containing a dot,
// and End marks the end of the text.
enum class Tok { Ident, Number, Real, String, Punct, End };

struct Token {
    Tok kind = Tok::End;
    std::string text;
    std::int64_t number = 0;
    double real = 0;
    // The line on which the token starts; Parser uses it in error messages.
    int line = 1;
};

class Lexer {
public:
    Lexer(std::string_view text, const std::string& source) : text_(text), source_(source) {}

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw LayoutTextError(source_ + ":" + std::to_string(line) + ": " + what);
    }

    // Always finishes the list with exactly one End token. Parser depends on this: Peek never
    // reads past the End token and Next never steps over it.
    std::vector<Token> Run() {
        std::vector<Token> out;
        for (;;) {
            SkipSpace();
            Token t;
            t.line = line_;
            if (pos_ >= text_.size()) {
                out.push_back(t);
                return out;
            }
            char c = text_[pos_];
            // After the first character, dots are allowed, so a dotted name like a.b is lexed as a
            // single Ident token.
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                std::size_t start = pos_;
                while (pos_ < text_.size() &&
                       (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' || text_[pos_] == '.'))
                    ++pos_;
                t.kind = Tok::Ident;
                t.text = std::string(text_.substr(start, pos_ - start));
            } else if (c == '$' || c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
                Number(t);
            } else if (c == '\'' || c == '#') {
                t.kind = Tok::String;
                StringLiteral(t);
            } else if (std::string_view("=():[],").find(c) != std::string_view::npos) {
                t.kind = Tok::Punct;
                t.text = std::string(1, c);
                ++pos_;
            } else {
                Fail(line_, std::string("unexpected character '") + c + "'");
            }
            out.push_back(std::move(t));
        }
    }

private:
    // Counts newlines so each token can record its line. A // comment is skipped up to its
    // newline, which the next loop pass then counts.
    void SkipSpace() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (text_.substr(pos_, 2) == "//") {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    // Reads the sign first, then an optional $ that switches to hex. For example, -$1F gives base
    // 16, digits "1F" and the value -31. In decimal, a dot anywhere makes the token Real.
    void Number(Token& t) {
        bool negative = false;
        if (text_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        std::size_t start = pos_;
        int base = 10;
        if (pos_ < text_.size() && text_[pos_] == '$') {
            base = 16;
            start = ++pos_;
        }
        bool real = false;
        // The loop condition admits hex letters in both bases. For decimal, the check below stops
        // the scan at the first letter, so 12ab lexes as 12 followed by the identifier ab.
        while (pos_ < text_.size() && (std::isxdigit(static_cast<unsigned char>(text_[pos_])) ||
                                       (base == 10 && text_[pos_] == '.'))) {
            if (base == 10 && !std::isdigit(static_cast<unsigned char>(text_[pos_])) && text_[pos_] != '.') break;
            real = real || text_[pos_] == '.';
            ++pos_;
        }
        std::string digits(text_.substr(start, pos_ - start));
        // Reached for a lone '-' or '$', or "-$", which have no digits after them.
        if (digits.empty()) Fail(line_, "a number without digits");
        if (real) {
            t.kind = Tok::Real;
            t.real = std::strtod(digits.c_str(), nullptr) * (negative ? -1 : 1);
        } else {
            t.kind = Tok::Number;
            char* end = nullptr;
            std::uint64_t v = std::strtoull(digits.c_str(), &end, base);
            // Rejects any characters strtoull left unread, and caps the length at 16 hex digits or
            // 19 decimal digits.
            if (*end || digits.size() > (base == 16 ? 16u : 19u)) Fail(line_, "bad number " + digits);
            t.number = negative ? -std::int64_t(v) : std::int64_t(v);
        }
    }

    // 'text', with '' for a quote, joined with #code characters: 'a'#1040'b'.
    void StringLiteral(Token& t) {
        // The pieces of a string must follow one another with no space between them. The loop ends
        // at the first character that is neither a quote nor '#'.
        while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
            if (text_[pos_] == '#') {
                std::size_t start = ++pos_;
                while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
                if (start == pos_) Fail(line_, "# without a character code");
                unsigned long code = std::strtoul(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr, 10);
                // Each #code is added as the UTF-8 bytes of that code point.
                AppendCode(t.text, char32_t(code));
                continue;
            }
            ++pos_;
            for (;;) {
                // A quoted piece must close on its own line. The error names the line where the
                // whole token began.
                if (pos_ >= text_.size() || text_[pos_] == '\n') Fail(t.line, "a string that never ends");
                if (text_[pos_] == '\'') {
                    // Two quotes in a row inside a piece stand for one quote in the text.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                        t.text += '\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                t.text += text_[pos_++];
            }
        }
    }

    // Writes a code point as UTF-8 in one to three bytes. For example, 1040 (0x410) is below
    // 0x800, so it becomes the two bytes 0xD0 and 0x90.
    static void AppendCode(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }

    std::string_view text_;
    const std::string& source_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

class Parser {
public:
    Parser(std::vector<Token> tokens, const std::string& source) : t_(std::move(tokens)), source_(source) {}

    // The text must hold exactly one top-level object; any token after its end is an error.
    LayoutObject Root() {
        LayoutObject root = Object();
        if (Peek().kind != Tok::End) Fail("text after the last end");
        return root;
    }

private:
    // Reports the line of the token currently being looked at.
    [[noreturn]] void Fail(const std::string& what) const {
        throw LayoutTextError(source_ + ":" + std::to_string(Peek().line) + ": " + what);
    }
    const Token& Peek() const { return t_[i_]; }
    Token Next() {
        Token t = t_[i_];
        // Next stays on the End token, so reads at the end keep returning End instead of running
        // past the list.
        if (t.kind != Tok::End) ++i_;
        return t;
    }
    bool IsPunct(const char* p) const { return Peek().kind == Tok::Punct && Peek().text == p; }
    void Expect(const char* p) {
        if (!IsPunct(p)) Fail(std::string("expected '") + p + "'");
        Next();
    }
    // Compares case-insensitively against a lower-case word, so OBJECT and End both match. The
    // word w must be given in lower case.
    bool IsWord(const char* w) const {
        if (Peek().kind != Tok::Ident) return false;
        const std::string& s = Peek().text;
        if (s.size() != std::string_view(w).size()) return false;
        for (std::size_t k = 0; k < s.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(s[k])) != w[k]) return false;
        return true;
    }

    // Reads "object Name : Class", then zero or more "Name = value" properties, then nested
    // objects, then "end". Once the first child has appeared, any further property is an error.
    LayoutObject Object() {
        if (!IsWord("object")) Fail("expected 'object'");
        Next();
        LayoutObject o;
        if (Peek().kind != Tok::Ident) Fail("expected the object's name");
        o.name = Next().text;
        Expect(":");
        if (Peek().kind != Tok::Ident) Fail("expected the object's class");
        o.className = Next().text;
        // Keywords are checked before property names, so no property can be called end or object.
        while (!IsWord("end")) {
            if (Peek().kind == Tok::End) Fail("object " + o.name + " has no end");
            if (IsWord("object")) {
                o.children.push_back(Object());
                continue;
            }
            if (!o.children.empty()) Fail("properties of " + o.name + " must come before its children");
            if (Peek().kind != Tok::Ident) Fail("expected a property name");
            std::string name = Next().text;
            Expect("=");
            o.properties.push_back({std::move(name), Value()});
        }
        // Consumes the end keyword.
        Next();
        return o;
    }

    // Reads one value. true and false, in any case, become booleans, and other identifiers stay as
    // names. A list in parentheses holds values with no separators between them. A set in brackets
    // holds only identifiers.
    LayoutValue Value() {
        Token t = Next();
        switch (t.kind) {
            case Tok::Number: return LayoutValue::Integer(t.number);
            case Tok::Real: {
                LayoutValue v;
                v.type = LayoutValueType::Extended;
                v.real = t.real;
                return v;
            }
            case Tok::String: return LayoutValue::Str(t.text);
            case Tok::Ident:
                if (SameWord(t.text, "true")) return LayoutValue::Boolean(true);
                if (SameWord(t.text, "false")) return LayoutValue::Boolean(false);
                return LayoutValue::Identifier(t.text);
            case Tok::Punct:
                if (t.text == "(") {
                    LayoutValue list;
                    list.type = LayoutValueType::List;
                    while (!IsPunct(")")) {
                        if (Peek().kind == Tok::End) Fail("a list that never ends");
                        list.items.push_back(Value());
                    }
                    Next();
                    return list;
                }
                if (t.text == "[") {
                    LayoutValue set;
                    set.type = LayoutValueType::Set;
                    while (!IsPunct("]")) {
                        if (Peek().kind != Tok::Ident) Fail("a set holds identifiers");
                        set.names.push_back(Next().text);
                        // Commas between set items are optional, and a trailing comma is accepted.
                        if (IsPunct(",")) Next();
                    }
                    Next();
                    return set;
                }
                break;
            case Tok::End: break;
        }
        --i_;
        Fail("expected a value");
    }

    static bool SameWord(const std::string& a, const char* b) {
        if (a.size() != std::string_view(b).size()) return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(a[k])) != b[k]) return false;
        return true;
    }

    std::vector<Token> t_;
    const std::string& source_;
    std::size_t i_ = 0;
};

}  // namespace

// The whole text is lexed before parsing starts, so a lexical error anywhere is reported ahead of
// any structural error.
LayoutObject ParseLayoutText(std::string_view text, const std::string& sourceName) {
    Lexer lexer(text, sourceName);
    Parser parser(lexer.Run(), sourceName);
    return parser.Root();
}

}  // namespace zelgara
