// The game's three built layout files: they load into engines set up as the
// game sets them up, hold the forms and controls the game looks up, name
// only fonts and images that exist, and can be driven by mouse and keys.
#include "GuiTestKit.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zelgara;
using namespace zelgara::test;

namespace {

// Sets up the three engines the way the game does. Every engine takes its fonts from the
// preloading archive. The settings and options dialogs take their images from the options archive,
// and the user selection dialog takes them from the preloading one. Fonts and images are loaded
// before each layout file.
struct Dialogs {
    ArchiveReader preload{std::string(ZELGARA_DATA_DIR) + "/preloading.dat"};
    ArchiveReader options{std::string(ZELGARA_DATA_DIR) + "/options.dat"};
    GuiRig settings, opts, users;

    Dialogs() {
        for (GuiRig* r : {&settings, &opts, &users}) r->engine.LoadFonts(preload);
        settings.engine.LoadImages(options);
        opts.engine.LoadImages(options);
        users.engine.LoadImages(preload);
        settings.engine.LoadLayout(std::string(ZELGARA_DATA_DIR) + "/settings.gui");
        opts.engine.LoadLayout(std::string(ZELGARA_DATA_DIR) + "/options.gui");
        users.engine.LoadLayout(std::string(ZELGARA_DATA_DIR) + "/selectuser.gui");
    }
};

// Walks depth first: a parent's plain controls come first, then each windowed child followed by
// everything below it; the parent itself is never passed to f.
void ForEachControl(const TWControl& parent, const std::function<void(TAControl&)>& f) {
    for (const auto& c : parent.Controls()) f(*c);
    for (const auto& c : parent.WinControls()) {
        f(*c);
        ForEachControl(*c, f);
    }
}

TEST(DialogLayouts, HoldTheFormsAndControlsTheGameLooksUp) {
    Dialogs d;
    auto& s = d.settings.engine;
    EXPECT_NE(s.FindSlider("frmSettings", "bar_sounds"), nullptr);
    EXPECT_NE(s.FindSlider("frmSettings", "bar_music"), nullptr);
    EXPECT_NE(s.FindCheckBox("frmSettings", "chk_fullscreen"), nullptr);
    EXPECT_NE(s.FindButton("frmSettings", "btn_ok"), nullptr);
    EXPECT_NE(s.FindButton("frmSettings", "btn_cancel"), nullptr);
    EXPECT_EQ(s.FindSlider("frmSettings", "bar_sounds")->Max(), 100);
    for (const char* b : {"btn_cont", "btn_settings", "btn_mainmenu"})
        EXPECT_NE(d.opts.engine.FindButton("frmOptions", b), nullptr) << b;
    auto& u = d.users.engine;
    EXPECT_NE(u.FindListBox("frmSelect", "lstNames"), nullptr);
    for (const char* b : {"btnOk", "btnDelete", "btnCancel", "btnAdd"})
        EXPECT_NE(u.FindButton("frmSelect", b), nullptr) << b;
    EXPECT_NE(u.FindEditBox("frmAdd", "txtName"), nullptr);
    EXPECT_NE(u.FindButton("frmAdd", "btnOk"), nullptr);
    EXPECT_NE(u.FindButton("frmAdd", "btnCancel"), nullptr);
    // Every form starts hidden and fits on the screen.
    for (GuiRig* r : {&d.settings, &d.opts, &d.users})
        for (const auto& f : r->engine.Root().WinControls()) {
            // Only the root's direct windowed children, the forms, are checked against a 1024 by
            // 768 screen, so a form at left 100 may be at most 924 wide.
            EXPECT_FALSE(f->Visible()) << f->Name();
            EXPECT_LE(f->Left() + f->Width(), 1024) << f->Name();
            EXPECT_LE(f->Top() + f->Height(), 768) << f->Name();
        }
}

TEST(DialogLayouts, NameOnlyFontsAndImagesThatExist) {
    Dialogs d;
    for (GuiRig* r : {&d.settings, &d.opts, &d.users}) {
        auto& e = r->engine;
        ForEachControl(e.Root(), [&](TAControl& c) {
            SCOPED_TRACE(c.Name());
            // An empty name means no font is set, so only named fonts must resolve.
            if (!c.Font().empty()) {
                EXPECT_NE(c.GetFont(), nullptr) << c.Font();
            }
            if (!c.Image().empty()) {
                EXPECT_NE(e.Images().Find(c.Image()), nullptr) << c.Image();
            }
            // Buttons, sliders and check boxes name more images for their other states; a control
            // of any other kind leaves this list empty.
            std::vector<std::string> more;
            if (auto* b = dynamic_cast<TCustomAButton*>(&c)) more = {b->ImageHover(), b->ImagePressed()};
            if (auto* s = dynamic_cast<TCustomASlider*>(&c))
                more = {s->ButtonSlider.Image, s->ButtonSlider.ImageHover, s->ButtonSlider.ImagePressed};
            if (auto* k = dynamic_cast<TCustomACheckBox*>(&c)) more = {k->BoxImageChecked, k->BoxImageUnChecked};
            for (const auto& name : more)
                if (!name.empty()) {
                    EXPECT_NE(e.Images().Find(name), nullptr) << name;
                }
        });
    }
}

TEST(DialogLayouts, AddPlayerDialogIsDrivenByKeysAndMouse) {
    Dialogs d;
    auto& e = d.users.engine;
    TAForm* add = e.FindForm("frmAdd");
    TAEditBox* name = e.FindEditBox("frmAdd", "txtName");
    // A suggested name is filled in before the form is shown, so the test can see that showing the
    // form selects it.
    name->SetText("Игрок");
    e.ShowForm(*add, true);
    // Showing the form is expected to focus its edit box; ASSERT stops the test here because the
    // typing below would otherwise go elsewhere.
    ASSERT_EQ(e.Focused(), name);
    EXPECT_EQ(name->SelText(), "Игрок");  // typing replaces the suggested name
    // Typing replaces the selection: "Ваня" goes in, Backspace drops the last letter to leave
    // "Ван", and "я!" then makes "Ваня!".
    d.users.Type(U"Ваня");
    d.users.KeyDown(Key::Backspace);
    d.users.Type(U"я!");
    EXPECT_EQ(name->Text(), "Ваня!");
    int ok = 0;
    // The handler counts its calls and closes the form, so the checks below see both that the
    // click reached the button and what it did.
    e.FindButton("frmAdd", "btnOk")->OnClick = [&](TAControl&) {
        ++ok;
        e.CloseForm(*add);
    };
    TAButton* btn = e.FindButton("frmAdd", "btnOk");
    // A point ten pixels in from the button's absolute corner falls inside it, and Click returns
    // whether the press was consumed.
    EXPECT_TRUE(d.users.Click(btn->GetAbsoluteLeft() + 10, btn->GetAbsoluteTop() + 10));
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(add->Visible());
}

TEST(DialogLayouts, SettingsSlidersAndCheckBoxRespond) {
    Dialogs d;
    auto& e = d.settings.engine;
    TAForm* form = e.FindForm("frmSettings");
    e.ShowForm(*form, true);
    TASlider* sounds = e.FindSlider("frmSettings", "bar_sounds");
    ASSERT_EQ(e.Focused(), sounds);
    sounds->SetPosition(50);
    // The Right key moves the focused slider up by 5 here, from 50 to 55.
    d.settings.KeyDown(Key::Right);
    EXPECT_EQ(sounds->Position(), 55);
    // Tab moves focus on to the next control, which here is the music slider.
    d.settings.KeyDown(Key::Tab);
    EXPECT_EQ(e.Focused(), e.FindSlider("frmSettings", "bar_music"));
    TASlider* music = e.FindSlider("frmSettings", "bar_music");
    // A click six pixels in from the right edge, at half height, is expected to put the slider at
    // its top end, 100.
    d.settings.Click(music->GetAbsoluteLeft() + music->Width() - 6, music->GetAbsoluteTop() + music->Height() / 2);
    EXPECT_EQ(music->Position(), 100);
    TACheckBox* full = e.FindCheckBox("frmSettings", "chk_fullscreen");
    const bool before = full->Checked;
    const RectI box = full->BoxRect();
    // A click three pixels inside the box rectangle must flip Checked, whatever state it started
    // in.
    d.settings.Click(box.left + 3, box.top + 3);
    EXPECT_NE(full->Checked, before);
}

}  // namespace
