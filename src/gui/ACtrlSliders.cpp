/*
 * Keeps an integer position between min_ and max_ and shows it as a thumb on a horizontal track,
 * with ThumbOffset mapping position / max_ onto TrackLength pixels. Keys and the wheel step by a
 * twentieth of max_. A press either grabs the thumb or jumps to a mark, and dragging maps the
 * pointer back into a position. Every change goes through SetPosition, which clamps.
 */
#include "gui/ACtrlSliders.h"

#include "gui/ControlEngine.h"

#include <algorithm>
#include <cmath>

namespace zelgara {

// A pressed state takes its image before a hovered one. An image needs both an engine and a
// non-empty name, and only its region 0,0 to patternWidth by patternHeight is stretched over r.
bool PaintUpDownButton(Canvas& canvas, const TAControl& owner, const TUpDownButton& button, const RectF& r,
                       bool hovered, bool pressed, ARGB outline) {
    const std::string& imageName = pressed ? button.ImagePressed : hovered ? button.ImageHover : button.Image;
    const zelgara::Image* image = nullptr;
    if (owner.Engine() && !imageName.empty()) image = owner.Engine()->Images().Find(imageName);
    if (image) {
        canvas.DrawImageRegion(*image, {0, 0, float(image->patternWidth), float(image->patternHeight)}, r);
        return true;
    }
    const TFillColor& fill = pressed ? button.ColorPressed : hovered ? button.ColorHover : button.Color;
    canvas.FillRect4(r, ToColor(fill.TopLeft), ToColor(fill.TopRight), ToColor(fill.BottomRight),
                     ToColor(fill.BottomLeft));
    canvas.FrameRect(r, ToColor(outline));
    return false;
}

TCustomASlider::TCustomASlider() {
    SetBounds(0, 0, 102, 26);
    SetBorderWidth(1);
    BorderColor = 0x80FFFFFF;
    Color = TFillColor::All(0xFF4090F0);
    SetFont("tahoma10b");
    SetMargin(2);
    TabStop = true;
    ButtonSlider.Width = 8;
}

// Max stays in 1..65535, so ThumbOffset never divides by zero; a Min or Position above the new Max
// is pulled down to it.
void TCustomASlider::SetMax(int v) {
    max_ = std::clamp(v, 1, 65535);
    if (min_ > max_) min_ = max_;
    if (position_ > max_) position_ = max_;
}

void TCustomASlider::SetMin(int v) {
    min_ = std::clamp(v, 0, max_);
    if (position_ < min_) position_ = min_;
}

void TCustomASlider::SetPosition(int v) { position_ = std::clamp(v, min_, max_); }

// Pixels the thumb's left edge can travel: 102 - 2*1 - 2*2 - 8 = 88 for the constructor's sizes.
// Position 50 of 100 then puts the thumb at 44.
int TCustomASlider::TrackLength() const {
    return Width() - 2 * BorderWidth() - 2 * Margin() - ButtonSlider.Width;
}

int TCustomASlider::ThumbOffset() const {
    return int(std::lrint(double(TrackLength()) * position_ / max_));
}

RectI TCustomASlider::ThumbRect() const {
    const int x = GetAbsoluteLeft(), y = GetAbsoluteTop(), b = BorderWidth(), m = Margin();
    const int left = x + b + m + ThumbOffset();
    return {left, y + b + m, left + ButtonSlider.Width, y + Height() - b - m};
}

// The step is max_ / 20 in integer division: 5 for the default Max of 100, and 0 for any Max below
// 20, where these keys leave the position alone.
void TCustomASlider::DoKeyDown(Key& key, std::uint8_t shift) {
    switch (key) {
        case Key::Right: SetPosition(position_ + max_ / 20); break;
        case Key::Left: SetPosition(std::max(position_ - max_ / 20, 0)); break;
        case Key::Home: SetPosition(min_); break;
        case Key::End: SetPosition(max_); break;
        default: break;
    }
    TWControl::DoKeyDown(key, shift);
}

void TCustomASlider::DoMouseDown(TMouseButton button, std::uint8_t shift, int px, int py) {
    const RectI thumb = ThumbRect();
    if (thumb.Contains(px, py)) {
        thumbPressed_ = true;
        grab_ = px - ThumbOffset();
    } else if (py >= thumb.top && py < thumb.bottom) {
        // A click on the track jumps to the nearest of five marks.
        const int x = GetAbsoluteLeft(), bm = BorderWidth() + Margin(), e = Width() / 8;
        // Example with width 102 (e = 12, border plus margin 3): x..x+15 gives 0, then 1/4 up to
        // x+39, 1/2 up to x+60, 3/4 up to x+84 and Max up to x+96.
        if (px >= x && px < x + bm + e) SetPosition(0);
        else if (px >= x + bm + e && px < x + bm + 3 * e) SetPosition(max_ / 4);
        else if (px >= x + bm + 3 * e && px < x + 5 * e) SetPosition(max_ / 2);
        else if (px >= x + 5 * e && px < x + 7 * e) SetPosition(max_ / 4 * 3);
        else if (px >= x + 7 * e && px < x + 8 * e) SetPosition(max_);
    }
    TWControl::DoMouseDown(button, shift, px, py);
}

// px - grab_ is where the thumb's left edge would be, scaled by max_ / TrackLength into a
// position: with length 88 and Max 100, 44 pixels gives 50.
void TCustomASlider::DoMouseMove(std::uint8_t shift, int px, int py) {
    thumbHovered_ = ThumbRect().Contains(px, py);
    if (thumbPressed_) {
        const int length = TrackLength();
        if (length > 0) SetPosition(std::max(0, int(std::lrint(double(max_) / length * (px - grab_)))));
    }
    TWControl::DoMouseMove(shift, px, py);
}

void TCustomASlider::DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) {
    thumbPressed_ = false;
    TWControl::DoMouseUp(button, shift, x, y);
}

void TCustomASlider::DoMouseLeave() {
    thumbHovered_ = false;
    thumbPressed_ = false;
    TWControl::DoMouseLeave();
}

void TCustomASlider::DoMouseWheelDown(std::uint8_t shift, int x, int y) {
    SetPosition(position_ + max_ / 20);
    TWControl::DoMouseWheelDown(shift, x, y);
}

void TCustomASlider::DoMouseWheelUp(std::uint8_t shift, int x, int y) {
    SetPosition(std::max(position_ - max_ / 20, 0));
    TWControl::DoMouseWheelUp(shift, x, y);
}

// The face is painted with the control's image when there is one, otherwise only when Transparent
// is false. The groove runs from half a thumb width in on each side, so the thumb's centre meets
// its ends at position 0 and at Max.
void TCustomASlider::Paint(Canvas& canvas) {
    const int x = GetAbsoluteLeft(), y = GetAbsoluteTop(), b = BorderWidth(), m = Margin();
    const int t = ButtonSlider.Width;
    PaintBorder(canvas, x, y);
    if (const zelgara::Image* image = GetImage()) PaintFace(canvas, x, y, Color, image);
    else if (!Transparent) PaintFace(canvas, x, y, Color, nullptr);
    const float lineLeft = float(x + b + m + t / 2), lineRight = float(x + Width() - b - m - t / 2);
    const float middle = float(y + Height() / 2 - 1);
    canvas.FrameRect({lineLeft, middle, lineRight - lineLeft, 2}, ToColor(0x20000000));
    const RectI thumb = ThumbRect();
    PaintUpDownButton(canvas, *this, ButtonSlider,
                      {float(thumb.left), float(thumb.top), float(thumb.Width()), float(thumb.Height())},
                      thumbHovered_, thumbPressed_, 0x60FFFFFF);
    PaintChildren(canvas);
}

// Values are clamped to 0..65535 before the setters apply limits that depend on the other current
// values: Min 150 read while Max is still 100 is stored as 100.
bool TCustomASlider::SetProperty(std::string_view name, const LayoutValue& v) {
    std::string_view inner;
    if (SubProperty(name, "ButtonSlider", inner)) return SetUpDownButtonProperty(ButtonSlider, inner, v);
    if (SameName(name, "Min")) SetMin(LayoutClamped(v, 0, 65535));
    else if (SameName(name, "Max")) SetMax(LayoutClamped(v, 0, 65535));
    else if (SameName(name, "Position")) SetPosition(LayoutClamped(v, 0, 65535));
    else if (SameName(name, "Transparent")) Transparent = LayoutBoolean(v);
    else return TWControl::SetProperty(name, v);
    return true;
}

void TCustomASlider::WriteJsonFields(std::string& out) const {
    out += ",\"Position\":" + std::to_string(position_);
}

}  // namespace zelgara
