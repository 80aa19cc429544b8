#pragma once

#include "gui/ACtrlTypes.h"
#include "platform/BitmapFont.h"
#include "platform/Canvas.h"
#include "platform/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelgara {

class TCustomEngine;
class TCustomAForm;

// The base of every control: geometry, colours, font and image by name,
// text, visibility, the mouse handlers and painting. Controls are created
// inside a container (TWControl::Add) and live as long as it does.
// Mouse points given to handlers and events are in the engine's 1024 x 768
// space, not relative to the control.
class TAControl {
public:
    TAControl();
    virtual ~TAControl();
    TAControl(const TAControl&) = delete;
    TAControl& operator=(const TAControl&) = delete;

    virtual std::string_view ClassName() const { return "TAControl"; }
    // The word a new control is named after ("Button" -> Button1, Button2...).
    virtual std::string_view KindWord() const { return "Control"; }
    virtual bool IsWindowed() const { return false; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    TWControl* Parent() const { return parent_; }
    TCustomEngine* Engine() const { return engine_; }
    TCustomAForm* GetTopForm() const;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v);
    void SetTop(int v);
    virtual void SetWidth(int v);
    virtual void SetHeight(int v);
    virtual void SetBounds(int left, int top, int width, int height);
    virtual int GetAbsoluteLeft() const;
    virtual int GetAbsoluteTop() const;
    RectI GetClientRect() const { return {0, 0, width_, height_}; }
    RectI AbsoluteRect() const;

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return GetEnabled(); }
    virtual bool GetEnabled() const { return enabled_; }
    virtual void SetEnabled(bool v) { enabled_ = v; }
    // Visible, and every container up to the engine's root visible too.
    virtual bool IsShowing() const;

    const std::string& Text() const { return text_; }
    virtual void SetText(std::string text) { text_ = std::move(text); }
    const std::string& Font() const { return font_; }
    void SetFont(std::string name);
    const std::string& Image() const { return image_; }
    void SetImage(std::string name);

    std::uint16_t BorderWidth() const { return borderWidth_; }
    virtual void SetBorderWidth(std::uint16_t v) { borderWidth_ = v; }
    std::uint16_t Margin() const { return margin_; }
    virtual void SetMargin(std::uint16_t v) { margin_ = v; }

    TFontColor FontColor;
    TFillColor Color;
    ARGB BorderColor = 0;
    ARGB ImageAlpha = 0xFFFFFFFF;

    TNotifyEvent OnClick, OnDblClick, OnMouseEnter, OnMouseLeave, OnResize;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnMouseWheelDown, OnMouseWheelUp;

    // Handlers; the engine calls them, the control classes override them.
    // Every override ends by calling the inherited one.
    virtual void DoMouseWheel(std::uint8_t shift, int delta, int x, int y);
    virtual void DoMouseWheelDown(std::uint8_t shift, int x, int y);
    virtual void DoMouseWheelUp(std::uint8_t shift, int x, int y);
    virtual void DoClick();
    virtual void DoDblClick();
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    virtual void DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y);
    virtual void DoMouseMove(std::uint8_t shift, int x, int y);
    virtual void DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y);
    virtual void DoResize();
    virtual void Paint(Canvas& canvas);
    // Moves the control to the front (or the back) of its parent's lists.
    virtual void BringToFront(bool front = true);
    virtual const BitmapFont* GetFont();
    virtual const zelgara::Image* GetImage();

    // Sets a published property from a layout file. False for a name the
    // class does not publish; PropertyError for a value of the wrong type.
    virtual bool SetProperty(std::string_view name, const LayoutValue& value);
    // The control's fields for the scenario tool's dump, as JSON members
    // (each preceded by a comma).
    virtual void WriteJsonFields(std::string& out) const;

    bool LeftButtonHeld() const { return leftHeld_; }
    // While loading, geometry is taken as it stands, without clamping.
    void SetLoading(bool loading) { loading_ = loading; }
    bool Loading() const { return loading_; }

protected:
    friend class TWControl;
    friend class TCustomEngine;

    virtual void SetParent(TWControl* parent);
    virtual void SetEngine(TCustomEngine* engine);
    // Whether the text follows the name while it equals the name (controls
    // whose default caption is their own name).
    virtual bool TextFollowsName() const { return false; }
    virtual bool Clamped() const;
    const zelgara::Image* FindEngineImage(const std::string& name) const;

    // The common drawing steps: border bands, face as image or fill, text.
    void PaintBorder(Canvas& canvas, int x, int y) const;
    void PaintFace(Canvas& canvas, int x, int y, const TFillColor& fill, const zelgara::Image* image) const;
    void PaintText(Canvas& canvas, int x, int y, const std::string& text, const TFontColor& colors, TTextHAlign h,
                   TTextVAlign v, bool paragraphLines);

    int mouseX_ = 0, mouseY_ = 0;  // where the left button was pressed
    bool leftHeld_ = false;

private:
    std::string name_;
    TWControl* parent_ = nullptr;
    TCustomEngine* engine_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::string text_;
    std::string font_;
    std::string image_;
    std::uint16_t borderWidth_ = 0;
    std::uint16_t margin_ = 0;
    bool loading_ = false;
    int wheelAccumulator_ = 0;

    // Resolved font and image, looked up again when the engine's lists change.
    const BitmapFont* fontObject_ = nullptr;
    const zelgara::Image* imageObject_ = nullptr;
    std::uint64_t resolvedGeneration_ = ~std::uint64_t(0);
    void Resolve();
};

// A control that contains controls, takes focus and receives keys.
class TWControl : public TAControl {
public:
    TWControl();
    ~TWControl() override;

    std::string_view ClassName() const override { return "TWControl"; }
    std::string_view KindWord() const override { return "WControl"; }
    bool IsWindowed() const override { return true; }
    // Whether the control takes typed text while it has the focus (the
    // window then turns the system's text input on).
    virtual bool TakesText() const { return false; }

    // Creates a child of class T, named after its kind and the first free
    // number.
    template <class T>
    T& Add() {
        auto child = std::make_unique<T>();
        T& ref = *child;
        Insert(std::move(child));
        return ref;
    }
    // Takes a control made elsewhere (the layout loader); it keeps its name
    // unless it has none.
    TAControl& Insert(std::unique_ptr<TAControl> child);
    // Hands a child over with everything below it (null if not a child).
    std::unique_ptr<TAControl> Remove(TAControl& child);

    const std::vector<std::unique_ptr<TAControl>>& Controls() const { return controls_; }
    const std::vector<std::unique_ptr<TWControl>>& WinControls() const { return winControls_; }
    virtual const std::vector<TWControl*>& GetTabList() const { return tabList_; }

    bool TabStop = false;
    int TabOrder() const;
    void SetTabOrder(int order);

    TNotifyEvent OnEnter, OnExit;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // Focuses the control when it can take focus.
    void SetFocus();
    virtual bool CanFocus() const;
    bool Focused() const;
    // Whether `control` is this one or lies somewhere below it.
    bool Contains(const TAControl* control) const;
    // The control of this name anywhere below (case-insensitive), or null.
    TAControl* FindControl(std::string_view name) const;
    // The next (or previous) tab stop of this control's form, wrapping.
    void SelectNext(bool forward);
    // The tab list flattened depth-first, each control before its own list.
    std::vector<TWControl*> FlatTabList() const;

    virtual void DoEnter();
    virtual void DoExit();
    virtual void DoKeyDown(Key& key, std::uint8_t shift);
    virtual void DoKeyUp(Key& key, std::uint8_t shift);
    virtual void DoKeyPress(char32_t& character);

    void BringToFront(bool front = true) override;
    bool SetProperty(std::string_view name, const LayoutValue& value) override;
    void Paint(Canvas& canvas) override;

protected:
    friend class TAControl;
    friend class TCustomEngine;
    void SetEngine(TCustomEngine* engine) override;
    // Paints the visible children: plain ones, then windowed ones, back to front.
    void PaintChildren(Canvas& canvas);
    std::string FreeName(std::string_view kind) const;
    void MoveInLists(TAControl& child, bool front);

private:
    std::vector<std::unique_ptr<TAControl>> controls_;
    std::vector<std::unique_ptr<TWControl>> winControls_;
    std::vector<TWControl*> tabList_;
};

}  // namespace zelgara
