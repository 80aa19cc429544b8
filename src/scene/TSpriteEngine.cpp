#include "scene/TSpriteEngine.h"

#include "scene/TSpriteEx.h"

#include <algorithm>

namespace zelgara {

TSpriteEngine::TSpriteEngine(ImageList* images, Canvas* canvas)
    : TSprite(RootTag{}), images_(images), canvas_(canvas) {}

TSpriteEngine::~TSpriteEngine() { FreeAll(); }

void TSpriteEngine::Adopt(std::unique_ptr<TSprite> sprite) {
    TSprite* parent = sprite->parent_;
    // A parent still being constructed takes the object in with itself.
    if (parent != this && !parent->registered_) {
        parent->pending_.push_back(std::move(sprite));
        return;
    }
    Register(std::move(sprite));
}

void TSpriteEngine::Register(std::unique_ptr<TSprite> sprite) {
    TSprite* s = sprite.get();
    s->registered_ = true;
    s->serial_ = nextSerial_++;
    s->parent_->children_.push_back(s);
    // Placed by the same rule as SetZ: first among the objects of its depth.
    s->parent_->InsertInDrawList(s);
    byClass_[std::type_index(typeid(*s))].push_back(s);
    auto pending = std::move(s->pending_);
    s->pending_.clear();
    objects_.push_back(std::move(sprite));
    for (auto& child : pending) Register(std::move(child));
}

void TSpriteEngine::SortBySerial(std::vector<TSprite*>& list) {
    std::sort(list.begin(), list.end(), [](const TSprite* a, const TSprite* b) { return a->serial_ < b->serial_; });
}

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
    for (TSprite* child : DrawList()) child->Draw();
}

void TSpriteEngine::HideGroupNow(std::string_view group) {
    for (auto& object : objects_) {
        if (!object || object->Group != group) continue;
        object->Visible = false;
        if (TSpriteEx* ex = object->AsSpriteEx()) ex->HitRect = {};
    }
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

    // Each parent that stays, and each class list, is swept once, however
    // many of its objects go: a scene where many come and go stays linear.
    std::vector<TSprite*> parents;
    std::vector<std::vector<TSprite*>*> classes;
    for (TSprite* s : doomed) {
        TSprite* parent = s->parent_;
        if (parent && !parent->doomed_ && !parent->dropQueued_) {
            parent->dropQueued_ = true;
            parents.push_back(parent);
        }
        auto it = byClass_.find(std::type_index(typeid(*s)));
        if (it != byClass_.end() && (classes.empty() || classes.back() != &it->second) &&
            std::find(classes.begin(), classes.end(), &it->second) == classes.end())
            classes.push_back(&it->second);
    }
    for (TSprite* parent : parents) {
        parent->DropDoomedChildren();
        parent->dropQueued_ = false;
    }
    for (auto* list : classes)
        list->erase(std::remove_if(list->begin(), list->end(), [](const TSprite* s) { return s->doomed_; }),
                    list->end());
    // One pass over the scene frees them all and closes the gaps.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<TSprite>& p) { return p->doomed_; }),
                   objects_.end());
}

void TSpriteEngine::FreeAll() {
    dead_.clear();
    children_.clear();
    drawList_.clear();
    drawPending_.clear();
    drawMoved_ = false;
    byClass_.clear();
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
                    // The second press of a double click: the button is
                    // down again, as after any press.
                    s->OnMouseDblClick();
                    s->Pressed = true;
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

void TSpriteEngine::MouseCovered(const InputEvent& ev) {
    cursorX_ = ev.x;
    cursorY_ = ev.y;
    if (!MouseDispatch) return;
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
        TSprite* sprite = objects_[i].get();
        TSpriteEx* s = sprite ? sprite->AsSpriteEx() : nullptr;
        if (!s) continue;
        if (ev.type == InputType::LeftUp) s->Pressed = false;
        if (s->Hovered) {
            s->OnMouseLeave();
            s->Hovered = false;
        }
    }
}

}  // namespace zelgara
