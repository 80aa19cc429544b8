#pragma once

#include "gui/AControls.h"

#include <vector>

namespace zelgara {

// One cell of a drop panel.
struct TDropItem {
    int Number = -1;  // -1: the cell is empty
    std::string ImageName;
    std::uint16_t Count = 0;

    bool Empty() const { return Number < 0; }
};

// A grid of cells whose items are dragged between cells and panels.
class TCustomADropPanel : public TWControl {
public:
    TCustomADropPanel();

    std::string_view ClassName() const override { return "TCustomADropPanel"; }
    std::string_view KindWord() const override { return "DropPanel"; }

    bool CanDrag = true;
    TFillColor ItemColor = TFillColor::All(0xFF4090F0);
    int RowWidth = 32;
    int RowHeight = 32;

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // Resizing the grid empties every cell.
    void SetColumns(int columns);
    void SetRows(int rows);

    // Cells in row-major order.
    TDropItem& Item(int column, int row) { return items_[std::size_t(row * columns_ + column)]; }
    const std::vector<TDropItem>& Items() const { return items_; }
    // The cell index under a point of the engine's space, or -1.
    int CellAt(int x, int y) const;

    bool Dragging() const { return dragging_; }
    int DragSource() const { return source_; }
    // Ends a drag without dropping (the engine calls it when the release
    // went to another panel).
    void EndDrag();

    void DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void DoMouseMove(std::uint8_t shift, int x, int y) override;
    void DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void Paint(Canvas& canvas) override;
    bool SetProperty(std::string_view name, const LayoutValue& value) override;

private:
    void Resize();
    RectI CellRect(int index) const;

    int columns_ = 4, rows_ = 4;
    std::vector<TDropItem> items_;
    int source_ = -1;
    bool dragging_ = false;
    int dragX_ = 0, dragY_ = 0;
};

class TADropPanel : public TCustomADropPanel {
public:
    std::string_view ClassName() const override { return "TADropPanel"; }
};

}  // namespace zelgara
