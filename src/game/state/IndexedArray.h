#pragma once

#include <array>
#include <cstddef>

namespace zelgara {

// A fixed array indexed from `First` to `Last` inclusive, as the game's
// tables are (rewards are numbered 1 to 18, products 0 to 12).
template <class T, int First, int Last>
struct IndexedArray {
    static constexpr int kFirst = First;
    static constexpr int kLast = Last;
    static constexpr std::size_t kSize = std::size_t(Last - First + 1);
    std::array<T, kSize> items{};

    T& operator[](int i) { return items[std::size_t(i - First)]; }
    const T& operator[](int i) const { return items[std::size_t(i - First)]; }
    void Fill(const T& value) { items.fill(value); }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
};

}  // namespace zelgara
