/*
 * Builds control trees from parsed layout files and moves them onto the engine's root. It also
 * loads the fonts and images the controls draw with, and routes window input to the controls. Each
 * mouse event is scaled into device space, hit-tested by ControlAt, filtered through ModalBlocks
 * and handed to a control; mouseControl_ keeps the control that last took the mouse. Key events go
 * to focused_, or to the frontmost form when nothing has focus. The last part writes the forms and
 * single control properties as JSON and text for a scenario tool.
 */
#include "gui/ControlEngine.h"

#include "gui/ACtrlButtons.h"
#include "gui/ACtrlCheckBoxes.h"
#include "gui/ACtrlDropPanels.h"
#include "gui/ACtrlEditBoxes.h"
#include "gui/ACtrlForms.h"
#include "gui/ACtrlLabels.h"
#include "gui/ACtrlListBoxes.h"
#include "gui/ACtrlSliders.h"
#include "gui/ControlRegistry.h"

#include <cmath>
#include <cstdio>

namespace zelgara {

namespace {

// Drops a trailing ".image" in any letter case, so "logo.IMAGE" becomes "logo". A key that is only
// ".image" is returned unchanged, because its length must exceed six.
std::string StripImageSuffix(const std::string& key) {
    if (key.size() > 6 && AsciiLower(key.substr(key.size() - 6)) == ".image") return key.substr(0, key.size() - 6);
    return key;
}

std::string Describe(const LayoutObject& o) { return "object \"" + o.name + "\" (" + o.className + ")"; }

// Properties are set while the control is marked as loading. A PropertyError from a known property
// is thrown again as a LayoutError naming the file, the property and the object. A property the
// control does not recognise (SetProperty returns false) is refused, not ignored.
void ApplyProperties(TAControl& control, const LayoutObject& o, const std::string& fileName) {
    control.SetLoading(true);
    for (const auto& p : o.properties) {
        bool known = false;
        try {
            known = control.SetProperty(p.name, p.value);
        } catch (const PropertyError& e) {
            throw LayoutError("layout file \"" + fileName + "\": property \"" + p.name + "\" of " + Describe(o) +
                              " " + e.what());
        }
        if (!known)
            throw LayoutError("layout file \"" + fileName + "\": " + Describe(o) + " has no property \"" + p.name +
                              "\"");
    }
    control.SetLoading(false);
}

// Creates the control for one layout object and then, depth first, all its descendants; properties
// are set before any child is inserted. If anything throws, the local unique_ptr destroys the part
// of the tree already built.
std::unique_ptr<TAControl> Build(const LayoutObject& o, const std::string& fileName) {
    std::unique_ptr<TAControl> control = CreateControl(o.className);
    if (!control) {
        // The message separates a class the registry knows but cannot create from a name it does
        // not list at all.
        throw LayoutError("layout file \"" + fileName + "\": " + Describe(o) +
                          (IsRegisteredClass(o.className) ? " is not a control" : " is of an unknown class"));
    }
    // An unnamed object keeps the control's default name.
    if (!o.name.empty()) control->SetName(o.name);
    ApplyProperties(*control, o, fileName);
    if (!o.children.empty()) {
        // Only windowed controls may hold children; a plain control with children in the file is
        // an error.
        auto* container = dynamic_cast<TWControl*>(control.get());
        if (!container) throw LayoutError("layout file \"" + fileName + "\": " + Describe(o) + " cannot hold controls");
        for (const auto& child : o.children) container->Insert(Build(child, fileName));
    }
    return control;
}

}  // namespace

// The client size starts equal to the device size, so ScalePoint leaves points unchanged until
// SetClientSize is given a different size. The root covers the whole device area.
TCustomEngine::TCustomEngine(Canvas& canvas, Window* window, int deviceWidth, int deviceHeight)
    : canvas_(canvas),
      window_(window),
      deviceWidth_(deviceWidth),
      deviceHeight_(deviceHeight),
      clientWidth_(deviceWidth),
      clientHeight_(deviceHeight),
      images_(canvas.Device()),
      fontImages_(canvas.Device()),
      root_(std::make_unique<TWControl>()) {
    root_->SetName("Root");
    root_->SetEngine(this);
    root_->SetBounds(0, 0, deviceWidth, deviceHeight);
}

// Clearing the focus through SetFocused turns off the window's text input if a text control had
// it. Clearing mouseControl_ stops routing from reaching a control that is being destroyed.
TCustomEngine::~TCustomEngine() {
    SetFocused(nullptr);
    mouseControl_ = nullptr;
    // Controls forget themselves on the way out; they must find the engine.
    root_.reset();
}

void TCustomEngine::SetFocused(TWControl* control) {
    focused_ = control;
    // The system's text input (and its input-method machinery) runs only
    // while a control that takes text has the focus. (The control that had
    // it may be on its way out: it is not asked.)
    const bool now = focused_ && focused_->TakesText();
    // SetTextInput is called only when the state changes, so moving focus between two text
    // controls sends nothing to the window.
    if (window_ && now != textInput_) window_->SetTextInput(now);
    textInput_ = now;
}

// Drops every pointer the engine holds to the dying control. Losing focus this way also goes
// through SetFocused, so text input is switched off.
void TCustomEngine::Forget(const TAControl* control) {
    if (focused_ == control) SetFocused(nullptr);
    if (mouseControl_ == control) mouseControl_ = nullptr;
}

// Both font lists are emptied first, so a second call replaces the fonts instead of adding to
// them. For an image record "small.image" with a "small.xml" beside it, the sheet is loaded into
// fontImages_ as "small" and the font is built from the descriptor against it. An image that fails
// to load gives no font.
void TCustomEngine::LoadFonts(const ArchiveReader& archive) {
    fonts_.RemoveAll();
    fontImages_.RemoveAll();
    for (int i = 0; i < archive.Count(); ++i) {
        if (archive.Type(i) != RecordType::Image) continue;
        const std::string name = StripImageSuffix(archive.Key(i));
        // Only images that are glyph sheets: the rest would be loaded for nothing.
        const std::string descriptor = name + ".xml";
        if (archive.Find(descriptor) < 0) continue;
        if (!fontImages_.AddFromArchive(archive, archive.Key(i), name)) continue;
        fonts_.Add(archive, descriptor, name, fontImages_);
    }
    // Applied on every load, because the font objects are rebuilt each time.
    if (BitmapFont* tahoma = fonts_.Find("tahoma10")) tahoma->SetSpacing(1);
    // The generation increases on every call, even when the archive held no fonts.
    ++resourceGeneration_;
}

// Replaces all control images. Each image record is registered under its key without ".image", but
// its pixels are not read here.
void TCustomEngine::LoadImages(const ArchiveReader& archive) {
    images_.RemoveAll();
    for (int i = 0; i < archive.Count(); ++i)
        // Named now, read when a control first shows it: a dialog shows a
        // handful of an archive's pictures, and most dialogs are never opened.
        if (archive.Type(i) == RecordType::Image) images_.AddOnDemand(archive, archive.Key(i), StripImageSuffix(archive.Key(i)));
    ++resourceGeneration_;
}

void TCustomEngine::LoadLayout(const std::string& path) { InstallLayout(ReadLayoutFile(path), path); }

void TCustomEngine::LoadLayout(std::span<const std::uint8_t> bytes, const std::string& fileName) {
    InstallLayout(ReadLayout(bytes, fileName), fileName);
}

void TCustomEngine::InstallLayout(const LayoutObject& tree, const std::string& fileName) {
    // The whole tree is built before the root changes, so a refused file
    // leaves the engine as it was.
    std::unique_ptr<TAControl> built = Build(tree, fileName);
    // The file's root must be windowed because its children are moved into the engine's root,
    // which is a TWControl.
    auto* source = dynamic_cast<TWControl*>(built.get());
    if (!source)
        throw LayoutError("layout file \"" + fileName + "\": the root " + Describe(tree) + " is not a TWControl");
    // The root takes the file root's own properties, then its children.
    TWControl& root = *root_;
    // The engine's root object is kept, not replaced by source, so pointers to it and its engine
    // link stay valid. Only the properties listed below are copied from the built root, while the
    // root is marked as loading.
    root.SetLoading(true);
    root.SetName(source->Name());
    root.SetBounds(source->Left(), source->Top(), source->Width(), source->Height());
    root.SetVisible(source->Visible());
    root.SetEnabled(source->Enabled());
    root.SetText(source->Text());
    root.SetFont(source->Font());
    root.SetImage(source->Image());
    root.SetBorderWidth(source->BorderWidth());
    root.SetMargin(source->Margin());
    root.Color = source->Color;
    root.FontColor = source->FontColor;
    root.BorderColor = source->BorderColor;
    root.ImageAlpha = source->ImageAlpha;
    root.TabStop = source->TabStop;
    root.SetLoading(false);
    // Children are gathered first because Remove changes the lists being walked. Plain controls
    // are moved before windowed ones. The emptied source tree is destroyed when the function
    // returns.
    std::vector<TAControl*> children;
    for (const auto& c : source->Controls()) children.push_back(c.get());
    for (const auto& c : source->WinControls()) children.push_back(c.get());
    for (TAControl* c : children) root.Insert(source->Remove(*c));
}

// PaintOff skips drawing altogether; otherwise the root paints its whole tree onto the canvas.
void TCustomEngine::Paint() {
    if (PaintOff) return;
    root_->Paint(canvas_);
}

// Searches only the root's direct windowed children and stops at the first name match. If that
// child is not a TAForm, the result is null even when a later child would match.
TAForm* TCustomEngine::FindForm(std::string_view formName) const {
    for (const auto& c : root_->WinControls())
        if (SameName(c->Name(), formName)) return dynamic_cast<TAForm*>(c.get());
    return nullptr;
}

// Null when the form or the control is missing. The typed finders below also give null when the
// control has another type.
TAControl* TCustomEngine::FindTyped(std::string_view formName, std::string_view name) const {
    TAForm* form = FindForm(formName);
    return form ? form->FindControl(name) : nullptr;
}

TAButton* TCustomEngine::FindButton(std::string_view f, std::string_view n) const {
    return dynamic_cast<TAButton*>(FindTyped(f, n));
}
TACheckBox* TCustomEngine::FindCheckBox(std::string_view f, std::string_view n) const {
    return dynamic_cast<TACheckBox*>(FindTyped(f, n));
}
TAEditBox* TCustomEngine::FindEditBox(std::string_view f, std::string_view n) const {
    return dynamic_cast<TAEditBox*>(FindTyped(f, n));
}
TAListBox* TCustomEngine::FindListBox(std::string_view f, std::string_view n) const {
    return dynamic_cast<TAListBox*>(FindTyped(f, n));
}
TALabel* TCustomEngine::FindLabel(std::string_view f, std::string_view n) const {
    return dynamic_cast<TALabel*>(FindTyped(f, n));
}
TASlider* TCustomEngine::FindSlider(std::string_view f, std::string_view n) const {
    return dynamic_cast<TASlider*>(FindTyped(f, n));
}

// Focus goes to the first control in FlatTabList order that is a tab stop and can take focus, else
// to the first that can take focus at all. When none can, the form keeps the focus it was given
// just before.
void TCustomEngine::ShowForm(TCustomAForm& form, bool modal) {
    form.SetModal(modal);
    form.SetVisible(true);
    form.BringToFront();
    form.SetFocus();
    auto list = form.FlatTabList();
    for (TWControl* c : list)
        if (c->TabStop && c->CanFocus()) {
            c->SetFocus();
            return;
        }
    for (TWControl* c : list)
        if (c->CanFocus()) {
            c->SetFocus();
            return;
        }
}

// Clearing modality as well means ModalForm no longer returns this form.
void TCustomEngine::CloseForm(TCustomAForm& form) {
    form.SetModal(false);
    form.SetVisible(false);
}

// With ShowHidden set, hidden controls count as reachable for hit tests and input. A null control
// never does.
bool TCustomEngine::Reaches(const TAControl* c) const { return c && (ShowHidden || c->IsShowing()); }

// Points are tested against absolute rectangles, with each list searched from its back. The
// innermost windowed hit wins, and then that control's own plain controls take precedence over it.
// The root's plain controls are tried only when no windowed control was hit.
TAControl* TCustomEngine::ControlAt(int x, int y) const {
    auto hit = [&](const TAControl& c) { return Reaches(&c) && c.AbsoluteRect().Contains(x, y); };
    // Windowed controls, front to back, the innermost first.
    auto findWindowed = [&](auto& self, const TWControl& parent) -> TAControl* {
        const auto& list = parent.WinControls();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const TWControl& w = **it;
            if (!w.WinControls().empty())
                if (TAControl* inner = self(self, w)) return inner;
            if (hit(w)) return const_cast<TWControl*>(&w);
        }
        return nullptr;
    };
    TAControl* result = findWindowed(findWindowed, *root_);
    if (auto* w = dynamic_cast<TWControl*>(result)) {
        const auto& plain = w->Controls();
        for (auto it = plain.rbegin(); it != plain.rend(); ++it)
            if (hit(**it)) return it->get();
    }
    if (!result) {
        const auto& plain = root_->Controls();
        for (auto it = plain.rbegin(); it != plain.rend(); ++it)
            if (hit(**it)) return it->get();
    }
    return result;
}

// Prefers the form holding the focused control when it is modal and showing. Otherwise it takes
// the first modal showing form found from the end of the root's windowed list.
TCustomAForm* TCustomEngine::ModalForm() const {
    if (focused_)
        if (TCustomAForm* form = focused_->GetTopForm(); form && form->Modal() && form->IsShowing()) return form;
    const auto& forms = root_->WinControls();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (auto* form = dynamic_cast<TCustomAForm*>(it->get()); form && form->Modal() && form->IsShowing())
            return form;
    return nullptr;
}

// While a modal form shows, a null target (empty space) is blocked too, so a click outside every
// control is still consumed.
bool TCustomEngine::ModalBlocks(const TAControl* target) const {
    TCustomAForm* modal = ModalForm();
    // Only the modal form and what lies inside it take the mouse (decided by
    // ancestry: another form's control of the same name is still blocked).
    return modal && !(target && modal->Contains(target));
}

// A zero or negative size falls back to the device size, which turns scaling off on that axis.
void TCustomEngine::SetClientSize(int width, int height) {
    clientWidth_ = width > 0 ? width : deviceWidth_;
    clientHeight_ = height > 0 ? height : deviceHeight_;
}

// Each axis is scaled only when client and device sizes differ, rounding to the nearest integer.
// With a device width of 800 and a client width of 1024, x = 512 becomes 400.
void TCustomEngine::ScalePoint(int& x, int& y) const {
    if (clientWidth_ != deviceWidth_) x = int(std::lrint(double(x) * deviceWidth_ / clientWidth_));
    if (clientHeight_ != deviceHeight_) y = int(std::lrint(double(y) * deviceHeight_ / clientHeight_));
}

// A blocked press returns true without changing mouseControl_. A disabled control under the point
// gets no event but still becomes mouseControl_. The result is true whenever some control was hit.
bool TCustomEngine::RouteMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) {
    TAControl* target = ControlAt(x, y);
    if (ModalBlocks(target)) return true;
    if (target && target->Enabled()) target->DoMouseDown(button, shift, x, y);
    mouseControl_ = target;
    return target != nullptr;
}

bool TCustomEngine::RouteMouseMove(std::uint8_t shift, int x, int y) {
    // While the left button is held on mouseControl_, moves stay with that control even outside
    // its rectangle, so drags continue.
    const bool held = mouseControl_ && mouseControl_->LeftButtonHeld();
    TAControl* target = held ? mouseControl_ : ControlAt(x, y);
    const bool blocked = ModalBlocks(target);
    // A blocked target becomes null, so the previous control gets its leave event.
    if (blocked) target = nullptr;
    if (target != mouseControl_) {
        TAControl* old = mouseControl_;
        // Moving from a windowed control onto one of its direct children gives the parent no leave
        // event, only an enter event to the child.
        const bool intoChild = old && target && old->IsWindowed() && target->Parent() == old;
        if (old && !intoChild && old->Enabled() && Reaches(old)) old->DoMouseLeave();
        if (target && target->Enabled() && Reaches(target)) target->DoMouseEnter();
        mouseControl_ = target;
    }
    if (target && target->Enabled() && Reaches(target)) target->DoMouseMove(shift, x, y);
    // True when a modal form swallowed the move or a control took it.
    return blocked || target != nullptr;
}

// A left release goes to the control that took the press, not to the one under the point. The
// exception is a drop panel released over another drop panel, which delivers the release to that
// other panel. Other buttons go to the control under the point.
bool TCustomEngine::RouteMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) {
    TAControl* pressed = mouseControl_;
    TAControl* target;
    if (button == TMouseButton::mbLeft) {
        target = pressed;
        if (dynamic_cast<TCustomADropPanel*>(pressed))
            if (auto* other = dynamic_cast<TCustomADropPanel*>(ControlAt(x, y)); other && other != pressed)
                target = other;
    } else {
        target = ControlAt(x, y);
    }
    if (target && target->Enabled() && Reaches(target)) target->DoMouseUp(button, shift, x, y);
    // The cleanup runs only while mouseControl_ still equals pressed, so it is skipped when
    // DoMouseUp moved the mouse to another control.
    if (button == TMouseButton::mbLeft && pressed && mouseControl_ == pressed) {
        // A control hidden or disabled while held must not keep the mouse.
        pressed->leftHeld_ = false;
        // A panel released anywhere but on itself ends its drag, whether or not it landed on
        // another panel.
        if (auto* panel = dynamic_cast<TCustomADropPanel*>(pressed); panel && target != pressed) panel->EndDrag();
    }
    mouseControl_ = target;
    // Also true when nothing was hit but a modal form shows.
    return target != nullptr || ModalForm() != nullptr;
}

// Keys go to the focused control, which must be enabled and reachable. With no focus, the last
// windowed child of the root gets them, or the root itself when it has none.
bool TCustomEngine::RouteKey(const InputEvent& event) {
    TWControl* target = focused_;
    if (target) {
        if (!target->Enabled() || !Reaches(target)) return false;
    } else {
        target = root_->WinControls().empty() ? root_.get() : root_->WinControls().back().get();
        if (!Reaches(target)) return false;
    }
    Key key = event.key;
    switch (event.type) {
        case InputType::KeyDown: {
            target->DoKeyDown(key, event.modifiers);
            // As the desktop does, Ctrl with a letter also types its control
            // code (Ctrl+C is 3, Ctrl+V 22, Ctrl+X 24).
            const char32_t c = event.character;
            if (event.key == Key::Character && (event.modifiers & kModControl) && !(event.modifiers & kModAlt) &&
                ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                // OR-ing with 0x20 folds capitals to lower case: 'C' becomes 'c', and 'c' - 'a' +
                // 1 gives 3.
                char32_t code = (c | 0x20) - 'a' + 1;
                // The control code is sent only if DoKeyDown left the focus as it was, so a key
                // that moved the focus does not also type into the target.
                if (focused_ == target || !focused_) target->DoKeyPress(code);
            }
            break;
        }
        case InputType::KeyUp: target->DoKeyUp(key, event.modifiers); break;
        case InputType::KeyPress: {
            char32_t c = event.character;
            target->DoKeyPress(c);
            break;
        }
        default: break;
    }
    // Keys that fell through to the root are reported as not handled.
    return target != root_.get();
}

bool TCustomEngine::HandleEvent(const InputEvent& event) {
    // An inactive engine takes nothing. Only mouse events are scaled and stored as the last mouse
    // point; key events leave the stored point unchanged.
    if (!Active) return false;
    int x = event.x, y = event.y;
    const bool mouse = event.type == InputType::MouseMove || event.type == InputType::LeftDown ||
                       event.type == InputType::LeftUp || event.type == InputType::RightDown ||
                       event.type == InputType::RightUp || event.type == InputType::DoubleClick ||
                       event.type == InputType::Wheel || event.type == InputType::WindowClick;
    if (mouse) {
        ScalePoint(x, y);
        mouseX_ = x;
        mouseY_ = y;
    }
    const std::uint8_t shift = event.modifiers;
    switch (event.type) {
        case InputType::MouseMove: return RouteMouseMove(shift, x, y);
        case InputType::LeftDown: return RouteMouseDown(TMouseButton::mbLeft, shift, x, y);
        case InputType::RightDown: return RouteMouseDown(TMouseButton::mbRight, shift, x, y);
        case InputType::LeftUp: return RouteMouseUp(TMouseButton::mbLeft, shift, x, y);
        case InputType::RightUp: return RouteMouseUp(TMouseButton::mbRight, shift, x, y);
        case InputType::DoubleClick: {
            // The second press of a double click: a press, then the double click.
            bool consumed = RouteMouseDown(TMouseButton::mbLeft, shift, x, y);
            if (mouseControl_ && mouseControl_->Enabled() && Reaches(mouseControl_)) mouseControl_->DoDblClick();
            return consumed;
        }
        case InputType::WindowClick:
            // Clicks and wheel steps go to mouseControl_, the last control set by a press, move or
            // release, with no new hit test. With no such control they are consumed only while a
            // modal form shows.
            if (mouseControl_ && mouseControl_->Enabled() && Reaches(mouseControl_)) {
                mouseControl_->DoClick();
                return true;
            }
            return ModalForm() != nullptr;
        case InputType::Wheel:
            if (mouseControl_ && mouseControl_->Enabled() && Reaches(mouseControl_)) {
                mouseControl_->DoMouseWheel(shift, event.wheel * 120, x, y);
                return true;
            }
            return ModalForm() != nullptr;
        case InputType::KeyDown:
        case InputType::KeyUp:
        case InputType::KeyPress: return RouteKey(event);
        default: return false;
    }
}

// The root always gets the enter event. The remembered mouse control gets it too, unless it is the
// root, so the root is not told twice.
void TCustomEngine::MouseEnterWindow() {
    if (!Active) return;
    root_->DoMouseEnter();
    if (mouseControl_ && mouseControl_ != root_.get()) mouseControl_->DoMouseEnter();
}

void TCustomEngine::MouseLeaveWindow() {
    if (!Active) return;
    root_->DoMouseLeave();
    if (mouseControl_ && mouseControl_ != root_.get()) mouseControl_->DoMouseLeave();
}

// Without a window the clipboard is the string clipboard_, held by this engine alone.
std::string TCustomEngine::ClipboardText() const { return window_ ? window_->ClipboardText() : clipboard_; }

void TCustomEngine::SetClipboardText(const std::string& text) {
    if (window_) window_->SetClipboardText(text);
    else clipboard_ = text;
}

// --- JSON of the forms ---------------------------------------------------------

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
}

namespace {

// Opens a JSON object and writes the fields every control shares; the caller adds its own fields
// and the closing brace.
void AppendCommon(std::string& out, const TAControl& c) {
    out += "{\"class\":";
    AppendJsonString(out, c.ClassName());
    out += ",\"name\":";
    AppendJsonString(out, c.Name());
    out += ",\"Left\":" + std::to_string(c.Left()) + ",\"Top\":" + std::to_string(c.Top()) +
           ",\"Width\":" + std::to_string(c.Width()) + ",\"Height\":" + std::to_string(c.Height());
    out += std::string(",\"Visible\":") + (c.Visible() ? "true" : "false");
    out += std::string(",\"Enabled\":") + (c.Enabled() ? "true" : "false");
    out += ",\"Text\":";
    AppendJsonString(out, c.Text());
}

// Flattens the tree into one array. Each control is a complete object, plain controls come before
// windowed ones, and each windowed control is followed at once by its descendants. first is shared
// through the recursion, so a comma precedes every object but the first.
void AppendControls(std::string& out, const TWControl& parent, bool& first) {
    auto one = [&](const TAControl& c) {
        if (!first) out += ',';
        first = false;
        AppendCommon(out, c);
        c.WriteJsonFields(out);
        out += '}';
    };
    for (const auto& c : parent.Controls()) one(*c);
    for (const auto& c : parent.WinControls()) {
        one(*c);
        AppendControls(out, *c, first);
    }
}

}  // namespace

std::optional<std::string> PropertyText(const TAControl& c, std::string_view property) {
    auto flag = [](bool v) { return std::string(v ? "true" : "false"); };
    // The name is lower-cased in ASCII before matching, so "ItemIndex" and "itemindex" are the
    // same. Names tied to a type are answered only for controls of that type, and for "position" a
    // slider is tried before a progress bar.
    const std::string name = AsciiLower(std::string(property));
    if (name == "left") return std::to_string(c.Left());
    if (name == "top") return std::to_string(c.Top());
    if (name == "width") return std::to_string(c.Width());
    if (name == "height") return std::to_string(c.Height());
    if (name == "visible") return flag(c.Visible());
    if (name == "enabled") return flag(c.Enabled());
    if (name == "text") return c.Text();
    if (auto* form = dynamic_cast<const TCustomAForm*>(&c); form && name == "modal") return flag(form->Modal());
    if (auto* slider = dynamic_cast<const TCustomASlider*>(&c); slider && name == "position")
        return std::to_string(slider->Position());
    if (auto* bar = dynamic_cast<const TCustomAProgressBar*>(&c); bar && name == "position")
        return std::to_string(bar->Position());
    if (auto* box = dynamic_cast<const TCustomACheckBox*>(&c); box && name == "checked") return flag(box->Checked);
    if (auto* list = dynamic_cast<const TCustomAListBox*>(&c)) {
        if (name == "itemindex") return std::to_string(list->ItemIndex());
        if (name == "lines") {
            std::string joined;
            // Lines are joined with "|" between them, so the lines "a" and "b" give "a|b".
            for (const std::string& line : list->Lines()) joined += (joined.empty() ? "" : "|") + line;
            return joined;
        }
    }
    return std::nullopt;
}

// Lists only the root's windowed children that are TCustomAForm. Each carries the index of its
// engine in the span, and its controls are listed flat under "controls".
std::string FormsJson(std::span<const TCustomEngine* const> engines) {
    std::string out = "[";
    bool firstForm = true;
    for (std::size_t e = 0; e < engines.size(); ++e) {
        for (const auto& w : engines[e]->Root().WinControls()) {
            auto* form = dynamic_cast<const TCustomAForm*>(w.get());
            if (!form) continue;
            if (!firstForm) out += ',';
            firstForm = false;
            AppendCommon(out, *form);
            out += ",\"engine\":" + std::to_string(e);
            out += std::string(",\"Modal\":") + (form->Modal() ? "true" : "false");
            out += ",\"controls\":[";
            bool first = true;
            AppendControls(out, *form, first);
            out += "]}";
        }
    }
    out += ']';
    return out;
}

}  // namespace zelgara
