/*
 * Draws the tutorial's hint bubble and hands its tick and left click to the TutorialController,
 * which holds the step rules and moves the bubble. The constructor gives it a fixed size, a start
 * position of 150,150 and a Z ten above the state's TopZ. DoDraw paints the sprite first, then
 * lays out the current step's text from TutorialTexts, read at step - 1 so step 1 takes entry 0,
 * inside a box that depends on FlipY. Fields adds the two turn flags to what the base sprite
 * reports.
 */
#include "game/tutorial/Ttutorial.h"

#include "game/GameServices.h"
#include "game/state/GameIds.h"
#include "game/tutorial/TutorialController.h"
#include "game/state/Saturating.h"
#include "platform/BitmapFont.h"
#include "platform/Canvas.h"
#include "platform/FontList.h"

namespace zelgara {

namespace {

// The hint's blue, darker towards the bottom of each line.
constexpr Color kTextTop{0, 0, 255, 255};
constexpr Color kTextBottom{1, 1, 189, 255};

}  // namespace

Ttutorial::Ttutorial(TSprite* parent, GameServices& services, TutorialController& tutorial)
    : TSpriteEx(parent), svc_(services), tutorial_(tutorial) {
    SetImageName(kImage);
    Width = kWidth;
    Height = kHeight;
    X = 150;
    Y = 150;
    // SatAdd keeps the Z at the top of its range instead of wrapping when TopZ is already near its
    // limit.
    SetZ(SatAdd(services.State.TopZ, 10));
    Group = Group::Field;
    Visible = true;
    MirrorX = false;
    FlipY = false;
}

RectF Ttutorial::TextBox() const {
    // Both boxes start 22 pixels in from the bubble's left; flipped, the text starts 65 pixels
    // lower and gets 50 more pixels of height.
    if (FlipY) return {X + 22, Y + 70, 290, 245};
    return {X + 22, Y + 5, 290, 195};
}

TextBoxOptions Ttutorial::TextOptions() {
    TextBoxOptions o;
    o.horizontal = HAlign::Justify;
    o.indent = 10;
    o.paragraphGap = 10;
    return o;
}

void Ttutorial::DoMove(double) { tutorial_.Move(*this); }

void Ttutorial::DoDraw() {
    TSpriteEx::DoDraw();
    const GameState& s = svc_.State;
    const int step = s.TutorialStep;
    // Only steps 1 to 18 have a hint; from kDone on, the controller removes the bubble on its next
    // tick, so any frame drawn before that shows the bare sprite.
    if (step < TutorialController::kFirstStep || step >= TutorialController::kDone) return;
    Canvas* canvas = Engine().GetCanvas();
    BitmapFont* font = svc_.Fonts.Get(Font::Black12);
    if (!canvas || !font) return;
    // The setting stays on the font: nothing else draws with it.
    font->SetSpacing(kLetterSpacing);
    DrawTextBox(*canvas, *font, s.TutorialTexts[step - 1], TextBox(), TextOptions(), kTextTop, kTextBottom);
}

void Ttutorial::OnLMouseDown() { tutorial_.Click(*this); }

void Ttutorial::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    // The turn of the picture, which aims its pointer.
    out.Field("MirrorX", MirrorX);
    out.Field("FlipY", FlipY);
}

}  // namespace zelgara
