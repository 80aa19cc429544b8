/*
 * Tests TfrmMain, the main window, on the null platform. It covers start-up and what stops it, the
 * settings file, Alt+Enter, the per-tick clock, fades and stock totals, loading one record at a
 * time, device resets, music re-issues, and saving and continuing games. The fixture moves each
 * test into its own empty temporary folder because settings.opt and the save folder are read and
 * written relative to the working directory. Start builds a fresh NullPlatform and TfrmMain and
 * runs FormCreate. DataWithGraphics builds a data folder whose graphics.dat the test controls.
 * Errors that stop the start are read from platform->fatalErrors; messages shown in the game are
 * read through Notices.
 */
#include "app/TLoading.h"
#include "app/TfrmMain.h"
#include "game/messages/TGameMessage.h"
#include "gui/layout/LayoutFile.h"
#include "platform/null/NullPlatform.h"
#include "platform/null/NullRenderDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

// Data paths are built by appending a bare file name, so this folder keeps its trailing slash.
const std::string kData = std::string(ZELGARA_DATA_DIR) + "/";

// Runs each test in a fresh working directory (settings and saves live there).
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so no two tests share a folder, and anything
        // left from an earlier run is removed first.
        home_ = fs::temp_directory_path() /
                ("zelgara-main-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(home_);
        fs::create_directories(home_);
        // The old directory is kept so TearDown can return to it before the folder is removed.
        previous_ = fs::current_path();
        fs::current_path(home_);
    }
    void TearDown() override {
        // The window is released before the platform it was built from. The working directory is
        // restored before the folder is removed, so the removal never targets the current
        // directory.
        main.reset();
        platform.reset();
        fs::current_path(previous_);
        fs::remove_all(home_);
    }

    // Returns FormCreate's result, which is false when the start was stopped by a fatal error.
    bool Start(const std::string& data = kData) {
        platform = std::make_unique<NullPlatform>(data);
        main = std::make_unique<TfrmMain>(*platform, 42);
        return main->FormCreate();
    }
    void WriteFile(const std::string& path, const std::string& bytes) {
        // Binary mode writes the bytes exactly, with no line-end translation, which the settings
        // and profile tests rely on.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // A data folder whose graphics archive holds `records` image records.
    std::string DataWithGraphics(int records, int bigSide = 0) {
        // The other data files are copied from the real data folder. copy_file fails when the
        // target exists, so a test that calls this twice must first remove home_/data, as the
        // layout test does.
        fs::path dir = home_ / "data";
        fs::create_directories(dir);
        for (const char* name : {"preloading.dat", "particles.dat", "cursors.dat", "sounds.dat", "options.dat",
                                 "settings.gui", "options.gui", "selectuser.gui"})
            fs::copy_file(kData + name, dir / name);
        ArchiveWriter w;
        ImageData tiny;
        // Each generated record is a 1x1 image, so the records differ only in their names.
        tiny.width = tiny.height = tiny.patternWidth = tiny.patternHeight = 1;
        tiny.rgba = {1, 2, 3, 4};
        for (int i = 0; i < records; ++i) w.Add("img" + std::to_string(i) + ".image", RecordType::Image, EncodeImage(tiny));
        // With bigSide 1024 the extra record holds 1024 * 1024 * 4 = 4,194,304 pixel bytes, the 4
        // MiB noted in the big-picture test.
        if (bigSide > 0) {
            ImageData big;
            big.width = big.height = big.patternWidth = big.patternHeight = bigSide;
            big.rgba.assign(std::size_t(bigSide) * std::size_t(bigSide) * 4, 7);
            w.Add("big.image", RecordType::Image, EncodeImage(big));
        }
        w.Save((dir / "graphics.dat").string());
        // Returned with a trailing slash, in the same form as kData, so Start and the file names
        // can be joined directly.
        return dir.string() + "/";
    }

    // The texts of the floating messages on the screen.
    std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        // Messages already marked dead are skipped, so only those still on screen count.
        for (int i = 0; i < main->Engine().Count(); ++i)
            if (auto* m = dynamic_cast<TGameMessage*>(main->Engine().Object(i)); m && !m->Dead())
                texts.push_back(m->Text);
        return texts;
    }

    fs::path home_, previous_;
    std::unique_ptr<NullPlatform> platform;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(MainWindowTest, StartsOnTheMainMenuWithItsMedia) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(main->State().GameScreen, 3);
    EXPECT_EQ(platform->GetWindow().CurrentCursor(), 1);
    EXPECT_EQ(platform->Input().CursorCount(), 40);
    EXPECT_EQ(main->Fonts().Count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_NE(main->Fonts().Get(i)->GlyphImage(), nullptr) << i;
    EXPECT_NE(main->Images().Find("main_bg.image"), nullptr);
    // One sixtieth, matching the 60 ticks that make one play second in PausedTicksChangeNothing.
    EXPECT_DOUBLE_EQ(main->State().ParticleStep, 1.0 / 60);
    // No settings file: full screen, volumes 50 and 85.
    EXPECT_TRUE(platform->GetWindow().IsFullScreen());
    EXPECT_EQ(main->State().SoundVolume, 50);
    EXPECT_EQ(main->State().MusicVolume, 85);
}

TEST_F(MainWindowTest, MissingArchiveIsNamedAndStopsTheStart) {
    fs::path empty = home_ / "nodata";
    fs::create_directories(empty);
    // The folder exists but holds no data files, so the start must stop with a single fatal error
    // that names graphics.dat.
    EXPECT_FALSE(Start(empty.string() + "/"));
    ASSERT_EQ(platform->fatalErrors.size(), 1u);
    EXPECT_NE(platform->fatalErrors[0].find("graphics.dat"), std::string::npos);
}

// A layout file that reads well but lacks a form or control the game needs
// stops the start with a message that names the file, as damage does.
TEST_F(MainWindowTest, ALayoutWithoutAControlTheGameNeedsIsNamed) {
    struct Case {
        const char* file;
        const char* removed;  // a form or control renamed in the file
        const char* named;    // what the message says is missing
    };
    const Case cases[] = {
        {"settings.gui", "chk_fullscreen", "chk_fullscreen on frmSettings"},
        {"settings.gui", "btn_ok", "btn_ok on frmSettings"},
        {"settings.gui", "frmSettings", "frmSettings"},
        {"options.gui", "btn_mainmenu", "btn_mainmenu on frmOptions"},
        {"selectuser.gui", "txtName", "txtName on frmAdd"},
    };
    // What is named `name` is renamed, so the game no longer finds it.
    std::function<int(LayoutObject&, const std::string&)> rename = [&](LayoutObject& o, const std::string& name) {
        // Counts every node with exactly this name at any depth and renames each one by appending
        // "_old".
        int renamed = o.name == name;
        if (renamed) o.name += "_old";
        for (LayoutObject& child : o.children) renamed += rename(child, name);
        return renamed;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " without " + c.removed);
        const std::string data = DataWithGraphics(1);
        LayoutObject layout = ReadLayoutFile(kData + c.file);
        // Exactly one match is required, so each case removes only the one form or control it
        // names.
        ASSERT_EQ(rename(layout, c.removed), 1);
        // The edited tree is written over the copy in the test's own data folder, which leaves the
        // real data untouched.
        const auto bytes = WriteLayout(layout);
        WriteFile(data + c.file, std::string(bytes.begin(), bytes.end()));
        EXPECT_FALSE(Start(data));
        ASSERT_EQ(platform->fatalErrors.size(), 1u);
        const std::string& message = platform->fatalErrors[0];
        // The message must quote the full path of the layout file in double quotes, and it must
        // also name what is missing.
        EXPECT_NE(message.find("layout file \"" + data + c.file + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        // The window is released and the data folder removed so the next case can build a fresh
        // folder; copy_file would otherwise fail on the files already there.
        main.reset();
        fs::remove_all(home_ / "data");
    }
}

TEST_F(MainWindowTest, DeviceFailureShowsTheDeviceMessage) {
    // Built by hand instead of through Start, so failInit is set before FormCreate runs.
    platform = std::make_unique<NullPlatform>(kData);
    platform->failInit = true;
    main = std::make_unique<TfrmMain>(*platform, 1);
    EXPECT_FALSE(main->FormCreate());
    ASSERT_EQ(platform->fatalErrors.size(), 1u);
    // The whole text is compared, not just searched.
    EXPECT_EQ(platform->fatalErrors[0], "Failed to initialize Asphyre device.");
}

TEST_F(MainWindowTest, SettingsFileIsReadAsFarAsItGoes) {
    struct Case {
        std::string bytes;
        int sound, music;
        bool fullScreen;
    };
    // The fields are read in the order sound volume, music volume, full-screen flag, as the case
    // fields show. A file that ends early leaves the remaining fields at the defaults of 50, 85
    // and full screen.
    const Case cases[] = {
        {std::string("\x1e\x28\x00", 3), 30, 40, false},
        {std::string("\x0a\x14\x01", 3), 10, 20, true},
        {std::string("\xc8\x96\x00", 3), 100, 100, false},  // volumes above 100 are clamped
        {std::string("\x07", 1), 7, 85, true},              // short file: the rest keeps its defaults
        {std::string(), 50, 85, true},
    };
    for (const Case& c : cases) {
        // The same settings.opt is overwritten for each case, and main is reset after each case so
        // the next Start reads the file afresh.
        WriteFile("settings.opt", c.bytes);
        ASSERT_TRUE(Start());
        EXPECT_EQ(main->State().SoundVolume, c.sound);
        EXPECT_EQ(main->State().MusicVolume, c.music);
        EXPECT_EQ(platform->GetWindow().IsFullScreen(), c.fullScreen);
        main.reset();
    }
}

TEST_F(MainWindowTest, SaveSettingsWritesThreeBytes) {
    ASSERT_TRUE(Start());
    main->State().SoundVolume = 33;
    main->State().MusicVolume = 66;
    main->ToggleDisplayMode();  // to a window
    // The same three fields are written in the order they are read at start, so the last byte
    // shows the windowed mode just chosen.
    main->SaveSettings();
    std::ifstream in("settings.opt", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("\x21\x42\x00", 3));
}

TEST_F(MainWindowTest, AltEnterTogglesTheDisplayMode) {
    ASSERT_TRUE(Start());
    InputEvent ev;
    ev.type = InputType::KeyDown;
    ev.key = Key::Enter;
    ev.modifiers = kModAlt;
    // Only a KeyDown of Enter with the Alt modifier toggles the display, and each toggle flips
    // between full screen and a window.
    main->HandleEvent(ev);
    EXPECT_FALSE(platform->GetWindow().IsFullScreen());
    main->HandleEvent(ev);
    EXPECT_TRUE(platform->GetWindow().IsFullScreen());
    ev.modifiers = 0;  // Enter alone does nothing
    main->HandleEvent(ev);
    EXPECT_TRUE(platform->GetWindow().IsFullScreen());
}

TEST_F(MainWindowTest, PausedTicksChangeNothing) {
    ASSERT_TRUE(Start());
    GameState& s = main->State();
    // Fifty-nine ticks are one short of the 60 that make a play second, so PlaySeconds stays 0.
    for (int i = 0; i < 59; ++i) main->ProcessTick();
    EXPECT_EQ(s.PlaySeconds, 0);
    s.Paused = true;
    // While the game is paused, ProcessTick advances neither GameTicks nor PlaySeconds, however
    // many ticks pass.
    for (int i = 0; i < 200; ++i) main->ProcessTick();
    EXPECT_EQ(s.GameTicks, 59);
    EXPECT_EQ(s.PlaySeconds, 0);
    s.Paused = false;
    // The first unpaused tick is the 60th counted, which completes one second.
    main->ProcessTick();
    EXPECT_EQ(s.GameTicks, 60);
    EXPECT_EQ(s.PlaySeconds, 1);
}

TEST_F(MainWindowTest, FadeIsNineTicksToBlackAndNineBack) {
    ASSERT_TRUE(Start());
    GameState& s = main->State();
    // State 1 fades towards black, starting here from alpha 0.
    s.FadeState = 1;
    s.FadeAlpha = 0;
    // Eight ticks bring the alpha to 240 while the fade is still in state 1.
    for (int i = 0; i < 8; ++i) main->ProcessTick();
    EXPECT_EQ(s.FadeState, 1);
    EXPECT_EQ(s.FadeAlpha, 240);
    // The ninth tick clamps the alpha at 255 and switches to state 2, the way back.
    main->ProcessTick();
    EXPECT_EQ(s.FadeState, 2);
    EXPECT_EQ(s.FadeAlpha, 255);
    for (int i = 0; i < 8; ++i) main->ProcessTick();
    EXPECT_EQ(s.FadeState, 2);
    // The ninth tick in state 2 ends the fade, leaving state 0 with alpha 0.
    main->ProcessTick();
    EXPECT_EQ(s.FadeState, 0);
    EXPECT_EQ(s.FadeAlpha, 0);
}

TEST_F(MainWindowTest, StockTotalFollowsTheStockEveryTick) {
    ASSERT_TRUE(Start());
    main->State().Stock[0] = 5;
    main->State().Stock[12] = 7;
    // The tick recomputes the total from the stock array, here 5 + 7 = 12.
    main->ProcessTick();
    EXPECT_EQ(main->State().StockTotal, 12);
}

TEST_F(MainWindowTest, LoadingReadsOneRecordPerTickAndNeverShowsTheEnd) {
    ASSERT_TRUE(Start(DataWithGraphics(5)));
    GameState& s = main->State();
    // StartLoading sets screen 1 and InGame before any record is read. Passing true begins a new
    // game, as the Money check below shows.
    main->StartLoading(true);
    EXPECT_EQ(s.GameScreen, 1);
    EXPECT_TRUE(s.InGame);
    TLoading* bar = nullptr;
    // The loading bar is an engine object, found by its type.
    for (int i = 0; i < main->Engine().Count(); ++i)
        if (auto* l = dynamic_cast<TLoading*>(main->Engine().Object(i))) bar = l;
    ASSERT_NE(bar, nullptr);
    std::vector<int> percents;
    // Each tick reads one record. With five records the bar shows 25, 50, 75 and 100 after the
    // first four ticks, while the screen stays on 1.
    for (int tick = 1; tick <= 4; ++tick) {
        main->ProcessTick();
        percents.push_back(bar->Percent);
        EXPECT_EQ(s.GameScreen, 1) << "tick " << tick;
    }
    EXPECT_EQ(percents, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_NE(main->Images().Find("img3.image"), nullptr);
    // img4 is still unread after four ticks, which shows that only one record is read per tick.
    EXPECT_EQ(main->Images().Find("img4.image"), nullptr);
    main->ProcessTick();  // the last record: the game starts in this tick
    EXPECT_EQ(s.GameScreen, 7);
    EXPECT_EQ(s.FadeState, 1);
    // The bar is only marked dead in this tick; the next tick removes it from the engine, as the
    // loop below checks.
    EXPECT_TRUE(bar->Dead());
    EXPECT_NE(main->Images().Find("img4.image"), nullptr);
    EXPECT_EQ(s.Money, 300);  // a new game
    main->ProcessTick();
    for (int i = 0; i < main->Engine().Count(); ++i)
        EXPECT_EQ(dynamic_cast<TLoading*>(main->Engine().Object(i)), nullptr) << "the bar is freed";
}

// A big sheet is named while loading but read only when first shown.
TEST_F(MainWindowTest, BigPicturesAreReadWhenFirstShown) {
    // Three records: two tiny ones and the 1024x1024 sheet.
    ASSERT_TRUE(Start(DataWithGraphics(2, 1024)));  // 4 MiB of pixels
    auto& device = static_cast<NullRenderDevice&>(platform->Device());
    main->StartLoading(true);
    // Three ticks read all three records and reach screen 7.
    for (int tick = 0; tick < 3; ++tick) main->ProcessTick();
    ASSERT_EQ(main->State().GameScreen, 7);
    // The texture count is taken after loading, before the big sheet is first asked for.
    const int textures = device.LiveTextures();
    // Find matches names regardless of case, so BIG.image finds the record named big.image, and
    // this first lookup creates its texture.
    const Image* big = main->Images().Find("BIG.image");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->width, 1024);
    EXPECT_NE(big->texture, 0u);
    // The first lookup adds exactly one texture. The second lookup, with the lower-case name,
    // returns the same Image and adds none.
    EXPECT_EQ(device.LiveTextures(), textures + 1);
    EXPECT_EQ(main->Images().Find("big.image"), big);
    EXPECT_EQ(device.LiveTextures(), textures + 1);

    // A sheet that an object of the started game already shows (a continued
    // game's building) is read as the loading ends, not on its first visit.
    main->State().GameScreen = 3;
    main->State().InGame = false;
    main->StartLoading(true);
    main->Images().Remove("big.image");
    // The hidden sprite stands for an object of the started game that shows the big sheet.
    TSprite& building = main->Engine().Create<TSprite>();
    building.SetImageName("big.image");
    building.Visible = false;
    const int before = device.LiveTextures();
    // The loop stops as soon as screen 7 is reached, after at most three ticks.
    for (int tick = 0; tick < 3 && main->State().GameScreen != 7; ++tick) main->ProcessTick();
    EXPECT_EQ(device.LiveTextures(), before + 1) << "read with the loading";
}

TEST_F(MainWindowTest, SingleRecordArchiveLoadsAtOnce) {
    ASSERT_TRUE(Start(DataWithGraphics(1)));
    main->StartLoading(true);
    main->ProcessTick();
    EXPECT_EQ(main->State().GameScreen, 7);
    EXPECT_NE(main->Images().Find("img0.image"), nullptr);
}

TEST_F(MainWindowTest, DeviceResetWaitsForAMultipleOf240Ticks) {
    ASSERT_TRUE(Start());
    GameState& s = main->State();
    InputEvent ev;
    ev.type = InputType::Activate;
    // Five ticks first, so GameTicks is 5, not a multiple of 240, when the window is activated.
    for (int i = 0; i < 5; ++i) main->ProcessTick();
    // An Activate event only marks the reset as pending.
    main->HandleEvent(ev);
    EXPECT_TRUE(s.DeviceResetPending);
    // The device is marked lost, so the reset has something to take and clear.
    platform->deviceLost = true;
    while (s.GameTicks < 239) main->ProcessTick();
    EXPECT_TRUE(s.DeviceResetPending);
    main->ProcessTick();  // GameTicks 239 -> 240
    main->ProcessTick();  // at 240: reset
    EXPECT_FALSE(s.DeviceResetPending);
    EXPECT_FALSE(platform->deviceLost);  // taken and handled
}

TEST_F(MainWindowTest, CurrentPlayerComesFromTheDefaultFile) {
    fs::create_directories("save");
    // Only the first line, up to CR LF, gives the player's name, and the second line is ignored.
    // The first line's 17 bytes are cut to 15 characters.
    WriteFile("save/default", "\xc2\xe0\xf1\xff\xc2\xe0\xf1\xff\xc2\xe0\xf1\xff\xc2\xe0\xf1\xff\xc2\r\nnext\r\n");
    ASSERT_TRUE(Start());
    // Windows-1251 on disk; at most 15 characters kept.
    EXPECT_EQ(main->State().PlayerName, "ВасяВасяВасяВас");
}

}  // namespace

namespace {

TEST_F(MainWindowTest, MusicStartsLoopedAndKeepsItsPlaceWhenReissued) {
    WriteFile("settings.opt", std::string("\x28\x46\x01", 3));  // music volume 70
    ASSERT_TRUE(Start());
    TSoundSystem* sounds = main->Sounds();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->Count(), 24);  // every sound of the game loaded
    const int music = sounds->IndexOf("music_01.mp3");
    ASSERT_GE(music, 0);
    // The handle is reached through the sound's index in Items.
    const SoundHandle handle = sounds->Items()[std::size_t(music)].Handle;
    // The null audio device keeps each handle's loop flag and volume, so they can be checked
    // directly.
    const auto* state = platform->audio.State(handle);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->loop);
    EXPECT_EQ(state->volume, 70);
    // Calls are cleared so that only the re-issues made during the ticks are counted.
    platform->audio.ClearCalls();
    for (int i = 0; i < 180; ++i) main->ProcessTick();  // three re-issues
    // 180 ticks with three re-issues means one re-issue per 60 ticks.
    int plays = 0, restarts = 0;
    for (const auto& call : platform->audio.Calls())
        if (call.op == NullAudioDevice::Op::Play && call.sound == handle) {
            ++plays;
            // started is set only when a play call began the track from its start.
            restarts += call.started;
        }
    EXPECT_EQ(plays, 3);
    EXPECT_EQ(restarts, 0);  // an already playing track just goes on
    EXPECT_TRUE(sounds->IsPlaying("music_01.mp3"));
}

}  // namespace

namespace {

TEST_F(MainWindowTest, ClosingSavesAFinishedTutorialsGameAndContinueBringsItBack) {
    fs::create_directories("save");
    WriteFile("save/default", "\xCC\xE0\xF8\xE0\r\n");  // "Маша" in the profile files' code page
    const std::string data = DataWithGraphics(1);
    ASSERT_TRUE(Start(data));
    // No save exists yet for this player.
    EXPECT_FALSE(main->HasSavedGame());
    main->StartLoading(true);
    main->ProcessTick();
    GameState& s = main->State();
    ASSERT_EQ(s.GameScreen, 7);
    // During the tutorial nothing is saved, not even on closing.
    main->FormDestroy();
    EXPECT_FALSE(fs::exists("save/Маша.sav"));

    ASSERT_TRUE(Start(data));
    main->StartLoading(true);
    main->ProcessTick();
    // Step 19 counts as a finished tutorial here, so FormDestroy now writes the player's save.
    main->State().TutorialStep = 19;
    main->State().Money = 4321;
    main->State().Stock[0] = 6;
    main->FormDestroy();
    ASSERT_TRUE(fs::exists("save/Маша.sav"));
    EXPECT_EQ(fs::file_size("save/Маша.sav"), 18176u);

    ASSERT_TRUE(Start(data));
    EXPECT_TRUE(main->HasSavedGame());
    // Passing false continues the saved game instead of starting a new one, and one tick loads the
    // single record and the save.
    main->StartLoading(false);
    main->ProcessTick();
    EXPECT_EQ(main->State().GameScreen, 7);
    EXPECT_EQ(main->State().Money, 4321);
    EXPECT_EQ(main->State().Stock[0], 6);
    EXPECT_EQ(main->State().TutorialStep, 19);
}

TEST_F(MainWindowTest, ADamagedSaveLeadsBackToTheMenu) {
    fs::create_directories("save");
    // The profile names Vasya, so the save read is save/Vasya.sav.
    WriteFile("save/default", "Vasya\r\n");
    WriteFile("save/Vasya.sav", "too short");
    ASSERT_TRUE(Start(DataWithGraphics(1)));
    main->StartLoading(false);
    // A save too short to read ends the loading on the menu, not in the game.
    main->ProcessTick();
    EXPECT_EQ(main->State().GameScreen, 3);
    EXPECT_FALSE(main->State().InGame);
    // Said on the menu, in the game's own letters, not in a system box.
    EXPECT_TRUE(platform->fatalErrors.empty());
    EXPECT_EQ(Notices(), std::vector<std::string>{TfrmMain::kLoadFailed});
}

TEST_F(MainWindowTest, ADamagedSaveIsContinuedFromTheSaveBeforeItAndLeftInPlace) {
    fs::create_directories("save");
    WriteFile("save/default", "Vasya\r\n");
    const std::string data = DataWithGraphics(1);
    ASSERT_TRUE(Start(data));
    // Two rounds save money 1111 and then 2222. Each FormDestroy writes a save, and Start opens
    // the window again for the next round.
    for (int money : {1111, 2222}) {
        main->StartLoading(true);
        main->ProcessTick();
        main->State().TutorialStep = 19;
        main->State().Money = money;
        main->FormDestroy();
        ASSERT_TRUE(Start(data));
    }
    // The last save damaged (an impossible game stage): the one before it is
    // continued, the player is told, and the damaged file stays for them.
    {
        // Opened for both reading and writing, so one byte is replaced in place without shortening
        // the file.
        std::fstream f("save/Vasya.sav", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(12);
        f.put(char(9));
    }
    // The write time is kept to show that loading leaves the damaged file as it was.
    const auto damaged = fs::last_write_time("save/Vasya.sav");
    main->StartLoading(false);
    main->ProcessTick();
    EXPECT_EQ(main->State().GameScreen, 7);
    // Money 1111 shows that the save made before the damaged one was loaded.
    EXPECT_EQ(main->State().Money, 1111);
    EXPECT_EQ(Notices(), std::vector<std::string>{TfrmMain::kLoadedBackup});
    EXPECT_EQ(fs::last_write_time("save/Vasya.sav"), damaged);
    EXPECT_TRUE(platform->fatalErrors.empty());
}

TEST_F(MainWindowTest, ASaveThatCannotBeWrittenIsSaidAndTheGameGoesOn) {
    fs::create_directories("save");
    WriteFile("save/default", "Vasya\r\n");
    ASSERT_TRUE(Start(DataWithGraphics(1)));
    main->StartLoading(true);
    main->ProcessTick();
    GameState& s = main->State();
    s.TutorialStep = 19;
    // Something the game cannot replace stands where the save goes.
    fs::create_directories("save/Vasya.sav/inside");
    while (s.GameTicks % 3600 != 0 || s.GameTicks == 0) main->ProcessTick();
    EXPECT_EQ(Notices(), std::vector<std::string>{TfrmMain::kSaveFailed});
    EXPECT_TRUE(platform->fatalErrors.empty());
    // The failure neither pauses the game nor stops its clock, as the next tick shows.
    EXPECT_FALSE(s.Paused);
    const auto ticks = s.GameTicks;
    main->ProcessTick();
    EXPECT_EQ(s.GameTicks, ticks + 1);
    // Once the way is clear, the next save is made.
    fs::remove_all("save/Vasya.sav");
    // One more 3600-tick period brings the next automatic save, now written as a regular file.
    for (int i = 0; i < 3600; ++i) main->ProcessTick();
    EXPECT_TRUE(fs::is_regular_file("save/Vasya.sav"));
}

}  // namespace
