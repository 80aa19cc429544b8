// Laying out a 255-character paragraph in a 290 x 195 box with a real font
// descriptor (the tutorial's box).
#include "platform/Text1251.h"
#include "platform/TextLayout.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace zelgara;

namespace {

// Builds the font descriptor in memory rather than reading it from a file. It covers the 95
// printable ASCII codes and the 64 code points from 0x410 to 0x44F, each glyph 16 high with a box
// as wide as its advance.
std::optional<BitmapFont> SyntheticFont() {
    std::string xml = "<font name=\"b\" height=\"19\" ascent=\"15\">";
    auto glyph = [&](unsigned cp, int adv) {
        xml += "<glyph code=\"" + std::to_string(cp) + "\" x=\"0\" y=\"0\" w=\"" + std::to_string(adv) +
               "\" h=\"16\" ox=\"0\" oy=\"2\" adv=\"" + std::to_string(adv) + "\"/>";
    };
    // Advances vary from 6 to 10 by code point, so line widths are uneven. For example, 'A' (65)
    // gets 6 + 65 % 5 = 6 and 'B' (66) gets 7.
    for (unsigned cp = 32; cp < 127; ++cp) glyph(cp, 6 + int(cp % 5));
    // 0x410 is 1040, and 1040 % 4 = 0, so its advance is 7; this range spans advances 7 to 10.
    for (unsigned cp = 0x410; cp <= 0x44F; ++cp) glyph(cp, 7 + int(cp % 4));
    xml += "</font>";
    return BitmapFont::Parse(xml);
}

void BM_LayoutParagraph255(benchmark::State& state) {
    auto font = SyntheticFont();
    font->SetSpacing(1);
    std::string text =
        "Чтобы вспахать грядку, возьмите мотыгу и кликните на свободный участок поля. "
        "Потом купите в магазине мешок семян и засейте вспаханную землю. Когда пшеница "
        "созреет, возьмите косу и соберите урожай, а затем отнесите его на склад.";
    text = ShortText(text);
    TextBoxOptions o;
    o.horizontal = HAlign::Justify;
    o.indent = 10;
    o.paragraphGap = 10;
    for (auto _ : state) {
        // A fresh layout is made each iteration, and DoNotOptimize keeps the result so the call is
        // not dropped as unused.
        auto layout = LayoutTextBox(*font, text, 290, 195, o);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_LayoutParagraph255)->Unit(benchmark::kMicrosecond);

}  // namespace
