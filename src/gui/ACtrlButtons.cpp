/*
 * Gives the push button a look that depends on its state. The mouse handlers set hovered_ and
 * pressed_ and then pass the event on to TAControl, so the control's events already see the new
 * state. Paint and GetImage pick the fill, the text colours and the picture from these flags, and
 * pressed wins over hovered. SetProperty reads the hover and pressed properties and hands every
 * other name to the base.
 */
#include "gui/ACtrlButtons.h"

namespace zelgara {

TCustomAButton::TCustomAButton() {
    SetBounds(0, 0, 80, 26);
    BorderColor = 0xFFFFFFFF;
    Color = TFillColor::Vertical(0xFFA6CAF0, 0xFF4090F0);
    SetFont("tahoma10b");
    SetMargin(3);
}

void TCustomAButton::DoMouseEnter() {
    hovered_ = true;
    TAControl::DoMouseEnter();
}

// Only hovered_ is cleared, so a button left while held stays pressed until DoMouseUp.
void TCustomAButton::DoMouseLeave() {
    hovered_ = false;
    TAControl::DoMouseLeave();
}

// Any mouse button presses it, not only the left one.
void TCustomAButton::DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) {
    pressed_ = true;
    TAControl::DoMouseDown(button, shift, x, y);
}

void TCustomAButton::DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) {
    pressed_ = false;
    TAControl::DoMouseUp(button, shift, x, y);
}

const zelgara::Image* TCustomAButton::GetImage() {
    const zelgara::Image* normal = TAControl::GetImage();
    // Pressed is tested before hovered, so a button that is both shows the pressed image.
    if (pressed_) return FindEngineImage(imagePressed_);
    if (hovered_) return FindEngineImage(imageHover_);
    return normal;
}

void TCustomAButton::Paint(Canvas& canvas) {
    int x = GetAbsoluteLeft(), y = GetAbsoluteTop();
    const TFillColor* fill = &Color;
    const TFontColor* text = &FontColor;
    if (hovered_) {
        fill = &ColorHover;
        text = &FontColorHover;
    }
    // Tested after the hover case so pressed overrides it. The one-pixel shift to the lower right
    // moves the border, face and text together.
    if (pressed_) {
        ++x;
        ++y;
        fill = &ColorPressed;
        text = &FontColorPressed;
    }
    PaintBorder(canvas, x, y);
    // Transparent skips only the face, both fill and image; the border and text are still drawn.
    if (!Transparent) PaintFace(canvas, x, y, *fill, GetImage());
    PaintText(canvas, x, y, Text(), *text, TextHorizontalAlign, TextVerticalAlign, false);
}

bool TCustomAButton::SetProperty(std::string_view name, const LayoutValue& v) {
    std::string_view inner;
    // Nested colour properties end here with the sub-setter's result and never reach
    // TAControl::SetProperty.
    if (SubProperty(name, "ColorHover", inner)) return SetFillColorProperty(ColorHover, inner, v);
    if (SubProperty(name, "ColorPressed", inner)) return SetFillColorProperty(ColorPressed, inner, v);
    if (SubProperty(name, "FontColorHover", inner)) return SetFontColorProperty(FontColorHover, inner, v);
    if (SubProperty(name, "FontColorPressed", inner)) return SetFontColorProperty(FontColorPressed, inner, v);
    if (SameName(name, "ImageHover")) SetImageHover(LayoutShortString(v));
    else if (SameName(name, "ImagePressed")) SetImagePressed(LayoutShortString(v));
    else if (SameName(name, "TextHorizontalAlign")) TextHorizontalAlign = LayoutHAlign(v);
    else if (SameName(name, "TextVerticalAlign")) TextVerticalAlign = LayoutVAlign(v);
    else if (SameName(name, "Transparent")) Transparent = LayoutBoolean(v);
    else return TAControl::SetProperty(name, v);
    return true;
}

}  // namespace zelgara
