#include "scene/TSpriteEngine.h"

#include "scene/TSpriteEx.h"

#include <algorithm>

namespace zelgara {

TSpriteEngine::TSpriteEngine(ImageList* images, Canvas* canvas)
    : TSprite(RootTag{}), images_(images), canvas_(canvas) {}

TSpriteEngine::~TSpriteEngine() { FreeAll(); }

void TSpriteEngine::Register(TSprite* sprite) { objects_.emplace_back(sprite); }

void TSpriteEngine::MoveTree(TSprite* sprite, double moveCount) {
    sprite->DoMove(moveCount);
    // Children may be added while moving; walk by index.
    for (std::size_t i = 0; i < sprite->children_.size(); ++i) MoveTree(sprite->children_[i], moveCount);
}

void TSpriteEngine::Move(double moveCount) {
    for (std::size_t i = 0; i < children_.size(); ++i) MoveTree(children_[i], moveCount);
}

void TSpriteEngine::Draw() {
    drawCount_ = 0;
    for (TSprite* child : drawList_) child->Draw();
}

void TSpriteEngine::FreeDead() {
    if (dead_.empty()) return;
    // Everything to free: each dead object (last marked first) with its
    // children, children before their parent.
    std::vector<TSprite*> doomed;
    auto collect = [&](auto&& self, TSprite* s) -> void {
        if (s->doomed_) return;
        s->doomed_ = true;
        for (TSprite* child : s->children_) self(self, child);
        doomed.push_back(s);
    };
    for (auto it = dead_.rbegin(); it != dead_.rend(); ++it) collect(collect, *it);
    dead_.clear();

    for (TSprite* s : doomed)
        if (s->parent_ && !s->parent_->doomed_) s->parent_->RemoveChild(s);
    // One pass over the scene frees them all and closes the gaps.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<TSprite>& p) { return p->doomed_; }),
                   objects_.end());
}

void TSpriteEngine::FreeAll() {
    dead_.clear();
    children_.clear();
    drawList_.clear();
    // Last created first, so that nothing outlives what it was made after.
    while (!objects_.empty()) objects_.pop_back();
}

void TSpriteEngine::DispatchMouse(const InputEvent& ev) {
    switch (ev.type) {
        case InputType::MouseMove:
        case InputType::LeftDown:
        case InputType::LeftUp:
        case InputType::RightDown:
        case InputType::RightUp:
        case InputType::DoubleClick:
        case InputType::Wheel:
            break;
        default:
            return;
    }
    cursorX_ = ev.x;
    cursorY_ = ev.y;
    if (!MouseDispatch) return;
    // Objects made by a handler during the walk see the next event, not this one.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
        TSprite* sprite = objects_[i].get();
        TSpriteEx* s = sprite ? sprite->AsSpriteEx() : nullptr;
        if (!s) continue;
        if (s->HitRect.Contains(ev.x, ev.y)) {
            if (!s->Hovered) {
                s->OnMouseEnter();
                s->Hovered = true;
            }
            switch (ev.type) {
                case InputType::MouseMove:
                    s->OnMouseMove();
                    if (s->Pressed) s->OnMouseDrag();
                    break;
                case InputType::LeftDown:
                    s->OnLMouseDown();
                    s->Pressed = true;
                    break;
                case InputType::LeftUp:
                    s->OnLMouseUp();
                    break;
                case InputType::DoubleClick:
                    s->OnMouseDblClick();
                    break;
                case InputType::RightDown:
                    s->OnRMouseDown();
                    break;
                case InputType::RightUp:
                    s->OnRMouseUp();
                    break;
                case InputType::Wheel:
                    s->OnMouseWheel(ev.wheel);
                    break;
                default:
                    break;
            }
        }
        if (ev.type == InputType::LeftUp) s->Pressed = false;
        if (!s->HitRect.Contains(ev.x, ev.y) && s->Hovered) {
            s->OnMouseLeave();
            s->Hovered = false;
        }
    }
}

}  // namespace zelgara
