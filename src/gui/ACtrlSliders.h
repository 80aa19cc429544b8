#pragma once

#include "gui/AControls.h"

namespace zelgara {

// A horizontal slider: a thumb on a track, dragged, clicked to eighths,
// moved by keys and the wheel.
class TCustomASlider : public TWControl {
public:
    TCustomASlider();

    std::string_view ClassName() const override { return "TCustomASlider"; }
    std::string_view KindWord() const override { return "Slider"; }

    TUpDownButton ButtonSlider;
    bool Transparent = false;

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    // Max 0 is stored as 1; Min and Position are limited as for the
    // progress bar.
    void SetMin(int v);
    void SetMax(int v);
    void SetPosition(int v);

    bool ThumbHovered() const { return thumbHovered_; }
    bool ThumbPressed() const { return thumbPressed_; }
    // The thumb's rectangle in the engine's space.
    RectI ThumbRect() const;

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
    int TrackLength() const;
    int ThumbOffset() const;
    int min_ = 0, max_ = 100, position_ = 0;
    bool thumbHovered_ = false;
    bool thumbPressed_ = false;
    int grab_ = 0;
};

class TASlider : public TCustomASlider {
public:
    std::string_view ClassName() const override { return "TASlider"; }
};

// Paints one small button (slider thumb, list box arrow) in its state:
// its image for that state if there is one, else its state colour with an
// outline. Shared by the slider and the list box. True when an image was drawn.
bool PaintUpDownButton(Canvas& canvas, const TAControl& owner, const TUpDownButton& button, const RectF& r,
                       bool hovered, bool pressed, ARGB outline);

}  // namespace zelgara
