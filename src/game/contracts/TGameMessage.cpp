/*
 * A floating text message: each tick it drifts towards its target point and fades, and it removes
 * itself once its opacity runs out. Drawing scales the text colour's alpha by the opacity that
 * remains.
 */
#include "game/contracts/TGameMessage.h"

#include "game/Game.h"

#include <cmath>

namespace zelgara {

TGameMessage::TGameMessage(TSprite* parent, Game& game) : TSpriteEx(parent), game_(game) {
    SetImageName("nill");
    SetZ(game.State.TopZ + 100);
}

void TGameMessage::DoMove(double) {
    MoveTowards(float(TargetX), float(TargetY), false, 1.0f);
    Opacity -= 0.02;
    // Fifty steps of 0.02 from 1.0 leave a rounding crumb, not zero.
    if (Opacity <= 1e-9) Die();
}

void TGameMessage::DoDraw() {
    Color c = TextColor;
    // On the last tick the opacity can dip just below zero, and clamping keeps the alpha from
    // going negative before the cast.
    const double opacity = Opacity < 0 ? 0 : Opacity;
    c.a = std::uint8_t(std::lrint(c.a * opacity));
    game_.DrawText(FontIndex, Text, std::nearbyint(X), std::nearbyint(Y), c, c);
}

void TGameMessage::DumpFields(FieldSink& out) const {
    out.Field("TargetX", TargetX);
    out.Field("TargetY", TargetY);
    out.Field("Text", Text);
    out.Field("Opacity", Opacity);
    out.Field("FontIndex", FontIndex);
}

}  // namespace zelgara
