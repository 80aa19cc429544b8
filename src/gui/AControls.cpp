/*
 * Implements the GUI's base control and its windowed container. A TAControl holds geometry that is
 * kept inside its parent's border, except while it has no parent or is loading. It also holds font
 * and image names, which it looks up lazily and looks up again whenever the engine's resource
 * generation changes. A TWControl owns its children in two lists, plain and windowed, and keeps a
 * separate tab order of its windowed children. It paints the plain list before the windowed one,
 * each list front to back, so later entries draw over earlier ones. Focus and the control under
 * the mouse are kept on the engine; controls update them as they hide, take presses or move focus.
 */
#include "gui/AControls.h"

#include "gui/ControlEngine.h"
#include "gui/ACtrlForms.h"

#include <algorithm>

namespace zelgara {

namespace {

// Geometry from a layout file is limited to this many pixels either way, so
// that sums of positions down a deep tree never overflow.
constexpr int kMaxCoordinate = 1000000;

// The result lies between border and parentSize - border - size; when the control is wider than
// the room, the lower bound wins. Example: parent 200, border 2, size 50: v 180 gives 148, and v
// -5 gives 2. The sums are done in 64 bits so that they cannot overflow.
int ClampPosition(int v, int size, int parentSize, int border) {
    const std::int64_t limit = std::int64_t(parentSize) - border - size;
    return int(std::max<std::int64_t>(std::min<std::int64_t>(v, limit), border));
}

// The size may reach only the parent's inner edge from the given position, and never goes below 0.
// Example: parent 200, border 2, position 148, v 80 gives 50.
int ClampSize(int v, int position, int parentSize, int border) {
    const std::int64_t limit = std::int64_t(parentSize) - border - position;
    return int(std::max<std::int64_t>(std::min<std::int64_t>(v, limit), 0));
}

}  // namespace

// --- TAControl ---------------------------------------------------------------

TAControl::TAControl() = default;

TAControl::~TAControl() {
    if (engine_) engine_->Forget(this);
}

void TAControl::SetName(std::string name) {
    // Text that still equals the old name follows a rename when the class allows it; text that was
    // set to something else is kept.
    if (TextFollowsName() && text_ == name_) text_ = name;
    name_ = std::move(name);
}

// Walks up from this control, itself included, and returns the nearest enclosing form, not the
// outermost one.
TCustomAForm* TAControl::GetTopForm() const {
    for (const TAControl* c = this; c; c = c->parent_)
        if (auto* form = dynamic_cast<const TCustomAForm*>(c)) return const_cast<TCustomAForm*>(form);
    return nullptr;
}

// While loading, each value is stored as given, so the order in which a layout sets Left, Width
// and the parent's size does not cut one value against another.
bool TAControl::Clamped() const { return parent_ && !loading_; }

void TAControl::SetLeft(int v) {
    // Outside loading this clamps against the current width, so moving and then resizing can give
    // a different result from resizing and then moving.
    left_ = Clamped() ? ClampPosition(v, width_, parent_->Width(), parent_->BorderWidth()) : v;
}

void TAControl::SetTop(int v) {
    top_ = Clamped() ? ClampPosition(v, height_, parent_->Height(), parent_->BorderWidth()) : v;
}

void TAControl::SetWidth(int v) {
    // Without a parent the width is only floored at 0; no resize event is sent during loading.
    width_ = Clamped() ? ClampSize(v, left_, parent_->Width(), parent_->BorderWidth()) : std::max(v, 0);
    if (!loading_) DoResize();
}

void TAControl::SetHeight(int v) {
    height_ = Clamped() ? ClampSize(v, top_, parent_->Height(), parent_->BorderWidth()) : std::max(v, 0);
    if (!loading_) DoResize();
}

// Left and top are clamped against the old width and height, then the new size is clamped to the
// room left from the new position. Unlike calling SetWidth and SetHeight in turn, this sends
// DoResize only once.
void TAControl::SetBounds(int left, int top, int width, int height) {
    SetLeft(left);
    SetTop(top);
    width_ = Clamped() ? ClampSize(width, left_, parent_->Width(), parent_->BorderWidth()) : std::max(width, 0);
    height_ = Clamped() ? ClampSize(height, top_, parent_->Height(), parent_->BorderWidth()) : std::max(height, 0);
    if (!loading_) DoResize();
}

// Sums the left offsets of this control and all its ancestors, giving root coordinates; a parent's
// border is not added, because child positions already start at or past it.
int TAControl::GetAbsoluteLeft() const {
    int x = 0;
    for (const TAControl* c = this; c; c = c->parent_) x += c->left_;
    return x;
}

int TAControl::GetAbsoluteTop() const {
    int y = 0;
    for (const TAControl* c = this; c; c = c->parent_) y += c->top_;
    return y;
}

// The rectangle holds right and bottom edges, not width and height.
RectI TAControl::AbsoluteRect() const {
    int x = GetAbsoluteLeft(), y = GetAbsoluteTop();
    return {x, y, x + width_, y + height_};
}

void TAControl::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // Showing the control, or any change while loading, only stores the flag.
    if (v || loading_) return;
    // Whatever was under the mouse inside the hidden control leaves it now.
    if (engine_) {
        TAControl* under = engine_->MouseControl();
        auto* self = dynamic_cast<TWControl*>(this);
        if (under && under != this && self && self->Contains(under)) {
            under->leftHeld_ = false;
            under->DoMouseLeave();
            engine_->SetMouseControl(nullptr);
        }
    }
    // The hidden control gets a leave event whether or not the mouse was over it.
    DoMouseLeave();
    if (engine_ && engine_->MouseControl() == this) {
        leftHeld_ = false;
        engine_->SetMouseControl(nullptr);
    }
    if (auto* self = dynamic_cast<TWControl*>(this)) self->DoExit();
}

bool TAControl::IsShowing() const {
    // The root's own flag is never checked: the loop stops at the control with no parent, so a
    // control with no parent counts as showing.
    for (const TAControl* c = this; c && c->parent_; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void TAControl::SetFont(std::string name) {
    font_ = std::move(name);
    // Storing all ones makes the next Resolve look the names up again, unless the engine's
    // generation happens to be all ones.
    resolvedGeneration_ = ~std::uint64_t(0);
}

void TAControl::SetImage(std::string name) {
    image_ = std::move(name);
    resolvedGeneration_ = ~std::uint64_t(0);
}

void TAControl::SetParent(TWControl* parent) { parent_ = parent; }

void TAControl::SetEngine(TCustomEngine* engine) {
    engine_ = engine;
    resolvedGeneration_ = ~std::uint64_t(0);
}

const zelgara::Image* TAControl::FindEngineImage(const std::string& name) const {
    if (!engine_ || name.empty()) return nullptr;
    return engine_->Images().Find(name);
}

// The font and image pointers are cached per engine resource generation, so lookups run only after
// the generation, a name or the engine changes. With no engine, or an empty name, the pointer is
// null.
void TAControl::Resolve() {
    if (!engine_) {
        fontObject_ = nullptr;
        imageObject_ = nullptr;
        return;
    }
    if (resolvedGeneration_ == engine_->ResourceGeneration()) return;
    resolvedGeneration_ = engine_->ResourceGeneration();
    fontObject_ = font_.empty() ? nullptr : engine_->Fonts().Find(font_);
    imageObject_ = FindEngineImage(image_);
}

const BitmapFont* TAControl::GetFont() {
    Resolve();
    return fontObject_;
}

const zelgara::Image* TAControl::GetImage() {
    Resolve();
    return imageObject_;
}

// Gathers wheel deltas and sends one down or up event for each full 120 units, keeping the
// remainder. Example: 60 then 90 makes 150, which sends one up event and keeps 30; -240 sends two
// down events. OnMouseWheel still gets the raw delta on every call.
void TAControl::DoMouseWheel(std::uint8_t shift, int delta, int x, int y) {
    wheelAccumulator_ += delta;
    while (wheelAccumulator_ <= -120) {
        wheelAccumulator_ += 120;
        DoMouseWheelDown(shift, x, y);
    }
    while (wheelAccumulator_ >= 120) {
        wheelAccumulator_ -= 120;
        DoMouseWheelUp(shift, x, y);
    }
    if (OnMouseWheel) OnMouseWheel(*this, shift, delta, x, y);
}

void TAControl::DoMouseWheelDown(std::uint8_t, int, int) {
    if (OnMouseWheelDown) OnMouseWheelDown(*this);
}

void TAControl::DoMouseWheelUp(std::uint8_t, int, int) {
    if (OnMouseWheelUp) OnMouseWheelUp(*this);
}

void TAControl::DoClick() {
    // OnClick fires only while the engine's mouse position lies inside the control's absolute
    // rectangle; otherwise the click is dropped.
    if (OnClick && engine_ && AbsoluteRect().Contains(engine_->MouseX(), engine_->MouseY())) OnClick(*this);
}

void TAControl::DoDblClick() {
    if (OnDblClick && engine_ && AbsoluteRect().Contains(engine_->MouseX(), engine_->MouseY())) OnDblClick(*this);
}

void TAControl::DoMouseEnter() {
    if (OnMouseEnter) OnMouseEnter(*this);
}

void TAControl::DoMouseLeave() {
    if (OnMouseLeave) OnMouseLeave(*this);
}

// A left press marks the button held and stores its local position. Any press raises the enclosing
// form. If focus is not already inside the target, the target takes focus, and then the first tab
// stop in its flattened tab order that can take focus takes it. The target is the control itself
// when windowed, otherwise its form.
void TAControl::DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        leftHeld_ = true;
        mouseX_ = x;
        mouseY_ = y;
    }
    TCustomAForm* form = GetTopForm();
    if (form) form->BringToFront();
    // The static_cast relies on IsWindowed being true only for TWControl objects.
    TWControl* target = IsWindowed() ? static_cast<TWControl*>(this) : form;
    if (engine_ && target && !(engine_->Focused() && target->Contains(engine_->Focused()))) {
        target->SetFocus();
        for (TWControl* c : target->FlatTabList())
            if (c->TabStop && c->CanFocus()) {
                c->SetFocus();
                break;
            }
    }
    if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
}

void TAControl::DoMouseMove(std::uint8_t shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(*this, shift, x, y);
}

void TAControl::DoMouseUp(TMouseButton button, std::uint8_t shift, int x, int y) {
    if (button == TMouseButton::mbLeft) leftHeld_ = false;
    if (OnMouseUp) OnMouseUp(*this, button, shift, x, y);
}

void TAControl::DoResize() {
    if (OnResize) OnResize(*this);
}

void TAControl::Paint(Canvas&) {}

void TAControl::BringToFront(bool front) {
    if (parent_) parent_->MoveInLists(*this, front);
}

// Returns false for a name it does not know, so that callers and subclasses can try their own
// names. Positions are limited to ±kMaxCoordinate, sizes to 0..kMaxCoordinate, and border width
// and margin to 0..65535 before they are cast to 16 bits.
bool TAControl::SetProperty(std::string_view name, const LayoutValue& v) {
    std::string_view inner;
    if (SubProperty(name, "Color", inner)) return SetFillColorProperty(Color, inner, v);
    if (SubProperty(name, "FontColor", inner)) return SetFontColorProperty(FontColor, inner, v);
    if (SameName(name, "Left")) SetLeft(LayoutClamped(v, -kMaxCoordinate, kMaxCoordinate));
    else if (SameName(name, "Top")) SetTop(LayoutClamped(v, -kMaxCoordinate, kMaxCoordinate));
    else if (SameName(name, "Width")) SetWidth(LayoutClamped(v, 0, kMaxCoordinate));
    else if (SameName(name, "Height")) SetHeight(LayoutClamped(v, 0, kMaxCoordinate));
    else if (SameName(name, "Visible")) SetVisible(LayoutBoolean(v));
    else if (SameName(name, "Enabled")) SetEnabled(LayoutBoolean(v));
    else if (SameName(name, "Text")) SetText(LayoutString(v));
    else if (SameName(name, "Font")) SetFont(LayoutShortString(v));
    else if (SameName(name, "Image")) SetImage(LayoutShortString(v));
    else if (SameName(name, "BorderColor")) BorderColor = LayoutColor(v);
    else if (SameName(name, "BorderWidth")) SetBorderWidth(std::uint16_t(LayoutClamped(v, 0, 65535)));
    else if (SameName(name, "Margin")) SetMargin(std::uint16_t(LayoutClamped(v, 0, 65535)));
    else if (SameName(name, "ImageAlpha")) ImageAlpha = LayoutColor(v);
    else return false;
    return true;
}

void TAControl::WriteJsonFields(std::string&) const {}

// The border is four strips: top and bottom take the full width, while left and right run only
// between them, so each corner is painted once. Example: 100x40 with border 2 gives top 100x2,
// bottom 100x2 at y+38, and left and right 2x36 at y+2, the right one at x+98.
void TAControl::PaintBorder(Canvas& canvas, int x, int y) const {
    const float b = borderWidth_;
    if (b <= 0) return;
    const float fx = float(x), fy = float(y), w = float(width_), h = float(height_);
    const zelgara::Color c = ToColor(BorderColor);
    canvas.FillRect({fx, fy, w, b}, c);
    canvas.FillRect({fx, fy + b, b, h - 2 * b}, c);
    canvas.FillRect({fx, fy + h - b, w, b}, c);
    canvas.FillRect({fx + w - b, fy + b, b, h - 2 * b}, c);
}

// Paints inside the border: either the image's pattern, trimmed by the same border width and
// tinted by ImageAlpha, or a four-corner gradient from the fill. Nothing is drawn when the border
// leaves no inner area.
void TAControl::PaintFace(Canvas& canvas, int x, int y, const TFillColor& fill, const zelgara::Image* image) const {
    const int b = borderWidth_;
    RectF inner{float(x + b), float(y + b), float(width_ - 2 * b), float(height_ - 2 * b)};
    if (inner.w <= 0 || inner.h <= 0) return;
    if (image) {
        RectF src{float(b), float(b), float(image->patternWidth - 2 * b), float(image->patternHeight - 2 * b)};
        if (src.w > 0 && src.h > 0) canvas.DrawImageRegion(*image, src, inner, ToColor(ImageAlpha));
    } else {
        canvas.FillRect4(inner, ToColor(fill.TopLeft), ToColor(fill.TopRight), ToColor(fill.BottomRight),
                         ToColor(fill.BottomLeft));
    }
}

void TAControl::PaintText(Canvas& canvas, int x, int y, const std::string& text, const TFontColor& colors,
                          TTextHAlign h, TTextVAlign v, bool paragraphLines) {
    const BitmapFont* font = GetFont();
    // Nothing is drawn when no font resolves or the text is empty; the box is inset by border and
    // margin and starts one pixel lower.
    if (!font || text.empty()) return;
    const int b = borderWidth_, m = margin_;
    RectF box{float(x + b + m), float(y + b + m + 1), float(width_ - 2 * b - 2 * m), float(height_ - 2 * b - 2 * m)};
    TextBoxOptions options;
    options.horizontal = ToHAlign(h);
    options.vertical = ToVAlign(v);
    options.paragraphLines = paragraphLines;
    DrawTextBox(canvas, *font, text, box, options, ToColor(colors.Top), ToColor(colors.Bottom));
}

// --- TWControl ---------------------------------------------------------------

TWControl::TWControl() = default;

TWControl::~TWControl() {
    // Children go first, while the lists they are in still exist.
    tabList_.clear();
    winControls_.clear();
    controls_.clear();
}

// Returns kind followed by the smallest positive number that no direct child uses as a name.
// Grandchildren are not checked. Example: children Button1 and Button3 give Button2.
std::string TWControl::FreeName(std::string_view kind) const {
    for (int n = 1;; ++n) {
        std::string candidate = std::string(kind) + std::to_string(n);
        bool taken = false;
        for (const auto& c : controls_) taken = taken || SameName(c->Name(), candidate);
        for (const auto& c : winControls_) taken = taken || SameName(c->Name(), candidate);
        if (!taken) return candidate;
    }
}

// Takes ownership and names an unnamed child before setting its parent and engine. Windowed
// children go to the end of winControls_ and of the tab order, so they paint on top and tab last;
// plain children go to controls_.
TAControl& TWControl::Insert(std::unique_ptr<TAControl> child) {
    TAControl& ref = *child;
    if (ref.Name().empty()) ref.SetName(FreeName(ref.KindWord()));
    ref.SetParent(this);
    ref.SetEngine(Engine());
    if (ref.IsWindowed()) {
        auto* w = static_cast<TWControl*>(child.release());
        winControls_.emplace_back(w);
        tabList_.push_back(w);
    } else {
        controls_.push_back(std::move(child));
    }
    return ref;
}

// Gives ownership back, or returns nullptr when the control is not a direct child in its list; a
// windowed child also leaves the tab order. Only the parent is cleared; the engine pointer stays.
std::unique_ptr<TAControl> TWControl::Remove(TAControl& child) {
    std::unique_ptr<TAControl> out;
    if (child.IsWindowed()) {
        auto it = std::find_if(winControls_.begin(), winControls_.end(), [&](auto& p) { return p.get() == &child; });
        if (it == winControls_.end()) return nullptr;
        out.reset(it->release());
        winControls_.erase(it);
        std::erase(tabList_, static_cast<TWControl*>(&child));
    } else {
        auto it = std::find_if(controls_.begin(), controls_.end(), [&](auto& p) { return p.get() == &child; });
        if (it == controls_.end()) return nullptr;
        out = std::move(*it);
        controls_.erase(it);
    }
    out->SetParent(nullptr);
    return out;
}

// Front puts the child at the end of its list, so it paints last; back puts it at the start. The
// tab order is not changed.
void TWControl::MoveInLists(TAControl& child, bool front) {
    auto move = [&](auto& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return &*p == &child; });
        if (it == list.end()) return;
        auto held = std::move(*it);
        list.erase(it);
        if (front) list.push_back(std::move(held));
        else list.insert(list.begin(), std::move(held));
    };
    if (child.IsWindowed()) move(winControls_);
    else move(controls_);
}

void TWControl::BringToFront(bool front) { TAControl::BringToFront(front); }

// The control's index in its parent's tab order, or -1 when it has no parent or is not in that
// order.
int TWControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void TWControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The order is clamped after removal. Example: A,B,C with B set to 5 removes B, clamps 5 to 2
    // and gives A,C,B.
    order = std::clamp(order, 0, int(list.size()));
    list.insert(list.begin() + order, this);
}

void TWControl::SetEngine(TCustomEngine* engine) {
    TAControl::SetEngine(engine);
    // Passes the engine down the whole subtree, and each control drops its cached font and image.
    for (auto& c : controls_) c->SetEngine(engine);
    for (auto& c : winControls_) c->SetEngine(engine);
}

bool TWControl::CanFocus() const {
    if (!Engine()) return false;
    // Unlike IsShowing, this checks the root as well: every control up the chain must be visible
    // and enabled.
    for (const TAControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWControl::Focused() const { return Engine() && Engine()->Focused() == this; }

void TWControl::SetFocus() {
    if (!CanFocus()) return;
    TCustomEngine* engine = Engine();
    TWControl* previous = engine->Focused();
    if (previous == this) return;
    // The old control gets DoExit while the engine still reports it as focused; DoEnter follows
    // only after the switch.
    if (previous) previous->DoExit();
    engine->SetFocused(this);
    DoEnter();
}

// Counts the control itself, and any control below it at any depth.
bool TWControl::Contains(const TAControl* control) const {
    for (const TAControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

// Checks plain children first. Then it checks each windowed child's name and its subtree before
// moving to the next windowed child, and returns the first match. The control's own name is not
// checked.
TAControl* TWControl::FindControl(std::string_view name) const {
    for (const auto& c : controls_)
        if (SameName(c->Name(), name)) return c.get();
    for (const auto& c : winControls_) {
        if (SameName(c->Name(), name)) return c.get();
        if (TAControl* found = c->FindControl(name)) return found;
    }
    return nullptr;
}

// Each windowed child comes just before the entries of its own subtree, in tab order at every
// level.
std::vector<TWControl*> TWControl::FlatTabList() const {
    std::vector<TWControl*> out;
    for (TWControl* c : GetTabList()) {
        out.push_back(c);
        auto inner = c->FlatTabList();
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

// Moves focus to the next or previous tab stop in the enclosing form's flattened tab order, or in
// this control's own order when there is no form, wrapping around. With nothing in the list
// focused, forward starts at the first entry and backward at the last. The focused control is
// never picked again; if no other entry can take focus, focus stays where it is.
void TWControl::SelectNext(bool forward) {
    TWControl* form = GetTopForm();
    if (!form) form = this;
    auto list = form->FlatTabList();
    const int n = int(list.size());
    if (n == 0 || !Engine()) return;
    auto it = std::find(list.begin(), list.end(), Engine()->Focused());
    const int dir = forward ? 1 : -1;
    const int start = it != list.end() ? int(it - list.begin()) : (forward ? -1 : n);
    for (int step = 1; step <= n; ++step) {
        // The extra + n % n keeps j in 0..n-1 going backward, since % of a negative number is
        // negative. Example: n 4, start 0, backward step 1 gives 3.
        int j = ((start + dir * step) % n + n) % n;
        if (j == start) break;
        if (list[j]->TabStop && list[j]->CanFocus()) {
            list[j]->SetFocus();
            return;
        }
    }
}

void TWControl::DoEnter() {
    if (OnEnter) OnEnter(*this);
}

void TWControl::DoExit() {
    if (OnExit) OnExit(*this);
}

void TWControl::DoKeyDown(Key& key, std::uint8_t shift) {
    // Tab without Alt moves focus forward, and Shift+Tab moves it backward, before OnKeyDown sees
    // the key.
    if (key == Key::Tab && !(shift & kModAlt)) SelectNext(!(shift & kModShift));
    if (OnKeyDown) OnKeyDown(*this, key, shift);
}

void TWControl::DoKeyUp(Key& key, std::uint8_t shift) {
    if (OnKeyUp) OnKeyUp(*this, key, shift);
}

void TWControl::DoKeyPress(char32_t& character) {
    if (OnKeyPress) OnKeyPress(*this, character);
}

bool TWControl::SetProperty(std::string_view name, const LayoutValue& v) {
    if (SameName(name, "TabStop")) {
        TabStop = LayoutBoolean(v);
        return true;
    }
    if (SameName(name, "TabOrder")) {
        SetTabOrder(LayoutClamped(v, 0, INT32_MAX));
        return true;
    }
    return TAControl::SetProperty(name, v);
}

void TWControl::PaintChildren(Canvas& canvas) {
    // With the engine's ShowHidden set, hidden children are painted too.
    const bool all = Engine() && Engine()->ShowHidden;
    for (auto& c : controls_)
        if (c->Visible() || all) c->Paint(canvas);
    for (std::size_t i = 0; i < winControls_.size(); ++i)
        if (winControls_[i]->Visible() || all) winControls_[i]->Paint(canvas);
}

void TWControl::Paint(Canvas& canvas) { PaintChildren(canvas); }

}  // namespace zelgara
