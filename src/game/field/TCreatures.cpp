#include "game/field/TCreatures.h"

#include "game/Game.h"
#include "platform/GameRandom.h"

#include <cmath>
#include <string>

namespace zelgara {

TCreature::TCreature(TSprite* parent, Game& game, const char* image, int frames, int width, int height, int z)
    : TAnimatedSprite(parent), game_(game) {
    SetAnim(image, 0, frames, 0.3f, true, false, true, Forward);
    Width = width;
    Height = height;
    SetZ(z);
    Group = "pole";
}

TSuslik::TSuslik(TSprite* parent, Game& game, float x, float y)
    : TCreature(parent, game, "suslik.image", 40, 100, 100, 1) {
    X = x;
    Y = y;
}

void TSuslik::DoMove(double moveCount) {
    TAnimatedSprite::DoMove(moveCount);
    if (PatternIndex >= AnimStart + AnimCount - 1) Die();
}

TButterfly::TButterfly(TSprite* parent, Game& game)
    : TCreature(parent, game, "butterfly.image", 10, 18, 15, game.State.TopZ + 50) {
    SetDrawMode(1);
    ScaleX = ScaleY = 0.8f;
    GameRandom& random = game.Random();
    X = float(random.Random(1000) + 1);
    Y = random.Random(2) == 0 ? 655.0f : 55.0f;
    TargetX = random.Random(1000) + 1;
    TargetY = random.RandomRange(60, 650);
}

void TButterfly::DoMove(double moveCount) {
    TAnimatedSprite::DoMove(moveCount);
    TurnTowards(float(std::nearbyint(TargetX)), float(std::nearbyint(TargetY)), 1.1f, 0.3f);
    GameRandom& random = game_.Random();
    if (std::fabs(TargetX - std::nearbyint(X)) <= 1 && std::fabs(TargetY - std::nearbyint(Y)) <= 1) {
        ++Waypoints;
        TargetX = random.Random(1000) + 1;
        TargetY = random.RandomRange(60, 650);
    }
    if (Waypoints == 10) {
        // Time to leave: a corner off the farm, chosen anew every tick.
        TargetX = random.Random(2) == 0 ? -20 : 1040;
        TargetY = random.Random(2) == 0 ? 55 : 655;
    }
    if (!(X > -20 && X < 1040 && Y > 55 && Y < 655)) Die();
}

void TButterfly::DumpFields(FieldSink& out) const {
    out.Field("Waypoints", Waypoints);
    out.Field("TargetX", TargetX);
    out.Field("TargetY", TargetY);
}

TBee::TBee(TSprite* parent, Game& game) : TCreature(parent, game, "bee.image", 4, 39, 26, game.State.TopZ + 50) {
    SetDrawMode(1);
    ScaleX = ScaleY = 0.5f;
    GameRandom& random = game.Random();
    X = float(random.Random(1000) + 1);
    Y = 655;
    TargetX = random.Random(1000) + 1;
    TargetY = 55;
}

void TBee::DoMove(double moveCount) {
    TAnimatedSprite::DoMove(moveCount);
    TurnTowards(float(TargetX), float(TargetY), 2.0f, 0.3f);
    if (Y <= 55) Die();
}

void TBee::DumpFields(FieldSink& out) const {
    out.Field("TargetX", TargetX);
    out.Field("TargetY", TargetY);
}

TMouse::TMouse(TSprite* parent, Game& game) : TCreature(parent, game, "mouse.image", 6, 28, 8, 1) {
    Lane = std::uint8_t(game.Random().Random(2));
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
    if (X >= (Lane == 1 ? 875 : 897)) Die();
}

void TMouse::DumpFields(FieldSink& out) const {
    out.Field("Lane", Lane);
    out.Field("TargetX", TargetX);
    out.Field("TargetY", TargetY);
}

TCoin::TCoin(TSprite* parent, Game& game, int amount) : TSpriteEx(parent), Amount(amount), game_(game) {
    SetImageName("coin.image");
    Width = 19;
    Height = 50;
    X = 210;
    Y = 50;
}

void TCoin::DoMove(double) {
    Fade -= 15;
    MoveTowards(210, 14, false, 3.0f);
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
    game_.DrawText(2, text, X + 19 + 3, Y + 22, {255, 210, 0, 255}, {255, 137, 0, 255});
}

void TCoin::DumpFields(FieldSink& out) const {
    out.Field("Fade", Fade);
    out.Field("Amount", Amount);
}

}  // namespace zelgara
