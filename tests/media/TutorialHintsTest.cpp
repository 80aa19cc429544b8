// Every tutorial hint, with the longest and widest player name there can be,
// fits inside the bubble's paper with the built font, whichever way up the
// bubble is turned.
#include "../game/TestHost.h"
#include "game/state/GameIds.h"
#include "game/tutorial/Ttutorial.h"
#include "platform/Archive.h"
#include "platform/BitmapFont.h"
#include "platform/TextLayout.h"

#include <gtest/gtest.h>

using namespace zelgara;

namespace {

const std::string kData = ZELGARA_DATA_DIR;

TEST(MediaArchives, EveryTutorialHintFitsItsBubble) {
    ArchiveReader preload(kData + "/preloading.dat");
    auto xml = preload.Read("arialblack12.xml");
    auto font = BitmapFont::Parse(std::string_view(reinterpret_cast<const char*>(xml.data()), xml.size()));
    ASSERT_TRUE(font);
    font->SetSpacing(Ttutorial::kLetterSpacing);

    zelgara::testing::GameFixture f;
    f.state.PlayerName = "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ";  // 15 of the widest letter
    f.game.SetStartConst();
    Ttutorial& hint = f.engine.Create<Ttutorial>(f.services, f.game.Tutorial);
    hint.X = 0;
    hint.Y = 0;
    // Turned over, the paper ends a few pixels above the picture's edge,
    // where upright it began: the text must end there.
    hint.FlipY = true;
    const RectF box = hint.TextBox();
    const float room = float(Ttutorial::kHeight) - 8 - box.y;
    for (int i = 0; i < 18; ++i) {
        const std::string& text = f.state.TutorialTexts[i];
        ASSERT_FALSE(text.empty()) << i;
        const TextBoxLayout layout = LayoutTextBox(*font, text, box.w, box.h, Ttutorial::TextOptions());
        EXPECT_LE(layout.height, room) << "hint " << i << ": " << text;
        EXPECT_GE(layout.lineCount, 1) << i;
        // No word is cut: the words laid out are the words of the text.
        std::size_t words = 0;
        for (std::size_t p = 0; p < text.size();) {
            while (p < text.size() && text[p] == ' ') ++p;
            if (p >= text.size()) break;
            ++words;
            while (p < text.size() && text[p] != ' ') ++p;
        }
        EXPECT_EQ(layout.words.size(), words) << "hint " << i;
    }
}

}  // namespace
