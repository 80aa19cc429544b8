#pragma once

#include <cstdint>

namespace zelgara {

// Colours are four bytes: red, green, blue, alpha.
struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {255, 255, 255, 255}; }
    static constexpr Color Black(std::uint8_t alpha = 255) { return {0, 0, 0, alpha}; }
};

struct PointF {
    float x = 0, y = 0;
};

// Left and top are inside the rectangle, right and bottom are not.
struct RectI {
    int left = 0, top = 0, right = 0, bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Empty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr bool operator==(const RectI&) const = default;
};

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};

enum class BlendMode : std::uint8_t {
    Normal,    // alpha blending
    Additive,  // adds the source, scaled by its alpha
    Shadow,    // darkens what lies below by the source alpha
    Multiply,  // multiplies what lies below by the source colour
};

}  // namespace zelgara
