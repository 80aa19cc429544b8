/*
 * Declares the push button. It has a fill, font colours and an image name for each of the hovered
 * and pressed states, caption alignment, and the two state flags that only its mouse handlers
 * change. TAButton differs only in its class name.
 */
#pragma once

#include "gui/AControls.h"

namespace zelgara {

// A push button with normal, hovered and pressed looks.
class TCustomAButton : public TAControl {
public:
    TCustomAButton();

    std::string_view ClassName() const override { return "TCustomAButton"; }
    // The container's Add names new buttons Button1, Button2 and so on.
    std::string_view KindWord() const override { return "Button"; }

    TFillColor ColorHover = TFillColor::Vertical(0xFFB6DAF0, 0xFF409AF0);
    // Uses the normal face's two gradient stops in reverse order, so the pressed face shades the
    // other way.
    TFillColor ColorPressed = TFillColor::Vertical(0xFF4090F0, 0xFFA6CAF0);
    TFontColor FontColorHover;
    TFontColor FontColorPressed{0xFFFFD040, 0xFFFFFFFF};
    TTextHAlign TextHorizontalAlign = TTextHAlign::hCenter;
    TTextVAlign TextVerticalAlign = TTextVAlign::vMiddle;
    bool Transparent = false;

    const std::string& ImageHover() const { return imageHover_; }
    const std::string& ImagePressed() const { return imagePressed_; }
    void SetImageHover(std::string name) { imageHover_ = std::move(name); }
    void SetImagePressed(std::string name) { imagePressed_ = std::move(name); }

    bool Hovered() const { return hovered_; }
    bool Pressed() const { return pressed_; }

    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) override;
    void DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) override;
    // The picture of the current state: while hovered the hover image and
    // while pressed the pressed image, even when that one is missing.
    const zelgara::Image* GetImage() override;
    void Paint(Canvas& canvas) override;
    bool SetProperty(std::string_view name, const LayoutValue& value) override;

protected:
    // The caption starts out as the control's name and follows renames while the two are still
    // equal.
    bool TextFollowsName() const override { return true; }

private:
    std::string imageHover_, imagePressed_;
    // Private with no setter; only the mouse handlers change these two flags, and Paint and
    // GetImage read them.
    bool hovered_ = false;
    bool pressed_ = false;
};

class TAButton : public TCustomAButton {
public:
    std::string_view ClassName() const override { return "TAButton"; }
};

}  // namespace zelgara
