#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zelgara {

// An allocator whose new elements are left as they are, not zeroed: a
// buffer about to be filled (inflated pictures) is written once, not twice.
template <class T>
struct FillLaterAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = FillLaterAllocator<U>;
    };
    FillLaterAllocator() = default;
    template <class U>
    FillLaterAllocator(const FillLaterAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Picture bytes (RGBA).
using PixelBytes = std::vector<std::uint8_t, FillLaterAllocator<std::uint8_t>>;

}  // namespace zelgara
