/*
 * Implements the label, image and progress bar, plus the MoveHandle helpers they share. Each mouse
 * handler first passes the event to MoveHandle, which drags the top form when that form is a
 * TAForm, and then calls the base handler. The label and image also focus a named windowed control
 * on click. The progress bar keeps Min ≤ Position ≤ Max within 0 to 65535, and its setters carry
 * that rule along when one bound changes.
 */
#include "gui/ACtrlLabels.h"

#include "gui/ACtrlForms.h"

#include <algorithm>
#include <cmath>

namespace zelgara {

void MoveHandle::Down(TAControl& self, bool canMoveHandle, TMouseButton button, int x, int y) {
    if (!canMoveHandle || button != TMouseButton::mbLeft) return;
    // Only a top form that is a TAForm is moved. A form of another class lets the press go by.
    if (auto* form = dynamic_cast<TAForm*>(self.GetTopForm())) form->StartMove(x, y);
}

void MoveHandle::Move(TAControl& self, int x, int y) {
    // Move steps are ignored unless the left button is held, which matches the form's own move
    // handling.
    if (!self.LeftButtonHeld()) return;
    if (auto* form = dynamic_cast<TAForm*>(self.GetTopForm())) form->MoveTo(x, y);
}

void MoveHandle::Up(TAControl& self, TMouseButton button) {
    if (button != TMouseButton::mbLeft) return;
    if (auto* form = dynamic_cast<TAForm*>(self.GetTopForm())) form->EndMove();
}

void MoveHandle::FocusNamed(TAControl& self, const std::string& name) {
    if (name.empty()) return;
    TCustomAForm* form = self.GetTopForm();
    if (!form) return;
    // The name is looked up on the top form, and only a windowed control takes focus. Other
    // controls of that name are ignored.
    if (auto* target = dynamic_cast<TWControl*>(form->FindControl(name))) target->SetFocus();
}

// --- TCustomALabel -----------------------------------------------------------

TCustomALabel::TCustomALabel() {
    SetBounds(0, 0, 80, 26);
    BorderColor = 0x80FFFFFF;
    Color = TFillColor::Vertical(0xFFA6CAF0, 0xFF4090F0);
    SetFont("tahoma10b");
    SetMargin(2);
}

void TCustomALabel::DoClick() {
    MoveHandle::FocusNamed(*this, FocusControl);
    TAControl::DoClick();
}

void TCustomALabel::DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) {
    MoveHandle::Down(*this, CanMoveHandle, button, x, y);
    TAControl::DoMouseDown(button, shift, x, y);
}

void TCustomALabel::DoMouseMove(std::uint8_t shift, int x, int y) {
    MoveHandle::Move(*this, x, y);
    TAControl::DoMouseMove(shift, x, y);
}

void TCustomALabel::DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) {
    MoveHandle::Up(*this, button);
    TAControl::DoMouseUp(button, shift, x, y);
}

void TCustomALabel::Paint(Canvas& canvas) {
    const int x = GetAbsoluteLeft(), y = GetAbsoluteTop();
    PaintBorder(canvas, x, y);
    // Transparent skips the face only, so the border and text still paint.
    if (!Transparent) PaintFace(canvas, x, y, Color, GetImage());
    PaintText(canvas, x, y, Text(), FontColor, TextHorizontalAlign, TextVerticalAlign, ParagraphLine);
}

bool TCustomALabel::SetProperty(std::string_view name, const LayoutValue& v) {
    if (SameName(name, "CanMoveHandle")) CanMoveHandle = LayoutBoolean(v);
    else if (SameName(name, "FocusControl")) FocusControl = LayoutString(v);
    else if (SameName(name, "ParagraphLine")) ParagraphLine = LayoutBoolean(v);
    else if (SameName(name, "TextHorizontalAlign")) TextHorizontalAlign = LayoutHAlign(v);
    else if (SameName(name, "TextVerticalAlign")) TextVerticalAlign = LayoutVAlign(v);
    else if (SameName(name, "Transparent")) Transparent = LayoutBoolean(v);
    else return TAControl::SetProperty(name, v);
    return true;
}

// --- TCustomAImage -----------------------------------------------------------

TCustomAImage::TCustomAImage() {
    SetBounds(0, 0, 80, 80);
    SetBorderWidth(1);
    BorderColor = 0x80FFFFFF;
}

void TCustomAImage::DoClick() {
    MoveHandle::FocusNamed(*this, FocusControl);
    TAControl::DoClick();
}

void TCustomAImage::DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) {
    MoveHandle::Down(*this, CanMoveHandle, button, x, y);
    TAControl::DoMouseDown(button, shift, x, y);
}

void TCustomAImage::DoMouseMove(std::uint8_t shift, int x, int y) {
    MoveHandle::Move(*this, x, y);
    TAControl::DoMouseMove(shift, x, y);
}

void TCustomAImage::DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) {
    MoveHandle::Up(*this, button);
    TAControl::DoMouseUp(button, shift, x, y);
}

void TCustomAImage::Paint(Canvas& canvas) {
    const int x = GetAbsoluteLeft(), y = GetAbsoluteTop();
    PaintBorder(canvas, x, y);
    // Without an image nothing but the border is drawn, and the Color fill is skipped too.
    if (const zelgara::Image* image = GetImage()) PaintFace(canvas, x, y, Color, image);
}

bool TCustomAImage::SetProperty(std::string_view name, const LayoutValue& v) {
    if (SameName(name, "CanMoveHandle")) CanMoveHandle = LayoutBoolean(v);
    else if (SameName(name, "FocusControl")) FocusControl = LayoutString(v);
    else return TAControl::SetProperty(name, v);
    return true;
}

// --- TCustomAProgressBar -----------------------------------------------------

TCustomAProgressBar::TCustomAProgressBar() {
    SetBounds(0, 0, 102, 26);
    SetBorderWidth(1);
    BorderColor = 0x80FFFFFF;
    Color = TFillColor::All(0xFF4090F0);
    SetFont("tahoma10b");
    SetMargin(1);
}

void TCustomAProgressBar::SetMax(int v) {
    max_ = std::clamp(v, 0, 65535);
    // Lowering Max pulls Min and Position down with it. For example, Min 50 and Position 80 with
    // Max set to 40 give Min 40 and Position 40.
    if (min_ > max_) min_ = max_;
    if (position_ > max_) position_ = max_;
}

void TCustomAProgressBar::SetMin(int v) {
    // Min can never exceed the current Max, so a layout that sets Min before raising Max keeps the
    // lower value.
    min_ = std::clamp(v, 0, max_);
    if (position_ < min_) position_ = min_;
}

void TCustomAProgressBar::SetPosition(int v) { position_ = std::clamp(v, min_, max_); }

void TCustomAProgressBar::DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) {
    MoveHandle::Down(*this, CanMoveHandle, button, x, y);
    TAControl::DoMouseDown(button, shift, x, y);
}

void TCustomAProgressBar::DoMouseMove(std::uint8_t shift, int x, int y) {
    MoveHandle::Move(*this, x, y);
    TAControl::DoMouseMove(shift, x, y);
}

void TCustomAProgressBar::DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) {
    MoveHandle::Up(*this, button);
    TAControl::DoMouseUp(button, shift, x, y);
}

void TCustomAProgressBar::Paint(Canvas& canvas) {
    const int x = GetAbsoluteLeft(), y = GetAbsoluteTop();
    const int b = BorderWidth(), m = Margin();
    PaintBorder(canvas, x, y);
    PaintFace(canvas, x, y, Color, GetImage());
    // A bar with Max 0 is empty rather than a division by zero.
    const double fraction = max_ > 0 ? double(position_) / double(max_) : 0.0;
    const float barWidth = float(std::lrint(double(Width() - 2 * b - 2 * m) * fraction));
    if (barWidth > 0)
        canvas.FillRect4({float(x + b + m), float(y + b + m), barWidth, float(Height() - 2 * b - 2 * m)},
                         ToColor(ProgressColor.TopLeft), ToColor(ProgressColor.TopRight),
                         ToColor(ProgressColor.BottomRight), ToColor(ProgressColor.BottomLeft));
    if (ShowPercentage)
        PaintText(canvas, x, y, std::to_string(std::lrint(fraction * 100)) + "%", FontColor, TTextHAlign::hCenter,
                  TTextVAlign::vMiddle, false);
}

bool TCustomAProgressBar::SetProperty(std::string_view name, const LayoutValue& v) {
    std::string_view inner;
    if (SubProperty(name, "ProgressColor", inner)) return SetFillColorProperty(ProgressColor, inner, v);
    if (SameName(name, "CanMoveHandle")) CanMoveHandle = LayoutBoolean(v);
    else if (SameName(name, "Min")) SetMin(LayoutClamped(v, 0, 65535));
    else if (SameName(name, "Max")) SetMax(LayoutClamped(v, 0, 65535));
    else if (SameName(name, "Position")) SetPosition(LayoutClamped(v, 0, 65535));
    else if (SameName(name, "ShowPercentage")) ShowPercentage = LayoutBoolean(v);
    else return TAControl::SetProperty(name, v);
    return true;
}

void TCustomAProgressBar::WriteJsonFields(std::string& out) const {
    // Starts with a comma so it follows the fields the base class has already written.
    out += ",\"Position\":" + std::to_string(position_);
}

}  // namespace zelgara
