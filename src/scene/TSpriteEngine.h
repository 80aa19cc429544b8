#pragma once

#include "platform/InputEvent.h"
#include "scene/TSprite.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <string_view>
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

    // Makes an object under the scene (Create) or under another object
    // (CreateUnder): constructs it, then registers it, and hands back a
    // reference. An object made inside its parent's constructor is registered
    // right after the parent; if a constructor throws, nothing of it stays in
    // the scene.
    template <class T, class... Args>
    T& Create(Args&&... args) {
        return CreateUnder<T>(this, std::forward<Args>(args)...);
    }
    template <class T, class... Args>
    T& CreateUnder(TSprite* parent, Args&&... args) {
        auto object = std::make_unique<T>(parent, std::forward<Args>(args)...);
        T& ref = *object;
        Adopt(std::move(object));
        return ref;
    }

    // Every registered object whose class is T or derives from it, in
    // creation order (dead ones not yet freed included, as in the scene).
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (TSprite* s : OfClass([](TSprite* probe) { return dynamic_cast<T*>(probe) != nullptr; }))
            out.push_back(static_cast<T*>(s));
        return out;
    }
    // The first of them, or nullptr.
    template <class T>
    T* First() const {
        auto all = All<T>();
        return all.empty() ? nullptr : all.front();
    }

    ImageList* Images() const { return images_; }
    Canvas* GetCanvas() const { return canvas_; }

    // DoMove of every object in creation order, each followed by its children.
    void Move(double moveCount);
    // Draws the objects in depth order; DrawCount() tells how many were drawn.
    void Draw() override;
    // Frees every object marked dead (and its children), last marked first.
    void FreeDead();
    // Hides every object of the group; each takes no click from this moment,
    // not only from its next tick (a click queued in the same frame would
    // otherwise still reach it).
    void HideGroupNow(std::string_view group);
    void FreeAll();

    // Mouse events as they arrive. The point is in the game's 1024 x 768 space.
    void DispatchMouse(const InputEvent& event);
    // A mouse event that something over the scene (a dialog) took: every
    // hovered object loses the pointer, and a left release still releases
    // every pressed one, as if the pointer were outside them all.
    void MouseCovered(const InputEvent& event);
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
    void Adopt(std::unique_ptr<TSprite> sprite);
    void Register(std::unique_ptr<TSprite> sprite);
    // The objects of every class that `matches` accepts (tested once per
    // class), merged back into creation order.
    template <class Pred>
    std::vector<TSprite*> OfClass(Pred matches) const {
        std::vector<TSprite*> out;
        int classes = 0;
        for (const auto& [type, list] : byClass_)
            if (!list.empty() && matches(list.front())) {
                out.insert(out.end(), list.begin(), list.end());
                ++classes;
            }
        if (classes > 1) SortBySerial(out);
        return out;
    }
    static void SortBySerial(std::vector<TSprite*>& list);
    void MarkDead(TSprite* sprite) { dead_.push_back(sprite); }
    std::uint64_t NextPlacement() { return ++placements_; }
    void MoveTree(TSprite* sprite, double moveCount);
    void CountDraw() { ++drawCount_; }

    ImageList* images_;
    Canvas* canvas_;
    std::vector<std::unique_ptr<TSprite>> objects_;
    std::vector<TSprite*> dead_;
    // Registered objects by their own class, each list in creation order.
    std::unordered_map<std::type_index, std::vector<TSprite*>> byClass_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t placements_ = 0;
    int drawCount_ = 0;
    int cursorX_ = 0, cursorY_ = 0;
};

}  // namespace zelgara
