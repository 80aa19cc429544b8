/*
 * Checks that damaged or impossible saved games are refused, and that games saved at awkward
 * moments come back harmless. A sound record is broken one rule at a time, and FindSaveDamage must
 * report each change. A plot caught mid-sowing must restore without a second crop, and a deal that
 * has just ended or been cancelled must restore without being paid twice. Games are built in a
 * GameFixture, captured with CaptureGame, round-tripped through EncodeSaveRecord and
 * DecodeSaveRecord, and put into a fresh fixture with RestoreGame. Further tests cover the backup
 * kept beside each save, renaming a save stored under an older single-byte name, and a write under
 * a file size limit failing without ending the process.
 */
#include "../game/TestHost.h"
#include "game/contracts/TQDogovor.h"
#include "game/contracts/TQTimer.h"
#include "game/contracts/TQuest.h"
#include "game/field/TBag.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "game/field/TSemena.h"
#include "game/production/TBuilding.h"
#include "platform/RegularFile.h"
#include "save/SaveChecks.h"
#include "save/SaveGame.h"
#include "save/SaveRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <sys/resource.h>
#include <unistd.h>

using namespace zelgara;
using zelgara::testing::GameFixture;
namespace fs = std::filesystem;

namespace {

// Fixture for tests on a running game: a new game on tutorial step 19 and screen 7, the values
// under which SaveTest's world step autosaves.
struct SavedGameTest : ::testing::Test, GameFixture {
    SavedGameTest() {
        game.NewGame();
        state.TutorialStep = 19;
        state.GameScreen = 7;
        // One tick runs the world step once, so the game has been ticked before any test body
        // changes it.
        Tick();
    }
    // Round-trips the live game through the file encoding, so a test sees what a continued game
    // would read, including what the writer changes on the way out (a plot mid-sowing is written
    // with CropState 2).
    SaveRecord Capture() { return *DecodeSaveRecord(*EncodeSaveRecord(CaptureGame(game))); }
};

// A game with some of everything: built and upgraded buildings, a deal and an
// offer, bags, wheat. Each case breaks one rule of it.
SaveRecord SoundRecord(GameFixture& f) {
    GameState& s = f.state;
    s.ElevatorBuilt = s.MelnicaBuilt = s.MelnicaUpgrade1 = true;
    s.GameStage = 2;
    f.game.Production.RestoreBuilding(1, 1);
    f.game.Production.RestoreBuilding(2, 2);
    // Bags[1] in the record holds the big seed bags, so this bag is what the cases "bag with 99
    // uses" and "bag at infinity" break.
    f.game.Field.AddBag(BagKind::BigSeeds, 150, 300, 40).Uses = 9;
    // CreateOffer takes a slot, then a contract: this is the offer in slot 0 for contract 1,
    // accepted with the deal timer made below.
    TQDogovor& accepted = f.game.Contracts.CreateOffer(0, 1);
    s.Quests[1]->Offered = true;
    accepted.Accepted = true;
    accepted.SecondsLeft = 50;
    s.Quests[3]->Offered = true;
    // A second, waiting offer in slot 2 for contract 3 gives the offer cases one that is not
    // accepted.
    f.game.Contracts.CreateOffer(2, 3).SecondsLeft = 42;
    // CreateDealTimer takes the contract, the slot and the seconds, matching the accepted offer
    // above.
    f.game.Contracts.CreateDealTimer(1, 0, 99);
    s.QuestActive = true;
    // Sixty-one ticks, a little over one second at the 60 ticks per second the tests count with
    // elsewhere, move the clock and the countdowns before the capture.
    for (int i = 0; i < 61; ++i) f.Tick();
    // The sound record is read back through the file encoding, so each damage case is caught by
    // FindSaveDamage and not by the decoder.
    return *DecodeSaveRecord(*EncodeSaveRecord(CaptureGame(f.game)));
}

TEST_F(SavedGameTest, EveryValueOutsideWhatAGameHoldsIsRefused) {
    const SaveRecord sound = SoundRecord(*this);
    // The unbroken record must pass; otherwise every case below would pass for the wrong reason.
    ASSERT_EQ(FindSaveDamage(sound), std::nullopt);
    // The case "two accepted offers" only breaks a rule if the first offer is already accepted.
    ASSERT_TRUE(sound.Offers[0].Accepted);
    const double nan = std::nan("");
    // Each entry pairs a name with a change that breaks one rule of the sound record; the name is
    // printed with any failure.
    const std::vector<std::pair<const char*, std::function<void(SaveRecord&)>>> cases = {
        {"contract product past the table", [](SaveRecord& r) { r.Quests[1].Product1 = 13; }},
        {"second product 200", [](SaveRecord& r) { r.Quests[2].Product2 = 200; }},
        {"second product without amount", [](SaveRecord& r) { r.Quests[2].Product2 = 3, r.Quests[2].Amount2 = 0; }},
        {"offer in slot 5", [](SaveRecord& r) { r.Offers[1].SlotIndex = 5; }},
        {"two offers in one slot", [](SaveRecord& r) { r.Offers[1].SlotIndex = r.Offers[0].SlotIndex; }},
        {"offer of contract 7", [](SaveRecord& r) { r.Offers[1].QuestIndex = 7; }},
        {"slot table holds 4", [](SaveRecord& r) { r.DogovorSlots[1] = 4; }},
        {"two accepted offers", [](SaveRecord& r) { r.Offers[1].Accepted = true; }},
        {"offer alpha NaN", [nan](SaveRecord& r) { r.Offers[1].FadeAlpha = nan; }},
        {"warehouse level 7", [](SaveRecord& r) { r.SkladLevel = 7; }},
        {"scythe level 0", [](SaveRecord& r) { r.SborLevel = 0; }},
        {"field level 4", [](SaveRecord& r) { r.PoleLevel = 4; }},
        {"mill level 0", [](SaveRecord& r) { r.Buildings[1].Level = 0; }},
        {"mill level 1 with lines 2-3", [](SaveRecord& r) { r.Buildings[1].Level = 1; }},
        {"mill level 3 without lines 4-5", [](SaveRecord& r) { r.Buildings[1].Level = 3; }},
        {"upgrade flag without building", [](SaveRecord& r) { r.BuildingFlags[5] = true; }},
        {"line queue over capacity", [](SaveRecord& r) { r.Buildings[0].Lines[0].OutCount = 60; }},
        {"line fill infinite", [](SaveRecord& r) { r.Buildings[0].Lines[0].Fill = INFINITY; }},
        {"negative money", [](SaveRecord& r) { r.Money = -1717981920; }},
        {"negative stock", [](SaveRecord& r) { r.Stock[4] = -3; }},
        {"contract amount beyond any game", [](SaveRecord& r) { r.Quests[0].Amount1 = INT32_MAX; }},
        {"negative counter", [](SaveRecord& r) { r.Counters[2] = -1; }},
        {"negative game time", [](SaveRecord& r) { r.GameTicks = -60; }},
        {"timer in the future", [](SaveRecord& r) { r.EvilTimerStart = r.GameTicks + 1; }},
        {"plot at NaN", [nan](SaveRecord& r) { r.Plots[3].X = nan; }},
        {"plot far off screen", [](SaveRecord& r) { r.Plots[3].Y = 1e30; }},
        {"ten plots at level 1", [](SaveRecord& r) { r.Plots.push_back(r.Plots[0]); }},
        {"crop stage 9", [](SaveRecord& r) { r.Plots[2].HasCrop = true, r.Plots[2].CropState = 2, r.Plots[2].CropStage = 9; }},
        {"sown without crop", [](SaveRecord& r) { r.Plots[2].CropState = 2, r.Plots[2].HasCrop = false; }},
        {"bag with 99 uses", [](SaveRecord& r) { r.Bags[1][0].Uses = 99; }},
        {"bag at infinity", [](SaveRecord& r) { r.Bags[1][0].HomeX = INFINITY; }},
        {"price 0", [](SaveRecord& r) { r.Stalls[2].Price = 0; }},
        {"demand period 0", [](SaveRecord& r) { r.Stalls[2].DemandPeriod = 0; }},
        {"scythe over capacity", [](SaveRecord& r) { r.ScytheLoad = 4; }},
        {"deal seconds negative", [](SaveRecord& r) { r.Deal.SecondsLeft = -5; }},
        {"reward count 19", [](SaveRecord& r) { r.Counters[8] = 19; }},
    };
    for (const auto& [name, breakIt] : cases) {
        // Every case starts from a fresh copy, so one case's change can neither hide nor cause
        // another case's refusal.
        SaveRecord r = sound;
        breakIt(r);
        EXPECT_NE(FindSaveDamage(r), std::nullopt) << name;
    }
}

TEST_F(SavedGameTest, APlotSavedWhileBeingSownGrowsAndIsReapedOnce) {
    auto plots = All<TPole>();
    TPole& plot = *plots[4];
    // GroundState 1 is the state tilling leaves a plot in (see SaveTest); with CropState 1 the
    // plot takes seed.
    plot.GroundState = 1;
    plot.CropState = 1;
    TBag& bag = game.Field.AddBag(BagKind::SmallSeeds, 150, 300, 40);
    bag.Uses = 3;
    // Picking up the bag and clicking with tool 3 sows the plot; one tick later the sowing
    // animation runs and the crop already exists.
    bag.OnLMouseDown();  // the bag in hand
    state.CurrentTool = 3;
    plot.OnLMouseDown();
    Tick();
    ASSERT_TRUE(plot.SowAnim);
    ASSERT_TRUE(plot.HasCrop);

    // Saved mid-sowing: the record knows it as sown.
    const SaveRecord saved = Capture();
    EXPECT_EQ(saved.Plots[4].CropState, 2);
    EXPECT_EQ(FindSaveDamage(saved), std::nullopt);
    // A file of an older build wrote state 1 with the crop: the same game.
    SaveRecord older = saved;
    older.Plots[4].CropState = 1;
    ASSERT_EQ(FindSaveDamage(older), std::nullopt);

    // Both records must restore to the same game: CropState 2 and exactly one crop.
    for (const SaveRecord* record : std::initializer_list<const SaveRecord*>{&saved, &older}) {
        GameFixture other;
        RestoreGame(other.game, *record);
        TPole& back = *other.All<TPole>()[4];
        EXPECT_EQ(back.CropState, 2);
        // Sowing again does nothing: one crop to a plot.
        other.state.CurrentTool = 3;
        // A second click with the sowing tool on the restored plot must not add another wheat
        // object.
        back.OnLMouseDown();
        EXPECT_EQ(other.All<TPshenica>().size(), 1u);
        // The loop covers ripening for a crop planted at the save; the assertion after it checks
        // the crop is ripe.
        for (int i = 0; i < 5 * 300 + 10; ++i) other.Tick();
        ASSERT_TRUE(back.Wheat && back.Wheat->Ripe);
        // Tool 2 harvests a ripe plot; after 6 * 60 ticks the scythe holds one load, and the plot
        // and its wheat are gone.
        other.state.CurrentTool = 2;
        back.OnLMouseDown();
        ASSERT_TRUE(back.IsHarvesting);
        for (int i = 0; i < 6 * 60; ++i) other.Tick();
        EXPECT_EQ(other.state.ScytheLoad, 1);
        EXPECT_FALSE(back.HasCrop);
        EXPECT_TRUE(other.All<TPshenica>().empty());
    }
}

TEST_F(SavedGameTest, ADealThatHasJustEndedIsNotSavedNorPaidAgain) {
    // A deal for wheat that the stock already covers completes on the next tick.
    state.Quests[2]->Product1 = 0;
    state.Quests[2]->Product2 = 0;
    state.Quests[2]->Amount1 = 3;
    state.Quests[2]->Amount2 = 0;
    state.Quests[2]->Offered = true;
    TQDogovor& icon = game.Contracts.CreateOffer(1, 2);
    icon.Accepted = true;
    icon.SecondsLeft = 100;
    game.Contracts.CreateDealTimer(2, 1, 100);
    state.QuestActive = true;
    state.Stock[0] = 3;
    // Find the tick after which the deal is paid but its icon still stands.
    for (int i = 0; i < 3 && state.QuestActive; ++i) Tick();
    ASSERT_FALSE(state.QuestActive);
    // A restored game must keep exactly this money and this done count; paying the deal again
    // would change both.
    const int money = state.Money, done = state.QuestsDone;

    const SaveRecord r = Capture();
    EXPECT_FALSE(r.QuestActive);
    // Slot 10 marks an unused offer record, so no offer in a real slot may still be accepted once
    // the deal is paid.
    for (const SaveRecord::Offer& o : r.Offers) EXPECT_FALSE(o.SlotIndex != 10 && o.Accepted);
    // Slot 1 of the slot table is written as empty (10), even though the icon still stands in the
    // live game.
    EXPECT_EQ(r.DogovorSlots[1], 10);
    ASSERT_EQ(FindSaveDamage(r), std::nullopt);

    // An older build wrote the accepted icon with a zeroed deal; continuing
    // either file starts no deal and pays nothing.
    SaveRecord older = r;
    older.Offers[2] = {0, 0, 0, false, true, 0, 255, 60};
    older.Quests[0].Offered = true;
    older.DogovorSlots[0] = 0;
    older.Deal = {};
    ASSERT_EQ(FindSaveDamage(older), std::nullopt);
    // The new record and the older one go through the same checks.
    for (const SaveRecord* record : std::initializer_list<const SaveRecord*>{&r, &older}) {
        GameFixture other;
        RestoreGame(other.game, *record);
        EXPECT_FALSE(other.state.QuestActive);
        EXPECT_FALSE(other.game.Contracts.QuestTimer);
        // Three seconds of ticks give a wrongly restored deal time to complete or fail and so
        // change the money.
        for (int i = 0; i < 3 * 60; ++i) other.Tick();
        EXPECT_EQ(other.state.Money, money);
        EXPECT_EQ(other.state.QuestsDone, done);
        // Every contract can be offered again; every slot takes an offer.
        for (int q = 0; q < 5; ++q) {
            ASSERT_TRUE(other.state.Quests[q]);
            bool shown = false;
            for (int slot = 0; slot < 3; ++slot)
                if (auto* o = other.game.Contracts.OfferInSlot(slot); o && o->QuestIndex == q) shown = true;
            EXPECT_EQ(other.state.Quests[q]->Offered, shown) << q;
        }
        // Three AddDogovor calls must fill all three slots, which shows that none is still held by
        // the ended deal.
        for (int i = 0; i < 3; ++i) other.game.Contracts.AddDogovor();
        for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(other.game.Contracts.OfferInSlot(slot)) << slot;
    }
}

TEST_F(SavedGameTest, ACancelledDealSavedBeforeItFailsComesBackEnded) {
    state.Quests[1]->Offered = true;
    TQDogovor& icon = game.Contracts.CreateOffer(0, 1);
    icon.Accepted = true;
    icon.SecondsLeft = 100;
    TQTimer& timer = game.Contracts.CreateDealTimer(1, 0, 100);
    state.QuestActive = true;
    // "Отказаться": the timer is zeroed, the failure comes on the next tick.
    timer.SecondsLeft = 0;
    // QuestActive is already cleared, so the capture falls between the cancel and the tick on
    // which the failure would come.
    state.QuestActive = false;
    const SaveRecord r = Capture();
    EXPECT_FALSE(r.QuestActive);
    // The cancelled offer is written as unused (slot 10).
    EXPECT_EQ(r.Offers[0].SlotIndex, 10);
    GameFixture other;
    const int money = state.Money;
    RestoreGame(other.game, r);
    // Two seconds of ticks give a restored deal time to fail or pay; neither money nor the done
    // count may change.
    for (int i = 0; i < 120; ++i) other.Tick();
    EXPECT_EQ(other.state.Money, money);
    EXPECT_EQ(other.state.QuestsDone, 0);
    // The slot is free again and contract 1 can be offered anew.
    EXPECT_FALSE(other.game.Contracts.OfferInSlot(0));
    EXPECT_FALSE(other.state.Quests[1]->Offered);
}

TEST(SaveTables, AnIndexOutsideATableStopsTheProgram) {
    GameState s;
    // Stock takes indexes 0..12 and RewardGot takes 1..18; an index outside either stops the
    // program with the message EXPECT_DEATH matches.
    EXPECT_DEATH(s.Stock[13]++, "index 13 outside the table 0..12");
    EXPECT_DEATH(s.RewardGot[0] = true, "index 0 outside the table 1..18");
}

struct BackupTest : SavedGameTest {
    // The folder name carries the process id, so parallel test processes do not share it; it is
    // removed before and after each test.
    fs::path dir = fs::temp_directory_path() / ("zelgara-backup-" + std::to_string(::getpid()));
    std::string path;
    BackupTest() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A Cyrillic player name puts UTF-8 into the save path.
        path = (dir / "Игрок.sav").string();
    }
    ~BackupTest() override { fs::remove_all(dir); }
    // Overwrites the single byte at offset 12 in place with the value 77, leaving the file's size
    // unchanged; ReadSaveFile then refuses the file.
    static void Damage(const std::string& file) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(12);  // the game stage byte
        f.put(char(77));
    }
    // Whole file contents, used to check that a load leaves both files unchanged byte for byte.
    static std::string Bytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(BackupTest, TheSaveBeforeTheLastIsKeptAndContinuedWhenTheLastIsDamaged) {
    state.Money = 100;
    ASSERT_TRUE(WriteSaveFile(path, CaptureGame(game)));
    EXPECT_FALSE(fs::exists(BackupPath(path)));  // nothing before the first save
    state.Money = 200;
    ASSERT_TRUE(WriteSaveFile(path, CaptureGame(game)));
    // After the second write the backup holds the first save (100) and the main file the second
    // (200).
    EXPECT_EQ(ReadSaveFile(BackupPath(path))->Money, 100);
    EXPECT_EQ(ReadSaveFile(path)->Money, 200);

    // With a sound main file, the main file is used and not the backup.
    LoadedSave loaded = ReadSaveOrBackup(path);
    ASSERT_TRUE(loaded.record);
    EXPECT_FALSE(loaded.fromBackup);
    EXPECT_EQ(loaded.record->Money, 200);

    // Once the main file is damaged, ReadSaveFile refuses it and ReadSaveOrBackup falls back to
    // the backup, setting fromBackup.
    Damage(path);
    EXPECT_FALSE(ReadSaveFile(path));
    loaded = ReadSaveOrBackup(path);
    ASSERT_TRUE(loaded.record);
    EXPECT_TRUE(loaded.fromBackup);
    EXPECT_EQ(loaded.record->Money, 100);

    // The next save replaces the damaged file but keeps the sound backup.
    state.Money = 300;
    ASSERT_TRUE(WriteSaveFile(path, CaptureGame(game)));
    EXPECT_EQ(ReadSaveFile(BackupPath(path))->Money, 100);
    EXPECT_EQ(ReadSaveFile(path)->Money, 300);
}

TEST_F(BackupTest, WhenBothAreDamagedNothingIsContinuedAndBothStay) {
    // Two writes, so both the main file and the backup exist.
    ASSERT_TRUE(WriteSaveFile(path, CaptureGame(game)));
    ASSERT_TRUE(WriteSaveFile(path, CaptureGame(game)));
    Damage(path);
    Damage(BackupPath(path));
    // The contents are taken after the damage and before the load: the load must neither repair,
    // delete nor rotate either file.
    const std::string main = Bytes(path), backup = Bytes(BackupPath(path));
    const LoadedSave loaded = ReadSaveOrBackup(path);
    EXPECT_FALSE(loaded.record);
    // HasSaveOrBackup still reports a save, since both files stay on disk.
    EXPECT_TRUE(HasSaveOrBackup(path));
    EXPECT_EQ(Bytes(path), main);
    EXPECT_EQ(Bytes(BackupPath(path)), backup);
}

}  // namespace

namespace {

TEST(SaveFileNames, ASaveUnderAnOlderBuildsSingleByteNameIsRenamedNotLost) {
    // Works in its own folder made current, since the save paths are relative to a "save" folder;
    // the previous current folder is restored at the end.
    const fs::path home = fs::temp_directory_path() / ("zelgara-legacy-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "save");
    const fs::path previous = fs::current_path();
    fs::current_path(home);
    auto write = [](const std::string& file, const char* text) { std::ofstream(file, std::ios::binary) << text; };
    // A main file and a backup under the single-byte form of one name; both must end up under the
    // UTF-8 name with their contents kept.
    write("save/\xCC\xE0\xF8\xE0.sav", "MASHA");
    write("save/\xCC\xE0\xF8\xE0.sav.bak", "MASHA-BEFORE");
    // Both forms exist for Вася: the UTF-8 file is never replaced.
    write("save/\xC2\xE0\xF1\xFF.sav", "OLD-VASYA");
    write("save/Вася.sav", "VASYA");
    AdoptLegacySaveName("Маша");
    AdoptLegacySaveName("Вася");
    AdoptLegacySaveName("Ivan");  // nothing to do, nothing made
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator("save")) files.insert(e.path().filename().string());
    // The first name's two files are renamed; the second name keeps its UTF-8 file and its
    // single-byte file stays as it was; the third name makes nothing.
    EXPECT_EQ(files, (std::set<std::string>{"Маша.sav", "Маша.sav.bak", "Вася.sav", "\xC2\xE0\xF1\xFF.sav"}));
    EXPECT_TRUE(HasSaveOrBackup("save/Маша.sav"));
    std::ifstream in("save/Маша.sav");
    // The renamed main file keeps its contents.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "MASHA");
    fs::current_path(previous);
    fs::remove_all(home);
}

}  // namespace

namespace {

TEST(SaveFileLimits, AFileSizeLimitFailsTheSaveNotTheProgram) {
    const fs::path dir = fs::temp_directory_path() / ("zelgara-fsize-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "Игрок.sav").string();
    GameFixture f;
    f.game.NewGame();
    f.state.Money = 321;
    // This first save, with money 321, must survive the failed save whole.
    ASSERT_TRUE(WriteSaveFile(path, CaptureGame(f.game)));
    // Under a limit smaller than a record the write fails; without the
    // signal ignored the kernel would end the process.
    auto saveUnderALimit = [&] {
        KeepRunningPastFileSizeLimit();
        rlimit limit{};
        // 4096 bytes is below a record's 18176 bytes (see SaveTest), so the write cannot complete.
        limit.rlim_cur = limit.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        f.state.Money = 999;
        // _Exit ends the death-test child at once; exit code 0 means WriteSaveFile reported the
        // failure, and 1 means it claimed success.
        std::_Exit(WriteSaveFile(path, CaptureGame(f.game)) ? 1 : 0);
    };
    // EXPECT_EXIT runs the lambda in a child process, so the limit and the ignored signal never
    // reach this test process.
    EXPECT_EXIT(saveUnderALimit(), ::testing::ExitedWithCode(0), "");
    // The main file still holds 321, not 999.
    EXPECT_EQ(ReadSaveFile(path)->Money, 321);
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files.insert(e.path().filename().string());
    EXPECT_EQ(files, std::set<std::string>{"Игрок.sav"});  // no temporary file left
    fs::remove_all(dir);
}

}  // namespace
