#pragma once

#include "platform/Geometry.h"
#include "platform/TextLayout.h"
#include "scene/TSpriteEx.h"

namespace zelgara {

struct GameServices;
class TutorialController;

// The hint bubble of the first game: the current hint in a speech bubble
// whose pointer is turned (MirrorX, FlipY) to face what the hint is about.
// Its rules are the tutorial controller's; the bubble draws and takes the
// click.
class Ttutorial : public TSpriteEx {
public:
    static constexpr int kWidth = 329;
    static constexpr int kHeight = 253;
    static constexpr const char* kImage = "tutorial.image";

    Ttutorial(TSprite* parent, GameServices& services, TutorialController& tutorial);

    // Where the hint's text is laid out: below the pointer when the bubble
    // is flipped, above it otherwise.
    RectF TextBox() const;
    // How the hint is set in its box: justified, each paragraph indented and
    // set apart by ten pixels. The font is font 5 with one pixel between
    // letters.
    static TextBoxOptions TextOptions();
    static constexpr int kLetterSpacing = 1;

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;

    const char* ClassName() const override { return "Ttutorial"; }
    void Fields(FieldVisitor& out) override;

private:
    GameServices& svc_;
    TutorialController& tutorial_;
};

}  // namespace zelgara
