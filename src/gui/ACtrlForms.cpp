/*
 * Implements the movable dialog form. A left press records the pointer's offset from the form's
 * top-left corner. Moves while the left button is held keep that offset, and a left release ends
 * the move. Paint draws the border, face and caption, then an optional drop shadow, and then the
 * children on top.
 */
#include "gui/ACtrlForms.h"

namespace zelgara {

TCustomAForm::TCustomAForm() {
    SetBounds(0, 0, 320, 240);
    SetBorderWidth(1);
    BorderColor = 0xFF000000;
    Color = TFillColor::Vertical(0xFFA6CAF0, 0xFF4090F0);
    SetFont("tahoma10b");
    SetMargin(3);
}

void TCustomAForm::StartMove(int x, int y) {
    if (!CanMove) return;
    moving_ = true;
    // For example, Left 100 with the pointer at 130 gives an offset of 30. A later pointer at 200
    // puts Left at 170.
    offsetX_ = x - Left();
    offsetY_ = y - Top();
}

void TCustomAForm::MoveTo(int x, int y) {
    if (!moving_) return;
    SetLeft(x - offsetX_);
    SetTop(y - offsetY_);
}

void TCustomAForm::DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) {
    if (button == TMouseButton::mbLeft) StartMove(x, y);
    TWControl::DoMouseDown(button, shift, x, y);
}

void TCustomAForm::DoMouseMove(std::uint8_t shift, int x, int y) {
    if (LeftButtonHeld()) MoveTo(x, y);
    TWControl::DoMouseMove(shift, x, y);
}

void TCustomAForm::DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) {
    if (button == TMouseButton::mbLeft) EndMove();
    TWControl::DoMouseUp(button, shift, x, y);
}

void TCustomAForm::Paint(Canvas& canvas) {
    const int x = GetAbsoluteLeft(), y = GetAbsoluteTop();
    PaintBorder(canvas, x, y);
    PaintFace(canvas, x, y, Color, GetImage());
    PaintText(canvas, x, y, Text(), FontColor, TextHorizontalAlign, TextVerticalAlign, ParagraphLine);
    // The shadow is two strips offset by ShadowWidth. The right strip runs down from y + s, and
    // the bottom strip runs from x + s across the full width, which also covers the lower right
    // corner. For example, with s = 3 on a 320 by 240 form, the right strip is 3 by 237 at x +
    // 320.
    if (ShowShadow && ShadowWidth > 0) {
        const float s = ShadowWidth, w = float(Width()), h = float(Height());
        const zelgara::Color c = ToColor(ShadowColor);
        canvas.FillRect({float(x) + w, float(y) + s, s, h - s}, c);
        canvas.FillRect({float(x) + s, float(y) + h, w, s}, c);
    }
    PaintChildren(canvas);
}

bool TCustomAForm::SetProperty(std::string_view name, const LayoutValue& v) {
    if (SameName(name, "CanMove")) CanMove = LayoutBoolean(v);
    else if (SameName(name, "ParagraphLine")) ParagraphLine = LayoutBoolean(v);
    else if (SameName(name, "ShadowColor")) ShadowColor = LayoutColor(v);
    else if (SameName(name, "ShadowWidth")) ShadowWidth = std::uint16_t(LayoutClamped(v, 0, 65535));
    else if (SameName(name, "ShowShadow")) ShowShadow = LayoutBoolean(v);
    else if (SameName(name, "TextHorizontalAlign")) TextHorizontalAlign = LayoutHAlign(v);
    else if (SameName(name, "TextVerticalAlign")) TextVerticalAlign = LayoutVAlign(v);
    else return TWControl::SetProperty(name, v);
    return true;
}

}  // namespace zelgara
