/*
 * Checks where LayoutTextBox places words, using a fixed-width measure so that each expected
 * position can be worked out by hand. The cases cover wrapping, alignment, indent, paragraph gaps,
 * over-long words broken apart, the reported line count and height, and a zero-sized box that must
 * still finish.
 */
#include "platform/TextLayout.h"

#include "platform/Text1251.h"

#include <gtest/gtest.h>

using namespace zelgara;

namespace {

// Every character 10 px wide (a space too), lines 20 px high.
class MonoMeasure : public TextMeasure {
public:
    // Width is 10 px per code point, not per byte, so a two-byte Cyrillic letter measures the same
    // as an ASCII one.
    float TextWidth(std::string_view s) const override { return 10.0f * float(CountCodepoints(s)); }
    int LineHeight() const override { return 20; }
};

struct Placed {
    std::string text;
    float x, y;
};

// Keeps only each word's text and position, in the order LayoutTextBox returns them.
std::vector<Placed> Layout(std::string_view text, float w, float h, TextBoxOptions o) {
    std::vector<Placed> out;
    for (const auto& word : LayoutTextBox(MonoMeasure{}, text, w, h, o).words)
        out.push_back({word.text, word.x, word.y});
    return out;
}

void ExpectWords(const std::vector<Placed>& got, const std::vector<Placed>& want, const char* what) {
    // Stopping on a size mismatch keeps the loop from indexing past the shorter list.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << what << " word " << i;
        EXPECT_FLOAT_EQ(got[i].x, want[i].x) << what << " word " << i;
        EXPECT_FLOAT_EQ(got[i].y, want[i].y) << what << " word " << i;
    }
}

TEST(TextLayout, TableOfBoxes) {
    struct Case {
        const char* what;
        const char* text;
        float width, height;
        TextBoxOptions options;
        std::vector<Placed> want;
    };
    TextBoxOptions left;
    TextBoxOptions justify;
    justify.horizontal = HAlign::Justify;
    TextBoxOptions indented = justify;
    indented.indent = 20;
    indented.paragraphGap = 7;
    TextBoxOptions centred;
    centred.horizontal = HAlign::Center;
    centred.vertical = VAlign::Middle;
    TextBoxOptions rightBottom;
    rightBottom.horizontal = HAlign::Right;
    rightBottom.vertical = VAlign::Bottom;
    TextBoxOptions oneParagraph;
    oneParagraph.paragraphLines = false;

    // Each word here is 20 px and each gap 10 px. With the indent, 20 + 20 + 10 + 20 = 70 exceeds
    // 60, so 'бб' wraps, and 'вв' opens a paragraph at 2 × 20 + 7 = 47. Right and bottom place the
    // 50 px line at 100 − 50 = 50 and 100 − 20 = 80. The 80 px word splits three characters to
    // each 30 px line.
    const Case cases[] = {
        {"wraps at the box edge", "аа бб вв", 60, 100, left,
         {{"аа", 0, 0}, {"бб", 30, 0}, {"вв", 0, 20}}},
        // 'аа бб' is 50 of 60 px: the one gap grows by 10; the last line stays left.
        {"justified lines fill the width", "аа бб вв", 60, 100, justify,
         {{"аа", 0, 0}, {"бб", 40, 0}, {"вв", 0, 20}}},
        {"indent and paragraph gap", "аа бб\nвв", 60, 100, indented,
         {{"аа", 20, 0}, {"бб", 0, 20}, {"вв", 20, 47}}},
        // 'аа' is 20 px: centred in 60 px; one line of 20 px in a 100 px box.
        {"centre and middle", "аа", 60, 100, centred, {{"аа", 20, 40}}},
        {"right and bottom", "аа бб", 100, 100, rightBottom, {{"аа", 50, 80}, {"бб", 80, 80}}},
        {"a word wider than the box is broken", "абвгдежз", 30, 100, left,
         {{"абв", 0, 0}, {"где", 0, 20}, {"жз", 0, 40}}},
        {"without paragraph lines a break is a space", "аа\nбб", 100, 100, oneParagraph,
         {{"аа", 0, 0}, {"бб", 30, 0}}},
        {"runs of spaces are one gap", "аа    бб", 100, 100, left, {{"аа", 0, 0}, {"бб", 30, 0}}},
    };
    for (const Case& c : cases) ExpectWords(Layout(c.text, c.width, c.height, c.options), c.want, c.what);
}

TEST(TextLayout, ReportsLinesAndHeight) {
    TextBoxOptions o;
    o.paragraphGap = 10;
    // 'аа бб' is 50 px in a 30 px box, so it wraps, giving three lines of 20 px and one 10 px gap
    // between the two paragraphs.
    auto layout = LayoutTextBox(MonoMeasure{}, "аа бб\nвв", 30, 100, o);
    EXPECT_EQ(layout.lineCount, 3);
    EXPECT_FLOAT_EQ(layout.height, 3 * 20 + 10);
    auto empty = LayoutTextBox(MonoMeasure{}, "", 30, 100, o);
    EXPECT_TRUE(empty.words.empty());
}

TEST(TextLayout, ZeroWidthBoxStillTerminates) {
    auto layout = LayoutTextBox(MonoMeasure{}, "Пшеница растёт", 0, 0, TextBoxOptions{});
    // One character per line: nothing is dropped, nothing loops.
    std::string joined;
    for (const auto& w : layout.words) joined += w.text;
    EXPECT_EQ(joined, "Пшеницарастёт");
}

}  // namespace
