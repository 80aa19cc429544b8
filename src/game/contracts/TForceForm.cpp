/*
 * Builds the event-note panel at a fixed screen box above the scene's top layer. It draws its Note
 * text over the panel's background, justified with indented and spaced paragraphs, in a
 * yellow-to-red gradient.
 */
#include "game/contracts/TForceForm.h"

#include "game/Game.h"
#include "game/state/GameTexts.h"
#include "platform/FontList.h"
#include "platform/TextLayout.h"
#include "scene/TSpriteEngine.h"

namespace zelgara {

TForceForm::TForceForm(TSprite* parent, Game& game) : TSpriteEx(parent), Note(kNoEventYet), game_(game) {
    SetImageName("forceform.image");
    Width = 575;
    Height = 333;
    X = 100;
    Y = 54;
    SetZ(game.State.TopZ + 10);
}

void TForceForm::DoDraw() {
    TSpriteEx::DoDraw();
    Canvas* canvas = game_.Engine().GetCanvas();
    const BitmapFont* font = game_.Fonts().Get(0);
    // Without a canvas or the first font, only the background drawn above shows.
    if (!canvas || !font) return;
    TextBoxOptions o;
    o.horizontal = HAlign::Justify;
    o.indent = 20;
    o.paragraphGap = 20;
    DrawTextBox(*canvas, *font, Note, {X + 50, Y + 50, 475, 290}, o, {255, 208, 0, 255}, {203, 17, 0, 255});
}

}  // namespace zelgara
