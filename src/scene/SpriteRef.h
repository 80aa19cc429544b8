#pragma once

#include <cassert>
#include <memory>

namespace zelgara {

class TSprite;

// A non-owning reference to a scene object that becomes empty when the scene
// frees the object, so that holders (the main window's references to the
// warehouse, the last plot, ...) never dangle.
template <class T>
class SpriteRef {
public:
    SpriteRef() = default;
    SpriteRef(T* sprite) { Reset(sprite); }  // NOLINT: plain assignment reads best in game code

    SpriteRef& operator=(T* sprite) {
        Reset(sprite);
        return *this;
    }
    void Reset(T* sprite = nullptr) { cell_ = sprite ? sprite->LifeCell() : nullptr; }

    T* Get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
    // Reaching through an empty reference is a fault of the caller: debug
    // and sanitizer builds stop right there instead of crashing later.
    T* operator->() const {
        T* sprite = Get();
        assert(sprite && "SpriteRef used after its object was freed");
        return sprite;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::shared_ptr<TSprite*> cell_;
};

}  // namespace zelgara
