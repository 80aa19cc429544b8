/*
 * Keeps a vector of text lines, one selected index and a vertical scroll offset, and draws them
 * beside a scroll bar column of two arrow buttons and a draggable thumb. Any change to the lines,
 * the line height or a size that alters VisibleHeight runs Recompute, which rebuilds content_ and
 * re-clamps the offset. ScrollTo then works out the thumb's size and place and which scroll parts
 * are enabled. Mouse handlers record hover and press in three ButtonState values that Paint reads,
 * and arrow presses act only on release.
 */
#include "gui/ACtrlListBoxes.h"

#include "gui/ACtrlSliders.h"
#include "gui/ControlEngine.h"

#include <algorithm>
#include <cmath>

namespace zelgara {

TCustomAListBox::TCustomAListBox() {
    SetBounds(0, 0, 120, 120);
    SetBorderWidth(1);
    BorderColor = 0x80FFFFFF;
    Color = TFillColor::All(0xFF4090F0);
    SetFont("tahoma10b");
    SetMargin(2);
    TabStop = true;
    Recompute();
}

int TCustomAListBox::VisibleHeight() const { return Height() - 2 * BorderWidth() - 2 * Margin(); }

// content_ is the lines' total height plus the leftover of VisibleHeight modulo lineHeight_, so
// the furthest scroll is a whole number of lines and the top line then sits flush. Example: 10
// lines of 18 in a view of 114 give 180 + 114 % 18 = 186, so the offset can reach -(186 - 114) =
// -72, exactly four lines. An empty list keeps content_ at 0.
void TCustomAListBox::Recompute() {
    const int v = VisibleHeight();
    content_ = int(lines_.size()) * lineHeight_;
    if (content_ > 0) content_ += v % lineHeight_;
    offset_ = ClampOffset(offset_);
    ScrollTo(offset_);
}

// The range is -(content_ - VisibleHeight())..0, or exactly 0 when everything fits; with the
// numbers above, -72..0.
int TCustomAListBox::ClampOffset(int offset) const {
    return std::clamp(offset, -std::max(content_ - VisibleHeight(), 0), 0);
}

// Callers clamp first. The thumb is the track (the column between the arrow buttons) scaled by the
// visible share of the content, at least 6 pixels: with track 114 - 32 = 82 and content 186,
// lrint(82 / 186 * 114) = 50. At offset -72 the thumb offset is 72 / 72 * (82 - 50) = 32, its
// lowest place.
void TCustomAListBox::ScrollTo(int offset) {
    offset_ = offset;
    const int v = VisibleHeight(), track = std::max(v - 2 * kScrollBarWidth, 0);
    if (content_ > 0) {
        int raw = int(std::lrint(double(track) / content_ * v));
        thumbHeight_ = std::max(raw, 6);
    } else {
        thumbHeight_ = std::max(track, 6);
    }
    // The offset runs over the track less the thumb, so a thumb kept at its
    // minimum size still ends at the bottom.
    thumbOffset_ = content_ > v ? int(std::lrint(double(-offset_) / (content_ - v) * std::max(track - thumbHeight_, 0)))
                                : 0;
    up_.enabled = offset_ < 0;
    down_.enabled = offset_ + content_ > v;
    thumb_.enabled = content_ > v;
}

// A selection still inside the new list keeps its index; one past the new end becomes -1.
void TCustomAListBox::SetLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    if (itemIndex_ >= int(lines_.size())) itemIndex_ = -1;
    Recompute();
}

void TCustomAListBox::AddLine(std::string line) {
    lines_.push_back(std::move(line));
    Recompute();
}

// The selection keeps its number rather than following its line, and drops to -1 only when it now
// lies past the end.
void TCustomAListBox::DeleteLine(int index) {
    if (index < 0 || index >= int(lines_.size())) return;
    lines_.erase(lines_.begin() + index);
    if (itemIndex_ >= int(lines_.size())) itemIndex_ = -1;
    Recompute();
}

void TCustomAListBox::SetItemIndex(int index) {
    itemIndex_ = index >= -1 && index < int(lines_.size()) ? index : -1;
}

void TCustomAListBox::SetLineHeight(int height) {
    lineHeight_ = std::clamp(height, 2, 1000);
    Recompute();
}

// Each of these size setters changes VisibleHeight, so the base setter runs first and Recompute
// then reads the new size.
void TCustomAListBox::SetHeight(int v) {
    TWControl::SetHeight(v);
    Recompute();
}

void TCustomAListBox::SetBounds(int left, int top, int width, int height) {
    TWControl::SetBounds(left, top, width, height);
    Recompute();
}

void TCustomAListBox::SetBorderWidth(std::uint16_t v) {
    TWControl::SetBorderWidth(v);
    Recompute();
}

void TCustomAListBox::SetMargin(std::uint16_t v) {
    TWControl::SetMargin(v);
    Recompute();
}

RectI TCustomAListBox::ContentRect() const {
    const int x = GetAbsoluteLeft(), y = GetAbsoluteTop(), bm = BorderWidth() + Margin();
    return {x + bm, y + bm, x + Width() - bm - kScrollBarWidth, y + Height() - bm};
}

RectI TCustomAListBox::UpRect() const {
    RectI c = ContentRect();
    return {c.right, c.top, c.right + kScrollBarWidth, c.top + kScrollBarWidth};
}

RectI TCustomAListBox::DownRect() const {
    RectI c = ContentRect();
    return {c.right, c.bottom - kScrollBarWidth, c.right + kScrollBarWidth, c.bottom};
}

RectI TCustomAListBox::ThumbRect() const {
    RectI c = ContentRect();
    const int top = c.top + kScrollBarWidth + thumbOffset_;
    return {c.right, top, c.right + kScrollBarWidth, top + thumbHeight_};
}

void TCustomAListBox::ShowSelected() {
    if (itemIndex_ < 0) return;
    const int top = lineHeight_ * itemIndex_, v = VisibleHeight();
    if (top + offset_ < 0) ScrollTo(ClampOffset(-top));
    else if (top + lineHeight_ + offset_ > v) ScrollTo(ClampOffset(v - top - lineHeight_));
}

void TCustomAListBox::DoKeyDown(Key& key, std::uint8_t shift) {
    const int count = int(lines_.size());
    const int page = VisibleHeight() / lineHeight_ * lineHeight_;
    switch (key) {
        case Key::Up:
            if (count > 0) {
                itemIndex_ = itemIndex_ < 0 ? 0 : std::max(itemIndex_ - 1, 0);
                ShowSelected();
            }
            break;
        case Key::Down:
            if (count > 0) {
                itemIndex_ = std::min(itemIndex_ + 1, count - 1);
                ShowSelected();
            }
            break;
        case Key::Home: ScrollTo(0); break;
        case Key::End: ScrollTo(ClampOffset(-content_)); break;
        case Key::PageUp: ScrollTo(ClampOffset(offset_ + page)); break;
        case Key::PageDown: ScrollTo(ClampOffset(offset_ - page)); break;
        default: break;
    }
    TWControl::DoKeyDown(key, shift);
}

// The down button is tested before the up one, so it wins where the two overlap in a short box. A
// press counts only on an enabled button, and grab_ keeps the pointer's distance from the thumb's
// top for dragging.
void TCustomAListBox::DoMouseDown(TMouseButton button, std::uint8_t shift, int px, int py) {
    const RectI content = ContentRect();
    if (button == TMouseButton::mbLeft && px >= content.right && px < content.right + kScrollBarWidth) {
        if (DownRect().Contains(px, py)) down_.pressed = down_.enabled;
        else if (UpRect().Contains(px, py)) up_.pressed = up_.enabled;
        else if (ThumbRect().Contains(px, py) && thumb_.enabled) {
            thumb_.pressed = true;
            grab_ = py - thumbOffset_;
        }
    }
    // A press anywhere left of the scroll bar picks the line at its height:
    // the border and margin around the lines belong to the nearest one, so a
    // press on a line's edge never leaves another line chosen.
    if (px < content.right && !lines_.empty() && content.bottom > content.top) {
        const int y = std::clamp(py, content.top, content.bottom - 1);
        // Example: with offset -36, a press 5 pixels below the content top picks (5 + 36) / 18 =
        // 2. Any mouse button selects.
        itemIndex_ = std::clamp((y - content.top - offset_) / lineHeight_, 0, int(lines_.size()) - 1);
    }
    TWControl::DoMouseDown(button, shift, px, py);
}

// While the thumb is held, py - grab_ is the thumb's new place on the track, scaled by content_ /
// track into an offset: a thumb moved to 10 pixels with content 186 and track 82 gives lrint(-186
// / 82 * 10) = -23 before clamping.
void TCustomAListBox::DoMouseMove(std::uint8_t shift, int px, int py) {
    up_.hovered = UpRect().Contains(px, py);
    down_.hovered = DownRect().Contains(px, py);
    thumb_.hovered = ThumbRect().Contains(px, py);
    if (thumb_.pressed) {
        const int track = VisibleHeight() - 2 * kScrollBarWidth;
        if (track > 0) ScrollTo(ClampOffset(int(std::lrint(double(content_) / track * (grab_ - py)))));
    }
    TWControl::DoMouseMove(shift, px, py);
}

// An arrow scrolls one line only when the left button is released over the same enabled button it
// was pressed on; any left release then ends all presses, a thumb drag included.
void TCustomAListBox::DoMouseUp(TMouseButton button, std::uint8_t shift, int px, int py) {
    if (button == TMouseButton::mbLeft) {
        if (down_.pressed && down_.enabled && DownRect().Contains(px, py)) ScrollTo(ClampOffset(offset_ - lineHeight_));
        else if (up_.pressed && up_.enabled && UpRect().Contains(px, py)) ScrollTo(ClampOffset(offset_ + lineHeight_));
        up_.pressed = down_.pressed = thumb_.pressed = false;
    }
    TWControl::DoMouseUp(button, shift, px, py);
}

void TCustomAListBox::DoMouseLeave() {
    up_.hovered = up_.pressed = false;
    down_.hovered = down_.pressed = false;
    thumb_.hovered = thumb_.pressed = false;
    TWControl::DoMouseLeave();
}

// The wheel moves one line: down only while content remains below the view, up only while the view
// is scrolled.
void TCustomAListBox::DoMouseWheelDown(std::uint8_t shift, int x, int y) {
    if (content_ + offset_ > VisibleHeight()) ScrollTo(ClampOffset(offset_ - lineHeight_));
    TWControl::DoMouseWheelDown(shift, x, y);
}

void TCustomAListBox::DoMouseWheelUp(std::uint8_t shift, int x, int y) {
    if (offset_ < 0) ScrollTo(ClampOffset(offset_ + lineHeight_));
    TWControl::DoMouseWheelUp(shift, x, y);
}

void TCustomAListBox::Paint(Canvas& canvas) {
    const int x = GetAbsoluteLeft(), y = GetAbsoluteTop();
    PaintBorder(canvas, x, y);
    PaintFace(canvas, x, y, Color, GetImage());
    const RectI content = ContentRect();
    const zelgara::Color shade = ToColor(0x20000000);
    auto rectF = [](const RectI& r) { return RectF{float(r.left), float(r.top), float(r.Width()), float(r.Height())}; };
    canvas.FillRect({float(content.right), float(content.top), float(kScrollBarWidth), float(content.Height())}, shade);

    // An arrow without an image for its state gets its fill plus a triangle in IconColor, 7 pixels
    // from apex to base and 2 pixels in from each side; a disabled arrow is dimmed with the same
    // shade.
    auto arrowButton = [&](const TUpDownButton& look, const ButtonState& state, const RectI& r, bool upward) {
        if (!PaintUpDownButton(canvas, *this, look, rectF(r), state.hovered, state.pressed, 0x60FFFFFF)) {
            const float l = float(r.left + 2), rt = float(r.right - 2), mid = (l + rt) / 2;
            const float apex = float(upward ? r.top + 3 : r.bottom - 3);
            const float base = float(upward ? r.top + 10 : r.bottom - 10);
            canvas.FillTriangle({mid, apex}, {rt, base}, {l, base}, ToColor(look.IconColor));
        }
        if (!state.enabled) canvas.FillRect(rectF(r), shade);
    };
    arrowButton(ButtonUp, up_, UpRect(), true);
    arrowButton(ButtonDown, down_, DownRect(), false);
    if (thumb_.enabled)
        PaintUpDownButton(canvas, *this, ButtonSlider, rectF(ThumbRect()), thumb_.hovered, thumb_.pressed, 0x60FFFFFF);

    const BitmapFont* font = GetFont();
    canvas.PushClip(content);
    const int first = std::max(0, -offset_ / lineHeight_);
    for (int i = first; i < int(lines_.size()); ++i) {
        const int top = content.top + offset_ + i * lineHeight_;
        if (top >= content.bottom) break;
        const RectF line{float(content.left), float(top), float(content.Width()), float(lineHeight_)};
        const TFontColor* text = &FontColor;
        if (i == itemIndex_) {
            canvas.FillRect4(line, ToColor(SelectColor.Top), ToColor(SelectColor.Top), ToColor(SelectColor.Bottom),
                             ToColor(SelectColor.Bottom));
            if (!Focused()) canvas.FillRect(line, shade);
            text = &SelectFontColor;
        }
        if (font)
            DrawText(canvas, *font, lines_[std::size_t(i)], float(x + BorderWidth() + Margin() + 1), float(top),
                     ToColor(text->Top), ToColor(text->Bottom));
    }
    canvas.PopClip();
    PaintChildren(canvas);
}

// Prefixed names go to the matching sub-object setter. The list is built apart and handed over
// only when every item is a string, so a PropertyError leaves the old lines as they were.
// ItemIndex is checked against the lines present at that moment, so it sticks only when Lines was
// set before it.
bool TCustomAListBox::SetProperty(std::string_view name, const LayoutValue& v) {
    std::string_view inner;
    if (SubProperty(name, "ButtonUp", inner)) return SetUpDownButtonProperty(ButtonUp, inner, v);
    if (SubProperty(name, "ButtonDown", inner)) return SetUpDownButtonProperty(ButtonDown, inner, v);
    if (SubProperty(name, "ButtonSlider", inner)) return SetUpDownButtonProperty(ButtonSlider, inner, v);
    if (SubProperty(name, "SelectColor", inner)) return SetFontColorProperty(SelectColor, inner, v);
    if (SubProperty(name, "SelectFontColor", inner)) return SetFontColorProperty(SelectFontColor, inner, v);
    if (SameName(name, "Lines.Strings") || SameName(name, "Lines")) {
        if (v.type != LayoutValueType::List) throw PropertyError("expects a list of strings");
        std::vector<std::string> lines;
        for (const auto& item : v.items) lines.push_back(LayoutString(item));
        SetLines(std::move(lines));
    } else if (SameName(name, "ItemIndex")) {
        SetItemIndex(LayoutClamped(v, INT32_MIN, INT32_MAX));
    } else if (SameName(name, "LineHeight")) {
        SetLineHeight(LayoutClamped(v, INT32_MIN, INT32_MAX));
    } else {
        return TWControl::SetProperty(name, v);
    }
    return true;
}

// Appends with a leading comma into an object the caller has opened, for example
// ,"ItemIndex":1,"Lines":["a","b"].
void TCustomAListBox::WriteJsonFields(std::string& out) const {
    out += ",\"ItemIndex\":" + std::to_string(itemIndex_) + ",\"Lines\":[";
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) out += ',';
        AppendJsonString(out, lines_[i]);
    }
    out += ']';
}

}  // namespace zelgara
