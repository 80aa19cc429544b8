/*
 * Runs a floating message's life and draws it. Each tick it first waits out HoldTicks, then steps
 * towards its target and loses 0.02 opacity until it dies. Drawing scales the alpha of its text
 * and outline by that opacity.
 */
#include "game/messages/TGameMessage.h"

#include "game/GameServices.h"
#include "game/state/Saturating.h"
#include "platform/Rounding.h"

#include <cmath>

namespace zelgara {

TGameMessage::TGameMessage(TSprite* parent, GameServices& services) : TSpriteEx(parent), svc_(services) {
    SetImageName("nill");
    SetZ(SatAdd(services.State.TopZ, 100));
}

void TGameMessage::DoMove(double) {
    // While held, neither position nor opacity changes, so the 50-tick fade starts only after the
    // hold ends.
    if (HoldTicks > 0) {
        --HoldTicks;
        return;
    }
    MoveTowards(float(TargetX), float(TargetY), false, 1.0f);
    Opacity -= 0.02;
    // Fifty steps of 0.02 from 1.0 leave a rounding crumb, not zero.
    if (Opacity <= 1e-9) Die();
}

void TGameMessage::DoDraw() {
    Color c = TextColor;
    // Clamped so that an opacity crumb below zero never gives a negative alpha.
    const double opacity = Opacity < 0 ? 0 : Opacity;
    c.a = std::uint8_t(RoundToInt(c.a * opacity));
    // Rounding puts the text and its ring on whole pixels.
    const float x = RoundEven(X), y = RoundEven(Y);
    if (OutlineColor.a != 0) {
        Color ring = OutlineColor;
        ring.a = std::uint8_t(RoundToInt(ring.a * opacity));
        // Eight copies, offset by one diagonal pixel or two straight ones, form the ring under the
        // text.
        for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, 2}, {2, 0}, {-2, 0}, {0, -2}})
            svc_.DrawText(FontIndex, Text, x + float(dx), y + float(dy), ring, ring);
    }
    svc_.DrawText(FontIndex, Text, x, y, c, c);
}

void TGameMessage::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("TargetX", TargetX);
    out.Field("TargetY", TargetY);
    out.Field("Text", Text);
    out.Field("Opacity", Opacity);
    out.Field("FontIndex", FontIndex);
    out.Field("HoldTicks", HoldTicks);
}

}  // namespace zelgara
