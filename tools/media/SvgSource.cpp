/*
 * Prepares SVG sources and renders them to pixels in three stages, run in the order ApplyPalette,
 * ExpandFrame, RenderSvg. ApplyPalette replaces @name references with the #rrggbb values
 * LoadPalette read. ExpandFrame replaces each ${...} with a number computed for one frame by the
 * Expression evaluator. RenderSvg draws the result through librsvg onto a cairo surface and
 * returns straight RGBA, and malformed input ends in std::runtime_error with a message.
 */
#include "SvgSource.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zelgara::media {

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Palette LoadPalette(const std::string& path) {
    Palette palette;
    std::istringstream in(ReadTextFile(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string name, colour;
        // Lines are split on whitespace. Blank lines and lines whose first word starts with '#'
        // are skipped, and a repeated name keeps its last colour.
        if (!(ls >> name) || name[0] == '#') continue;
        // Only the shape #xxxxxx is checked, not that the six characters are hex digits.
        if (!(ls >> colour) || colour.size() != 7 || colour[0] != '#')
            throw std::runtime_error(path + ": bad colour for " + name);
        palette[name] = colour;
    }
    return palette;
}

std::string ApplyPalette(const std::string& svg, const Palette& palette) {
    std::string out;
    out.reserve(svg.size());
    for (std::size_t i = 0; i < svg.size(); ++i) {
        // A reference is '@' followed by a lowercase letter, then lowercase letters, digits or
        // '_'. So '@bark_2;' looks up bark_2 and keeps the ';', while '@Bark' or a lone '@' is
        // copied unchanged.
        if (svg[i] == '@' && i + 1 < svg.size() && std::islower(static_cast<unsigned char>(svg[i + 1]))) {
            std::size_t j = i + 1;
            while (j < svg.size() && (std::islower(static_cast<unsigned char>(svg[j])) ||
                                      std::isdigit(static_cast<unsigned char>(svg[j])) || svg[j] == '_'))
                ++j;
            std::string name = svg.substr(i + 1, j - i - 1);
            auto it = palette.find(name);
            if (it == palette.end()) throw std::runtime_error("unknown palette colour @" + name);
            out += it->second;
            i = j - 1;
        } else {
            out += svg[i];
        }
    }
    return out;
}

namespace {

// A small recursive-descent evaluator for the frame placeholders.
class Expression {
public:
    // Grammar: Sum = Product {(+|-) Product}; Product = Unary {(*|/|%) Unary}; Unary = (-|+) Unary
    // | Primary; Primary = ( Sum ) | number | name | name(args). For example, '2 + 3 * i' at i = 4
    // gives 14.
    Expression(const std::string& text, double i, double n) : s_(text), i_(i), n_(n) {}

    double Evaluate() {
        double v = Sum();
        Skip();
        // Anything left after a complete expression fails, so '2 3' is an error rather than 2.
        if (pos_ != s_.size()) Fail("unexpected text");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& why) {
        throw std::runtime_error("in ${" + s_ + "}: " + why);
    }
    void Skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    bool Eat(char c) {
        Skip();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    double Sum() {
        double v = Product();
        while (true) {
            if (Eat('+')) v += Product();
            else if (Eat('-')) v -= Product();
            else return v;
        }
    }
    double Product() {
        double v = Unary();
        while (true) {
            if (Eat('*')) v *= Unary();
            else if (Eat('/')) {
                double d = Unary();
                if (d == 0) Fail("division by zero");
                v /= d;
            } else if (Eat('%')) {
                double d = Unary();
                if (d == 0) Fail("division by zero");
                // fmod keeps the sign of the dividend, so -1 % 3 gives -1, not 2.
                v = std::fmod(v, d);
            } else return v;
        }
    }
    double Unary() {
        if (Eat('-')) return -Unary();
        if (Eat('+')) return Unary();
        return Primary();
    }
    double Primary() {
        // Eat skips spaces itself, but the digit and name checks below read pos_ directly, so
        // spaces are skipped here first.
        Skip();
        if (Eat('(')) {
            double v = Sum();
            if (!Eat(')')) Fail("missing )");
            return v;
        }
        if (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.')) {
            std::size_t used = 0;
            // stod reads the longest number starting here, exponents such as 1.5e2 included, and
            // used moves pos_ past it.
            double v = std::stod(s_.substr(pos_), &used);
            pos_ += used;
            return v;
        }
        std::string name;
        while (pos_ < s_.size() && (std::isalpha(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
            name += s_[pos_++];
        if (name.empty()) Fail("expected a value");
        if (name == "i") return i_;
        if (name == "n") return n_;
        // t runs from 0 up to (n-1)/n and never reaches 1; frame 3 of 12 gives 0.25.
        if (name == "t") return n_ > 0 ? i_ / n_ : 0;
        if (name == "pi") return M_PI;
        if (!Eat('(')) Fail("unknown name " + name);
        std::vector<double> args;
        if (!Eat(')')) {
            do args.push_back(Sum());
            while (Eat(','));
            if (!Eat(')')) Fail("missing ) after arguments of " + name);
        }
        auto need = [&](std::size_t k) {
            if (args.size() != k) Fail(name + " takes " + std::to_string(k) + " arguments");
        };
        if (name == "sin") { need(1); return std::sin(args[0]); }
        if (name == "cos") { need(1); return std::cos(args[0]); }
        if (name == "abs") { need(1); return std::fabs(args[0]); }
        if (name == "floor") { need(1); return std::floor(args[0]); }
        if (name == "min") { need(2); return std::min(args[0], args[1]); }
        if (name == "max") { need(2); return std::max(args[0], args[1]); }
        // clamp(x, lo, hi) bounds x; mix(a, b, t) = a + (b - a) t, so mix(10, 20, 0.25) gives
        // 12.5.
        if (name == "clamp") { need(3); return std::min(std::max(args[0], args[1]), args[2]); }
        if (name == "mix") { need(3); return args[0] + (args[1] - args[0]) * args[2]; }
        Fail("unknown function " + name);
    }

    std::string s_;
    std::size_t pos_ = 0;
    double i_, n_;
};

}  // namespace

std::string ExpandFrame(const std::string& svg, int frame, int frames) {
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t open = svg.find("${", pos);
        if (open == std::string::npos) break;
        // The expression ends at the first '}' after '${', so an expression cannot contain '}'.
        std::size_t close = svg.find('}', open);
        if (close == std::string::npos) throw std::runtime_error("unterminated ${ placeholder");
        out.append(svg, pos, open - pos);
        double v = Expression(svg.substr(open + 2, close - open - 2), frame, frames).Evaluate();
        char buf[64];
        // Values are written with four decimals: 0.25 becomes 0.2500, and 14 becomes 14.0000.
        std::snprintf(buf, sizeof buf, "%.4f", v);
        out += buf;
        pos = close + 1;
    }
    // Text after the last placeholder, or the whole input when there is none, is copied unchanged.
    out.append(svg, pos, std::string::npos);
    return out;
}

std::vector<std::uint8_t> RenderSvg(const std::string& svg, int width, int height,
                                    const std::string& nameForErrors) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error(nameForErrors + ": " + why);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // The document is laid out into a viewport of exactly width x height pixels.
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // Context and handle are released before the result is checked; on failure the surface is
    // freed too before throwing.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        std::string why = error ? error->message : "cannot render";
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        throw std::runtime_error(nameForErrors + ": " + why);
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            // ARGB32 pixels are native 32-bit words with alpha in the top byte and red, green and
            // blue below it.
            std::uint32_t p = row[x];
            std::uint8_t a = std::uint8_t(p >> 24);
            std::uint8_t* o = &rgba[(std::size_t(y) * width + x) * 4];
            // cairo keeps premultiplied colour; our images are straight.
            auto un = [a](std::uint32_t c) {
                // Divides by alpha with rounding: a = 128 and premultiplied c = 64 give (16320 +
                // 64) / 128 = 128. Zero alpha yields black, and the 255 cap catches rounding
                // overshoot.
                return a ? std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)) : std::uint8_t(0);
            };
            o[0] = un((p >> 16) & 0xFF);
            o[1] = un((p >> 8) & 0xFF);
            o[2] = un(p & 0xFF);
            o[3] = a;
        }
    }
    cairo_surface_destroy(surface);
    return rgba;
}

}  // namespace zelgara::media
