// The controls driven by events: slider, check box, list box, edit box,
// button looks and the drop panel.
#include "GuiTestKit.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

using namespace zelgara;
using namespace zelgara::test;

namespace {

// Remembers the quads it is asked to draw (as their first vertex).
class RecordingDevice : public RenderDevice {
public:
    // Texture ids are handed out from 1 upward; no pixels are kept.
    TextureId CreateTexture(const ImageData&) override { return next_++; }
    void DestroyTexture(TextureId) override {}
    // Only vertices are kept, appended in draw order, so vertices[0] is the first corner of the
    // first quad after a clear.
    void DrawTriangles(TextureId, const Vertex* v, int n, const int*, int, BlendMode) override {
        vertices.insert(vertices.end(), v, v + n);
    }
    void SetClip(const std::optional<RectI>&) override {}
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    int DrawCalls() const override { return 0; }
    std::vector<Vertex> vertices;
    TextureId next_ = 1;
};

// The track click cases map x to positions 0, 25, 50, 75 or 100 by where along the 160-pixel
// slider the press lands; each step starts with the thumb at the opposite end.
TEST(Slider, ClicksJumpToEighthsAndKeysStepByAPart) {
    GuiRig rig;
    TAForm& f = rig.AddForm("f", 0, 0, 400, 100);
    // At (0, 0) with W 160: E = 20, B = 1, M = 2, thumb 8 wide.
    TASlider& s = rig.AddTo<TASlider>(f, "s", 0, 0, 160, 26);
    s.SetLeft(0);
    struct Case {
        int x;
        int expected;
    };
    s.SetPosition(100);  // thumb far right, out of the way
    for (Case c : std::vector<Case>{{1, 0}, {40, 25}, {70, 50}, {90, 50}, {110, 75}, {139, 75}, {145, 100}}) {
        SCOPED_TRACE(c.x);
        // Keeps the thumb away from the point pressed, so the press hits the track and not the
        // thumb.
        s.SetPosition(c.x < 100 ? 100 : 0);
        rig.Click(c.x, 13);
        EXPECT_EQ(s.Position(), c.expected);
    }
    rig.engine.ShowForm(f, false);
    ASSERT_EQ(rig.engine.Focused(), &s);
    // A step right from 98 stops at Max, 100; a step left from 3 stops at 0.
    s.SetPosition(98);
    rig.KeyDown(Key::Right);
    EXPECT_EQ(s.Position(), 100);
    s.SetPosition(3);
    rig.KeyDown(Key::Left);
    EXPECT_EQ(s.Position(), 0);
    rig.KeyDown(Key::End);
    EXPECT_EQ(s.Position(), 100);
    rig.KeyDown(Key::Home);
    EXPECT_EQ(s.Position(), 0);
    rig.Move(50, 13);
    // One wheel notch is 5 positions: two notches down from 0 give 10, one up gives 5.
    rig.Wheel(50, 13, -2);  // wheel down raises
    EXPECT_EQ(s.Position(), 10);
    rig.Wheel(50, 13, 1);
    EXPECT_EQ(s.Position(), 5);
}

// Raising Min to 20 lifts the position to 20; keys and Home stop there, while the thumb is still
// placed on the full 0 to 100 scale.
TEST(Slider, MinimumLimitsKeysButNotTheThumbPlace) {
    GuiRig rig;
    TAForm& f = rig.AddForm("f", 0, 0, 400, 100);
    TASlider& s = rig.AddTo<TASlider>(f, "s", 0, 0, 110, 26);
    s.SetMin(20);
    EXPECT_EQ(s.Position(), 20);
    // L = 110 - 2 - 4 - 8 = 96; the thumb sits at 96 * 20 / 100 from the track start.
    EXPECT_EQ(s.ThumbRect().left, s.GetAbsoluteLeft() + 3 + 19);
    rig.engine.ShowForm(f, false);
    s.SetPosition(22);
    rig.KeyDown(Key::Left);
    EXPECT_EQ(s.Position(), 20);
    rig.KeyDown(Key::Home);
    EXPECT_EQ(s.Position(), 20);
}

TEST(Slider, DraggingTheThumbFollowsThePointer) {
    GuiRig rig;
    TAForm& f = rig.AddForm("f", 0, 0, 400, 100);
    // Track length 96 pixels for 100 positions, so 48 pixels of drag give 50.
    TASlider& s = rig.AddTo<TASlider>(f, "s", 10, 10, 110, 26);  // L = 96
    s.SetPosition(0);
    const RectI thumb = s.ThumbRect();
    rig.Move(thumb.left + 2, 20);
    EXPECT_TRUE(s.ThumbHovered());
    rig.Down(thumb.left + 2, 20);
    EXPECT_TRUE(s.ThumbPressed());
    // The pressed thumb keeps following the pointer off the slider, and positions are held to 0
    // and 100.
    rig.Move(thumb.left + 2 + 48, 60);  // off the slider: the drag goes on
    EXPECT_EQ(s.Position(), 50);
    rig.Move(thumb.left + 500, 60);
    EXPECT_EQ(s.Position(), 100);
    rig.Move(thumb.left - 500, 60);
    EXPECT_EQ(s.Position(), 0);
    rig.Up(thumb.left - 500, 60);
    EXPECT_FALSE(s.ThumbPressed());
    rig.Move(thumb.left + 40, 20);
    // After the release, pointer moves do not move the thumb.
    EXPECT_EQ(s.Position(), 0);
}

TEST(CheckBox, ClickInTheBoxOrSpaceFlipsUnlessReadOnly) {
    GuiRig rig;
    TAForm& f = rig.AddForm("f", 0, 0, 300, 100);
    // A new check box is checked by default, as the ASSERT below relies on.
    TACheckBox& c = rig.AddTo<TACheckBox>(f, "c", 10, 10, 120, 24);
    // B 0, M 3: the box is (13, 14) to (29, 30).
    EXPECT_EQ(c.BoxRect(), (RectI{13, 14, 29, 30}));
    ASSERT_TRUE(c.Checked);
    rig.Click(20, 20);
    EXPECT_FALSE(c.Checked);
    // Box rectangles include the left and top edges and exclude the right and bottom ones.
    rig.Click(29, 20);  // the right edge is outside the box
    EXPECT_FALSE(c.Checked);
    rig.Click(80, 20);  // on the caption
    EXPECT_FALSE(c.Checked);
    rig.Click(13, 14);
    EXPECT_TRUE(c.Checked);
    // The press in the box also gave the check box the focus, so Space flips it.
    ASSERT_EQ(rig.engine.Focused(), &c);
    rig.KeyDown(Key::Space);
    EXPECT_FALSE(c.Checked);
    c.ReadOnly = true;
    rig.Click(20, 20);
    rig.KeyDown(Key::Space);
    EXPECT_FALSE(c.Checked);
}

// A 120 by 120 list box with 18-pixel lines, used by the list tests below.
struct ListRig : GuiRig {
    TAForm& form = AddForm("f", 0, 0, 400, 400);
    // B 1, M 2 at (0, 0): content (3, 3) to (101, 117), V = 114; column x 101..117.
    TAListBox& list = AddTo<TAListBox>(form, "l", 0, 0, 120, 120);
    // Sets the list's left again after it was added.
    ListRig() { list.SetLeft(0); }
};

TEST(ListBox, ShortListHasNothingToScroll) {
    ListRig r;
    r.list.SetLines({"a", "b", "c"});
    EXPECT_EQ(r.list.VisibleHeight(), 114);
    // ContentHeight is lines times 18 plus V % 18: 3 * 18 + 6 = 60; an empty list gives 0.
    EXPECT_EQ(r.list.ContentHeight(), 60);
    EXPECT_FALSE(r.list.UpState().enabled);
    EXPECT_FALSE(r.list.DownState().enabled);
    EXPECT_FALSE(r.list.ThumbState().enabled);
    r.Wheel(50, 50, -1);
    EXPECT_EQ(r.list.ScrollOffset(), 0);
    r.list.SetLines({});
    EXPECT_EQ(r.list.ContentHeight(), 0);
}

TEST(ListBox, KeysSelectAndScrollTheSelectionIntoView) {
    ListRig r;
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i) lines.push_back("line " + std::to_string(i));
    r.list.SetLines(lines);
    // 20 lines: 360 + 6 = 366, so the list scrolls by 366 - 114 = 252.
    EXPECT_EQ(r.list.ContentHeight(), 20 * 18 + 114 % 18);
    EXPECT_TRUE(r.list.DownState().enabled);
    EXPECT_TRUE(r.list.ThumbState().enabled);
    r.engine.ShowForm(r.form, false);
    ASSERT_EQ(r.engine.Focused(), &r.list);
    ASSERT_EQ(r.list.ItemIndex(), -1);
    // Up with no selection picks the first line rather than doing nothing.
    r.KeyDown(Key::Up);  // nothing selected: the first line
    EXPECT_EQ(r.list.ItemIndex(), 0);
    for (int i = 0; i < 7; ++i) r.KeyDown(Key::Down);
    EXPECT_EQ(r.list.ItemIndex(), 7);
    // Line 7 ends at 144: scrolled so that it is the last complete line.
    EXPECT_EQ(r.list.ScrollOffset(), 114 - 144);
    r.KeyDown(Key::End);
    EXPECT_EQ(r.list.ScrollOffset(), -(r.list.ContentHeight() - 114));
    EXPECT_EQ(r.list.ItemIndex(), 7);
    r.KeyDown(Key::Up);
    EXPECT_EQ(r.list.ScrollOffset(), -18 * 6);
    r.KeyDown(Key::Home);
    EXPECT_EQ(r.list.ScrollOffset(), 0);
    EXPECT_FALSE(r.list.UpState().enabled);
    // A page is the 6 whole lines that fit in 114: 6 * 18 = 108.
    r.KeyDown(Key::PageDown);
    EXPECT_EQ(r.list.ScrollOffset(), -108);
    for (int i = 0; i < 10; ++i) r.KeyDown(Key::PageDown);
    EXPECT_EQ(r.list.ScrollOffset(), -(r.list.ContentHeight() - 114));
    EXPECT_FALSE(r.list.DownState().enabled);
    for (int i = 0; i < 30; ++i) r.KeyDown(Key::Down);
    // Down stops at the last line, 19.
    EXPECT_EQ(r.list.ItemIndex(), 19);
}

TEST(ListBox, MouseSelectsScrollsAndDragsTheThumb) {
    ListRig r;
    std::vector<std::string> lines(10, "x");
    // 10 lines: 180 + 6 = 186, scrollable by 186 - 114 = 72.
    r.list.SetLines(lines);  // C = 186, scrollable by 72
    r.Click(50, 3 + 18 * 2 + 5);
    EXPECT_EQ(r.list.ItemIndex(), 2);
    // (108, 110) is in the scroll column at its bottom end, which scrolls one line.
    r.Click(108, 110);  // the down button
    EXPECT_EQ(r.list.ScrollOffset(), -18);
    r.Click(50, 3 + 5);
    EXPECT_EQ(r.list.ItemIndex(), 1);
    r.Click(108, 8);  // the up button
    EXPECT_EQ(r.list.ScrollOffset(), 0);
    r.Click(108, 8);  // disabled now
    EXPECT_EQ(r.list.ScrollOffset(), 0);
    r.Move(50, 50);
    r.Wheel(50, 50, -1);
    EXPECT_EQ(r.list.ScrollOffset(), -18);
    for (int i = 0; i < 10; ++i) r.Wheel(50, 50, -1);
    EXPECT_EQ(r.list.ScrollOffset(), -72);
    r.Wheel(50, 50, 1);
    EXPECT_EQ(r.list.ScrollOffset(), -54);
    // The thumb dragged to the top of the track scrolls to the top.
    r.list.ScrollTo(0);
    // 3 for border and margin, 16 for the up button, then 2 pixels into the thumb.
    const int thumbY = 3 + 16 + r.list.ThumbOffset() + 2;
    r.Move(108, thumbY);
    EXPECT_TRUE(r.list.ThumbState().hovered);
    r.Down(108, thumbY);
    r.Move(108, thumbY + 1000);
    EXPECT_EQ(r.list.ScrollOffset(), -72);
    r.Move(108, thumbY - 1000);
    EXPECT_EQ(r.list.ScrollOffset(), 0);
    r.Up(108, thumbY);
    // Out-of-range selections are cleared.
    r.list.SetItemIndex(10);
    EXPECT_EQ(r.list.ItemIndex(), -1);
    r.list.SetItemIndex(9);
    r.list.DeleteLine(0);
    EXPECT_EQ(r.list.ItemIndex(), -1);
}

// A press anywhere on a line picks it: its text, the box's border and
// margin beside it, the margin above the first visible line and below the
// last; only the scroll bar keeps the selection.
TEST(ListBox, APressAnywhereOnALinePicksIt) {
    ListRig r;
    r.list.SetLines(std::vector<std::string>(10, "x"));  // C = 186, scrollable by 72
    // Relative to the list box: B 1, M 2, so the lines start 3 pixels in.
    const int left = r.list.GetAbsoluteLeft(), top = r.list.GetAbsoluteTop();
    struct Case {
        int offset, x, y, line;
        const char* where;
    } cases[] = {
        {0, 50, 3 + 18 * 2 + 5, 2, "the line's text"},
        {0, 0, 3 + 18 * 4 + 1, 4, "the left border beside line 4"},
        {0, 2, 3 + 18 * 3 - 1, 2, "the left margin at line 2's bottom edge"},
        {0, 100, 3 + 18 * 5, 5, "the right end, at line 5's top edge"},
        {0, 50, 0, 0, "the top border"},
        {-18, 50, 1, 1, "the top margin of a scrolled list: the first visible line"},
        {0, 50, 119, 6, "the bottom border: the line drawn there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        r.list.ScrollTo(c.offset);
        r.list.SetItemIndex(9);
        r.Click(left + c.x, top + c.y);
        EXPECT_EQ(r.list.ItemIndex(), c.line);
    }
    r.list.ScrollTo(0);
    r.list.SetItemIndex(9);
    // x 108 is in the scroll column at 101 to 117; the press there keeps the selection.
    r.Click(left + 108, top + 60);  // the scroll bar's track
    EXPECT_EQ(r.list.ItemIndex(), 9);
}

struct EditRig {
    // The edit box needs a font to measure characters; the fonts come from the game's data
    // archive.
    ArchiveReader preload{std::string(ZELGARA_DATA_DIR) + "/preloading.dat"};
    GuiRig rig;
    TAForm& form = rig.AddForm("f", 0, 0, 300, 100);
    TAEditBox& edit = rig.AddTo<TAEditBox>(form, "e", 10, 10, 150, 26);
    TAButton& other = rig.AddTo<TAButton>(form, "b", 10, 50, 80, 26);
    int changes = 0;
    EditRig() {
        rig.engine.LoadFonts(preload);
        edit.OnChange = [this](TAControl&) { ++changes; };
        // Showing the form focuses the edit box, its first tab stop; the button is no tab stop.
        rig.engine.ShowForm(form, false);
    }
};

TEST(EditBox, TypesCyrillicReplacesTheSelectionAndKeepsTheLimit) {
    EditRig r;
    ASSERT_EQ(r.rig.engine.Focused(), &r.edit);
    EXPECT_TRUE(r.rig.Type(U"Игрок"));
    EXPECT_EQ(r.edit.Text(), "Игрок");
    EXPECT_EQ(r.edit.CaretPos(), 5);
    // OnChange fires once for each typed character.
    EXPECT_EQ(r.changes, 5);
    r.edit.SetMaxLength(5);
    r.rig.Type(U"!");
    EXPECT_EQ(r.edit.Text(), "Игрок");
    r.edit.SetMaxLength(3);
    // Lowering the limit below the text's length cuts the text and moves the caret to the new end.
    EXPECT_EQ(r.edit.Text(), "Игр");
    EXPECT_EQ(r.edit.CaretPos(), 3);
    r.edit.SetMaxLength(0);
    r.rig.KeyDown(Key::Home, kModShift);  // select all backwards
    EXPECT_EQ(r.edit.SelText(), "Игр");
    r.rig.Type(U"Ёж");
    EXPECT_EQ(r.edit.Text(), "Ёж");
    // Carriage return and backspace as typed characters change nothing; editing is done through
    // key events.
    r.rig.Type(std::u32string(1, U'\r'));  // control characters type nothing
    r.rig.Type(std::u32string(1, U'\x08'));
    EXPECT_EQ(r.edit.Text(), "Ёж");
}

TEST(EditBox, KeysMoveTheCaretAndDelete) {
    EditRig r;
    r.edit.SetText("абвгд");
    r.rig.KeyDown(Key::End);
    r.rig.KeyDown(Key::Left);
    // End then Left puts the caret at 4, so Backspace removes the fourth letter.
    r.rig.KeyDown(Key::Backspace);
    EXPECT_EQ(r.edit.Text(), "абвд");
    EXPECT_EQ(r.edit.CaretPos(), 3);
    r.rig.KeyDown(Key::Home);
    r.rig.KeyDown(Key::Delete);
    EXPECT_EQ(r.edit.Text(), "бвд");
    r.rig.KeyDown(Key::Backspace);  // nothing before the caret
    EXPECT_EQ(r.edit.Text(), "бвд");
    r.rig.KeyDown(Key::Right, kModShift);
    r.rig.KeyDown(Key::Right, kModShift);
    EXPECT_EQ(r.edit.SelText(), "бв");
    r.rig.KeyDown(Key::Left);  // collapses to the left end
    EXPECT_EQ(r.edit.CaretPos(), 0);
    EXPECT_EQ(r.edit.SelLength(), 0);
    r.rig.KeyDown(Key::End, kModShift);
    r.rig.KeyDown(Key::Right);  // collapses to the right end
    EXPECT_EQ(r.edit.CaretPos(), 3);
    EXPECT_EQ(r.edit.SelLength(), 0);
    r.edit.SetSelection(0, 2);
    r.rig.KeyDown(Key::Delete);
    EXPECT_EQ(r.edit.Text(), "д");
    r.edit.ReadOnly = true;
    const int before = r.changes;
    r.rig.KeyDown(Key::Backspace);
    r.rig.Type(U"ж");
    EXPECT_EQ(r.edit.Text(), "д");
    // A read-only box ignores both editing keys and typing and fires no OnChange.
    EXPECT_EQ(r.changes, before);
}

TEST(EditBox, ClipboardThroughControlKeys) {
    EditRig r;
    r.edit.SetText("Игрок 1");
    r.edit.SetSelection(0, 5);
    r.rig.KeyDown(Key::Character, kModControl, U'c');
    EXPECT_EQ(r.rig.window.ClipboardText(), "Игрок");
    r.rig.KeyDown(Key::Character, kModControl, U'x');
    EXPECT_EQ(r.edit.Text(), " 1");
    r.rig.KeyDown(Key::End);
    r.rig.window.SetClipboardText("Дом\r\nА");
    r.rig.KeyDown(Key::Character, kModControl, U'v');
    // The pasted text is inserted at the end with the CR LF removed; the caret goes to 2 + 4 = 6.
    EXPECT_EQ(r.edit.Text(), " 1ДомА");  // one line: the break is dropped
    EXPECT_EQ(r.edit.CaretPos(), 6);
}

TEST(EditBox, FocusSelectsAllAndLeavingClearsTheSelection) {
    EditRig r;
    r.edit.SetText("Игрок");
    r.rig.KeyDown(Key::Tab);  // to nothing else focusable: stays
    // The button takes no focus, and the form already has it, so the edit box keeps it.
    r.rig.Click(20, 60);      // the button: focus already on the form
    EXPECT_EQ(r.rig.engine.Focused(), &r.edit);
    r.edit.SetSelection(0, 0);
    // Moving the focus off the box clears its selection.
    r.form.SetFocus();
    EXPECT_EQ(r.edit.CaretPos(), 0);
    r.edit.SetFocus();
    // Coming back selects all the text while AutoSelect is on.
    EXPECT_EQ(r.edit.SelText(), "Игрок");
    r.edit.AutoSelect = false;
    r.form.SetFocus();
    r.edit.SetFocus();
    EXPECT_EQ(r.edit.SelLength(), 0);
}

TEST(EditBox, TextInputRunsOnlyWhileAnEditBoxHasTheFocus) {
    // Held in a unique_ptr so the rig members outlive the removed box.
    auto r = std::make_unique<EditRig>();  // the box is removed before the rig ends
    NullWindow& window = r->rig.window;
    ASSERT_EQ(r->rig.engine.Focused(), &r->edit);
    EXPECT_TRUE(window.TextInput());
    r->form.SetFocus();
    EXPECT_FALSE(window.TextInput());
    r->edit.SetFocus();
    EXPECT_TRUE(window.TextInput());
    r->form.SetFocus();
    EXPECT_FALSE(window.TextInput());
    r->edit.SetFocus();
    // The focused box going away takes the text input with it.
    r->form.Remove(r->edit).reset();
    EXPECT_EQ(r->rig.engine.Focused(), nullptr);
    EXPECT_FALSE(window.TextInput());
}

TEST(EditBox, MousePlacesTheCaretAndDragsASelection) {
    EditRig r;
    r.edit.SetText("ШШШ");
    const BitmapFont* font = r.edit.GetFont();
    ASSERT_NE(font, nullptr);
    // Each letter takes its glyph width plus the spacing; the three letters are equal, so caret
    // places fall on multiples of w.
    const int w = font->CharWidth(U'Ш') + font->Spacing();
    ASSERT_GT(w, 2);
    const int left = 10 + 1 + 3;  // x + B + M
    struct Case {
        int x;
        int caret;
    };
    // A press maps to the caret after the character it falls in: offset 0 gives 0, 1 to w give 1,
    // w + 1 gives 2; points before or past the text give 0 and 3.
    for (Case c : std::vector<Case>{{left - 3, 0}, {left, 0}, {left + 1, 1}, {left + w, 1}, {left + w + 1, 2},
                                    {left + 3 * w, 3}, {left + 3 * w + 20, 3}}) {
        SCOPED_TRACE(c.x);
        r.rig.Click(c.x, 20);
        EXPECT_EQ(r.edit.CaretPos(), c.caret);
        // A plain click leaves no selection: the anchor moves with the caret.
        EXPECT_EQ(r.edit.Anchor(), c.caret);
    }
    r.rig.Move(left + 1, 20);
    r.rig.Down(left + 1, 20);
    r.rig.Move(left + 3 * w, 20);
    r.rig.Up(left + 3 * w, 20);
    // A drag keeps the anchor where the press was and moves the caret with the pointer.
    EXPECT_EQ(r.edit.Anchor(), 1);
    EXPECT_EQ(r.edit.CaretPos(), 3);
    // The text cursor shows over the box, and the game's cursor comes back.
    r.rig.window.RegisterCursor(7, CursorData{});
    r.rig.window.SetCursor(7);
    r.rig.Move(200, 80);
    r.rig.Move(20, 20);
    // Over the box the window shows cursor -4; leaving it brings back the cursor that was set, 7.
    EXPECT_EQ(r.rig.window.CurrentCursor(), -4);
    r.rig.Move(200, 80);
    EXPECT_EQ(r.rig.window.CurrentCursor(), 7);
}

TEST(EditBox, CaretBlinksOnTheWallClock) {
    std::int64_t now = 1000;
    // The test clock replaces the wall clock for every edit box; it is reset to nullptr after the
    // scope, once the rig is gone.
    TCustomAEditBox::SetClockForTesting([&] { return now; });
    {
        EditRig r;
        EXPECT_TRUE(r.edit.CaretVisible());
        now += 599;
        EXPECT_TRUE(r.edit.CaretVisible());
        now += 1;
        // The caret is shown for the first 600 milliseconds and hidden at 600.
        EXPECT_FALSE(r.edit.CaretVisible());
        r.rig.KeyDown(Key::Left);  // every key shows it again
        EXPECT_TRUE(r.edit.CaretVisible());
        now += 1200;
        // 1200 after the key, the caret is shown again.
        EXPECT_TRUE(r.edit.CaretVisible());
    }
    TCustomAEditBox::SetClockForTesting(nullptr);
}

TEST(Button, LooksFollowHoverAndPress) {
    RecordingDevice device;
    Canvas canvas(device);
    TControlEngine engine(canvas);
    ImageData pixels;
    // A 4 by 4 image with one pattern; 64 bytes is 4 * 4 pixels of RGBA, all 255.
    pixels.width = pixels.height = pixels.patternWidth = pixels.patternHeight = 4;
    pixels.rgba.assign(64, 255);
    engine.Images().Add(pixels, "face");
    TAForm& f = engine.Root().Add<TAForm>();
    f.SetBounds(0, 0, 200, 100);
    TAButton& b = f.Add<TAButton>();
    b.SetBounds(10, 10, 80, 26);
    b.SetImage("face");
    EXPECT_NE(b.GetImage(), nullptr);
    b.DoMouseEnter();
    // Without an image for the hover look the button paints its hover colour fill.
    EXPECT_EQ(b.GetImage(), nullptr);  // no hover image: the hover fill shows
    auto firstQuadAt = [&](TAButton& button) {
        device.vertices.clear();
        button.Paint(canvas);
        canvas.Flush();
        return device.vertices.empty() ? PointF{-1, -1} : PointF{device.vertices[0].x, device.vertices[0].y};
    };
    PointF hovered = firstQuadAt(b);
    EXPECT_EQ(hovered.x, 10);
    EXPECT_EQ(device.vertices[0].color, ToColor(b.ColorHover.TopLeft));
    b.DoMouseDown(TMouseButton::mbLeft, 0, 20, 20);
    PointF pressed = firstQuadAt(b);
    // The pressed look is drawn one pixel right and down from the button's place at (10, 10).
    EXPECT_EQ(pressed.x, 11);  // one pixel down and right
    EXPECT_EQ(pressed.y, 11);
    EXPECT_EQ(device.vertices[0].color, ToColor(b.ColorPressed.TopLeft));
    b.DoMouseUp(TMouseButton::mbLeft, 0, 20, 20);
    b.DoMouseLeave();
    EXPECT_NE(b.GetImage(), nullptr);
}

TEST(Label, ClickFocusesItsNamedControl) {
    GuiRig rig;
    TAForm& f = rig.AddForm("f", 0, 0, 300, 200);
    TALabel& caption = rig.AddTo<TALabel>(f, "caption", 10, 10, 100, 20);
    rig.AddTo<TAEditBox>(f, "first", 10, 40, 100, 26);
    TAEditBox& second = rig.AddTo<TAEditBox>(f, "second", 10, 80, 100, 26);
    rig.engine.ShowForm(f, false);
    ASSERT_NE(rig.engine.Focused(), &second);
    // FocusControl is matched without regard to case.
    caption.FocusControl = "SECOND";
    rig.Click(20, 20);
    EXPECT_EQ(rig.engine.Focused(), &second);
    caption.FocusControl = "nothing";  // a name that is not there changes nothing
    rig.Click(20, 20);
    EXPECT_EQ(rig.engine.Focused(), &second);
}

TEST(ProgressBar, RangesLimitEachOther) {
    TCustomAProgressBar bar;
    bar.SetPosition(150);
    // The default range is 0 to 100, so 150 is held to 100.
    EXPECT_EQ(bar.Position(), 100);
    bar.SetMax(40);
    EXPECT_EQ(bar.Position(), 40);
    bar.SetMin(60);
    // A Min above Max is held to Max, 40.
    EXPECT_EQ(bar.Min(), 40);
    bar.SetMin(10);
    bar.SetPosition(0);
    // A position below Min is raised to it.
    EXPECT_EQ(bar.Position(), 10);
}

TEST(DropPanel, DragMovesIntoEmptyCellsAndSwapsAcrossPanels) {
    GuiRig rig;
    TAForm& f = rig.AddForm("f", 0, 0, 400, 300);
    auto& left = rig.AddTo<TADropPanel>(f, "a", 0, 0, 150, 150);
    auto& right = rig.AddTo<TADropPanel>(f, "b", 200, 0, 150, 150);
    left.SetLeft(0);
    // M 1: cell (c, r) at 1 + c * 33, 1 + r * 33.
    left.Item(0, 0) = {1, "ico", 5};
    right.Item(1, 0) = {2, "ico2", 7};
    auto drag = [&](int x0, int y0, int x1, int y1) {
        rig.Move(x0, y0);
        rig.Down(x0, y0);
        rig.Move(x1, y1);
        rig.Up(x1, y1);
    };
    drag(10, 10, 45, 45);  // into the empty cell (1, 1)
    EXPECT_TRUE(left.Item(0, 0).Empty());
    EXPECT_EQ(left.Item(1, 1).Number, 1);
    EXPECT_FALSE(left.Dragging());
    // (240, 10) is 40 pixels into the right panel at 200: cell (1, 0), which holds the right
    // panel's item, so the two items trade cells with their counts.
    drag(40, 40, 200 + 40, 10);  // onto the other panel's item: they swap
    EXPECT_EQ(left.Item(1, 1).Number, 2);
    EXPECT_EQ(left.Item(1, 1).Count, 7);
    EXPECT_EQ(right.Item(1, 0).Number, 1);
    EXPECT_FALSE(left.Dragging());
    drag(40, 40, 40, 40);  // released over its own cell: nothing
    EXPECT_EQ(left.Item(1, 1).Number, 2);
    left.SetColumns(2);
    // With 2 columns the panel holds 8 cells, and cell (1, 1) is empty afterwards.
    EXPECT_EQ(left.Items().size(), 8u);
    EXPECT_TRUE(left.Item(1, 1).Empty());
}

}  // namespace
