#pragma once

#include "platform/Geometry.h"
#include "scene/TSprite.h"

namespace zelgara {

// The scene object the game derives from: colour setters, the draw mode and
// the mouse hooks. The mouse reaches it wherever its HitRect holds the
// pointer; a clickable object publishes its HitRect in DoMove.
class TSpriteEx : public TSprite {
public:
    explicit TSpriteEx(TSprite* parent) : TSprite(parent) {}

    RectI HitRect;
    bool Hovered = false;
    bool Pressed = false;
    bool Locked = false;

    virtual void SetRed(std::uint8_t v) { Red = v; }
    virtual void SetGreen(std::uint8_t v) { Green = v; }
    virtual void SetBlue(std::uint8_t v) { Blue = v; }
    virtual void SetAlpha(std::uint8_t v) { Alpha = v; }
    // Modes above 4 are stored as 0.
    virtual void SetDrawMode(int mode) { StoreDrawMode(mode); }
    void SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        Red = r;
        Green = g;
        Blue = b;
        Alpha = a;
    }

    // The game's convention: visible (and not locked) objects take the mouse
    // over their own rectangle, others over nothing.
    void PublishHitRect();

    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual void OnMouseMove() {}
    virtual void OnLMouseDown() {}
    virtual void OnLMouseUp() {}
    virtual void OnMouseDblClick() {}
    virtual void OnMouseWheel(int /*delta*/) {}
    virtual void OnRMouseDown() {}
    virtual void OnRMouseUp() {}
    virtual void OnMouseDrag() {}

    TSpriteEx* AsSpriteEx() override { return this; }
    void Fields(FieldVisitor& out) override;
    const char* ClassName() const override { return "TSpriteEx"; }
};

}  // namespace zelgara
