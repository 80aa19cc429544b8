#pragma once

#include "gui/AControls.h"

namespace zelgara {

// A dialog form: a windowed control with a caption, a shadow, and moving by
// dragging it (or a label, image or progress bar on it).
class TCustomAForm : public TWControl {
public:
    TCustomAForm();

    std::string_view ClassName() const override { return "TCustomAForm"; }
    std::string_view KindWord() const override { return "Form"; }

    bool CanMove = true;
    bool ParagraphLine = false;
    ARGB ShadowColor = 0x40000000;
    std::uint16_t ShadowWidth = 3;
    bool ShowShadow = true;
    TTextHAlign TextHorizontalAlign = TTextHAlign::hCenter;
    TTextVAlign TextVerticalAlign = TTextVAlign::vMiddle;

    bool Modal() const { return modal_; }
    void SetModal(bool modal) { modal_ = modal; }
    bool Moving() const { return moving_; }

    // Moving by a pointer held on the form or on one of its move handles.
    void StartMove(int x, int y);
    void MoveTo(int x, int y);
    void EndMove() { moving_ = false; }

    void DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void DoMouseMove(std::uint8_t shift, int x, int y) override;
    void DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void Paint(Canvas& canvas) override;
    bool SetProperty(std::string_view name, const LayoutValue& value) override;

private:
    bool modal_ = false;
    bool moving_ = false;
    int offsetX_ = 0, offsetY_ = 0;
};

class TAForm : public TCustomAForm {
public:
    std::string_view ClassName() const override { return "TAForm"; }
};

}  // namespace zelgara
