/*
 * Parses the XML font descriptor into a map of glyph cells, measures text with it, and draws text
 * from the glyph image. Parse reads every attribute as a 64-bit integer and checks its range
 * before narrowing it to int, so later sums cannot overflow. GlyphFor falls back to '?', and both
 * TextWidth and DrawText go through it. The font's spacing is added between letters. DrawText
 * tints each glyph quad from a top-to-bottom gradient over the line height.
 */
#include "platform/BitmapFont.h"

#include "platform/Text1251.h"

#include <pugixml.hpp>

#include <algorithm>

namespace zelgara {

namespace {

// t is clamped to 0..1, and each channel is rounded by adding 0.5: mixing 0 and 255 at 0.5 gives
// 127.5 + 0.5, which truncates to 128.
Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto lerp = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(float(x) + (float(y) - float(x)) * t + 0.5f);
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

}  // namespace

std::optional<BitmapFont> BitmapFont::Parse(std::string_view xml, std::string* why) {
    auto fail = [&](const std::string& reason) -> std::optional<BitmapFont> {
        if (why) *why = reason;
        return std::nullopt;
    };
    pugi::xml_document doc;
    auto result = doc.load_buffer(xml.data(), xml.size());
    if (!result) return fail(std::string("font descriptor is not XML: ") + result.description());
    pugi::xml_node root = doc.child("font");
    if (!root) return fail("font descriptor has no <font> element");

    // Every number is read wide and checked against its range before it is
    // kept, so no value of a file (INT_MIN included) can overflow a sum or
    // a negation later.
    constexpr long long kMaxHeight = 1024;
    constexpr long long kMaxCell = 4096;
    auto number = [](pugi::xml_node node, const char* name, long long fallback) {
        return node.attribute(name).as_llong(fallback);
    };
    auto within = [](long long v, long long lo, long long hi) { return v >= lo && v <= hi; };

    BitmapFont font;
    font.name_ = root.attribute("name").as_string();
    const long long height = number(root, "height", 0), ascent = number(root, "ascent", 0);
    if (!within(height, 1, kMaxHeight)) return fail("font height out of range");
    if (!within(ascent, -kMaxHeight, kMaxHeight)) return fail("font ascent out of range");
    font.height_ = int(height);
    font.ascent_ = int(ascent);

    for (pugi::xml_node g : root.children("glyph")) {
        pugi::xml_attribute code = g.attribute("code");
        if (!code) return fail("glyph without a code");
        long long cp = code.as_llong(-1);
        if (cp < 0 || cp > 0x10FFFF) return fail("glyph code out of range");
        // A missing x, y, w or h falls back to -1 and so fails the range check; a missing ox, oy
        // or adv falls back to 0.
        const long long x = number(g, "x", -1), y = number(g, "y", -1), w = number(g, "w", -1),
                        h = number(g, "h", -1), ox = number(g, "ox", 0), oy = number(g, "oy", 0),
                        adv = number(g, "adv", 0);
        if (!within(x, 0, kMaxCell) || !within(y, 0, kMaxCell) || !within(w, 0, kMaxCell) ||
            !within(h, 0, kMaxCell) || !within(ox, -kMaxCell, kMaxCell) ||
            !within(oy, -kMaxCell, kMaxCell) || !within(adv, -kMaxCell, kMaxCell))
            return fail("glyph " + std::to_string(cp) + " has a cell out of range");
        Glyph glyph;
        glyph.x = int(x);
        glyph.y = int(y);
        glyph.w = int(w);
        glyph.h = int(h);
        glyph.offsetX = int(ox);
        glyph.offsetY = int(oy);
        glyph.advance = int(adv);
        // A repeated code replaces the earlier glyph.
        font.glyphs_[char32_t(cp)] = glyph;
    }
    if (font.glyphs_.empty()) return fail("font descriptor has no glyphs");
    return font;
}

const Glyph* BitmapFont::GlyphFor(char32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find(U'?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::CharWidth(char32_t cp) const {
    const Glyph* g = GlyphFor(cp);
    return g ? g->advance : 0;
}

float BitmapFont::TextWidth(std::string_view utf8) const {
    // Wide sums: a long enough text of wide letters must not overflow.
    long long width = 0, count = 0;
    // count includes characters that have no glyph and add no width, so each of them still gets
    // spacing on either side.
    for (std::size_t pos = 0; pos < utf8.size(); ++count) width += CharWidth(NextCodepoint(utf8, pos));
    // Three letters with advance 10 and the default spacing of -1 give 30 - 2 = 28.
    if (count > 1) width += (long long)spacing_ * (count - 1);
    return float(width);
}

void DrawText(Canvas& canvas, const BitmapFont& font, std::string_view utf8, float x, float y,
              Color top, Color bottom, BlendMode blend) {
    const Image* image = font.GlyphImage();
    if (!image) return;
    const float lineHeight = float(std::max(1, font.LineHeight()));
    float pen = x;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = NextCodepoint(utf8, pos);
        const Glyph* g = font.GlyphFor(cp);
        // With neither the character nor '?' in the font, nothing is drawn and the pen does not
        // move.
        if (!g) continue;
        // An empty cell, as for a space, draws nothing but still advances the pen below.
        if (g->w > 0 && g->h > 0) {
            float gx = pen + float(g->offsetX), gy = y + float(g->offsetY);
            // The gradient is sampled at the glyph's own top and bottom within the line. With a
            // line height of 20, offsetY 5 and h 10, t is 0.25 at the top and 0.75 at the bottom.
            Color ct = Mix(top, bottom, float(g->offsetY) / lineHeight);
            Color cb = Mix(top, bottom, float(g->offsetY + g->h) / lineHeight);
            const PointF corners[4] = {
                {gx, gy}, {gx + float(g->w), gy}, {gx + float(g->w), gy + float(g->h)}, {gx, gy + float(g->h)}};
            const Color colors[4] = {ct, ct, cb, cb};
            canvas.DrawImageQuad(*image, {float(g->x), float(g->y), float(g->w), float(g->h)},
                                 corners, colors, blend);
        }
        pen += float(g->advance + font.Spacing());
    }
}

}  // namespace zelgara
