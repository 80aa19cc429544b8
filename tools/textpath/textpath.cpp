// Prints the outline of a line of text as an SVG path, so that titles and
// button captions can live in the SVG art as shapes. Our art never depends on
// the fonts installed where it is rendered.
//
// usage: zelgara-textpath FONT.ttf SIZE_PX "TEXT" [LETTER_SPACING_PX]
// The path starts at x = 0 with the baseline at y = 0; the bounding box and
// the advance width are printed in a comment before it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <algorithm>

namespace {

// Accumulates the SVG path data and its bounding box; each outline callback appends one command
// letter and calls point for every coordinate.
struct PathWriter {
    std::string d;
    // Left edge of the current glyph, in pixels.
    double penX = 0;
    // Sentinels: if no outline point is written, these are the values the bounding box comment
    // prints.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;

    // Appends Z once per contour. It is called before every move and after every glyph, and open
    // keeps the same contour from being closed twice.
    void closeContour() {
        if (!d.empty() && !open) return;
        if (!d.empty()) d += "Z ";
        open = false;
    }
    bool open = false;

    // FreeType coordinates are 26.6 fixed point, so /64 gives pixels; y is negated because font y
    // grows upward and SVG y downward. Control points enter the box too, so it can be slightly
    // wider than the ink.
    void point(double x, double y) {
        open = true;
        char buf[64];
        double px = penX + x / 64.0, py = -y / 64.0;
        minX = std::min(minX, px); maxX = std::max(maxX, px);
        minY = std::min(minY, py); maxY = std::max(maxY, py);
        std::snprintf(buf, sizeof buf, "%.2f %.2f ", px, py);
        d += buf;
    }
};

int moveTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<PathWriter*>(user);
    w->closeContour();
    w->d += "M";
    w->point(to->x, to->y);
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<PathWriter*>(user);
    w->d += "L";
    w->point(to->x, to->y);
    return 0;
}
int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* w = static_cast<PathWriter*>(user);
    w->d += "Q";
    w->point(c->x, c->y);
    w->point(to->x, to->y);
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<PathWriter*>(user);
    w->d += "C";
    w->point(c1->x, c1->y);
    w->point(c2->x, c2->y);
    w->point(to->x, to->y);
    return 0;
}

// The lead byte sets the sequence length and each following byte adds six bits: C3 A9 gives (0x03
// << 6) | 0x29 = 0xE9. Any other lead byte is read as four bytes long, and a sequence cut short at
// the end yields the bits it has.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; len = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; len = 3; }
        else { cp = c & 0x07; len = 4; }
        for (int k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FONT.ttf SIZE_PX TEXT [LETTER_SPACING_PX]\n", argv[0]);
        return 2;
    }
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &face)) {
        std::fprintf(stderr, "cannot open font %s\n", argv[1]);
        return 1;
    }
    // A width of 0 tells FreeType to use the height for the width too.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::atoi(argv[2])));
    double spacing = argc > 4 ? std::atof(argv[4]) : 0.0;

    // A shift and delta of 0 pass the coordinates to the callbacks unchanged.
    FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    PathWriter w;
    FT_UInt prev = 0;
    for (char32_t cp : decodeUtf8(argv[3])) {
        FT_UInt gi = FT_Get_Char_Index(face, cp);
        // Glyph index 0 means the font lacks the character; no kerning is looked up with it on
        // either side.
        if (prev && gi && FT_HAS_KERNING(face)) {
            FT_Vector k;
            // Unfitted kerning comes in 26.6 units and moves the pen before the second glyph of
            // the pair.
            FT_Get_Kerning(face, prev, gi, FT_KERNING_UNFITTED, &k);
            w.penX += k.x / 64.0;
        }
        // No hinting and no bitmap keep the outline unaltered; a glyph that fails to load is
        // skipped with pen and prev unchanged, so kerning then pairs with the last drawn glyph.
        if (FT_Load_Glyph(face, gi, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) continue;
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &w);
        w.closeContour();
        // Spacing is added after each glyph, the last included, so the printed advance contains it
        // too.
        w.penX += face->glyph->advance.x / 64.0 + spacing;
        prev = gi;
    }
    std::printf("<!-- bbox x %.1f..%.1f y %.1f..%.1f, advance %.1f -->\n", w.minX, w.maxX,
                w.minY, w.maxY, w.penX);
    std::printf("<path d=\"%s\"/>\n", w.d.c_str());
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return 0;
}
