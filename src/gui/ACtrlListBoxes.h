/*
 * Declares the list box: its public looks and colours, the lines, item index and line height,
 * read-only views of the scroll state and of the three scroll bar button states, and the event and
 * paint overrides. Of the private state, content_ is written only by Recompute and the thumb's
 * size and place only by ScrollTo.
 */
#pragma once

#include "gui/AControls.h"

#include <vector>

namespace zelgara {

// A list of text lines with one selected line and a scroll bar at its right.
class TCustomAListBox : public TWControl {
public:
    // Width of the scroll bar column and side of each square arrow button; the thumb's track is
    // VisibleHeight less two of these.
    static constexpr int kScrollBarWidth = 16;

    TCustomAListBox();

    std::string_view ClassName() const override { return "TCustomAListBox"; }
    std::string_view KindWord() const override { return "ListBox"; }

    TUpDownButton ButtonUp, ButtonDown, ButtonSlider;
    TFontColor SelectColor{0xFFFFD040, 0xFFFF8020};  // used as a fill
    TFontColor SelectFontColor;

    // Read-only; changes go through the setters so the scroll state is recomputed.
    const std::vector<std::string>& Lines() const { return lines_; }
    void SetLines(std::vector<std::string> lines);
    void AddLine(std::string line);
    void DeleteLine(int index);
    void ClearLines() { SetLines({}); }

    int ItemIndex() const { return itemIndex_; }
    // Anything outside -1..Count - 1 becomes -1.
    void SetItemIndex(int index);
    int LineHeight() const { return lineHeight_; }
    // Below 2 becomes 2 (and above 1000 becomes 1000).
    void SetLineHeight(int height);

    // Scrolling: the offset is 0 or negative (how far the lines moved up).
    int ScrollOffset() const { return offset_; }
    // Takes the offset as given; values outside ClampOffset's range are not corrected here.
    void ScrollTo(int offset);
    // Includes padding up to a whole-line scroll end, so it can exceed the number of lines times
    // the line height.
    int ContentHeight() const { return content_; }
    int VisibleHeight() const;
    int ThumbHeight() const { return thumbHeight_; }
    int ThumbOffset() const { return thumbOffset_; }

    struct ButtonState {
        bool enabled = false, hovered = false, pressed = false;
    };
    const ButtonState& UpState() const { return up_; }
    const ButtonState& DownState() const { return down_; }
    const ButtonState& ThumbState() const { return thumb_; }

    void SetHeight(int v) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetBorderWidth(std::uint16_t v) override;
    void SetMargin(std::uint16_t v) override;
    void DoKeyDown(Key& key, std::uint8_t shift) override;
    void DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void DoMouseMove(std::uint8_t shift, int x, int y) override;
    void DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void DoMouseLeave() override;
    void DoMouseWheelDown(std::uint8_t shift, int x, int y) override;
    void DoMouseWheelUp(std::uint8_t shift, int x, int y) override;
    void Paint(Canvas& canvas) override;
    bool SetProperty(std::string_view name, const LayoutValue& value) override;
    void WriteJsonFields(std::string& out) const override;

private:
    void Recompute();
    int ClampOffset(int offset) const;
    void ShowSelected();
    RectI ContentRect() const;
    RectI UpRect() const;
    RectI DownRect() const;
    RectI ThumbRect() const;

    std::vector<std::string> lines_;
    // -1 means no line is selected.
    int itemIndex_ = -1;
    int lineHeight_ = 18;
    int offset_ = 0;
    int content_ = 0;
    int thumbHeight_ = 6;
    int thumbOffset_ = 0;
    // Pointer y minus thumbOffset_ at the moment the thumb was pressed.
    int grab_ = 0;
    ButtonState up_, down_, thumb_;
};

// Differs from its base only in ClassName.
class TAListBox : public TCustomAListBox {
public:
    std::string_view ClassName() const override { return "TAListBox"; }
};

}  // namespace zelgara
