#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace zelgara {

// An index outside a table is a fault in the game, never a value to read or
// write over whatever lies beside the table: the program stops at once, in
// every build, naming the index.
[[noreturn]] inline void IndexOutOfRange(int index, int first, int last) {
    std::fprintf(stderr, "zelgara: index %d outside the table %d..%d\n", index, first, last);
    std::abort();
}

// A fixed array indexed from `First` to `Last` inclusive, as the game's
// tables are (rewards are numbered 1 to 18, products 0 to 12).
template <class T, int First, int Last>
struct IndexedArray {
    static constexpr int kFirst = First;
    static constexpr int kLast = Last;
    static constexpr std::size_t kSize = std::size_t(Last - First + 1);
    std::array<T, kSize> items{};

    T& operator[](int i) { return items[Slot(i)]; }
    const T& operator[](int i) const { return items[Slot(i)]; }
    void Fill(const T& value) { items.fill(value); }
    static std::size_t Slot(int i) {
        if (i < First || i > Last) [[unlikely]]
            IndexOutOfRange(i, First, Last);
        return std::size_t(i - First);
    }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
};

}  // namespace zelgara
