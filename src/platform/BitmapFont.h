#pragma once

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/Image.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelgara {

// How wide a text is and how tall its lines are; what text layout needs.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float TextWidth(std::string_view utf8) const = 0;
    virtual int LineHeight() const = 0;
};

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;   // cell in the glyph image
    int offsetX = 0, offsetY = 0;     // from the pen at the top of the line
    int advance = 0;
};

// A bitmap font: glyph cells in one image, described by our XML descriptor
//   <font name="..." height="H" ascent="A">
//     <glyph code="1040" x=".." y=".." w=".." h=".." ox=".." oy=".." adv=".."/>
//   </font>
// Extra spacing between letters defaults to -1 pixel and can be changed.
class BitmapFont : public TextMeasure {
public:
    static constexpr int kDefaultSpacing = -1;

    // nullopt (with a reason) for a malformed descriptor.
    static std::optional<BitmapFont> Parse(std::string_view xml, std::string* why = nullptr);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Ascent() const { return ascent_; }
    int LineHeight() const override { return height_; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing) { spacing_ = spacing; }

    // The glyph of a character, or of '?' when the font has none.
    const Glyph* GlyphFor(char32_t cp) const;
    int CharWidth(char32_t cp) const;
    // Sum of the advances, plus the spacing between letters.
    float TextWidth(std::string_view utf8) const override;

    const Image* GlyphImage() const { return image_; }
    void SetGlyphImage(const Image* image) { image_ = image; }

    void AddGlyph(char32_t cp, const Glyph& g) { glyphs_[cp] = g; }
    void SetMetrics(int height, int ascent) {
        height_ = height;
        ascent_ = ascent;
    }

private:
    std::string name_;
    int height_ = 0;
    int ascent_ = 0;
    int spacing_ = kDefaultSpacing;
    std::unordered_map<char32_t, Glyph> glyphs_;
    const Image* image_ = nullptr;
};

// Draws a line of text with its top-left at (x, y), in a vertical gradient
// from `top` at the top of the line to `bottom` at its bottom.
void DrawText(Canvas& canvas, const BitmapFont& font, std::string_view utf8, float x, float y,
              Color top, Color bottom, BlendMode blend = BlendMode::Normal);

}  // namespace zelgara
