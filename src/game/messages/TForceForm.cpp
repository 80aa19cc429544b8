/*
 * Draws the event note, a fixed 575 by 333 panel set ten above the current top depth, with its
 * text justified inside a margin.
 */
#include "game/messages/TForceForm.h"

#include "game/GameServices.h"
#include "game/state/GameTexts.h"
#include "game/state/Saturating.h"
#include "platform/FontList.h"
#include "platform/TextLayout.h"
#include "scene/TSpriteEngine.h"

namespace zelgara {

TForceForm::TForceForm(TSprite* parent, GameServices& services) : TSpriteEx(parent), Note(kNoEventYet), svc_(services) {
    SetImageName("forceform.image");
    Width = 575;
    Height = 333;
    X = 100;
    Y = 54;
    SetZ(SatAdd(services.State.TopZ, 10));
}

void TForceForm::DoDraw() {
    TSpriteEx::DoDraw();
    Canvas* canvas = svc_.Scene.GetCanvas();
    const BitmapFont* font = svc_.Fonts.Get(0);
    // Without a canvas or font 0 the panel picture is still drawn, but its text is skipped.
    if (!canvas || !font) return;
    TextBoxOptions o;
    o.horizontal = HAlign::Justify;
    o.indent = 20;
    o.paragraphGap = 20;
    // The text box starts 50 in from the panel's corner and is 475 by 290, so it stays within the
    // picture.
    DrawTextBox(*canvas, *font, Note, {X + 50, Y + 50, 475, 290}, o, {255, 208, 0, 255}, {203, 17, 0, 255});
}

}  // namespace zelgara
