#include "platform/BitmapFont.h"

#include "platform/Text1251.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>

namespace zelgara {

namespace {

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

    BitmapFont font;
    font.name_ = root.attribute("name").as_string();
    font.height_ = root.attribute("height").as_int(0);
    font.ascent_ = root.attribute("ascent").as_int(0);
    if (font.height_ <= 0 || font.height_ > 1024) return fail("font height out of range");

    constexpr int kMaxCell = 4096;
    for (pugi::xml_node g : root.children("glyph")) {
        pugi::xml_attribute code = g.attribute("code");
        if (!code) return fail("glyph without a code");
        long long cp = code.as_llong(-1);
        if (cp < 0 || cp > 0x10FFFF) return fail("glyph code out of range");
        Glyph glyph;
        glyph.x = g.attribute("x").as_int(-1);
        glyph.y = g.attribute("y").as_int(-1);
        glyph.w = g.attribute("w").as_int(-1);
        glyph.h = g.attribute("h").as_int(-1);
        glyph.offsetX = g.attribute("ox").as_int(0);
        glyph.offsetY = g.attribute("oy").as_int(0);
        glyph.advance = g.attribute("adv").as_int(0);
        if (glyph.x < 0 || glyph.y < 0 || glyph.w < 0 || glyph.h < 0 || glyph.x > kMaxCell ||
            glyph.y > kMaxCell || glyph.w > kMaxCell || glyph.h > kMaxCell ||
            std::abs(glyph.offsetX) > kMaxCell || std::abs(glyph.offsetY) > kMaxCell ||
            std::abs(glyph.advance) > kMaxCell)
            return fail("glyph " + std::to_string(cp) + " has a cell out of range");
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
    int width = 0, count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) width += CharWidth(NextCodepoint(utf8, pos));
    if (count > 1) width += spacing_ * (count - 1);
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
        if (!g) continue;
        if (g->w > 0 && g->h > 0) {
            float gx = pen + float(g->offsetX), gy = y + float(g->offsetY);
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
