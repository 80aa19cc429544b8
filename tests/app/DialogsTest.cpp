// The game's dialogs driven as a player drives them, by the mouse and the
// keyboard: the first run, choosing, adding and deleting players, the
// settings, and leaving a game through the options. The files they write
// are checked byte by byte.
#include "app/TMainMenuBtn.h"
#include "app/TfrmMain.h"
#include "game/messages/TGameMessage.h"
#include "gui/ACtrlButtons.h"
#include "gui/ACtrlCheckBoxes.h"
#include "gui/ACtrlEditBoxes.h"
#include "gui/ACtrlForms.h"
#include "gui/ACtrlLabels.h"
#include "gui/ACtrlListBoxes.h"
#include "gui/ACtrlSliders.h"
#include "platform/Archive.h"
#include "platform/ImageData.h"
#include "platform/null/NullPlatform.h"
#include "platform/Text1251.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

const std::string kData = std::string(ZELGARA_DATA_DIR) + "/";
// The change-player box and the settings and play buttons of the main menu.
constexpr int kChangePlayer[2] = {512, 313}, kSettings[2] = {512, 533}, kPlay[2] = {500, 460};

std::string Cp(const std::string& utf8) { return Utf8ToCp1251(utf8); }

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("zelgara-dialogs-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home_);
        fs::create_directories(home_ / "home");
        previous_ = fs::current_path();
        fs::current_path(home_ / "home");
    }
    void TearDown() override {
        main.reset();
        platform.reset();
        fs::current_path(previous_);
        fs::remove_all(home_);
    }

    void Start(const std::string& data = kData) {
        main.reset();
        platform = std::make_unique<NullPlatform>(data);
        main = std::make_unique<TfrmMain>(*platform, 42);
        ASSERT_TRUE(main->FormCreate());
    }
    // The profile files as a player who played before left them.
    void Players(const std::vector<std::string>& names, const std::string& current) {
        std::string list;
        for (const auto& n : names) list += Cp(n) + "\r\n";
        WriteFile("save/players.lst", list);
        WriteFile("save/default", current.empty() ? "" : Cp(current) + "\r\n");
    }
    void WriteFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path().empty() ? "." : path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string FileText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A data folder whose graphics archive has a single image, so a game
    // starts in one tick.
    std::string QuickData() {
        const fs::path dir = home_ / "data";
        fs::create_directories(dir);
        for (const char* name : {"preloading.dat", "particles.dat", "cursors.dat", "sounds.dat", "options.dat",
                                 "settings.gui", "options.gui", "selectuser.gui"})
            fs::copy_file(kData + name, dir / name, fs::copy_options::overwrite_existing);
        ArchiveWriter w;
        ImageData tiny;
        tiny.width = tiny.height = tiny.patternWidth = tiny.patternHeight = 1;
        tiny.rgba = {1, 2, 3, 4};
        w.Add("main_pole.image", RecordType::Image, EncodeImage(tiny));
        w.Save((dir / "graphics.dat").string());
        return dir.string() + "/";
    }

    void Send(InputType type, int x = 0, int y = 0) {
        InputEvent ev;
        ev.type = type;
        ev.x = x;
        ev.y = y;
        main->HandleEvent(ev);
    }
    void Click(int x, int y) {
        for (InputType t : {InputType::MouseMove, InputType::LeftDown, InputType::LeftUp, InputType::WindowClick})
            Send(t, x, y);
    }
    void Click(const TAControl& c) { Click(c.GetAbsoluteLeft() + c.Width() / 2, c.GetAbsoluteTop() + c.Height() / 2); }
    void Key(zelgara::Key key, std::uint8_t mods = 0) {
        InputEvent ev;
        ev.type = InputType::KeyDown;
        ev.key = key;
        ev.modifiers = mods;
        main->HandleEvent(ev);
        ev.type = InputType::KeyUp;
        main->HandleEvent(ev);
    }
    void Type(const std::string& text) {
        for (std::size_t pos = 0; pos < text.size();) {
            InputEvent ev;
            ev.type = InputType::KeyPress;
            ev.character = NextCodepoint(text, pos);
            main->HandleEvent(ev);
        }
    }
    // Replaces the name in the add dialog, as a player does: select all, type.
    void TypeName(const std::string& name) {
        Key(Key::End);
        Key(Key::Home, kModShift);
        Key(Key::Delete);
        Type(name);
    }

    TControlEngine& Users() { return main->SelectUserEngine(); }
    TAForm& Form(TControlEngine& e, const char* name) { return *e.FindForm(name); }
    TAButton& Button(TControlEngine& e, const char* form, const char* name) { return *e.FindButton(form, name); }
    TAListBox& Names() { return *Users().FindListBox("frmSelect", "lstNames"); }
    TAEditBox& NameBox() { return *Users().FindEditBox("frmAdd", "txtName"); }
    bool MenuShown() {
        for (int i = 0; i < main->Engine().Count(); ++i)
            if (auto* b = dynamic_cast<TMainMenuBtn*>(main->Engine().Object(i)); b && b->Kind == TMainMenuBtn::Play)
                return b->Visible;
        return false;
    }
    // The note a player dialog shows under its controls.
    std::string Note(const char* form) { return Users().FindLabel(form, "lblNote")->Text(); }
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (int i = 0; i < main->Engine().Count(); ++i)
            if (auto* m = dynamic_cast<TGameMessage*>(main->Engine().Object(i)); m && !m->Dead())
                texts.push_back(m->Text);
        return texts;
    }
    // Every file under the test's folder, relative to it.
    std::set<std::string> Files() {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(home_))
            if (!e.is_directory()) out.insert(fs::relative(e.path(), home_).string());
        return out;
    }

    fs::path home_, previous_;
    std::unique_ptr<NullPlatform> platform;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(DialogsTest, FirstRunAddsIgrokChoosesItAndWritesTheFiles) {
    Start();
    // The files are made empty; the add dialog asks for a name, alone on the screen.
    EXPECT_EQ(FileText("save/players.lst"), "");
    EXPECT_EQ(FileText("save/default"), "");
    TAForm& add = Form(Users(), "frmAdd");
    ASSERT_TRUE(add.Visible());
    EXPECT_TRUE(add.Modal());
    EXPECT_FALSE(Form(Users(), "frmSelect").Visible());
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(NameBox().Text(), "Игрок");
    // Without any player the add dialog cannot be left.
    Click(Button(Users(), "frmAdd", "btnCancel"));
    EXPECT_TRUE(add.Visible());

    Click(Button(Users(), "frmAdd", "btnOk"));
    EXPECT_FALSE(add.Visible());
    ASSERT_TRUE(Form(Users(), "frmSelect").Visible());
    EXPECT_EQ(Names().Lines(), std::vector<std::string>{"Игрок"});
    EXPECT_EQ(Names().ItemIndex(), 0);
    EXPECT_EQ(FileText("save/players.lst"), "");  // written by the selection's buttons

    Click(Button(Users(), "frmSelect", "btnOk"));
    EXPECT_FALSE(Form(Users(), "frmSelect").Visible());
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(main->State().PlayerName, "Игрок");
    EXPECT_EQ(FileText("save/players.lst"), "\xC8\xE3\xF0\xEE\xEA\r\n");
    EXPECT_EQ(FileText("save/default"), "\xC8\xE3\xF0\xEE\xEA\r\n");
    EXPECT_EQ(Files(), (std::set<std::string>{"home/save/players.lst", "home/save/default"}));

    // The next start greets the same player.
    Start();
    EXPECT_EQ(main->State().PlayerName, "Игрок");
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(Form(Users(), "frmAdd").Visible());
}

TEST_F(DialogsTest, ANameInAnotherCaseIsTakenAndTheListStaysAsItWas) {
    Players({"Игрок"}, "Игрок");
    Start();
    Click(kChangePlayer[0], kChangePlayer[1]);
    ASSERT_TRUE(Form(Users(), "frmSelect").Visible());
    EXPECT_FALSE(MenuShown());
    Click(Button(Users(), "frmSelect", "btnAdd"));
    ASSERT_TRUE(Form(Users(), "frmAdd").Visible());
    EXPECT_TRUE(Form(Users(), "frmSelect").Visible());  // beneath, and out of reach
    Click(Button(Users(), "frmSelect", "btnDelete"));
    EXPECT_EQ(Names().Lines().size(), 1u);

    TypeName("  иГРОК ");
    Click(Button(Users(), "frmAdd", "btnOk"));
    // Said in the dialog, where the player looks, not at the top of the screen.
    EXPECT_EQ(Note("frmAdd"), "Такое имя уже есть!");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Form(Users(), "frmAdd").Visible());
    EXPECT_EQ(Names().Lines(), std::vector<std::string>{"Игрок"});
    // Spaces alone: nothing happens at all.
    TypeName("   ");
    Click(Button(Users(), "frmAdd", "btnOk"));
    EXPECT_EQ(Note("frmAdd"), "Такое имя уже есть!");
    EXPECT_TRUE(Form(Users(), "frmAdd").Visible());
    // A new name, trimmed, with Enter for OK.
    TypeName(" Маша ");
    Key(Key::Enter);
    EXPECT_FALSE(Form(Users(), "frmAdd").Visible());
    EXPECT_EQ(Names().Lines(), (std::vector<std::string>{"Игрок", "Маша"}));
    EXPECT_EQ(Names().ItemIndex(), 1);
    // Cancel keeps the player just added, and says so to the next start.
    Click(Button(Users(), "frmSelect", "btnCancel"));
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(main->State().PlayerName, "Маша");
    EXPECT_EQ(FileText("save/players.lst"), Cp("Игрок\r\nМаша\r\n"));
    EXPECT_EQ(FileText("save/default"), Cp("Маша\r\n"));
}

TEST_F(DialogsTest, DeletingTheCurrentPlayerDeletesItsSaveAndEmptiesTheDefault) {
    Players({"Маша", "Вася"}, "Маша");
    WriteFile("save/Маша.sav", "FARM");
    WriteFile("save/Вася.sav", "FARM");
    Start();
    Click(kChangePlayer[0], kChangePlayer[1]);
    ASSERT_EQ(Names().ItemIndex(), 0);
    // The player is asked first, by name; "no" keeps everything.
    TAForm& confirm = Form(Users(), "frmConfirm");
    Click(Button(Users(), "frmSelect", "btnDelete"));
    ASSERT_TRUE(confirm.Visible());
    EXPECT_TRUE(confirm.Modal());
    EXPECT_EQ(Users().FindLabel("frmConfirm", "lblQuestion")->Text(), "Удалить игрока «Маша» и его игру?");
    Click(Button(Users(), "frmSelect", "btnOk"));  // beneath the question, out of reach
    EXPECT_TRUE(Form(Users(), "frmSelect").Visible());
    Click(Button(Users(), "frmConfirm", "btnNo"));
    EXPECT_FALSE(confirm.Visible());
    EXPECT_TRUE(Form(Users(), "frmSelect").Visible());
    EXPECT_TRUE(fs::exists("save/Маша.sav"));
    EXPECT_EQ(Names().Lines(), (std::vector<std::string>{"Маша", "Вася"}));
    EXPECT_EQ(FileText("save/default"), Cp("Маша\r\n"));
    // "Yes" deletes the player and the game.
    Click(Button(Users(), "frmSelect", "btnDelete"));
    ASSERT_TRUE(confirm.Visible());
    Click(Button(Users(), "frmConfirm", "btnYes"));
    EXPECT_FALSE(confirm.Visible());
    EXPECT_TRUE(Form(Users(), "frmSelect").Visible());
    EXPECT_FALSE(fs::exists("save/Маша.sav"));
    EXPECT_TRUE(fs::exists("save/Вася.sav"));
    EXPECT_EQ(FileText("save/default"), "");
    EXPECT_EQ(FileText("save/players.lst"), Cp("Вася\r\n"));
    EXPECT_EQ(main->State().PlayerName, "");  // the greeting names nobody deleted
    EXPECT_EQ(Names().Lines(), std::vector<std::string>{"Вася"});
    // With no current player the dialog cannot be cancelled.
    Click(Button(Users(), "frmSelect", "btnCancel"));
    EXPECT_EQ(Note("frmSelect"), "Сначала добавьте игрока!");
    EXPECT_TRUE(Form(Users(), "frmSelect").Visible());
    // The last name cannot be deleted: its save stays, and nothing is asked.
    Click(Button(Users(), "frmSelect", "btnDelete"));
    EXPECT_FALSE(confirm.Visible());
    EXPECT_EQ(Names().Lines(), std::vector<std::string>{"Вася"});
    EXPECT_TRUE(fs::exists("save/Вася.sav"));
    EXPECT_EQ(FileText("save/players.lst"), Cp("Вася\r\n"));

    Click(Button(Users(), "frmSelect", "btnOk"));
    EXPECT_EQ(main->State().PlayerName, "Вася");
    EXPECT_EQ(FileText("save/default"), Cp("Вася\r\n"));
    EXPECT_TRUE(MenuShown());
    // A start without a current player but with players offers them.
    WriteFile("save/default", "");
    Start();
    EXPECT_TRUE(Form(Users(), "frmSelect").Visible());
    EXPECT_FALSE(Form(Users(), "frmAdd").Visible());
    EXPECT_EQ(Names().Lines(), std::vector<std::string>{"Вася"});
}

// A name holds only what the profile files can store: the box takes no
// other character, typed or pasted, and says which it left out, in the
// dialog, for long enough to read; OK then adds exactly what was shown.
TEST_F(DialogsTest, TheNameBoxTakesOnlyCharactersANameCanHold) {
    Players({"Игрок"}, "Игрок");
    Start();
    Click(kChangePlayer[0], kChangePlayer[1]);
    Click(Button(Users(), "frmSelect", "btnAdd"));
    ASSERT_TRUE(Form(Users(), "frmAdd").Visible());
    struct Case {
        const char* typed;
        const char* shown;
        const char* note;
    } cases[] = {
        {"Jürgen", "Jrgen", "Такого знака в имени быть не может"},
        {"Нұрлан", "Нрлан", "Такого знака в имени быть не может"},
        {"a/b\\c", "abc", "Такого знака в имени быть не может"},
        {"Ёжик-2 (Ї)", "Ёжик-2 (Ї)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        for (int i = 0; i < TfrmMain::kNoteTicks; ++i) main->ProcessTick();
        ASSERT_EQ(Note("frmAdd"), "");
        TypeName(c.typed);
        EXPECT_EQ(NameBox().Text(), c.shown);
        EXPECT_EQ(Note("frmAdd"), c.note);
    }
    // The note stays a few seconds, then goes.
    TypeName("Jü");
    for (int i = 0; i + 1 < TfrmMain::kNoteTicks; ++i) main->ProcessTick();
    EXPECT_EQ(Note("frmAdd"), "Такого знака в имени быть не может");
    main->ProcessTick();
    EXPECT_EQ(Note("frmAdd"), "");
    // Pasted text is filtered the same way.
    platform->GetWindow().SetClipboardText("Zoë Ю");
    TypeName("");
    InputEvent paste;
    paste.type = InputType::KeyPress;
    paste.character = 22;  // Ctrl+V
    main->HandleEvent(paste);
    EXPECT_EQ(NameBox().Text(), "Zo Ю");
    EXPECT_EQ(Note("frmAdd"), "Такого знака в имени быть не может");
    TypeName("Jürgen");
    Key(Key::Enter);
    EXPECT_EQ(Names().Lines(), (std::vector<std::string>{"Игрок", "Jrgen"}));
}

TEST_F(DialogsTest, AMissingLayoutStopsTheStartNamingIt) {
    const std::string data = QuickData();
    fs::remove(data + "selectuser.gui");
    platform = std::make_unique<NullPlatform>(data);
    main = std::make_unique<TfrmMain>(*platform, 42);
    EXPECT_FALSE(main->FormCreate());
    ASSERT_EQ(platform->fatalErrors.size(), 1u);
    EXPECT_NE(platform->fatalErrors[0].find("selectuser.gui"), std::string::npos) << platform->fatalErrors[0];
}

TEST_F(DialogsTest, AnUnreadablePlayerListIsReported) {
    Players({}, "Маша");
    fs::remove("save/players.lst");
    fs::create_directory("save/players.lst");
    Start();
    EXPECT_TRUE(platform->fatalErrors.empty());
    Click(kChangePlayer[0], kChangePlayer[1]);
    EXPECT_EQ(platform->fatalErrors, std::vector<std::string>{TfrmMain::kProfilesUnreadable});
    EXPECT_TRUE(Form(Users(), "frmSelect").Visible());
}

TEST_F(DialogsTest, SettingsTakeEffectOnOkOnlyAndWriteTheirThreeBytes) {
    Players({"Маша"}, "Маша");
    Start();
    TControlEngine& se = main->SettingsEngine();
    TASlider& sounds = *se.FindSlider("frmSettings", "bar_sounds");
    TASlider& music = *se.FindSlider("frmSettings", "bar_music");
    TACheckBox& full = *se.FindCheckBox("frmSettings", "chk_fullscreen");
    auto change = [&] {
        Click(sounds.GetAbsoluteLeft() + 2, sounds.GetAbsoluteTop() + sounds.Height() / 2);  // the left end: 0
        Click(music.GetAbsoluteLeft() + music.Width() / 2, music.GetAbsoluteTop() + music.Height() / 2);  // 50
        Click(full.GetAbsoluteLeft() + full.Margin() + 5, full.GetAbsoluteTop() + full.Height() / 2);  // the box
    };

    Click(kSettings[0], kSettings[1]);
    ASSERT_TRUE(Form(se, "frmSettings").Visible());
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(sounds.Position(), 50);
    EXPECT_EQ(music.Position(), 85);
    EXPECT_TRUE(full.Checked);
    change();
    ASSERT_EQ(sounds.Position(), 0);
    ASSERT_EQ(music.Position(), 50);
    ASSERT_FALSE(full.Checked);
    EXPECT_EQ(main->State().SoundVolume, 50);  // nothing until OK
    Click(Button(se, "frmSettings", "btn_cancel"));
    EXPECT_FALSE(Form(se, "frmSettings").Visible());
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(fs::exists("settings.opt"));
    EXPECT_EQ(main->State().SoundVolume, 50);
    EXPECT_EQ(main->State().MusicVolume, 85);
    EXPECT_TRUE(platform->GetWindow().IsFullScreen());

    // Opened again, the dialog shows what is in force.
    Click(kSettings[0], kSettings[1]);
    EXPECT_EQ(sounds.Position(), 50);
    EXPECT_TRUE(full.Checked);
    change();
    Click(Button(se, "frmSettings", "btn_ok"));
    EXPECT_EQ(FileText("settings.opt"), std::string("\x00\x32\x00", 3));
    EXPECT_EQ(main->State().SoundVolume, 0);
    EXPECT_EQ(main->State().MusicVolume, 50);
    EXPECT_FALSE(platform->GetWindow().IsFullScreen());  // switched at once
    EXPECT_TRUE(MenuShown());
    const int track = main->Sounds()->IndexOf("music_01.mp3");
    ASSERT_GE(track, 0);
    EXPECT_EQ(platform->audio.State(main->Sounds()->Items()[std::size_t(track)].Handle)->volume, 50);
    // Alt+Enter with the dialog open: the box follows, and OK keeps the mode.
    Click(kSettings[0], kSettings[1]);
    Key(Key::Enter, kModAlt);
    EXPECT_TRUE(platform->GetWindow().IsFullScreen());
    EXPECT_TRUE(full.Checked);
    Click(Button(se, "frmSettings", "btn_ok"));
    EXPECT_TRUE(platform->GetWindow().IsFullScreen());
    EXPECT_EQ(FileText("settings.opt"), std::string("\x00\x32\x01", 3));
    Key(Key::Enter, kModAlt);  // back to a window for the next start
    Click(kSettings[0], kSettings[1]);
    Click(Button(se, "frmSettings", "btn_ok"));
    // The next start reads them back.
    Start();
    EXPECT_EQ(main->State().SoundVolume, 0);
    EXPECT_FALSE(platform->GetWindow().IsFullScreen());
}

TEST_F(DialogsTest, LeavingAGameThroughTheOptionsSavesOnlyAfterTheTutorial) {
    Players({"Маша"}, "Маша");
    Start(QuickData());
    const std::string save = "save/Маша.sav";
    GameState& s = main->State();
    TControlEngine& oe = main->OptionsEngine();
    for (int tutorial : {1, 19}) {
        Click(kPlay[0], kPlay[1]);
        main->ProcessTick();
        ASSERT_EQ(s.GameScreen, 7);
        ASSERT_NE(main->Images().Find("main_pole.image"), nullptr);
        s.TutorialStep = tutorial;
        main->ProcessTick();
        Key(Key::Escape);
        ASSERT_TRUE(Form(oe, "frmOptions").Visible());
        EXPECT_TRUE(s.Paused);
        EXPECT_EQ(s.GameScreen, 2);
        // Continue, and Escape again.
        Click(Button(oe, "frmOptions", "btn_cont"));
        EXPECT_EQ(s.GameScreen, 7);
        EXPECT_FALSE(s.Paused);
        Key(Key::Escape);
        Click(Button(oe, "frmOptions", "btn_mainmenu"));
        EXPECT_EQ(fs::exists(save), tutorial > 18) << tutorial;
        EXPECT_EQ(s.GameScreen, 3);
        EXPECT_FALSE(s.InGame);
        EXPECT_FALSE(s.Paused);
        EXPECT_FALSE(Form(oe, "frmOptions").Visible());
        EXPECT_TRUE(MenuShown());
        // Clicks queued in the same frame on the game's options and market
        // buttons, which the scene frees only at the next tick, reopen
        // nothing and switch no screen.
        Click(80, 26);
        Click(393, 719);
        EXPECT_EQ(s.GameScreen, 3);
        EXPECT_FALSE(s.Paused);
        EXPECT_FALSE(Form(oe, "frmOptions").Visible());
        // The game's world and images are gone; the menu's stay.
        EXPECT_EQ(main->Images().Find("main_pole.image"), nullptr);
        EXPECT_NE(main->Images().Find("main_bg.image"), nullptr);
        main->ProcessTick();
        for (int i = 0; i < main->Engine().Count(); ++i)
            EXPECT_EQ(main->Engine().Object(i)->Group, "menu") << main->Engine().Object(i)->ClassName();
    }
    EXPECT_EQ(fs::file_size(save), 18176u);
}

TEST_F(DialogsTest, SettingsFromTheOptionsLeadBackToThem) {
    Players({"Маша"}, "Маша");
    Start(QuickData());
    Click(kPlay[0], kPlay[1]);
    main->ProcessTick();
    Key(Key::Escape);
    TControlEngine& oe = main->OptionsEngine();
    TControlEngine& se = main->SettingsEngine();
    Click(Button(oe, "frmOptions", "btn_settings"));
    EXPECT_FALSE(Form(oe, "frmOptions").Visible());
    ASSERT_TRUE(Form(se, "frmSettings").Visible());
    Key(Key::Escape);  // nothing: the options are not the open dialog
    EXPECT_TRUE(Form(se, "frmSettings").Visible());
    Click(Button(se, "frmSettings", "btn_ok"));
    EXPECT_TRUE(Form(oe, "frmOptions").Visible());
    EXPECT_TRUE(Form(oe, "frmOptions").Modal());
    EXPECT_EQ(main->State().GameScreen, 2);
    EXPECT_FALSE(MenuShown());
    Click(Button(oe, "frmOptions", "btn_cont"));
    EXPECT_EQ(main->State().GameScreen, 7);
}

// Names a hostile player types into the add dialog (a NUL through the
// clipboard) never make a file outside the save folder, not even once a
// game of theirs is saved.
TEST_F(DialogsTest, HostileNamesNeverMakeAFileOutsideTheSaveFolder) {
    struct Case {
        std::string typed;
        const char* kept;  // the name as listed; null when refused
    };
    const Case cases[] = {
        {"../x", "..x"},  // the box takes no separator
        {"a/b", "ab"},
        {"c\\d", "cd"},
        {std::string("ab\0cd", 5), "abcd"},  // the box drops control characters
        {std::string(40, 'z'), "zzzzzzzzzzzzzzzzzzzzzzzz"},  // the box keeps 24, the save file 15
        {"ЙЦУКЕНГШЩЗХЪФЫВ", "ЙЦУКЕНГШЩЗХЪФЫВ"},
        {"..", nullptr},
    };
    Players({"Маша"}, "Маша");
    const std::string data = QuickData();
    const std::set<std::string> before = Files();
    std::set<std::string> expected = before;
    for (const Case& c : cases) {
        Start(data);
        Click(kChangePlayer[0], kChangePlayer[1]);
        Click(Button(Users(), "frmSelect", "btnAdd"));
        TypeName("");
        platform->Input().SetClipboardText(c.typed);
        InputEvent paste;
        paste.type = InputType::KeyPress;
        paste.character = 22;  // Ctrl+V
        main->HandleEvent(paste);
        Click(Button(Users(), "frmAdd", "btnOk"));
        EXPECT_EQ(!Form(Users(), "frmAdd").Visible(), c.kept != nullptr) << c.typed;
        if (!c.kept) {
            EXPECT_EQ(Note("frmAdd"), "Такое имя не подходит!") << c.typed;
            continue;
        }
        Click(Button(Users(), "frmSelect", "btnOk"));
        ASSERT_TRUE(MenuShown());
        Click(kPlay[0], kPlay[1]);
        main->ProcessTick();
        main->State().TutorialStep = 19;
        Key(Key::Escape);
        Click(Button(main->OptionsEngine(), "frmOptions", "btn_mainmenu"));
        EXPECT_EQ(Names().Lines().back(), c.kept);
        expected.insert("home/save/" + ShortText(c.kept, 15) + ".sav");
    }
    EXPECT_EQ(Files(), expected);
    EXPECT_EQ(FileText("save/players.lst"),
              Cp("Маша\r\n..x\r\nab\r\ncd\r\nabcd\r\n" + std::string(24, 'z') + "\r\nЙЦУКЕНГШЩЗХЪФЫВ\r\n"));
}

}  // namespace
