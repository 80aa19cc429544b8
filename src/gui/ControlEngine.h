#pragma once

#include "gui/ACtrlForms.h"
#include "gui/AControls.h"
#include "platform/Archive.h"
#include "platform/Canvas.h"
#include "platform/FontList.h"
#include "platform/ImageList.h"
#include "platform/InputEvent.h"
#include "platform/Window.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelgara {

class TAForm;
class TCustomAForm;
class TAButton;
class TACheckBox;
class TAEditBox;
class TAListBox;
class TALabel;
class TASlider;

// One dialog engine: its own fonts and images, a root that holds the forms
// of one layout file, the routing of the window's input to the controls,
// focus, and painting over the scene.
//
// The main window owns its engines, gives every input event to each of them
// in the order they were created (after its own handling) through
// HandleEvent, and calls Paint after drawing the scene.
class TCustomEngine {
public:
    // `window` (optional) receives the text cursor and holds the clipboard.
    explicit TCustomEngine(Canvas& canvas, Window* window = nullptr, int deviceWidth = Window::kWidth,
                           int deviceHeight = Window::kHeight);
    virtual ~TCustomEngine();
    TCustomEngine(const TCustomEngine&) = delete;
    TCustomEngine& operator=(const TCustomEngine&) = delete;

    // Every image record that has a font descriptor beside it (key without
    // ".image" plus ".xml") becomes a font of that name. The archive must
    // outlive the engine (its records are read again after a device loss).
    void LoadFonts(const ArchiveReader& archive);
    // Every image record becomes a control image named by its key without
    // ".image".
    void LoadImages(const ArchiveReader& archive);
    // Reads a layout file into the root: its forms become the root's
    // children. Throws LayoutError (naming the file) for a missing, damaged
    // or foreign file; the engine then keeps what it had.
    void LoadLayout(const std::string& path);
    void LoadLayout(std::span<const std::uint8_t> bytes, const std::string& fileName);

    // Draws every visible form (unless PaintOff).
    void Paint();
    // Routes one input event (unless not Active). True when the event was
    // meant for this engine's dialogs: it reached a control of a visible
    // form, or a modal form is showing and kept it from what lies beneath.
    bool HandleEvent(const InputEvent& event);
    // The window's mouse entering or leaving it.
    void MouseEnterWindow();
    void MouseLeaveWindow();

    TAForm* FindForm(std::string_view formName) const;
    TAButton* FindButton(std::string_view formName, std::string_view name) const;
    TACheckBox* FindCheckBox(std::string_view formName, std::string_view name) const;
    TAEditBox* FindEditBox(std::string_view formName, std::string_view name) const;
    TAListBox* FindListBox(std::string_view formName, std::string_view name) const;
    TALabel* FindLabel(std::string_view formName, std::string_view name) const;
    TASlider* FindSlider(std::string_view formName, std::string_view name) const;

    // Shows the form in front with the focus on its first tab stop; a
    // modal form keeps the mouse from the engine's other forms.
    void ShowForm(TCustomAForm& form, bool modal);
    void CloseForm(TCustomAForm& form);

    // The control under a point of the engine's space, or null.
    TAControl* ControlAt(int x, int y) const;

    Canvas& GetCanvas() const { return canvas_; }
    Window* GetWindow() const { return window_; }
    ImageList& Images() { return images_; }
    ImageList& FontImages() { return fontImages_; }
    FontList& Fonts() { return fonts_; }
    const FontList& Fonts() const { return fonts_; }
    const ImageList& Images() const { return images_; }
    TWControl& Root() const { return *root_; }
    TWControl* Focused() const { return focused_; }
    TAControl* MouseControl() const { return mouseControl_; }
    int DeviceWidth() const { return deviceWidth_; }
    int DeviceHeight() const { return deviceHeight_; }

    // The window's client size when it differs from the device's: mouse
    // points are scaled from it.
    void SetClientSize(int width, int height);
    // The last mouse point, in the engine's space.
    int MouseX() const { return mouseX_; }
    int MouseY() const { return mouseY_; }
    // Changes whenever fonts or images are loaded again.
    std::uint64_t ResourceGeneration() const { return resourceGeneration_; }

    std::string ClipboardText() const;
    void SetClipboardText(const std::string& text);

    bool Active = true;
    bool PaintOff = false;
    bool ShowHidden = false;

protected:
    friend class TAControl;
    friend class TWControl;

    void SetFocused(TWControl* control);
    void SetMouseControl(TAControl* control) { mouseControl_ = control; }
    // Called by a control that is being destroyed.
    void Forget(const TAControl* control);

private:
    void InstallLayout(const LayoutObject& tree, const std::string& fileName);
    TAControl* FindTyped(std::string_view formName, std::string_view name) const;
    bool ModalBlocks(const TAControl* target) const;
    TCustomAForm* ModalForm() const;
    void ScalePoint(int& x, int& y) const;
    bool RouteMouseDown(TMouseButton button, std::uint8_t shift, int x, int y);
    bool RouteMouseMove(std::uint8_t shift, int x, int y);
    bool RouteMouseUp(TMouseButton button, std::uint8_t shift, int x, int y);
    bool RouteKey(const InputEvent& event);
    bool Reaches(const TAControl* control) const;

    Canvas& canvas_;
    Window* window_;
    int deviceWidth_, deviceHeight_;
    int clientWidth_, clientHeight_;
    ImageList images_;
    ImageList fontImages_;
    FontList fonts_;
    std::unique_ptr<TWControl> root_;
    TWControl* focused_ = nullptr;
    bool textInput_ = false;  // what the window was last told
    TAControl* mouseControl_ = nullptr;
    int mouseX_ = 0, mouseY_ = 0;
    std::uint64_t resourceGeneration_ = 0;
    std::string clipboard_;
};

class TControlEngine : public TCustomEngine {
public:
    using TCustomEngine::TCustomEngine;
};

// Every form of the engines as JSON, for the scenario tool's dump: an array
// of {"engine", "name", "class", "Visible", "Modal", geometry, "controls"}
// with every control below the form (class, name, geometry, Visible,
// Enabled, Text and Position, Checked, ItemIndex, Lines where they apply).
std::string FormsJson(std::span<const TCustomEngine* const> engines);

// One property of a control as text, for the scenario tool's `expect`:
// Left, Top, Width, Height, Visible, Enabled, Text, Modal (forms),
// Position (sliders, progress bars), Checked (check boxes), ItemIndex and
// Lines (list boxes; the lines joined by "|"). Nothing for another name.
std::optional<std::string> PropertyText(const TAControl& control, std::string_view property);

// JSON string literal of a UTF-8 text.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace zelgara
