/*
 * Turns a TrueType or OpenType face into game fonts. FtLibrary opens the face for one call,
 * RenderGlyph rasterises a code point into coverage with its pen metrics, and Colourise turns
 * coverage into white letters over a dark ring, padded on every side. BakeFont does this for every
 * character Windows-1251 can encode, shelf-packs them into one atlas and writes an XML line per
 * glyph, while RenderLine lays one string out into a single picture; both place glyph pictures
 * with Composite, a straight-alpha "over".
 */
#include "FontBake.h"

#include "platform/Text1251.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace zelgara::media {

namespace {

// Owns one FreeType library and face for a single bake; the destructor frees the face before the
// library that made it. A width of 0 in FT_Set_Pixel_Sizes makes the width follow the pixel
// height.
struct FtLibrary {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    FtLibrary(const FontStyle& style) {
        if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType does not start");
        if (FT_New_Face(lib, style.face.c_str(), 0, &face))
            throw std::runtime_error("cannot open font face " + style.face);
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(style.pixelSize));
    }
    ~FtLibrary() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

// A rendered glyph: coverage plus placement relative to the pen and baseline.
struct Coverage {
    int w = 0, h = 0;
    int left = 0, top = 0;  // bitmap_left, bitmap_top
    int advance = 0;
    std::vector<std::uint8_t> a;
};

Coverage RenderGlyph(FT_Face face, char32_t cp, bool smooth) {
    Coverage c;
    FT_UInt index = FT_Get_Char_Index(face, cp);
    // Index 0 means the face has no glyph for this code point; the empty Coverage, with no size
    // and no advance, tells callers to skip it.
    if (index == 0) return c;
    // With smooth set, FT_LOAD_NO_BITMAP ignores embedded bitmap strikes, so the glyph is drawn
    // from its outline.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | (smooth ? FT_LOAD_NO_BITMAP : 0)))
        return c;
    FT_GlyphSlot g = face->glyph;
    c.w = int(g->bitmap.width);
    c.h = int(g->bitmap.rows);
    c.left = g->bitmap_left;
    c.top = g->bitmap_top;
    // The advance is 26.6 fixed point, and adding 32 before the shift rounds to the nearest pixel:
    // 448 (7.0 px) gives 7, and 480 (7.5 px) gives 8.
    c.advance = int((g->advance.x + 32) >> 6);
    c.a.assign(std::size_t(c.w) * c.h, 0);
    for (int y = 0; y < c.h; ++y) {
        const unsigned char* row = g->bitmap.buffer + y * g->bitmap.pitch;
        for (int x = 0; x < c.w; ++x) {
            std::uint8_t v;
            // One-bit bitmaps pack eight pixels per byte with the leftmost in the high bit, so
            // pixel 10 is bit 0x20 of byte 1; set bits become full coverage, 255.
            if (g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                v = row[x];
            c.a[std::size_t(y) * c.w + x] = v;
        }
    }
    return c;
}

// White letters over a soft dark outline, in straight RGBA; `pad` pixels of
// room are added on every side for the outline.
ImageData Colourise(const Coverage& c, const FontStyle& style, int pad) {
    ImageData img;
    img.width = c.w + 2 * pad;
    img.height = c.h + 2 * pad;
    img.patternWidth = img.width;
    img.patternHeight = img.height;
    img.rgba.assign(std::size_t(img.width) * img.height * 4, 0);
    const float r = style.outline;
    const int reach = int(std::ceil(r));
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            int cx = x - pad, cy = y - pad;
            float fill = 0;
            if (cx >= 0 && cy >= 0 && cx < c.w && cy < c.h) fill = c.a[std::size_t(cy) * c.w + cx] / 255.0f;
            float ring = 0;
            if (r > 0) {
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx) {
                        int sx = cx + dx, sy = cy + dy;
                        if (sx < 0 || sy < 0 || sx >= c.w || sy >= c.h) continue;
                        float d = std::sqrt(float(dx * dx + dy * dy));
                        // Outline strength falls off with distance. For r = 1.6, a neighbour one
                        // pixel away counts fully (1.1 clamped to 1), a diagonal one about 0.69,
                        // and one two pixels away 0.1; reach 2 gives a 5 x 5 window.
                        float weight = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
                        ring = std::max(ring, weight * c.a[std::size_t(sy) * c.w + sx] / 255.0f);
                    }
            }
            // The letter is layered over its outline: alpha = fill + ring (1 - fill), so full
            // coverage gives alpha 1 whatever the ring.
            float alpha = fill + ring * (1 - fill);
            if (alpha <= 0) continue;
            // Colour of "fill over ring", un-premultiplied.
            auto mix = [&](float white, float dark) {
                float premult = white * fill + dark * ring * (1 - fill);
                return std::uint8_t(std::clamp(premult / alpha * 255.0f + 0.5f, 0.0f, 255.0f));
            };
            std::uint8_t* o = &img.rgba[(std::size_t(y) * img.width + x) * 4];
            o[0] = mix(1, style.outlineR / 255.0f);
            o[1] = mix(1, style.outlineG / 255.0f);
            o[2] = mix(1, style.outlineB / 255.0f);
            o[3] = std::uint8_t(std::clamp(alpha * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
    return img;
}

// Decodes each byte 32..255 except 127 through the Windows-1251 table. Bytes the table maps to
// U+FFFD are left out, and the order follows the byte values.
std::vector<char32_t> Charset() {
    std::vector<char32_t> out;
    for (int b = 32; b < 256; ++b) {
        if (b == 127) continue;
        std::string one(1, char(b));
        std::string utf8 = Cp1251ToUtf8(one);
        std::size_t pos = 0;
        char32_t cp = NextCodepoint(utf8, pos);
        if (cp != 0xFFFD) out.push_back(cp);
    }
    return out;
}

}  // namespace

void Composite(ImageData& dst, const ImageData& src, int ox, int oy) {
    for (int y = 0; y < src.height; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst.height) continue;
        for (int x = 0; x < src.width; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst.width) continue;
            const std::uint8_t* s = &src.rgba[(std::size_t(y) * src.width + x) * 4];
            std::uint8_t* d = &dst.rgba[(std::size_t(dy) * dst.width + dx) * 4];
            float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            // Straight-alpha over: a source of alpha 0.5 over an opaque pixel gives oa = 1 and
            // colour s/2 + d/2. Source pixels outside dst are clipped above.
            float oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            for (int k = 0; k < 3; ++k)
                d[k] = std::uint8_t(std::clamp((s[k] * sa + d[k] * da * (1 - sa)) / oa + 0.5f, 0.0f, 255.0f));
            d[3] = std::uint8_t(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
}

BakedFont BakeFont(const std::string& name, const FontStyle& style) {
    FtLibrary ft(style);
    const int pad = int(std::ceil(style.outline));
    // Size metrics are 26.6 fixed point; adding 63 before the shift rounds up. The descender is
    // negative, hence the minus.
    const int ascent = int((ft.face->size->metrics.ascender + 63) >> 6);
    const int descent = int((-ft.face->size->metrics.descender + 63) >> 6);
    const int height = ascent + descent;

    struct Placed {
        char32_t cp;
        ImageData img;
        Coverage cov;
        int x = 0, y = 0;
    };
    std::vector<Placed> glyphs;
    for (char32_t cp : Charset()) {
        Placed p{cp, {}, RenderGlyph(ft.face, cp, style.smooth)};
        // Code points with neither glyph nor advance are dropped. A space keeps its advance with
        // an empty image, so it gets a descriptor line but no atlas space.
        if (p.cov.advance == 0 && p.cov.w == 0) continue;
        if (p.cov.w > 0 && p.cov.h > 0) p.img = Colourise(p.cov, style, pad);
        glyphs.push_back(std::move(p));
    }

    // Shelf packing, tallest first, into a fixed width.
    const int atlasWidth = style.pixelSize > 40 ? 1024 : 512;
    std::vector<Placed*> order;
    for (auto& g : glyphs) order.push_back(&g);
    // Packing tallest first keeps shelves even. The stable sort keeps Charset order among glyphs
    // of equal height, so the same face packs the same way on every run.
    std::stable_sort(order.begin(), order.end(),
                     [](const Placed* a, const Placed* b) { return a->img.height > b->img.height; });
    // One pixel of gap is kept at the atlas border and between glyphs: a glyph 20 wide starting at
    // x = 1 fits while 1 + 20 + 1 stays within atlasWidth.
    int x = 1, y = 1, shelf = 0;
    for (Placed* g : order) {
        if (g->img.width == 0) continue;
        if (x + g->img.width + 1 > atlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->img.width + 1;
        shelf = std::max(shelf, g->img.height);
    }
    int atlasHeight = y + shelf + 1;

    BakedFont out;
    out.glyphs.width = atlasWidth;
    out.glyphs.height = atlasHeight;
    out.glyphs.patternWidth = atlasWidth;
    out.glyphs.patternHeight = atlasHeight;
    out.glyphs.rgba.assign(std::size_t(atlasWidth) * atlasHeight * 4, 0);
    out.descriptor = "<font name=\"" + name + "\" height=\"" + std::to_string(height) +
                     "\" ascent=\"" + std::to_string(ascent) + "\">\n";
    // Descriptor lines follow Charset order, not packing order. ox and oy subtract pad so the
    // padded image lines up with the pen position and with the line top (ascent - top), and the
    // space gets the tracking twice.
    for (const Placed& g : glyphs) {
        if (g.img.width) Composite(out.glyphs, g.img, g.x, g.y);
        char line[200];
        std::snprintf(line, sizeof line,
                      "  <glyph code=\"%u\" x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\" ox=\"%d\" oy=\"%d\" adv=\"%d\"/>\n",
                      unsigned(g.cp), g.x, g.y, g.img.width, g.img.height, g.cov.left - pad,
                      ascent - g.cov.top - pad,
                      g.cov.advance + style.tracking * (g.cp == U' ' ? 2 : 1));
        out.descriptor += line;
    }
    out.descriptor += "</font>\n";
    return out;
}

ImageData RenderLine(const FontStyle& style, const std::string& utf8) {
    FtLibrary ft(style);
    const int pad = int(std::ceil(style.outline));
    const int ascent = int((ft.face->size->metrics.ascender + 63) >> 6);
    const int descent = int((-ft.face->size->metrics.descender + 63) >> 6);
    std::vector<std::pair<ImageData, std::pair<int, int>>> parts;
    int pen = pad, right = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        Coverage c = RenderGlyph(ft.face, NextCodepoint(utf8, pos), style.smooth);
        if (c.w > 0 && c.h > 0) {
            int gx = pen + c.left - pad, gy = ascent - c.top;
            parts.push_back({Colourise(c, style, pad), {gx, gy}});
            right = std::max(right, gx + c.w + 2 * pad);
        }
        pen += c.advance;
    }
    ImageData line;
    // The picture spans the farthest ink or the final pen position plus pad, whichever is larger,
    // and is never narrower than 1 pixel, so an empty string still gives a 1 x (ascent + descent +
    // 2 pad) image.
    line.width = std::max(1, std::max(right, pen + pad));
    line.height = ascent + descent + 2 * pad;
    line.patternWidth = line.width;
    line.patternHeight = line.height;
    line.rgba.assign(std::size_t(line.width) * line.height * 4, 0);
    for (auto& [img, at] : parts) Composite(line, img, at.first, at.second + pad - pad);
    return line;
}

}  // namespace zelgara::media
