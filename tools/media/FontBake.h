#pragma once

#include "platform/ImageData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelgara::media {

struct FontStyle {
    std::string face;     // TTF/OTF path
    int pixelSize = 12;
    float outline = 0;    // dark outline radius in pixels, 0 for none
    int tracking = 0;     // extra advance per letter (the space takes twice as much)
    // Letters drawn from the face's outlines, anti-aliased, even where the
    // face carries built-in one-bit bitmaps for the size (whose round
    // letters look jagged in a bold face).
    bool smooth = false;
    std::uint8_t outlineR = 0x3a, outlineG = 0x22, outlineB = 0x10;
};

struct BakedFont {
    ImageData glyphs;
    std::string descriptor;  // our XML descriptor
};

// Renders every character of Windows-1251 (what the game can ever show) into
// one glyph image of white letters, with an optional dark outline.
BakedFont BakeFont(const std::string& name, const FontStyle& style);

// A line of text as a small straight-RGBA picture (white with the outline
// of `style`), for lettering baked into other pictures such as cursors.
ImageData RenderLine(const FontStyle& style, const std::string& utf8);

// Alpha-composites `src` over `dst` with its top-left at (x, y).
void Composite(ImageData& dst, const ImageData& src, int x, int y);

}  // namespace zelgara::media
