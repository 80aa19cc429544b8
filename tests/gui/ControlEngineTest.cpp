// The engine's routing: layouts into the root, lookups, hit-testing,
// enter/leave, the click rule, modality, focus and tab order, moving forms,
// scaled mouse points, and the refusal of layouts it cannot build.
#include "GuiTestKit.h"
#include "LayoutBytes.h"

#include <gtest/gtest.h>

using namespace zelgara;
using namespace zelgara::test;

namespace {

// Small builders for the layout tree that WriteLayout turns into bytes; each property pairs a name
// with a typed value, so the tests below can give a wrong type on purpose.
LayoutProperty Int(const char* name, std::int64_t v) { return {name, LayoutValue::Integer(v)}; }
LayoutProperty Bool(const char* name, bool v) { return {name, LayoutValue::Boolean(v)}; }
LayoutProperty Str(const char* name, const char* v) { return {name, LayoutValue::Str(v)}; }

// Children default to none, which is how every control that holds nothing is written.
LayoutObject Obj(const char* cls, const char* name, std::vector<LayoutProperty> props,
                 std::vector<LayoutObject> children = {}) {
    return {cls, name, std::move(props), std::move(children)};
}

// Two forms: frmA with an edit box, a plain button, a check box and a list
// box (tab order: edit, check, list), frmB over it with a button of the same
// name as frmA's.
LayoutObject SmallLayout() {
    // Absolute places follow from the form's (100, 100): btnOk covers 110 to 190 across and 250 to
    // 276 down (80 by 26), txtName starts at (110, 110) and lst at (250, 110), 120 high.
    auto frmA = Obj("TAForm", "frmA", {Int("Left", 100), Int("Top", 100), Int("Width", 300), Int("Height", 200)},
                    {Obj("TAButton", "btnOk", {Int("Left", 10), Int("Top", 150), Int("Width", 80), Int("Height", 26)}),
                     Obj("TAEditBox", "txtName", {Int("Left", 10), Int("Top", 10)}),
                     Obj("TACheckBox", "chk", {Int("Left", 10), Int("Top", 50), Bool("Checked", false)}),
                     Obj("TAListBox", "lst", {Int("Left", 150), Int("Top", 10), Int("Height", 120)})});
    // frmB spans 250 to 450 across and 150 to 300 down, so it overlaps frmA's right part; its
    // btnOk starts at (260, 160) with the default size.
    auto frmB = Obj("TAForm", "frmB", {Int("Left", 250), Int("Top", 150), Int("Width", 200), Int("Height", 150)},
                    {Obj("TAButton", "btnOk", {Int("Left", 10), Int("Top", 10)})});
    // The root is the one object the engine requires to be a TWControl; the two forms become its
    // WinControls in file order.
    return Obj("TWControl", "Root", {Int("Width", 1024), Int("Height", 768)}, {frmA, frmB});
}

// The name passed here is the one every LayoutError message must carry, as the refusal test
// checks.
void Load(GuiRig& rig, const LayoutObject& root) {
    auto bytes = WriteLayout(root);
    rig.engine.LoadLayout(bytes, "small.gui");
}

TEST(ControlEngine, LoadsTheLayoutAndFindsControlsByNameAndClass) {
    GuiRig rig;
    Load(rig, SmallLayout());
    // Only the two forms are the root's direct WinControls; their controls hang below them.
    ASSERT_EQ(rig.engine.Root().WinControls().size(), 2u);
    TAForm* a = rig.engine.FindForm("FRMA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Left(), 100);
    EXPECT_EQ(a->Width(), 300);
    // Form and control names are matched without regard to case, as the mixed spellings here show.
    EXPECT_NE(rig.engine.FindButton("frma", "BTNOK"), nullptr);
    EXPECT_NE(rig.engine.FindEditBox("frmA", "txtName"), nullptr);
    EXPECT_NE(rig.engine.FindCheckBox("frmA", "chk"), nullptr);
    EXPECT_NE(rig.engine.FindListBox("frmA", "lst"), nullptr);
    // A lookup checks the class as well as the name: "lst" exists but is no slider.
    EXPECT_EQ(rig.engine.FindSlider("frmA", "lst"), nullptr);     // another class
    EXPECT_EQ(rig.engine.FindButton("frmA", "missing"), nullptr);
    EXPECT_EQ(rig.engine.FindButton("nope", "btnOk"), nullptr);
    // The same control name under two forms gives two different controls, so lookups are scoped by
    // form.
    EXPECT_NE(rig.engine.FindButton("frmA", "btnOk"), rig.engine.FindButton("frmB", "btnOk"));
    // A button without a caption in the file shows its name; defaults stay.
    EXPECT_EQ(rig.engine.FindButton("frmA", "btnOk")->Text(), "btnOk");
    // Properties the file leaves out keep their class defaults: unchecked here as written, and a
    // check box is a tab stop.
    EXPECT_FALSE(rig.engine.FindCheckBox("frmA", "chk")->Checked);
    EXPECT_TRUE(rig.engine.FindCheckBox("frmA", "chk")->TabStop);
}

TEST(ControlEngine, NamesNewControlsByKindAndFirstFreeNumber) {
    GuiRig rig;
    TAForm& form = rig.AddForm("f", 0, 0, 300, 300);
    EXPECT_EQ(form.Add<TAButton>().Name(), "Button1");
    auto& second = form.Add<TAButton>();
    EXPECT_EQ(second.Name(), "Button2");
    EXPECT_EQ(second.Text(), "Button2");
    EXPECT_EQ(form.Add<TALabel>().Name(), "Label1");
    EXPECT_EQ(form.Add<TAListBox>().Name(), "ListBox1");
    // Renaming takes "Button3", so the next new button skips it and gets the first free number, 4,
    // rather than 3.
    form.Add<TAButton>().SetName("Button3");
    EXPECT_EQ(form.Add<TAButton>().Name(), "Button4");
    // Numbering is per kind, not per parent or per form: the root's first form is Form1.
    EXPECT_EQ(rig.engine.Root().Add<TAForm>().Name(), "Form1");
}

// Each bad layout is loaded on top of SmallLayout; a refused load throws LayoutError and must
// leave the two forms already there in place.
TEST(ControlEngine, RefusesLayoutsItCannotBuildAndKeepsWhatItHad) {
    struct Case {
        const char* what;
        LayoutObject root;
        const char* message;
    };
    // Wraps one object under an otherwise empty root, so each case differs from a good file only
    // where it is meant to.
    auto withForm = [](LayoutObject form) { return Obj("TWControl", "Root", {}, {std::move(form)}); };
    std::vector<Case> cases = {
        {"unknown class", withForm(Obj("TPanel", "p", {})), "unknown class"},
        {"colour class as an object", withForm(Obj("TFillColor", "c", {})), "is not a control"},
        {"unknown property", withForm(Obj("TAForm", "f", {Int("Colour", 1)})), "has no property \"Colour\""},
        {"unknown sub-property", withForm(Obj("TAForm", "f", {Int("Color.Middle", 1)})), "Color.Middle"},
        {"string for a number", withForm(Obj("TAForm", "f", {Str("Left", "ten")})), "expects an integer"},
        {"number for a flag", withForm(Obj("TAForm", "f", {Int("Visible", 1)})), "expects True or False"},
        {"unknown alignment",
         withForm(Obj("TAForm", "f", {{"TextHorizontalAlign", LayoutValue::Identifier("hMiddle")}})), "hMiddle"},
        {"root is a button", Obj("TAButton", "b", {}), "not a TWControl"},
        {"children under a button", withForm(Obj("TAButton", "b", {}, {Obj("TALabel", "l", {})})),
         "cannot hold controls"},
    };
    GuiRig rig;
    Load(rig, SmallLayout());
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Load(rig, c.root);
            // Reached only if LoadLayout returned without throwing, which counts as a failure.
            ADD_FAILURE() << "accepted";
        } catch (const LayoutError& e) {
            // The message names the file that was loaded, "small.gui", as well as the fault.
            EXPECT_NE(std::string(e.what()).find("small.gui"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Checked after every case, refused or not, so a partial build would show as a changed
        // form count.
        EXPECT_EQ(rig.engine.Root().WinControls().size(), 2u);
    }
    // A path that cannot be read is refused with the same exception type as a malformed file.
    EXPECT_THROW(rig.engine.LoadLayout("/nonexistent/options.gui"), LayoutError);
}

// Unlike bad types and names, numbers outside a property's range are accepted and pulled into it.
TEST(ControlEngine, ValuesOutOfRangeAreClampedNotRefused) {
    GuiRig rig;
    Load(rig, Obj("TWControl", "Root", {Int("Width", 1024), Int("Height", 768)},
                  {Obj("TAForm", "f", {Int("Width", 400)},
                       {Obj("TASlider", "s", {Int("Max", 0), Int("Position", 70000)}),
                        Obj("TAListBox", "l", {Int("LineHeight", -5), Int("ItemIndex", 3)}),
                        Obj("TAEditBox", "e", {Int("MaxLength", -1)})})}));
    TASlider* s = rig.engine.FindSlider("f", "s");
    // Max 0 becomes 1, and Position 70000 is then held to that Max of 1.
    EXPECT_EQ(s->Max(), 1);
    EXPECT_EQ(s->Position(), 1);
    TAListBox* l = rig.engine.FindListBox("f", "l");
    // LineHeight -5 is raised to the smallest allowed, 2.
    EXPECT_EQ(l->LineHeight(), 2);
    // ItemIndex 3 refers to a line the empty list does not have, so no line is selected (-1).
    EXPECT_EQ(l->ItemIndex(), -1);
    // A negative MaxLength is raised to 0.
    EXPECT_EQ(rig.engine.FindEditBox("f", "e")->MaxLength(), 0);
}

// Places read from the file are kept as written; only later setter calls pull a control inside its
// parent's client area, which here is the form less its 4-pixel border.
TEST(ControlEngine, GeometryIsClampedInsideTheParentExceptWhileLoading) {
    GuiRig rig;
    Load(rig, Obj("TWControl", "Root", {Int("Width", 1024), Int("Height", 768)},
                  {Obj("TAForm", "f", {Int("Width", 200), Int("Height", 100), Int("BorderWidth", 4)},
                       {Obj("TAButton", "b", {Int("Left", 180), Int("Top", -3)})})}));
    TAButton* b = rig.engine.FindButton("f", "b");
    EXPECT_EQ(b->Left(), 180);  // as the file says
    EXPECT_EQ(b->Top(), -3);
    // Setting the same 180 again now clamps: 200 wide form, minus 4 border, minus the button's 80
    // width gives 116.
    b->SetLeft(180);
    EXPECT_EQ(b->Left(), 200 - 4 - 80);
    b->SetTop(-3);
    EXPECT_EQ(b->Top(), 4);
    // A width that does not fit is cut so the right edge stops at 200 - 4 = 196.
    b->SetWidth(500);
    EXPECT_EQ(b->Left() + b->Width(), 196);
    TAForm* f = rig.engine.FindForm("f");
    // A form is held inside the root: 2000 becomes 1024 - 200 = 824.
    f->SetLeft(2000);
    EXPECT_EQ(f->Left(), 1024 - 200);
}

// ControlAt returns the deepest visible control under a point, looking at forms from front to
// back.
TEST(ControlEngine, HitTestingFindsTheFrontFormAndItsControls) {
    GuiRig rig;
    Load(rig, SmallLayout());
    auto& e = rig.engine;
    TAForm* a = e.FindForm("frmA");
    TAForm* b = e.FindForm("frmB");
    // frmB was loaded last, so it is in front where the two overlap.
    EXPECT_EQ(e.ControlAt(300, 200), b);
    // (262, 162) is two pixels inside frmB's button, which starts at (260, 160).
    EXPECT_EQ(e.ControlAt(262, 162), e.FindButton("frmB", "btnOk"));
    EXPECT_EQ(e.ControlAt(120, 260), e.FindButton("frmA", "btnOk"));
    EXPECT_EQ(e.ControlAt(115, 115), e.FindEditBox("frmA", "txtName"));
    EXPECT_EQ(e.ControlAt(105, 105), a);
    EXPECT_EQ(e.ControlAt(50, 50), nullptr);
    // Showing frmA brings it in front of frmB, so the shared point now hits frmA's list box at
    // (250, 110).
    e.ShowForm(*a, false);
    EXPECT_EQ(e.ControlAt(300, 200), a->FindControl("lst"));
    // Hidden controls are not hit, unless the designer setting asks for it.
    e.CloseForm(*a);
    // CloseForm hides frmA; the point on its button now hits nothing.
    EXPECT_EQ(e.ControlAt(120, 260), nullptr);
    e.ShowHidden = true;
    EXPECT_EQ(e.ControlAt(120, 260), e.FindButton("frmA", "btnOk"));
}

// A click needs the press and the release over the same enabled control; the release itself always
// goes to the control that took the press.
TEST(ControlEngine, ClickFiresOnlyWhenReleasedOverThePressedControl) {
    GuiRig rig;
    Load(rig, SmallLayout());
    auto& e = rig.engine;
    e.CloseForm(*e.FindForm("frmB"));
    TAButton* ok = e.FindButton("frmA", "btnOk");
    int clicks = 0;
    ok->OnClick = [&](TAControl&) { ++clicks; };
    // Click returns true because a form was under the point, so the event was the engine's and not
    // the scene's.
    EXPECT_TRUE(rig.Click(120, 260));
    EXPECT_EQ(clicks, 1);

    // Pressed, dragged out and released outside: the release still reaches
    // the button, the click does not fire.
    rig.Move(120, 260);
    rig.Down(120, 260);
    EXPECT_TRUE(ok->Pressed());
    rig.Move(600, 600);
    // While the button is held it keeps the mouse even with the pointer at (600, 600), far off
    // every form.
    EXPECT_EQ(e.MouseControl(), ok);
    rig.Up(600, 600);
    EXPECT_FALSE(ok->Pressed());
    // The click is decided on WindowClick, which comes after the release; the pointer is outside
    // the button then, so nothing fires.
    rig.Send(InputType::WindowClick, 600, 600);
    EXPECT_EQ(clicks, 1);

    // Dragged out and back in: it fires.
    rig.Move(120, 260);
    rig.Down(120, 260);
    rig.Move(600, 600);
    // Coming back inside before the release is enough: (125, 262) is still on the button.
    rig.Move(125, 262);
    rig.Up(125, 262);
    rig.Send(InputType::WindowClick, 125, 262);
    EXPECT_EQ(clicks, 2);

    // A disabled button neither presses nor clicks.
    ok->SetEnabled(false);
    rig.Click(120, 260);
    EXPECT_EQ(clicks, 2);
}

// Entering a child does not make its form leave; only moving off everything does, which is why the
// log holds one form entry and no form leave.
TEST(ControlEngine, EnterAndLeaveFollowThePointer) {
    GuiRig rig;
    Load(rig, SmallLayout());
    auto& e = rig.engine;
    TAButton* ok = e.FindButton("frmA", "btnOk");
    TAForm* a = e.FindForm("frmA");
    std::vector<std::string> log;
    ok->OnMouseEnter = [&](TAControl&) { log.push_back("enter btn"); };
    ok->OnMouseLeave = [&](TAControl&) { log.push_back("leave btn"); };
    a->OnMouseEnter = [&](TAControl&) { log.push_back("enter form"); };
    a->OnMouseLeave = [&](TAControl&) { log.push_back("leave form"); };
    rig.Move(105, 105);  // on the form
    rig.Move(120, 260);  // onto its button: the form is not left
    EXPECT_TRUE(ok->Hovered());
    rig.Move(50, 50);    // off everything
    EXPECT_FALSE(ok->Hovered());
    // The button's leave comes first; the form's leave is not in the log at this point.
    EXPECT_EQ(log, (std::vector<std::string>{"enter form", "enter btn", "leave btn"}));

    // Hiding the control under the mouse makes it leave at once.
    log.clear();
    rig.Move(120, 260);
    ASSERT_TRUE(ok->Hovered());
    ok->SetVisible(false);
    EXPECT_FALSE(ok->Hovered());
    EXPECT_EQ(log, (std::vector<std::string>{"enter btn", "leave btn"}));
    ok->SetVisible(true);
    rig.Move(121, 260);
    ASSERT_TRUE(ok->Hovered());
    a->SetVisible(false);  // hiding its form does too
    EXPECT_FALSE(ok->Hovered());
}

// While frmB is shown modally every mouse press anywhere is taken by the engine, and only frmB's
// controls react.
TEST(ControlEngine, ModalFormKeepsTheMouseFromOtherForms) {
    GuiRig rig;
    Load(rig, SmallLayout());
    auto& e = rig.engine;
    TAForm* a = e.FindForm("frmA");
    TAForm* b = e.FindForm("frmB");
    e.ShowForm(*b, true);
    int clicksA = 0, clicksB = 0;
    e.FindButton("frmA", "btnOk")->OnClick = [&](TAControl&) { ++clicksA; };
    e.FindButton("frmB", "btnOk")->OnClick = [&](TAControl&) { ++clicksB; };
    // frmA's button has the same name as frmB's; it is still another form's.
    EXPECT_TRUE(rig.Click(120, 260));
    // The press landed on frmA's button, yet neither the click nor the hover reached it.
    EXPECT_EQ(clicksA, 0);
    EXPECT_FALSE(e.FindButton("frmA", "btnOk")->Hovered());
    // Outside every form the mouse is kept from the scene beneath too.
    EXPECT_TRUE(rig.Click(10, 10));
    rig.Click(262, 162);
    EXPECT_EQ(clicksB, 1);
    // Pressing on the other form does not bring it forward.
    rig.Click(105, 105);
    // The last WinControl is the front form; frmB stays there.
    EXPECT_EQ(e.Root().WinControls().back().get(), b);
    e.CloseForm(*b);
    EXPECT_FALSE(b->Visible());
    // Closing a form also ends its modal state, so frmA answers again.
    EXPECT_FALSE(b->Modal());
    rig.Click(120, 260);
    EXPECT_EQ(clicksA, 1);
    // A press on frmA without a modal form brings frmA to the front.
    EXPECT_EQ(e.Root().WinControls().back().get(), a);
    // No dialog under the point and none modal: the event is the scene's.
    EXPECT_FALSE(rig.Click(10, 10));
}

// Tab order here is txtName, chk, lst; btnOk is not in it.
TEST(ControlEngine, ShowFormFocusesTheFirstTabStopAndTabCycles) {
    GuiRig rig;
    Load(rig, SmallLayout());
    auto& e = rig.engine;
    TAForm* a = e.FindForm("frmA");
    e.ShowForm(*a, false);
    TWControl* edit = e.FindEditBox("frmA", "txtName");
    TWControl* chk = e.FindCheckBox("frmA", "chk");
    TWControl* lst = e.FindListBox("frmA", "lst");
    EXPECT_EQ(e.Focused(), edit);
    std::vector<TWControl*> seen;
    for (int i = 0; i < 4; ++i) {
        rig.KeyDown(Key::Tab);
        seen.push_back(e.Focused());
    }
    EXPECT_EQ(seen, (std::vector<TWControl*>{chk, lst, edit, chk}));  // wraps to the first
    // Shift+Tab goes back: from chk to edit, then wraps from the first to the last, lst.
    rig.KeyDown(Key::Tab, kModShift);
    EXPECT_EQ(e.Focused(), edit);
    rig.KeyDown(Key::Tab, kModShift);
    EXPECT_EQ(e.Focused(), lst);
    // Ctrl+Tab moves forward like Tab: from lst it wraps to edit.
    rig.KeyDown(Key::Tab, kModControl);
    EXPECT_EQ(e.Focused(), edit);
    // A control that cannot take focus is skipped.
    chk->SetEnabled(false);
    rig.KeyDown(Key::Tab);
    EXPECT_EQ(e.Focused(), lst);
    // Tab order can be changed.
    chk->SetEnabled(true);
    // Giving lst order 0 puts it first in the flattened tab list.
    lst->SetTabOrder(0);
    EXPECT_EQ(a->FlatTabList().front(), lst);

    // A form without tab stops keeps the focus where it is.
    TAForm* b = e.FindForm("frmB");
    e.ShowForm(*b, false);
    // With no tab stop to take it, the focus goes to the form itself.
    EXPECT_EQ(e.Focused(), b);
    rig.KeyDown(Key::Tab);
    EXPECT_EQ(e.Focused(), b);
}

// A press on a control that takes no focus focuses its form's first tab stop and raises that form,
// but only when the focus was on another form.
TEST(ControlEngine, PressingAControlFocusesItsFormUnlessFocusIsAlreadyThere) {
    GuiRig rig;
    Load(rig, SmallLayout());
    auto& e = rig.engine;
    e.ShowForm(*e.FindForm("frmB"), false);
    ASSERT_EQ(e.Focused(), e.FindForm("frmB"));
    rig.Click(120, 260);  // frmA's plain button: frmA and its first tab stop
    EXPECT_EQ(e.Focused(), e.FindEditBox("frmA", "txtName"));
    EXPECT_EQ(e.Root().WinControls().back().get(), e.FindForm("frmA"));
    rig.Click(270, 120);  // the list box takes focus itself
    EXPECT_EQ(e.Focused(), e.FindListBox("frmA", "lst"));
    rig.Click(120, 260);  // the focus is already on frmA: it stays
    EXPECT_EQ(e.Focused(), e.FindListBox("frmA", "lst"));
}

// A key goes to the focused control; with nothing focused it goes to the front form; KeyDown
// reports whether anyone took it.
TEST(ControlEngine, KeysGoToTheFocusedControlOrTheFrontForm) {
    GuiRig rig;
    Load(rig, SmallLayout());
    auto& e = rig.engine;
    std::vector<std::string> log;
    e.FindForm("frmB")->OnKeyDown = [&](TWControl&, Key&, std::uint8_t) { log.push_back("frmB"); };
    e.FindEditBox("frmA", "txtName")->OnKeyDown = [&](TWControl&, Key&, std::uint8_t) { log.push_back("edit"); };
    EXPECT_TRUE(rig.KeyDown(Key::Enter));  // nothing focused: the front form
    e.ShowForm(*e.FindForm("frmA"), false);
    EXPECT_TRUE(rig.KeyDown(Key::Enter));
    e.CloseForm(*e.FindForm("frmA"));
    EXPECT_FALSE(rig.KeyDown(Key::Enter));  // the focused control is hidden now
    EXPECT_EQ(log, (std::vector<std::string>{"frmB", "edit"}));
    // With the engine inactive, keys are not handled even after the form is shown again.
    e.Active = false;
    e.ShowForm(*e.FindForm("frmA"), false);
    EXPECT_FALSE(rig.KeyDown(Key::Enter));
    EXPECT_EQ(log.size(), 2u);
}

// The form is at (100, 100), 200 by 100; the label covers 110 to 210 across and 110 to 130 down,
// so (150, 180) is on the form's face below it.
TEST(ControlEngine, FormsMoveByTheirFaceAndByLabels) {
    GuiRig rig;
    TAForm& f = rig.AddForm("f", 100, 100, 200, 100);
    TALabel& title = rig.AddTo<TALabel>(f, "title", 10, 10, 100, 20);
    rig.Move(150, 180);
    rig.Down(150, 180);
    // The form moves by the pointer's movement: 20 right and 10 down.
    rig.Move(170, 190);
    EXPECT_EQ(f.Left(), 120);
    EXPECT_EQ(f.Top(), 110);
    rig.Move(-500, -500);  // stays on the screen
    EXPECT_EQ(f.Left(), 0);
    EXPECT_EQ(f.Top(), 0);
    // After the release, pointer moves no longer drag the form.
    rig.Up(-500, -500);
    rig.Move(40, 40);
    EXPECT_EQ(f.Left(), 0);
    // A press on the title label drags the form as well.
    rig.Move(15, 15);
    rig.Down(15, 15);
    // The label is now at (10, 10) with the form at the origin; moving 300 right and 200 down
    // takes the form to (300, 200).
    rig.Move(315, 215);
    rig.Up(315, 215);
    EXPECT_EQ(f.Left(), 300);
    EXPECT_EQ(f.Top(), 200);
    // Not when the form cannot move, nor by a label that is no handle.
    f.CanMove = false;
    // (305, 205) is on the face, left of and above the label at (310, 210).
    rig.Move(305, 205);
    rig.Down(305, 205);
    rig.Move(405, 305);
    rig.Up(405, 305);
    EXPECT_EQ(f.Left(), 300);
    f.CanMove = true;
    // With the label no longer a handle, a drag that starts on it leaves the form where it is.
    title.CanMoveHandle = false;
    rig.Move(315, 215);
    rig.Down(315, 215);
    rig.Move(415, 315);
    rig.Up(415, 315);
    EXPECT_EQ(f.Left(), 300);
}

TEST(ControlEngine, ScalesMousePointsFromTheClientSize) {
    GuiRig rig;
    TAForm& f = rig.AddForm("f", 100, 100, 50, 50);
    rig.engine.SetClientSize(2048, 1536);
    // Window points are halved here: (250, 250) is (125, 125) to the engine, inside the form at
    // 100 to 150.
    EXPECT_TRUE(rig.Click(250, 250));
    EXPECT_EQ(rig.engine.MouseX(), 125);
    EXPECT_EQ(rig.engine.MouseControl(), &f);
    EXPECT_FALSE(rig.Click(190, 190));  // (95, 95) in the device's space
}

// Wheel amounts add up and one notch fires per whole step; two halves of 60 make one notch, and
// each of the rig's -3 wheel steps fires one wheel-down.
TEST(ControlEngine, WheelStepsAccumulateToWholeNotches) {
    GuiRig rig;
    TAForm& f = rig.AddForm("f", 0, 0, 100, 100);
    int up = 0, down = 0;
    f.OnMouseWheelUp = [&](TAControl&) { ++up; };
    f.OnMouseWheelDown = [&](TAControl&) { ++down; };
    rig.Move(10, 10);
    f.DoMouseWheel(0, 60, 10, 10);
    EXPECT_EQ(up, 0);
    f.DoMouseWheel(0, 60, 10, 10);
    EXPECT_EQ(up, 1);
    rig.Wheel(10, 10, -3);
    EXPECT_EQ(down, 3);
}

TEST(ControlEngine, DoubleClickReachesThePressedControl) {
    GuiRig rig;
    TAForm& f = rig.AddForm("f", 0, 0, 100, 100);
    TAButton& b = rig.AddTo<TAButton>(f, "b", 10, 10, 50, 20);
    int clicks = 0, doubles = 0;
    b.OnClick = [&](TAControl&) { ++clicks; };
    b.OnDblClick = [&](TAControl&) { ++doubles; };
    rig.Click(20, 20);
    // The double click goes to the control that took the press; its release and WindowClick then
    // fire a second ordinary click.
    rig.Send(InputType::DoubleClick, 20, 20);
    rig.Up(20, 20);
    rig.Send(InputType::WindowClick, 20, 20);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubles, 1);
}

TEST(ControlEngine, FormsJsonListsFormsAndTheirControls) {
    GuiRig rig;
    Load(rig, SmallLayout());
    rig.engine.FindListBox("frmA", "lst")->SetLines({"Игрок", "a\"b"});
    rig.engine.FindListBox("frmA", "lst")->SetItemIndex(1);
    rig.engine.ShowForm(*rig.engine.FindForm("frmB"), true);
    // FormsJson takes a list of engines; "engine":0 in the output is this engine's place in that
    // list.
    const TCustomEngine* engines[] = {&rig.engine};
    std::string json = FormsJson(engines);
    EXPECT_EQ(json.front(), '[');
    EXPECT_NE(json.find(R"("class":"TAForm","name":"frmA","Left":100,"Top":100,"Width":300,"Height":200,)"
                        R"("Visible":true,"Enabled":true,"Text":"","engine":0,"Modal":false)"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("name":"frmB")"), std::string::npos);
    EXPECT_NE(json.find(R"("Modal":true)"), std::string::npos);
    // The quote inside a line is escaped, and the Cyrillic line is written as it is.
    EXPECT_NE(json.find(R"("ItemIndex":1,"Lines":["Игрок","a\"b"])"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("name":"chk")"), std::string::npos);
    EXPECT_NE(json.find(R"("Checked":false)"), std::string::npos);
}

}  // namespace
