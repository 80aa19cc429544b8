/*
 * Spawns and moves the farm's passing creatures and the sale coin; each one decides in its own
 * DoMove when it dies. The gopher lives for one pass of its animation. The butterfly picks random
 * waypoints and after ten heads for a corner, the bee flies straight up, and the mouse runs along
 * one of two lanes. The coin drifts toward the money counter while it fades.
 */
#include "game/field/TCreatures.h"

#include "game/GameServices.h"
#include "game/state/Saturating.h"
#include "platform/GameRandom.h"
#include "platform/Rounding.h"

#include <cmath>
#include <string>

namespace zelgara {

TCreature::TCreature(TSprite* parent, GameServices& services, const char* image, int frames, int width, int height, int z)
    : TAnimatedSprite(parent), svc_(services) {
    SetAnim(image, 0, frames, 0.3f, true, false, true, Forward);
    Width = width;
    Height = height;
    SetZ(z);
    Group = "pole";
}

TSuslik::TSuslik(TSprite* parent, GameServices& services, float x, float y)
    : TCreature(parent, services, "suslik.image", 40, 100, 100, 1) {
    X = x;
    Y = y;
}

void TSuslik::DoMove(double moveCount) {
    TAnimatedSprite::DoMove(moveCount);
    // It dies on reaching the animation's last frame, so one pass is its whole life.
    if (PatternIndex >= AnimStart + AnimCount - 1) Die();
}

TButterfly::TButterfly(TSprite* parent, GameServices& services)
    : TCreature(parent, services, "butterfly.image", 10, 18, 15, SatAdd(services.State.TopZ, 50)) {
    SetDrawMode(1);
    ScaleX = ScaleY = 0.8f;
    GameRandom& random = services.Random;
    X = float(random.Random(1000) + 1);
    // It starts on the top or bottom edge, y 55 or 655, aimed at a random point inside.
    Y = random.Random(2) == 0 ? 655.0f : 55.0f;
    TargetX = random.Random(1000) + 1;
    TargetY = random.RandomRange(60, 650);
}

void TButterfly::DoMove(double moveCount) {
    TAnimatedSprite::DoMove(moveCount);
    TurnTowards(float(RoundEven(TargetX)), float(RoundEven(TargetY)), 1.1f, 0.3f);
    GameRandom& random = svc_.Random;
    // A waypoint counts as reached within one pixel on both axes, compared after rounding.
    if (std::fabs(TargetX - RoundEven(X)) <= 1 && std::fabs(TargetY - RoundEven(Y)) <= 1) {
        ++Waypoints;
        TargetX = random.Random(1000) + 1;
        TargetY = random.RandomRange(60, 650);
    }
    // The count stays at 10, because the butterfly dies on crossing the bounds before it can come
    // within a pixel of a corner.
    if (Waypoints == 10) {
        // Time to leave: a corner off the farm, chosen anew every tick.
        TargetX = random.Random(2) == 0 ? -20 : 1040;
        TargetY = random.Random(2) == 0 ? 55 : 655;
    }
    // The bounds are strict, so touching x -20 or 1040, or y 55 or 655, removes it.
    if (!(X > -20 && X < 1040 && Y > 55 && Y < 655)) Die();
}

void TButterfly::Fields(FieldVisitor& out) {
    TCreature::Fields(out);
    out.Field("Waypoints", Waypoints);
    out.Field("TargetX", TargetX);
    out.Field("TargetY", TargetY);
}

TBee::TBee(TSprite* parent, GameServices& services)
    : TCreature(parent, services, "bee.image", 4, 39, 26, SatAdd(services.State.TopZ, 50)) {
    SetDrawMode(1);
    ScaleX = ScaleY = 0.5f;
    GameRandom& random = services.Random;
    X = float(random.Random(1000) + 1);
    Y = 655;
    TargetX = random.Random(1000) + 1;
    TargetY = 55;
}

void TBee::DoMove(double moveCount) {
    TAnimatedSprite::DoMove(moveCount);
    TurnTowards(float(TargetX), float(TargetY), 2.0f, 0.3f);
    // It dies on reaching the top edge, y 55, the height of its target.
    if (Y <= 55) Die();
}

void TBee::Fields(FieldVisitor& out) {
    TCreature::Fields(out);
    out.Field("TargetX", TargetX);
    out.Field("TargetY", TargetY);
}

TMouse::TMouse(TSprite* parent, GameServices& services) : TCreature(parent, services, "mouse.image", 6, 28, 8, 1) {
    // Lane 1 runs along y 595 from x 110; any other value runs along y 320 from x 95.
    Lane = std::uint8_t(services.Random.Random(2));
    if (Lane == 1) {
        X = 110;
        Y = 595;
        TargetX = 885;
        TargetY = 595;
    } else {
        X = 95;
        Y = 320;
        TargetX = 900;
        TargetY = 320;
    }
}

void TMouse::DoMove(double moveCount) {
    TAnimatedSprite::DoMove(moveCount);
    MoveTowards(float(TargetX), float(TargetY), false, 2.0f);
    // It dies ten pixels short of lane 1's target (885 - 875) and three short of lane 0's (900 -
    // 897).
    if (X >= (Lane == 1 ? 875 : 897)) Die();
}

void TMouse::Fields(FieldVisitor& out) {
    TCreature::Fields(out);
    out.Field("Lane", Lane);
    out.Field("TargetX", TargetX);
    out.Field("TargetY", TargetY);
}

TCoin::TCoin(TSprite* parent, GameServices& services, int amount) : TSpriteEx(parent), Amount(amount), svc_(services) {
    SetImageName("coin.image");
    Width = 19;
    Height = 50;
    X = 210;
    Y = 50;
}

void TCoin::DoMove(double) {
    // Fade falls by 15 a tick from 255, so the coin is gone after 17 ticks.
    Fade -= 15;
    MoveTowards(210, 14, false, 3.0f);
    // A negative fade is clamped before it is narrowed to the 8-bit alpha.
    SetAlpha(std::uint8_t(Fade < 0 ? 0 : Fade));
    if (Fade <= 0) {
        Fade = 0;
        Die();
    }
}

void TCoin::DoDraw() {
    TSpriteEx::DoDraw();
    // Appended rather than `"+" + std::to_string(...)`: GCC 12 at -O3 wrongly
    // reports the prepend's inlined copy as overlapping (-Wrestrict).
    std::string text(1, '+');
    text += std::to_string(Amount);
    svc_.DrawText(2, text, X + 19 + 3, Y + 22, {255, 210, 0, 255}, {255, 137, 0, 255});
}

void TCoin::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("Fade", Fade);
    out.Field("Amount", Amount);
}

}  // namespace zelgara
