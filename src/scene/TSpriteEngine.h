#pragma once

#include "platform/InputEvent.h"
#include "scene/TSprite.h"

#include <memory>
#include <vector>

namespace zelgara {

class Canvas;
class ImageList;

// The scene: owns every scene object, moves them in creation order, draws
// them in depth order, frees the dead ones at the start of the next tick and
// hands mouse events to every object whose HitRect holds the pointer.
class TSpriteEngine : public TSprite {
public:
    TSpriteEngine(ImageList* images, Canvas* canvas);
    ~TSpriteEngine() override;

    ImageList* Images() const { return images_; }
    Canvas* GetCanvas() const { return canvas_; }

    // DoMove of every object in creation order, each followed by its children.
    void Move(double moveCount);
    // Draws the objects in depth order; DrawCount() tells how many were drawn.
    void Draw() override;
    // Frees every object marked dead (and its children), last marked first.
    void FreeDead();
    void FreeAll();

    // Mouse events as they arrive. The point is in the game's 1024 x 768 space.
    void DispatchMouse(const InputEvent& event);
    bool MouseDispatch = true;
    // Where the pointer was last seen.
    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }

    // Every object in creation order.
    int Count() const { return static_cast<int>(objects_.size()); }
    TSprite* Object(int index) const { return objects_[static_cast<std::size_t>(index)].get(); }
    int DrawCount() const { return drawCount_; }

    // The visible area: objects wholly outside it are not drawn.
    static constexpr int kVisibleWidth = 1024;
    static constexpr int kVisibleHeight = 768;

    const char* ClassName() const override { return "TSpriteEngine"; }

private:
    friend class TSprite;
    void Register(TSprite* sprite);
    void MarkDead(TSprite* sprite) { dead_.push_back(sprite); }
    void MoveTree(TSprite* sprite, double moveCount);
    void CountDraw() { ++drawCount_; }

    ImageList* images_;
    Canvas* canvas_;
    std::vector<std::unique_ptr<TSprite>> objects_;
    std::vector<TSprite*> dead_;
    int drawCount_ = 0;
    int cursorX_ = 0, cursorY_ = 0;
};

}  // namespace zelgara
