/*
 * Keeps a grid of columns by rows item slots and lets an item be dragged to another slot, on this
 * panel or on another drop panel. A left press records the source slot, and a move with the button
 * held starts the drag and places the ghost. The release moves or swaps the two items and ends the
 * drag on both panels. Paint draws each slot as its image or a plain fill, and draws the ghost
 * over the grid.
 */
#include "gui/ACtrlDropPanels.h"

#include "gui/ControlEngine.h"

#include <algorithm>

namespace zelgara {

TCustomADropPanel::TCustomADropPanel() {
    BorderColor = 0x80FFFFFF;
    Color = TFillColor::All(0xFFA6CAF0);
    SetFont("tahoma10b");
    SetMargin(1);
    FontColor = {0x40FFFFFF, 0x40FFFFFF};
    TabStop = false;
    // Sizes the slot list to the initial grid so CellRect and CellAt have slots to work on.
    Resize();
}

void TCustomADropPanel::Resize() {
    // Any grid change empties every slot and cancels a drag. With 0 columns or 0 rows the list is
    // empty.
    items_.assign(std::size_t(columns_ * rows_), TDropItem{});
    source_ = -1;
    dragging_ = false;
}

void TCustomADropPanel::SetColumns(int columns) {
    columns_ = std::clamp(columns, 0, 256);
    Resize();
}

void TCustomADropPanel::SetRows(int rows) {
    rows_ = std::clamp(rows, 0, 256);
    Resize();
}

RectI TCustomADropPanel::CellRect(int index) const {
    // Callers here pass only indexes below items_.size(), which is 0 when columns_ is 0. With 4
    // columns, index 5 gives c = 1 and r = 1. Margin serves both as the inset and as the gap
    // between slots.
    const int c = index % columns_, r = index / columns_;
    const int bm = BorderWidth() + Margin();
    const int left = GetAbsoluteLeft() + bm + c * (RowWidth + Margin());
    const int top = GetAbsoluteTop() + bm + r * (RowHeight + Margin());
    return {left, top, left + RowWidth, top + RowHeight};
}

int TCustomADropPanel::CellAt(int x, int y) const {
    for (int i = 0; i < int(items_.size()); ++i)
        if (CellRect(i).Contains(x, y)) return i;
    return -1;
}

void TCustomADropPanel::EndDrag() {
    dragging_ = false;
    source_ = -1;
}

void TCustomADropPanel::DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        int cell = CellAt(x, y);
        // Only a left press on a filled slot becomes a source; other buttons leave source_
        // unchanged.
        source_ = cell >= 0 && !items_[std::size_t(cell)].Empty() ? cell : -1;
    }
    TWControl::DoMouseDown(button, shift, x, y);
}

void TCustomADropPanel::DoMouseMove(std::uint8_t shift, int x, int y) {
    // The drag begins on the first move with the button held. The ghost sits 4 pixels up and left
    // of the pointer.
    if (LeftButtonHeld() && CanDrag && source_ >= 0) {
        dragging_ = true;
        dragX_ = x - 4;
        dragY_ = y - 4;
    }
    TWControl::DoMouseMove(shift, x, y);
}

void TCustomADropPanel::DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) {
    // The drag may have started on this panel or on another one that held
    // the mouse until the release.
    TCustomADropPanel* from = this;
    // If this panel is not dragging, the engine's mouse control is asked instead; a drop panel
    // with a drag in progress there becomes the source.
    if (!dragging_ && Engine())
        if (auto* other = dynamic_cast<TCustomADropPanel*>(Engine()->MouseControl()); other && other->dragging_)
            from = other;
    if (from->dragging_ && from->source_ >= 0) {
        const int target = CellAt(x, y);
        // A drop back onto the source slot, or outside every slot, changes nothing.
        if (target >= 0 && !(from == this && target == from->source_)) {
            TDropItem& a = from->items_[std::size_t(from->source_)];
            TDropItem& b = items_[std::size_t(target)];
            // An empty target takes the item and empties the source; a filled target swaps with
            // it.
            if (b.Empty()) {
                b = a;
                a = TDropItem{};
            } else {
                std::swap(a, b);
            }
        }
    }
    from->EndDrag();
    // Ends the drag on both panels, so neither keeps a stale source or ghost.
    if (from != this) EndDrag();
    TWControl::DoMouseUp(button, shift, x, y);
}

void TCustomADropPanel::Paint(Canvas& canvas) {
    const int x = GetAbsoluteLeft(), y = GetAbsoluteTop();
    PaintBorder(canvas, x, y);
    PaintFace(canvas, x, y, Color, GetImage());
    auto image = [&](const TDropItem& item) -> const zelgara::Image* {
        return item.Empty() || item.ImageName.empty() || !Engine() ? nullptr : Engine()->Images().Find(item.ImageName);
    };
    for (int i = 0; i < int(items_.size()); ++i) {
        const RectI r = CellRect(i);
        const RectF cell{float(r.left), float(r.top), float(r.Width()), float(r.Height())};
        if (const zelgara::Image* img = image(items_[std::size_t(i)])) {
            // The source slot is dimmed while its ghost follows the pointer.
            const ARGB tint = dragging_ && i == source_ ? 0xFFBBBBBB : 0xFFFFFFFF;
            canvas.DrawImageRegion(*img, {0, 0, float(img->patternWidth), float(img->patternHeight)}, cell,
                                   ToColor(tint));
        } else {
            canvas.FillRect4(cell, ToColor(ItemColor.TopLeft), ToColor(ItemColor.TopRight),
                             ToColor(ItemColor.BottomRight), ToColor(ItemColor.BottomLeft));
        }
    }
    // Drawn after every slot so the ghost lies above the grid, but still beneath any children.
    if (dragging_ && source_ >= 0)
        if (const zelgara::Image* img = image(items_[std::size_t(source_)]))
            canvas.DrawImageRegion(*img, {0, 0, float(img->patternWidth), float(img->patternHeight)},
                                   {float(dragX_), float(dragY_), float(RowWidth), float(RowHeight)});
    PaintChildren(canvas);
}

bool TCustomADropPanel::SetProperty(std::string_view name, const LayoutValue& v) {
    std::string_view inner;
    if (SubProperty(name, "ItemColor", inner)) return SetFillColorProperty(ItemColor, inner, v);
    // Columns and Rows go through SetColumns and SetRows, so setting either one empties the grid.
    if (SameName(name, "CanDrag")) CanDrag = LayoutBoolean(v);
    else if (SameName(name, "Columns")) SetColumns(LayoutClamped(v, 0, 256));
    else if (SameName(name, "Rows")) SetRows(LayoutClamped(v, 0, 256));
    else if (SameName(name, "RowWidth")) RowWidth = LayoutClamped(v, 0, 65535);
    else if (SameName(name, "RowHeight")) RowHeight = LayoutClamped(v, 0, 65535);
    else return TWControl::SetProperty(name, v);
    return true;
}

}  // namespace zelgara
