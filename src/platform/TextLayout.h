#pragma once

#include "platform/BitmapFont.h"

#include <string>
#include <string_view>
#include <vector>

namespace zelgara {

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Middle, Bottom };

struct TextBoxOptions {
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    bool wordWrap = true;
    // Indent of the first line of each paragraph, and the extra gap between
    // paragraphs, in pixels.
    int indent = 0;
    int paragraphGap = 0;
    // Whether a line break in the text starts a new paragraph. Without it the
    // text is one paragraph and line breaks count as spaces.
    bool paragraphLines = true;
};

// One word (or a piece of a word too long for a line) placed in the box;
// positions are relative to the box's top-left corner.
struct PlacedWord {
    std::string text;
    float x = 0;
    float y = 0;
};

struct TextBoxLayout {
    std::vector<PlacedWord> words;
    int lineCount = 0;
    float height = 0;  // of all lines and paragraph gaps
};

// Word wrap and alignment of a text inside a box. Justified lines stretch
// the gaps between words to fill the width; the last line of a paragraph
// (and a line of one word) stays left-aligned.
TextBoxLayout LayoutTextBox(const TextMeasure& measure, std::string_view utf8, float width,
                            float height, const TextBoxOptions& options);

// Lays out and draws a text inside the box `box` with a top/bottom colour pair.
void DrawTextBox(Canvas& canvas, const BitmapFont& font, std::string_view utf8, const RectF& box,
                 const TextBoxOptions& options, Color top, Color bottom,
                 BlendMode blend = BlendMode::Normal);

}  // namespace zelgara
