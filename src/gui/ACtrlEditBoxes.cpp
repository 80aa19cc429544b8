/*
 * Implements the one-line edit box. The text lives as UTF-8 in the base control, and each edit
 * decodes it to code points, changes them and encodes it back through SetText, which applies the
 * MaxLength cut. Caret and anchor are code-point indices, and the selection is the span between
 * them. Key, mouse and clipboard handlers move one or both of them and call ReplaceSelection to
 * edit. Paint works out the horizontal scroll from the caret on each frame, and PositionAt uses
 * that scroll to map clicks back to positions. The caret blink is timed from its last reset, on a
 * clock that tests can replace.
 */
#include "gui/ACtrlEditBoxes.h"

#include "gui/ControlEngine.h"
#include "platform/Text1251.h"

#include <algorithm>
#include <chrono>

namespace zelgara {

namespace {

constexpr int kTextCursor = Window::kTextCursor;
// One blink phase. CaretVisible counts four phases per cycle, and the first two of them show the
// caret.
constexpr std::int64_t kBlinkStepMs = 300;

// A function-local static, so the test clock exists before its first use. An empty function means
// the steady clock is used.
std::function<std::int64_t()>& Clock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

std::int64_t NowMs() {
    if (Clock()) return Clock()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Relies on NextCodepoint moving pos past each sequence it reads. Every caret, anchor and
// selection index points into a string built this way.
std::u32string Decode(std::string_view utf8) {
    std::u32string out;
    for (std::size_t pos = 0; pos < utf8.size();) out.push_back(NextCodepoint(utf8, pos));
    return out;
}

std::string Encode(std::u32string_view chars) {
    std::string out;
    for (char32_t c : chars) AppendUtf8(out, c);
    return out;
}

}  // namespace

void TCustomAEditBox::SetClockForTesting(std::function<std::int64_t()> clock) { Clock() = std::move(clock); }

TCustomAEditBox::TCustomAEditBox() {
    SetBounds(0, 0, 120, 26);
    SetBorderWidth(1);
    BorderColor = 0x80FFFFFF;
    Color = TFillColor::All(0xFF4090F0);
    SetFont("tahoma10b");
    SetMargin(3);
    TabStop = true;
}

std::u32string TCustomAEditBox::Chars() const { return Decode(Text()); }

void TCustomAEditBox::SetChars(const std::u32string& chars) { SetText(Encode(chars)); }

int TCustomAEditBox::Length() const { return int(CountCodepoints(Text())); }

// Each text change comes through here, including ReplaceSelection and Clear, so the length limit
// holds for typed, pasted and assigned text alike.
void TCustomAEditBox::SetText(std::string text) {
    if (maxLength_ > 0) text = ShortText(text, std::size_t(maxLength_));
    TWControl::SetText(std::move(text));
    const int length = Length();
    // Keeps caret and anchor within the new length, so SelStart and SelLength never index past the
    // text.
    caret_ = std::min(caret_, length);
    anchor_ = std::min(anchor_, length);
}

void TCustomAEditBox::SetMaxLength(int length) {
    // A negative limit becomes 0, which means no limit.
    maxLength_ = std::max(length, 0);
    // Passing the current text back through SetText applies the new cut. For example, limit 3 on
    // "abcdef" leaves "abc".
    if (maxLength_ > 0 && Length() > maxLength_) SetText(Text());
}

std::string TCustomAEditBox::SelText() const {
    return Encode(Chars().substr(std::size_t(SelStart()), std::size_t(SelLength())));
}

void TCustomAEditBox::SetSelection(int anchor, int caret) {
    const int length = Length();
    anchor_ = std::clamp(anchor, 0, length);
    caret_ = std::clamp(caret, 0, length);
}

void TCustomAEditBox::Change() {
    if (OnChange) OnChange(*this);
}

void TCustomAEditBox::Clear() {
    SetText({});
    caret_ = anchor_ = 0;
    Change();
}

void TCustomAEditBox::SelectAll() {
    anchor_ = 0;
    caret_ = Length();
}

void TCustomAEditBox::ReplaceSelection(const std::u32string& insert) {
    std::u32string chars = Chars();
    const int start = SelStart();
    // The selection may be empty, which makes this a plain insert at the caret.
    chars.replace(std::size_t(start), std::size_t(SelLength()), insert);
    SetChars(chars);
    Change();
    // The limit may have cut part of the insert. For example, with limit 5 and "abcd" with the
    // caret at 4, inserting "xyz" gives "abcdx", and the caret goes to min(7, 5) = 5. OnChange
    // fires before the caret moves.
    caret_ = anchor_ = std::min(start + int(insert.size()), Length());
}

void TCustomAEditBox::CopyToClipboard() {
    if (Engine() && SelLength() > 0) Engine()->SetClipboardText(SelText());
}

void TCustomAEditBox::CutToClipboard() {
    if (ReadOnly || SelLength() == 0) return;
    CopyToClipboard();
    ReplaceSelection({});
}

void TCustomAEditBox::PasteFromClipboard() {
    if (ReadOnly || !Engine()) return;
    // One line only: line breaks and other control characters are dropped.
    std::u32string pasted;
    // Holds the first refused character only, so OnRefuse is called at most once per paste.
    char32_t refused = 0;
    for (char32_t c : Decode(Engine()->ClipboardText())) {
        if (c < 32 || c == 127) continue;
        if (Accepts && !Accepts(c)) {
            if (!refused) refused = c;
            continue;
        }
        pasted.push_back(c);
    }
    // Runs even when nothing passed the filter, so such a paste still deletes the selection and
    // fires OnChange.
    ReplaceSelection(pasted);
    if (refused && OnRefuse) OnRefuse(*this, refused);
}

void TCustomAEditBox::ResetBlink() { blinkStart_ = NowMs(); }

bool TCustomAEditBox::CaretVisible() const {
    // For example, 700 ms after a reset gives 700 / 300 = 2, which is phase 2, so the caret is
    // hidden. At 1200 ms the phase is 4 % 4 = 0, so it shows again.
    const std::int64_t phase = ((NowMs() - blinkStart_) / kBlinkStepMs) % 4;
    return phase == 0 || phase == 1;
}

void TCustomAEditBox::DoKeyDown(Key& key, std::uint8_t shift) {
    const int length = Length();
    // Only Shift on its own extends the selection, by moving the caret while the anchor stays. Any
    // other set of modifiers takes the plain branch.
    if (shift == kModShift) {
        switch (key) {
            case Key::Right: caret_ = std::min(caret_ + 1, length); break;
            case Key::Left: caret_ = std::max(caret_ - 1, 0); break;
            case Key::Home: caret_ = 0; break;
            case Key::End: caret_ = length; break;
            default: break;
        }
    } else {
        switch (key) {
            case Key::Left:
                // A plain arrow with a selection collapses it to its near edge instead of
                // stepping.
                caret_ = SelLength() > 0 ? SelStart() : std::max(caret_ - 1, 0);
                anchor_ = caret_;
                break;
            case Key::Right:
                caret_ = SelLength() > 0 ? SelStart() + SelLength() : std::min(caret_ + 1, length);
                anchor_ = caret_;
                break;
            case Key::Backspace:
            case Key::Delete:
                if (ReadOnly) break;
                // With nothing selected, the anchor widens to one character beside the caret so
                // the shared delete below removes it. At the start (Backspace) or the end (Delete)
                // nothing gets selected and nothing happens.
                if (SelLength() == 0) {
                    if (key == Key::Backspace && caret_ > 0) anchor_ = caret_ - 1;
                    else if (key == Key::Delete && caret_ < length) anchor_ = caret_ + 1;
                }
                if (SelLength() > 0) ReplaceSelection({});
                break;
            case Key::Home: caret_ = anchor_ = 0; break;
            case Key::End: caret_ = anchor_ = length; break;
            default: break;
        }
    }
    ResetBlink();
    TWControl::DoKeyDown(key, shift);
}

void TCustomAEditBox::DoKeyPress(char32_t& character) {
    switch (character) {
        // The control characters that Ctrl+C, Ctrl+V and Ctrl+X produce. Copy works on read-only
        // boxes, while paste and cut check ReadOnly themselves.
        case 3: CopyToClipboard(); break;
        case 22: PasteFromClipboard(); break;
        case 24: CutToClipboard(); break;
        default:
            // Other control characters and DEL are never inserted.
            if (character < 32 || character == 127 || ReadOnly) break;
            if (Accepts && !Accepts(character)) {
                if (OnRefuse) OnRefuse(*this, character);
                break;
            }
            ReplaceSelection(std::u32string(1, character));
            break;
    }
    ResetBlink();
    TWControl::DoKeyPress(character);
}

int TCustomAEditBox::CharWidth(char32_t c) {
    const BitmapFont* font = GetFont();
    return font ? font->CharWidth(c) + font->Spacing() : 0;
}

// A point anywhere inside a character puts the caret after it. For example, with TextLeft 10 and
// two 6-pixel characters, x 14 gives 1 and x 20 gives 2. At or left of the first edge it gives 0,
// and past the last edge it gives the length.
int TCustomAEditBox::PositionAt(int px) {
    const std::u32string chars = Chars();
    int edge = TextLeft();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const int right = edge + CharWidth(chars[i]);
        if (px > edge && px <= right) return int(i) + 1;
        edge = right;
    }
    return px > edge ? int(chars.size()) : 0;
}

void TCustomAEditBox::DoMouseDown(TMouseButton button, std::uint8_t shift, int x, int y) {
    caret_ = anchor_ = PositionAt(x);
    ResetBlink();
    TWControl::DoMouseDown(button, shift, x, y);
}

void TCustomAEditBox::DoMouseMove(std::uint8_t shift, int x, int y) {
    // The anchor stays where the press put it, so dragging selects from there.
    if (LeftButtonHeld()) caret_ = PositionAt(x);
    TWControl::DoMouseMove(shift, x, y);
}

void TCustomAEditBox::DoMouseEnter() {
    if (Window* window = Engine() ? Engine()->GetWindow() : nullptr) {
        // Saves only the first time, so a second enter before a leave cannot store the text cursor
        // as the one to restore.
        if (!cursorSaved_) {
            savedCursor_ = window->CurrentCursor();
            cursorSaved_ = true;
        }
        window->SetCursor(kTextCursor);
    }
    TWControl::DoMouseEnter();
}

void TCustomAEditBox::DoMouseLeave() {
    // The game's own cursor comes back (not a system default it never used).
    if (Window* window = Engine() ? Engine()->GetWindow() : nullptr; window && cursorSaved_) {
        window->SetCursor(savedCursor_);
        cursorSaved_ = false;
    }
    TWControl::DoMouseLeave();
}

void TCustomAEditBox::DoEnter() {
    ResetBlink();
    // Focusing the box selects all of it, so the next key typed replaces the old text.
    if (AutoSelect && Enabled()) SelectAll();
    TWControl::DoEnter();
}

void TCustomAEditBox::DoExit() {
    // Collapses the selection, so an unfocused box shows nothing highlighted.
    caret_ = anchor_ = 0;
    TWControl::DoExit();
}

void TCustomAEditBox::Paint(Canvas& canvas) {
    const int x = GetAbsoluteLeft(), y = GetAbsoluteTop(), b = BorderWidth(), m = Margin();
    PaintBorder(canvas, x, y);
    PaintFace(canvas, x, y, Color, GetImage());
    const BitmapFont* font = GetFont();
    if (!font) {
        PaintChildren(canvas);
        return;
    }
    const std::u32string chars = Chars();
    const int visible = Width() - 2 * b - 2 * m;
    int caretX = 0;
    for (int i = 0; i < caret_ && i < int(chars.size()); ++i) caretX += CharWidth(chars[std::size_t(i)]);
    // Scrolls left just enough to keep the caret inside the field. For example, a visible width of
    // 100 with the caret at 130 gives a scroll of -30, and a caret at 80 gives 0. PositionAt uses
    // the value from the last paint.
    scroll_ = std::min(0, visible - caretX);
    const int lineHeight = font->LineHeight();
    const int textTop = y + b + m + (Height() - 2 * b - 2 * m - lineHeight) / 2;
    // The clip starts one pixel further left so the caret, which is drawn at TextLeft - 1 when at
    // position 0, stays visible.
    canvas.PushClip({x + b + m - 1, y + b + m, x + Width() - b - m, y + Height() - b - m});
    int pen = TextLeft();
    const int selStart = SelStart(), selEnd = SelStart() + SelLength();
    std::string one;
    // Each character is drawn on its own, so selected ones can get the fill and the selection font
    // colour.
    for (int i = 0; i < int(chars.size()); ++i) {
        const int w = CharWidth(chars[std::size_t(i)]);
        const bool selected = i >= selStart && i < selEnd;
        if (selected)
            canvas.FillRect4({float(pen), float(textTop), float(w), float(lineHeight)}, ToColor(SelectColor.Top),
                             ToColor(SelectColor.Top), ToColor(SelectColor.Bottom), ToColor(SelectColor.Bottom));
        const TFontColor& c = selected ? SelectFontColor : FontColor;
        one.clear();
        AppendUtf8(one, chars[std::size_t(i)]);
        DrawText(canvas, *font, one, float(pen), float(textTop), ToColor(c.Top), ToColor(c.Bottom));
        pen += w;
    }
    if (Focused() && CaretVisible()) {
        const float cx = float(TextLeft() + caretX - 1);
        canvas.FillRect({cx, float(textTop), 1, float(lineHeight)}, ToColor(0xFF000000));
    }
    canvas.PopClip();
    PaintChildren(canvas);
}

bool TCustomAEditBox::SetProperty(std::string_view name, const LayoutValue& v) {
    std::string_view inner;
    // Dotted sub-properties such as the parts of SelectColor go to the colour setters. MaxLength
    // goes through SetMaxLength so its cut takes effect at once.
    if (SubProperty(name, "SelectColor", inner)) return SetFontColorProperty(SelectColor, inner, v);
    if (SubProperty(name, "SelectFontColor", inner)) return SetFontColorProperty(SelectFontColor, inner, v);
    if (SameName(name, "AutoSelect")) AutoSelect = LayoutBoolean(v);
    else if (SameName(name, "MaxLength")) SetMaxLength(LayoutClamped(v, 0, INT32_MAX));
    else if (SameName(name, "ReadOnly")) ReadOnly = LayoutBoolean(v);
    else return TWControl::SetProperty(name, v);
    return true;
}

}  // namespace zelgara
