#pragma once

#include "gui/layout/LayoutFile.h"
#include "platform/Geometry.h"
#include "platform/InputEvent.h"
#include "platform/TextLayout.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zelgara {

class TAControl;
class TWControl;

// Colours of the controls are 32-bit ARGB values, alpha in the top byte.
using ARGB = std::uint32_t;

constexpr Color ToColor(ARGB c) {
    return {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), std::uint8_t(c >> 24)};
}

// A four-corner gradient fill.
struct TFillColor {
    ARGB TopLeft = 0, TopRight = 0, BottomRight = 0, BottomLeft = 0;

    void SetAll(ARGB c) { TopLeft = TopRight = BottomRight = BottomLeft = c; }
    static TFillColor Vertical(ARGB top, ARGB bottom) { return {top, top, bottom, bottom}; }
    static TFillColor All(ARGB c) { return {c, c, c, c}; }
    bool operator==(const TFillColor&) const = default;
};

// A vertical text gradient.
struct TFontColor {
    ARGB Top = 0xFFFFFFFF, Bottom = 0xFFFFFFFF;
    bool operator==(const TFontColor&) const = default;
};

// The small buttons inside sliders and list boxes.
struct TUpDownButton {
    TFillColor Color = TFillColor::Vertical(0xFFA6CAF0, 0xFF4090F0);
    TFillColor ColorHover = TFillColor::Vertical(0xFFB6DAF0, 0xFF409AF0);
    TFillColor ColorPressed = TFillColor::Vertical(0xFF4090F0, 0xFFA6CAF0);
    ARGB IconColor = 0xFFFFFFFF;
    std::string Image, ImageHover, ImagePressed;
    std::uint16_t Width = 16;
};

enum class TTextHAlign { hLeft, hCenter, hRight, hJustify };
enum class TTextVAlign { vTop, vMiddle, vBottom };

HAlign ToHAlign(TTextHAlign a);
VAlign ToVAlign(TTextVAlign a);

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Event handlers. The sender is the control that fired the event.
using TNotifyEvent = std::function<void(TAControl& sender)>;
using TMouseEvent = std::function<void(TAControl& sender, TMouseButton button, std::uint8_t shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TAControl& sender, std::uint8_t shift, int x, int y)>;
using TMouseWheelEvent = std::function<void(TAControl& sender, std::uint8_t shift, int delta, int x, int y)>;
using TKeyEvent = std::function<void(TWControl& sender, Key& key, std::uint8_t shift)>;
using TKeyPressEvent = std::function<void(TWControl& sender, char32_t& character)>;

// A value of a layout file that does not suit the property it is given to.
class PropertyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Readers of layout values for the property setters; each throws
// PropertyError when the value has the wrong type.
std::int64_t LayoutInteger(const LayoutValue& v);
// An integer limited to lo..hi (values are clamped, never refused).
int LayoutClamped(const LayoutValue& v, std::int64_t lo, std::int64_t hi);
ARGB LayoutColor(const LayoutValue& v);
bool LayoutBoolean(const LayoutValue& v);
std::string LayoutString(const LayoutValue& v);
// A short string (ShortString properties): at most 255 characters.
std::string LayoutShortString(const LayoutValue& v);
std::string_view LayoutIdentifier(const LayoutValue& v);
TTextHAlign LayoutHAlign(const LayoutValue& v);
TTextVAlign LayoutVAlign(const LayoutValue& v);

// Sub-object properties ("Color.TopLeft"): `inner` is what follows the dot.
bool SetFillColorProperty(TFillColor& c, std::string_view inner, const LayoutValue& v);
bool SetFontColorProperty(TFontColor& c, std::string_view inner, const LayoutValue& v);
bool SetUpDownButtonProperty(TUpDownButton& b, std::string_view inner, const LayoutValue& v);

// Splits "Outer.Inner" at the first dot; false when there is none or
// `outer` does not match (case-insensitively).
bool SubProperty(std::string_view name, std::string_view outer, std::string_view& inner);
bool SameName(std::string_view a, std::string_view b);

}  // namespace zelgara
