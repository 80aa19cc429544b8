/*
 * Tests the file form of the save record and a full save and continue. Reals are written in a
 * ten-byte extended format and must read back to the same value. A record filled in many fields
 * must encode to exactly 18176 bytes, with fields at fixed offsets, and decode back unchanged;
 * input that is short, long or over a limit is refused on both sides. Save file names must stay
 * inside the save folder, and a failed write must leave the previous file whole. The game tests
 * capture a running game, encode and decode it, restore it into a fresh GameFixture, and check it
 * holds the same state and goes on the same way.
 */
#include "../game/TestHost.h"
#include "game/field/TBag.h"
#include "game/field/TObrabotka.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "game/field/TSklad.h"
#include "game/contracts/TQDogovor.h"
#include "game/contracts/TQTimer.h"
#include "game/contracts/TQuest.h"
#include "game/market/TRCell.h"
#include "game/production/TBuilding.h"
#include "game/production/TIndikator.h"
#include "platform/RegularFile.h"
#include "save/SaveGame.h"
#include "save/SaveRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace zelgara;
using zelgara::testing::GameFixture;
namespace fs = std::filesystem;

namespace {

std::size_t Utf8Length(const std::string& s) {
    std::size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which gives code points;
    // a two-byte Cyrillic letter counts once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

TEST(SaveRecord, ExtendedRealsKeepTheirValue) {
    // The values span zero, signs, very large and very small magnitudes, the smallest subnormal
    // double and pi.
    for (double v : {0.0, 1.0, 0.5, 419.0, -123.25, 1e300, -1e-300, 5e-324, 3.141592653589793})
        EXPECT_EQ(ReadExtended([&] {
                      // The static buffer outlives the lambda, so ReadExtended reads bytes that
                      // are still valid.
                      static std::uint8_t b[10];
                      WriteExtended(v, b);
                      return b;
                  }()),
                  v)
            << v;
    std::uint8_t b[10];
    WriteExtended(1.0, b);
    // 1.0 must give exactly this byte pattern, which fixes the byte order of the format.
    const std::uint8_t one[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(std::memcmp(b, one, 10), 0);
    WriteExtended(-2.0, b);
    EXPECT_EQ(b[9], 0xC0);
    EXPECT_EQ(b[8], 0x00);
    // Infinity must come back as infinity.
    WriteExtended(INFINITY, b);
    EXPECT_TRUE(std::isinf(ReadExtended(b)));
}

// Sets a non-default value in each field the encoding test checks, so a field that is dropped or
// written at the wrong place shows as a mismatch.
SaveRecord FullRecord() {
    SaveRecord r;
    r.GameTicks = 123456789012LL;
    // A negative value checks the sign: its low byte in the file is 0xFB.
    r.Money = -5;
    r.GameStage = 3;
    r.QuestActive = true;
    r.DogovorInterval = 77;
    r.DogovorTimerStart = 9000;
    // 21 letters and signs, each one byte in the single-byte form, so the length byte in the file
    // reads 21 although the UTF-8 string is longer.
    r.LastEventText = "Саранча съела урожай!";
    r.EvilTimerStart = 4242;
    r.EvilInterval = 700;
    for (int i = 0; i < 13; ++i) r.Stock[std::size_t(i)] = i * 3;
    r.PlotCount = 24;
    r.ScytheLoad = 2;
    r.PoleLevel = 2;
    r.SkladLevel = 3;
    r.ObrabLevel = 2;
    r.SborLevel = 1;
    r.TopZ = 61;
    r.Counters = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    SaveRecord::Plot p;
    p.X = 419;
    p.Y = 260.5;
    p.Z = 10;
    p.GroundState = 1;
    p.CropState = 2;
    p.Fertilised = true;
    p.Id = 7;
    p.IsTilling = true;
    p.TillStart = 111;
    p.HasCrop = true;
    p.CropStage = 4;
    p.CropRipe = false;
    p.CropStageStart = 333;
    // 49 plots is the most the file takes; 50 is refused by both the encoder and the decoder.
    r.Plots.assign(49, p);
    r.Bags[1] = {{15, 130.0f, 390.5f}, {3, 140.0f, 300.0f}};
    // A negative demand period checks that it is read back sign-extended.
    r.Stalls[3] = {false, -7, 98765, 19, 30, 98, 12};
    r.BuildingFlags = {true, true, true, false, true, false, false, false, false, false};
    r.Buildings[0] = {2, false, {{3, 4, 10, 20, 0.75, 5000, true}}};
    // The empty middle line checks that a default line keeps its place between two filled ones.
    r.Buildings[1] = {1, true, {{1, 2, 3, 4, 0.5, 6, false}, {}, {7, 8, 9, 10, 0.25, 11, true}}};
    r.Buildings[2] = {3, true, {{5, 5, 5, 5, 1.0, 5, true}}};
    r.Quests[4] = {"ООО \"Колосок\"", "Здравствуйте! Срочно нужно:", 1500, 2, 7, 30, 12, 240, 4, 0, true};
    r.Offers[1] = {1, 4, 88, true, true, 0.5, 255, 3};
    r.DogovorSlots = {1, 4, 0};
    r.Deal = {4, 1, 120, 5, 0};
    // The record's array is zero-based: index 0 is written at the "reward 1" byte and index 17 at
    // the "reward 18" byte.
    r.RewardGot[0] = r.RewardGot[17] = true;
    return r;
}

TEST(SaveRecord, EveryFieldSurvivesTheFileAtItsPlace) {
    const SaveRecord r = FullRecord();
    const auto bytes = EncodeSaveRecord(r);
    ASSERT_TRUE(bytes);
    // The decoder takes exactly this size, as the next test shows with one byte fewer and one byte
    // more.
    ASSERT_EQ(bytes->size(), 18176u);
    // A few places fixed by the file's layout.
    EXPECT_EQ((*bytes)[8], 0xFB);          // Money -5, little-endian
    EXPECT_EQ((*bytes)[368], 49);          // plot count
    EXPECT_EQ((*bytes)[9532], 2);          // big seed bags
    EXPECT_EQ((*bytes)[18156], 1);         // reward 1
    EXPECT_EQ((*bytes)[18156 + 17], 1);    // reward 18
    EXPECT_EQ((*bytes)[32], 21);           // the event text's length in single bytes
    EXPECT_EQ((*bytes)[18008 + 40], 1);    // second offer record: slot 1
    EXPECT_EQ((*bytes)[18008], 10);        // first: unused

    const auto back = DecodeSaveRecord(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GameTicks, r.GameTicks);
    EXPECT_EQ(back->Money, -5);
    EXPECT_EQ(back->LastEventText, r.LastEventText);
    EXPECT_EQ(back->Stock, r.Stock);
    EXPECT_EQ(back->Counters, r.Counters);
    ASSERT_EQ(back->Plots.size(), 49u);
    EXPECT_EQ(back->Plots[48].Y, 260.5);
    EXPECT_EQ(back->Plots[48].CropStageStart, 333);
    EXPECT_EQ(back->Bags[1].size(), 2u);
    EXPECT_EQ(back->Bags[1][0].HomeY, 390.5f);
    EXPECT_EQ(back->Stalls[3].DemandPeriod, -7);  // sign-extended
    EXPECT_EQ(back->Stalls[3].Price, 98);
    EXPECT_EQ(back->Stalls[3].OnSale, 12);
    // Lines follow the upgrade flags: the mill has lines 1-3, the bakery 1.
    ASSERT_EQ(back->Buildings[1].Lines.size(), 3u);
    EXPECT_EQ(back->Buildings[1].Lines[2].Fill, 0.25);
    EXPECT_TRUE(back->Buildings[1].Working);
    ASSERT_EQ(back->Buildings[0].Lines.size(), 1u);
    EXPECT_TRUE(back->Buildings[0].Lines[0].Running);
    EXPECT_EQ(back->Buildings[3].Lines.size(), 0u);  // not built
    EXPECT_EQ(back->Quests[4].Sender, "ООО \"Колосок\"");
    EXPECT_EQ(back->Quests[4].Product2, 7);
    EXPECT_EQ(back->Offers[0].SlotIndex, 10);
    EXPECT_EQ(back->Offers[1].FadeAlpha, 255);
    EXPECT_EQ(back->Deal.SecondsLeft, 120);
    EXPECT_EQ(back->RewardGot, r.RewardGot);
}

TEST(SaveRecord, DamageAndOverflowAreRefused) {
    SaveRecord r = FullRecord();
    auto bytes = *EncodeSaveRecord(r);
    // One byte short and one byte long are both refused.
    EXPECT_FALSE(DecodeSaveRecord(std::span(bytes).first(18175)));
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(DecodeSaveRecord(longer));
    auto badPlots = bytes;
    // A plot count of 50, one more than the file holds.
    badPlots[368] = 50;
    EXPECT_FALSE(DecodeSaveRecord(badPlots));
    auto negative = bytes;
    // Byte 371 is the high byte of the little-endian count that starts at 368; 0xFF there makes
    // the count negative.
    negative[371] = 0xFF;
    EXPECT_FALSE(DecodeSaveRecord(negative));
    auto badBags = bytes;
    // Sets that byte to 201, one more than the 200 bags of a kind the save keeps.
    badBags[7128] = 201;
    EXPECT_FALSE(DecodeSaveRecord(badBags));
    // The encoder refuses a record with too many plots rather than cutting it short.
    r.Plots.resize(50);
    EXPECT_FALSE(EncodeSaveRecord(r));
}

TEST(SaveFile, NamesStayInsideTheSaveFolder) {
    // UTF-8, as every file name of the system; older builds wrote the
    // single-byte form.
    EXPECT_EQ(SaveFilePath("Маша").value(), "save/Маша.sav");
    EXPECT_EQ(LegacyPlayerSavePath("Маша").value(), "save/\xCC\xE0\xF8\xE0.sav");
    // An ASCII name gives the same path in both forms.
    EXPECT_EQ(SaveFilePath("Ivan").value(), LegacyPlayerSavePath("Ivan").value());
    // A 15-letter name gives 24 characters: "save/" (5) plus 15 plus ".sav" (4).
    EXPECT_EQ(Utf8Length(SaveFilePath("ПятнадцатьБукв1").value()), 24u);
    EXPECT_FALSE(SaveFilePath("Jürgen\xE2\x80\xA8"));  // a character without a single-byte form
    // Empty and dot names, path separators and control characters are all refused, so no name
    // leads out of the save folder.
    for (const char* bad : {"", "..", ".", "../../outside", "a/b", "a\\b", "tab\there"})
        EXPECT_FALSE(SaveFilePath(bad)) << bad;
    // The length argument keeps the NUL inside the string; without it the name would end at "nul".
    EXPECT_FALSE(SaveFilePath(std::string("nul\0x", 5)));
}

TEST(SaveFile, AFailedWriteLeavesThePreviousFileWhole) {
    const fs::path dir = fs::temp_directory_path() / "zelgara-save-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "Игрок.sav").string();
    GameFixture fixture;
    fixture.game.NewGame();
    fixture.state.Money = 555;
    SaveRecord first = CaptureGame(fixture.game);
    ASSERT_TRUE(WriteSaveFile(path, first));
    EXPECT_EQ(ReadSaveFile(path)->Money, 555);
    // A record that cannot be written changes nothing on disk.
    SaveRecord bad = first;
    bad.Money = 1;
    // A record with 60 plots cannot be encoded, so the write fails and the old file stays as it
    // was.
    bad.Plots.resize(60);
    EXPECT_FALSE(WriteSaveFile(path, bad));
    EXPECT_EQ(ReadSaveFile(path)->Money, 555);
    // No temporary file is left behind.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // A folder where the file should be, a short file: no game, no crash.
    fs::create_directories(dir / "folder.sav");
    EXPECT_FALSE(ReadSaveFile((dir / "folder.sav").string()));
    std::ofstream(dir / "short.sav") << "abc";
    EXPECT_FALSE(ReadSaveFile((dir / "short.sav").string()));
    EXPECT_FALSE(ReadSaveFile((dir / "missing.sav").string()));
    fs::remove_all(dir);
}

// Starts a new game on screen 7 and ticks it once, without setting the tutorial step.
struct SaveGameTest : ::testing::Test, GameFixture {
    SaveGameTest() {
        game.NewGame();
        state.GameScreen = 7;
        Tick();
    }
};

TEST_F(SaveGameTest, AGameComesBackAsItWasAndGoesOnTheSameWay) {
    auto plots = All<TPole>();
    // A plot with a ripening crop, one in the middle of tilling.
    plots[1]->GroundState = 1;
    plots[1]->CropState = 2;
    plots[1]->PlantWheat();
    for (int i = 0; i < 700; ++i) Tick();
    ASSERT_EQ(plots[1]->Wheat->Stage, 2);
    // Tool 1 starts tilling plot 0; 100 ticks later the animation still runs, so it is saved
    // mid-work.
    state.CurrentTool = 1;
    plots[0]->OnLMouseDown();
    for (int i = 0; i < 100; ++i) Tick();
    ASSERT_TRUE(plots[0]->TillAnim);
    game.Field.AddBag(BagKind::BigSeeds, 150, 300, 40).Uses = 9;
    game.Field.Sklad->Level = 2;
    state.Money = 777;
    state.Stock[0] = 5;
    game.Market.Cells[0]->OnSale = 3;
    game.Market.Cells[0]->Spinner->Price = 17;
    game.Market.UnlockCell(4);
    state.RewardGot[3] = true;
    state.RewardsCount = 1;
    // The restored animation must keep this start tick, so the tilling ends at the same tick in
    // both games.
    const std::int64_t tillStart = plots[0]->TillAnim->StartTick;

    const SaveRecord saved = CaptureGame(game);
    const auto bytes = EncodeSaveRecord(saved);
    ASSERT_TRUE(bytes);

    GameFixture other;
    RestoreGame(other.game, *DecodeSaveRecord(*bytes));
    GameState& s = other.state;
    EXPECT_EQ(s.Money, 777);
    EXPECT_EQ(s.GameTicks, state.GameTicks);
    EXPECT_EQ(s.TutorialStep, 19);
    EXPECT_FALSE(s.Paused);
    EXPECT_EQ(s.Stock[0], 5);
    EXPECT_TRUE(s.RewardGot[3]);
    EXPECT_EQ(other.game.Field.SkladLevel(), 2);
    auto restored = other.All<TPole>();
    ASSERT_EQ(restored.size(), 9u);
    EXPECT_FLOAT_EQ(restored[4]->X, plots[4]->X);
    ASSERT_TRUE(restored[0]->TillAnim);
    EXPECT_EQ(restored[0]->TillAnim->StartTick, tillStart);
    ASSERT_TRUE(restored[1]->Wheat);
    EXPECT_EQ(restored[1]->Wheat->Stage, 2);
    EXPECT_FLOAT_EQ(restored[1]->Wheat->Y, plots[1]->Wheat->Y);
    EXPECT_EQ(restored[1]->Wheat->ImageName(), plots[1]->Wheat->ImageName());
    auto bags = other.All<TSemenaBig>();
    ASSERT_EQ(bags.size(), 1u);
    EXPECT_EQ(bags[0]->Uses, 9);
    EXPECT_EQ(other.game.Market.Cells[0]->OnSale, 3);
    EXPECT_EQ(other.game.Market.Cells[0]->Price(), 17);
    // Only the unlocked cell 4 comes back unlocked; cell 5 stays locked.
    EXPECT_FALSE(other.game.Market.Cells[4]->Locked);
    EXPECT_TRUE(other.game.Market.Cells[5]->Locked);

    // Both games go on alike: the tilling ends at the same tick, the crop
    // ripens at the same tick.
    for (int i = 0; i < 1200; ++i) {
        Tick();
        other.Tick();
        // The two games are compared on every tick, so any shift in timing fails at the first tick
        // that differs.
        ASSERT_EQ(plots[0]->GroundState, restored[0]->GroundState) << "tick " << i;
        ASSERT_EQ(plots[1]->Wheat->Stage, restored[1]->Wheat->Stage) << "tick " << i;
    }
    EXPECT_EQ(restored[0]->GroundState, 1);
    EXPECT_TRUE(restored[1]->Wheat->Ripe);
}

TEST_F(SaveGameTest, OnlyTwoHundredBagsOfAKindAreKept) {
    // (An empty bag, which goes on its next tick, is not kept at all.)
    game.Field.AddBag(BagKind::SmallSeeds, 130, 250, 40).Uses = 0;
    // Uses run 1..201; only the first 200 bags are kept, so the last one kept has 200 uses.
    for (int i = 1; i <= 201; ++i) game.Field.AddBag(BagKind::SmallSeeds, 130, 250, 40).Uses = i;
    const SaveRecord r = CaptureGame(game);
    ASSERT_EQ(r.Bags[0].size(), 200u);
    EXPECT_EQ(r.Bags[0].front().Uses, 1);
    EXPECT_EQ(r.Bags[0].back().Uses, 200);
    // The trimmed record must still encode.
    EXPECT_TRUE(EncodeSaveRecord(r));
}

TEST_F(SaveGameTest, TheWorldStepSavesOnceAMinuteAfterTheTutorial) {
    state.TutorialStep = 1;
    while (state.GameTicks % 3600 != 3599) Tick();
    Tick();
    EXPECT_EQ(host.saves, 0);
    state.TutorialStep = 19;
    for (int i = 0; i < 3600; ++i) Tick();
    EXPECT_EQ(host.saves, 1);
    state.GameScreen = 3;  // not from the menu
    for (int i = 0; i < 3600; ++i) Tick();
    EXPECT_EQ(host.saves, 1);
}

TEST_F(SaveGameTest, BuildingsComeBackWithTheirLinesMidWork) {
    state.ElevatorBuilt = state.MelnicaBuilt = state.MelnicaUpgrade1 = true;
    game.Production.RestoreBuilding(1, 1);
    TBuilding& mill = game.Production.RestoreBuilding(2, 2);
    mill.Working = true;
    TIndikator& line3 = *mill.Lines[3];
    // A count of 4 on the output icon reads back as a queue of 4.
    line3.OutIco->Count = 4;
    line3.StartTick = 1234;
    line3.Running = true;
    line3.Fill = 1.0;

    const auto bytes = EncodeSaveRecord(CaptureGame(game));
    ASSERT_TRUE(bytes);
    const SaveRecord back = *DecodeSaveRecord(*bytes);
    ASSERT_EQ(back.Buildings[1].Lines.size(), 3u);

    GameFixture other;
    RestoreGame(other.game, back);
    TBuilding* restored = other.game.Production.GetBuilding(2);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->Level, 2);
    EXPECT_TRUE(restored->Working);
    ASSERT_TRUE(restored->Lines[3]);
    EXPECT_EQ(restored->Lines[3]->Queue(), 4);
    EXPECT_EQ(restored->Lines[3]->StartTick, 1234);
    EXPECT_TRUE(restored->Lines[3]->Running);
    EXPECT_FALSE(restored->Lines[4]);
    EXPECT_TRUE(other.game.Production.GetBuilding(1));
    EXPECT_FALSE(other.game.Production.GetBuilding(3));
    EXPECT_TRUE(other.state.MelnicaUpgrade1);
}

TEST_F(SaveGameTest, ARunningDealAndItsOffersComeBack) {
    ASSERT_TRUE(state.Quests[1] && state.Quests[3]);
    state.Quests[1]->Price = 1234;
    TQDogovor& accepted = game.Contracts.CreateOffer(0, 1);
    accepted.Accepted = true;
    accepted.SecondsLeft = 50;
    TQDogovor& waiting = game.Contracts.CreateOffer(2, 3);
    waiting.WaitUsed = true;
    waiting.SecondsLeft = 42;
    TQTimer& timer = game.Contracts.CreateDealTimer(1, 0, 99);
    // Missing1 on the timer must come back from the record as well.
    timer.Missing1 = 4;
    state.QuestActive = true;

    SaveRecord record = *DecodeSaveRecord(*EncodeSaveRecord(CaptureGame(game)));
    GameFixture other;
    RestoreGame(other.game, record);
    EXPECT_TRUE(other.state.QuestActive);
    ASSERT_TRUE(other.state.Quests[1]);
    EXPECT_EQ(other.state.Quests[1]->Price, 1234);
    EXPECT_EQ(other.state.Quests[3]->Sender, state.Quests[3]->Sender);
    TQDogovor* first = other.game.Contracts.OfferInSlot(0);
    TQDogovor* third = other.game.Contracts.OfferInSlot(2);
    ASSERT_TRUE(first && third);
    EXPECT_TRUE(first->Accepted);
    EXPECT_EQ(third->SecondsLeft, 42);
    EXPECT_TRUE(third->WaitUsed);
    EXPECT_FALSE(other.game.Contracts.OfferInSlot(1));
    ASSERT_TRUE(other.game.Contracts.QuestTimer);
    EXPECT_EQ(other.game.Contracts.QuestTimer->SecondsLeft, 99);
    EXPECT_EQ(other.game.Contracts.QuestTimer->Missing1, 4);

    // Without an accepted offer there is no deal, whatever the flag says.
    record.Offers[0].Accepted = false;
    record.QuestActive = true;
    GameFixture third2;
    RestoreGame(third2.game, record);
    EXPECT_FALSE(third2.state.QuestActive);
    EXPECT_FALSE(third2.game.Contracts.QuestTimer);
}

}  // namespace
