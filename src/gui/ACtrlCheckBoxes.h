/*
 * Declares the check box as a windowed control, so it can hold focus and get keys. The box's
 * colours, images and size and the Checked, ReadOnly and Transparent flags are public fields.
 */
#pragma once

#include "gui/AControls.h"

namespace zelgara {

class TCustomACheckBox : public TWControl {
public:
    TCustomACheckBox();

    std::string_view ClassName() const override { return "TCustomACheckBox"; }
    std::string_view KindWord() const override { return "CheckBox"; }

    ARGB BoxBorderColor = 0xFF666666;
    ARGB BoxCheckColor = 0xFF4090F0;
    TFillColor BoxColor = TFillColor::Vertical(0xFFBBBBBB, 0xFFEEEEEE);
    ARGB BoxImageAlpha = 0xFFFFFFFF;
    std::string BoxImageChecked, BoxImageUnChecked;
    std::uint8_t BoxSize = 16;
    // A new check box starts checked.
    bool Checked = true;
    bool ReadOnly = false;
    // By default no face is painted, only the border, the box and the caption.
    bool Transparent = true;

    // The box's rectangle in the engine's space.
    RectI BoxRect() const;

    void DoKeyDown(Key& key, std::uint8_t shift) override;
    void DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void Paint(Canvas& canvas) override;
    bool SetProperty(std::string_view name, const LayoutValue& value) override;
    void WriteJsonFields(std::string& out) const override;

protected:
    // The caption starts as the control's own name, such as CheckBox1.
    bool TextFollowsName() const override { return true; }
};

class TACheckBox : public TCustomACheckBox {
public:
    std::string_view ClassName() const override { return "TACheckBox"; }
};

}  // namespace zelgara
