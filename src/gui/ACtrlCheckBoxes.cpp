/*
 * Draws and drives a check box: a square box beside a caption. The box is painted from images, or
 * else as a framed gradient with a vector tick. Space, or a mouse release inside the box, toggles
 * Checked unless ReadOnly is set. BoxRect is the only place the box position is worked out, so the
 * click test and the painting agree. Unknown layout names go to TWControl, and the scenario dump
 * gets the Checked state.
 */
#include "gui/ACtrlCheckBoxes.h"

#include "gui/ControlEngine.h"

namespace zelgara {

TCustomACheckBox::TCustomACheckBox() {
    SetBounds(0, 0, 120, 24);
    BorderColor = 0x80FFFFFF;
    Color = TFillColor::All(0xFF4090F0);
    SetFont("tahoma10b");
    SetMargin(3);
    // Lets Tab reach the box so that Space can then toggle it.
    TabStop = true;
}

RectI TCustomACheckBox::BoxRect() const {
    const int bm = BorderWidth() + Margin();
    const int bx = GetAbsoluteLeft() + bm;
    // Centres the box inside border and margin. With border 0, margin 3, height 24 and BoxSize 16:
    // by = top + 3 + 9 - 8 = top + 4, so 4 pixels are left above and below.
    const int by = GetAbsoluteTop() + bm + (Height() - 2 * bm) / 2 - BoxSize / 2;
    return {bx, by, bx + BoxSize, by + BoxSize};
}

void TCustomACheckBox::DoKeyDown(Key& key, std::uint8_t shift) {
    if (key == Key::Space && !ReadOnly) Checked = !Checked;
    TWControl::DoKeyDown(key, shift);
}

void TCustomACheckBox::DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) {
    // x and y are in engine space, the same space as BoxRect. A release over the caption does not
    // toggle, and where the press began is not checked.
    if (!ReadOnly && BoxRect().Contains(x, y)) Checked = !Checked;
    TWControl::DoMouseUp(button, shift, x, y);
}

void TCustomACheckBox::Paint(Canvas& canvas) {
    const int x = GetAbsoluteLeft(), y = GetAbsoluteTop(), b = BorderWidth(), m = Margin();
    PaintBorder(canvas, x, y);
    if (!Transparent) PaintFace(canvas, x, y, Color, GetImage());
    const RectI box = BoxRect();
    const float bx = float(box.left), by = float(box.top), s = float(BoxSize);
    // A one-pixel frame just outside the box marks focus.
    if (Focused()) canvas.FrameRect({bx - 1, by - 1, s + 2, s + 2}, ToColor(0x20000000));
    auto image = [&](const std::string& name) -> const zelgara::Image* {
        return name.empty() || !Engine() ? nullptr : Engine()->Images().Find(name);
    };
    auto stretch = [&](const zelgara::Image& img) {
        canvas.DrawImageRegion(img, {0, 0, float(img.patternWidth), float(img.patternHeight)}, {bx, by, s, s},
                               ToColor(BoxImageAlpha));
    };
    // A found unchecked image replaces both the frame and the gradient. The checked image or tick
    // is drawn on top afterwards.
    if (const zelgara::Image* unchecked = image(BoxImageUnChecked)) {
        stretch(*unchecked);
    } else {
        canvas.FrameRect({bx, by, s, s}, ToColor(BoxBorderColor));
        canvas.FillRect4({bx + 1, by + 1, s - 2, s - 2}, ToColor(BoxColor.TopLeft), ToColor(BoxColor.TopRight),
                         ToColor(BoxColor.BottomRight), ToColor(BoxColor.BottomLeft));
    }
    if (Checked) {
        if (const zelgara::Image* checked = image(BoxImageChecked)) {
            stretch(*checked);
        } else {
            // A tick: a short stroke down to the lower middle, a long one up
            // to the upper right, inset two pixels from the sides.
            const zelgara::Color c = ToColor(BoxCheckColor);
            // With BoxSize 16: l = bx + 2, r = bx + 14, w = 12 and t = 2.24, so the two strokes
            // meet at low = (bx + 6.56, by + 12.8).
            const float l = bx + 2, r = bx + s - 2, w = r - l, t = s * 0.14f;
            const PointF low{l + w * 0.38f, by + s * 0.80f};
            canvas.FillQuad({l, by + s * 0.50f}, {l + t, by + s * 0.50f - t}, {low.x, low.y - 2 * t}, low, c);
            canvas.FillQuad(low, {low.x, low.y - 2 * t}, {r - t, by + s * 0.16f}, {r, by + s * 0.16f + t}, c);
        }
    }
    const BitmapFont* font = GetFont();
    if (font && !Text().empty()) {
        TextBoxOptions options;
        options.horizontal = HAlign::Left;
        options.vertical = VAlign::Middle;
        options.paragraphLines = false;
        // The caption starts four pixels right of the box and is centred vertically in the inner
        // height.
        DrawTextBox(canvas, *font, Text(),
                    {float(x + b + m + BoxSize + 4), float(y + b + m + 1), float(Width() - 2 * b - 2 * m),
                     float(Height() - 2 * b - 2 * m)},
                    options, ToColor(FontColor.Top), ToColor(FontColor.Bottom));
    }
    PaintChildren(canvas);
}

bool TCustomACheckBox::SetProperty(std::string_view name, const LayoutValue& v) {
    std::string_view inner;
    // Nested BoxColor parts return the sub-setter's result. BoxSize below is clamped to 0..255 to
    // fit its 8-bit field.
    if (SubProperty(name, "BoxColor", inner)) return SetFillColorProperty(BoxColor, inner, v);
    if (SameName(name, "BoxBorderColor")) BoxBorderColor = LayoutColor(v);
    else if (SameName(name, "BoxCheckColor")) BoxCheckColor = LayoutColor(v);
    else if (SameName(name, "BoxImageAlpha")) BoxImageAlpha = LayoutColor(v);
    else if (SameName(name, "BoxImageChecked")) BoxImageChecked = LayoutShortString(v);
    else if (SameName(name, "BoxImageUnChecked")) BoxImageUnChecked = LayoutShortString(v);
    else if (SameName(name, "BoxSize")) BoxSize = std::uint8_t(LayoutClamped(v, 0, 255));
    else if (SameName(name, "Checked")) Checked = LayoutBoolean(v);
    else if (SameName(name, "ReadOnly")) ReadOnly = LayoutBoolean(v);
    else if (SameName(name, "Transparent")) Transparent = LayoutBoolean(v);
    else return TWControl::SetProperty(name, v);
    return true;
}

void TCustomACheckBox::WriteJsonFields(std::string& out) const {
    // Writes only the Checked member, in the leading-comma form, e.g. ,"Checked":true.
    out += std::string(",\"Checked\":") + (Checked ? "true" : "false");
}

}  // namespace zelgara
