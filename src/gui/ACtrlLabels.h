/*
 * Declares the label, image and progress bar controls and the MoveHandle helpers they share. None
 * of the three is a windowed control. Each one can still drag its top form while CanMoveHandle is
 * set, by passing its mouse events to MoveHandle, which calls the form's move methods. The label
 * and image also keep a FocusControl name that a click hands to MoveHandle::FocusNamed. The
 * progress bar keeps its bounds and position private, so every change goes through the setters
 * that hold its range rules.
 */
#pragma once

#include "gui/AControls.h"

namespace zelgara {

// Behaviour shared by the label, the image and the progress bar: a press on
// them moves their form, and a click may focus a named control.
class MoveHandle {
public:
    // Starts a move only for a left press with canMoveHandle set, at the pointer x and y passed
    // in.
    static void Down(TAControl& self, bool canMoveHandle, TMouseButton button, int x, int y);
    static void Move(TAControl& self, int x, int y);
    // Ends the move on a left release, whatever the handle setting.
    static void Up(TAControl& self, TMouseButton button);
    // Focuses the windowed control of that name on the same form, if any.
    static void FocusNamed(TAControl& self, const std::string& name);
};

class TCustomALabel : public TAControl {
public:
    TCustomALabel();

    std::string_view ClassName() const override { return "TCustomALabel"; }
    std::string_view KindWord() const override { return "Label"; }

    // While true, a left press on the label starts moving its top form.
    bool CanMoveHandle = true;
    // An empty name makes a click focus nothing.
    std::string FocusControl;
    bool ParagraphLine = false;
    TTextHAlign TextHorizontalAlign = TTextHAlign::hCenter;
    TTextVAlign TextVerticalAlign = TTextVAlign::vMiddle;
    // On by default, so a label shows only its border and text unless this is turned off.
    bool Transparent = true;

    void DoClick() override;
    void DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void DoMouseMove(std::uint8_t shift, int x, int y) override;
    void DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void Paint(Canvas& canvas) override;
    bool SetProperty(std::string_view name, const LayoutValue& value) override;

protected:
    bool TextFollowsName() const override { return true; }
};

class TALabel : public TCustomALabel {
public:
    std::string_view ClassName() const override { return "TALabel"; }
};

class TCustomAImage : public TAControl {
public:
    TCustomAImage();

    std::string_view ClassName() const override { return "TCustomAImage"; }
    std::string_view KindWord() const override { return "Image"; }

    bool CanMoveHandle = true;
    std::string FocusControl;

    void DoClick() override;
    void DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void DoMouseMove(std::uint8_t shift, int x, int y) override;
    void DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void Paint(Canvas& canvas) override;
    bool SetProperty(std::string_view name, const LayoutValue& value) override;
};

class TAImage : public TCustomAImage {
public:
    std::string_view ClassName() const override { return "TAImage"; }
};

class TCustomAProgressBar : public TAControl {
public:
    TCustomAProgressBar();

    std::string_view ClassName() const override { return "TCustomAProgressBar"; }
    std::string_view KindWord() const override { return "ProgressBar"; }

    bool CanMoveHandle = true;
    // A vertical gradient between the two given colours. Paint passes all four corners to
    // FillRect4.
    TFillColor ProgressColor = TFillColor::Vertical(0xFFFFD040, 0xFFFF8020);
    // Shows the rounded Position / Max ratio as a percentage, centred on the bar.
    bool ShowPercentage = true;

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    // Max lowers Min and Position to it; Min is limited to Max and raises
    // Position; Position is limited to Min..Max.
    void SetMin(int v);
    void SetMax(int v);
    void SetPosition(int v);

    void DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void DoMouseMove(std::uint8_t shift, int x, int y) override;
    void DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void Paint(Canvas& canvas) override;
    bool SetProperty(std::string_view name, const LayoutValue& value) override;
    void WriteJsonFields(std::string& out) const override;

private:
    // Defaults satisfy Min ≤ Position ≤ Max, and the setters keep that order.
    int min_ = 0, max_ = 100, position_ = 0;
};

class TAProgressBar : public TCustomAProgressBar {
public:
    std::string_view ClassName() const override { return "TAProgressBar"; }
};

}  // namespace zelgara
