// The main window under a hostile user: clicks queued in a stalled frame,
// clicks on buttons that are hidden or under the options, player names that
// try to leave the save folder, and special files where the settings or the
// profiles should be.
#include "app/TLoading.h"
#include "app/TMainMenuBtn.h"
#include "app/TfrmMain.h"
#include "game/screens/TGameBtn.h"
#include "platform/null/NullPlatform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

const std::string kData = std::string(ZELGARA_DATA_DIR) + "/";

// Points inside the buttons (menu: play, authors; game: options, market,
// buildings, field, rewards, seed shop).
constexpr int kPlay[2] = {500, 460}, kAuthors[2] = {500, 600};

class HostileAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("zelgara-hostile-" + std::to_string(::getpid()) + "-" +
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

    // Start-up on another thread, so that a start-up that blocks fails the
    // test instead of hanging it; `fifos` are released if it does.
    bool Start(const std::vector<std::string>& fifos = {}) {
        // A player of their own, unless the test brings one: without one
        // the player dialogs would take every click.
        if (!fs::exists("save/default", ec_)) {
            WriteFile("save/default", "Tester\r\n");
            WriteFile("save/players.lst", "Tester\r\n");
        }
        platform = std::make_unique<NullPlatform>(kData);
        main = std::make_unique<TfrmMain>(*platform, 42);
        auto started = std::async(std::launch::async, [this] { return main->FormCreate(); });
        if (started.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "start-up blocked";
            for (const std::string& f : fifos) {
                int fd = ::open(f.c_str(), O_RDWR | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
        }
        return started.get();
    }
    void Mouse(InputType type, int x, int y) {
        InputEvent ev;
        ev.type = type;
        ev.x = x;
        ev.y = y;
        main->HandleEvent(ev);
    }
    void Click(int x, int y) {
        Mouse(InputType::MouseMove, x, y);
        Mouse(InputType::LeftDown, x, y);
        Mouse(InputType::LeftUp, x, y);
    }
    void Press(Key key) {
        InputEvent ev;
        ev.type = InputType::KeyDown;
        ev.key = key;
        main->HandleEvent(ev);
    }
    int Count(const char* cls) {
        int n = 0;
        for (int i = 0; i < main->Engine().Count(); ++i)
            n += !main->Engine().Object(i)->Dead() && std::string(main->Engine().Object(i)->ClassName()) == cls;
        return n;
    }
    template <class T>
    T* Find(int kind) {
        for (int i = 0; i < main->Engine().Count(); ++i)
            if (auto* t = dynamic_cast<T*>(main->Engine().Object(i)); t && !t->Dead() && t->Kind == kind) return t;
        return nullptr;
    }
    void TickUntilField() {
        for (int i = 0; i < 2000 && main->State().GameScreen != 7; ++i) main->ProcessTick();
        ASSERT_EQ(main->State().GameScreen, 7);
        for (int i = 0; i < 30; ++i) main->ProcessTick();
    }
    void WriteFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path().empty() ? "." : path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path home_, previous_;
    std::error_code ec_;
    std::unique_ptr<NullPlatform> platform;
    std::unique_ptr<TfrmMain> main;
};

// Clicks queued in a stalled frame all arrive before the next tick.
TEST_F(HostileAppTest, TwoClicksOnPlayBeforeATickStartOneLoader) {
    ASSERT_TRUE(Start());
    Click(kPlay[0], kPlay[1]);
    Click(kPlay[0], kPlay[1]);
    EXPECT_EQ(Count("TLoading"), 1);
    main->StartLoading(true);  // and a direct second request changes nothing either
    EXPECT_EQ(Count("TLoading"), 1);
    TickUntilField();
    EXPECT_EQ(Count("TLoading"), 0);
}

TEST_F(HostileAppTest, HiddenMenuButtonsTakeNoClicksDuringTheLoading) {
    ASSERT_TRUE(Start());
    Click(kPlay[0], kPlay[1]);
    ASSERT_EQ(main->State().GameScreen, 1);
    for (int tick = 0; tick < 3; ++tick) {
        Click(kAuthors[0], kAuthors[1]);  // before and after the loader's ticks
        Click(kPlay[0], kPlay[1]);
        EXPECT_EQ(main->State().GameScreen, 1) << "tick " << tick;
        main->ProcessTick();
    }
    Press(Key::Space);  // the authors' key does nothing on the loading screen
    EXPECT_EQ(Count("TLoading"), 1);
    TickUntilField();
    EXPECT_EQ(Count("TLoading"), 0);
    // The menu stays hidden and dead to clicks in the game.
    Click(kAuthors[0], kAuthors[1]);
    EXPECT_EQ(main->State().GameScreen, 7);
}

// Every game button under the open options: none reopens them, none
// switches the screen, so Escape and the options keep working.
TEST_F(HostileAppTest, GameButtonsDoNothingWhileTheOptionsAreOpen) {
    ASSERT_TRUE(Start());
    Click(kPlay[0], kPlay[1]);
    TickUntilField();
    GameState& s = main->State();
    for (int kind = TGameBtn::Options; kind <= TGameBtn::GalleryOk; ++kind)
        if (TGameBtn* b = Find<TGameBtn>(kind)) b->Visible = true;  // as late in the game
    main->ProcessTick();  // the rectangles follow
    for (int kind = TGameBtn::Options; kind <= TGameBtn::GalleryOk; ++kind) {
        TGameBtn* b = Find<TGameBtn>(kind);
        ASSERT_NE(b, nullptr) << kind;
        ASSERT_FALSE(b->HitRect.Empty()) << kind;
        const int x = (b->HitRect.left + b->HitRect.right) / 2, y = (b->HitRect.top + b->HitRect.bottom) / 2;
        Click(TGameBtn::Options == kind ? x : 80, TGameBtn::Options == kind ? y : 26);  // open the options
        ASSERT_EQ(s.GameScreen, 2) << kind;
        ASSERT_EQ(s.PrevGameScreen, 7) << kind;
        Click(x, y);
        main->ProcessTick();
        EXPECT_EQ(s.GameScreen, 2) << "button " << kind;
        EXPECT_EQ(s.PrevGameScreen, 7) << "button " << kind;
        EXPECT_TRUE(s.Paused) << "button " << kind;
        main->continue_options_click();
        ASSERT_EQ(s.GameScreen, 7) << kind;
    }
}

// What happens to a name that tries to leave the save folder, spelled in
// the profile file (single-byte code page) as a hostile user would.
TEST_F(HostileAppTest, PlayerNamesNeverReachOutsideTheSaveFolder) {
    struct Case {
        std::string defaultFile;
        fs::path planted;  // a file the name would reach
        bool offered;      // "continue" shown
    };
    const Case cases[] = {
        {"../../outside\r\n", home_ / "outside.sav", false},
        {"..\r\n", "save/...sav", false},
        {std::string("\xC2\xE0\xF1\xFF\0x\r\n", 8), "save/\xC2\xE0\xF1\xFF", false},  // NUL cuts "save/Вася"
        {std::string("\0\r\n", 3), "save/.sav", false},
        {"sub/name\r\n", "save/sub/name.sav", false},
        {"\xC2\xE0\xF1\xFF\r\n", "save/\xC2\xE0\xF1\xFF.sav", true},  // Вася: a real saved game
        {"\xC2\xE0\xF1\xFF\r\n", "save/other.sav", false},
    };
    for (const Case& c : cases) {
        fs::remove_all("save");
        fs::remove(home_ / "outside.sav");
        WriteFile("save/default", c.defaultFile);
        WriteFile(c.planted, "SAVE");
        ASSERT_TRUE(Start());
        TMainMenuBtn* cont = Find<TMainMenuBtn>(TMainMenuBtn::Continue);
        ASSERT_NE(cont, nullptr);
        EXPECT_EQ(cont->Visible, c.offered) << c.defaultFile;
        main.reset();
    }
    // A folder named like the saved game is not one.
    fs::remove_all("save");
    WriteFile("save/default", "\xC2\xE0\xF1\xFF\r\n");
    fs::create_directories("save/\xC2\xE0\xF1\xFF.sav");
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Find<TMainMenuBtn>(TMainMenuBtn::Continue)->Visible);
}

TEST_F(HostileAppTest, FifosInPlaceOfTheSettingsAndProfilesDoNotBlockStartUp) {
    fs::create_directories("save");
    const std::vector<std::string> fifos = {"settings.opt", "save/default"};
    for (const std::string& f : fifos) ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0) << f;
    ASSERT_TRUE(Start(fifos));
    EXPECT_EQ(main->State().SoundVolume, 50);  // the defaults
    EXPECT_TRUE(platform->GetWindow().IsFullScreen());
    EXPECT_EQ(main->State().PlayerName, "");
    // Saving the settings leaves the FIFO alone instead of blocking.
    auto saved = std::async(std::launch::async, [this] { main->SaveSettings(); });
    EXPECT_EQ(saved.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "saving blocked";
    if (saved.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        int fd = ::open("settings.opt", O_RDONLY | O_NONBLOCK);  // release the writer
        saved.wait();
        ::close(fd);
    }
    struct stat st;
    ASSERT_EQ(::stat("settings.opt", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(HostileAppTest, SettingsAreSavedAndReadBackThroughARegularFile) {
    ASSERT_TRUE(Start());
    main->State().SoundVolume = 33;
    main->State().MusicVolume = 66;
    main->ToggleDisplayMode();
    main->SaveSettings();
    main.reset();
    ASSERT_TRUE(Start());
    EXPECT_EQ(main->State().SoundVolume, 33);
    EXPECT_EQ(main->State().MusicVolume, 66);
    EXPECT_FALSE(platform->GetWindow().IsFullScreen());
}

}  // namespace
