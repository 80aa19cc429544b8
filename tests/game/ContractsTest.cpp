/*
 * Tests how contracts are generated and how they play out. Pool seeds the random source, sets a
 * small game state and refills the whole quest pool, so each seed gives one repeatable draw to
 * check for amounts, prices and deal times. ContractsTest starts a new game on the field and
 * pushes the offer schedule so far out that offers appear only when a test calls Offer. A typical
 * test goes Offer, then Open with a click and a tick, then OK or Cancel, then Ticks; countdowns
 * drop by one second for each 60 GameTicks.
 */
#include "TestHost.h"
#include "game/contracts/ContractController.h"
#include "game/contracts/TQDogovor.h"
#include "game/contracts/TQForm.h"
#include "game/contracts/TQTimer.h"
#include "game/field/TPole.h"
#include "game/messages/TGameMessage.h"
#include "game/screens/TGameBtn.h"
#include "game/state/GameIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

using namespace zelgara;
using zelgara::testing::GameFixture;

namespace {

// Generation alone: the state a pool is drawn from, and the draws.
struct Pool : GameFixture {
    // The seed is set before SetStartConst, so everything drawn afterwards depends only on the
    // seed. Stage 1 with capacity 18 and tool times of 5 is the one-product baseline that the
    // first test varies.
    explicit Pool(std::uint64_t seed) {
        random.Seed(seed);
        state.PlayerName = "Маша";
        game.SetStartConst();
        state.GameStage = 1;
        state.SkladCapacity = 18;
        state.TillTime = state.HarvestTime = 5;
    }
    // Every entry is reset first because AddQuest fills only empty entries (see
    // FillsOnlyTheEmptyEntries), so this redraws the whole pool.
    void Refill() {
        for (auto& q : state.Quests) q.reset();
        game.Contracts.AddQuest();
    }
};

// A linear search over any container of strings, used for the firm and greeting tables.
bool InTable(const std::string& text, const auto& table) {
    return std::find(table.begin(), table.end(), text) != table.end();
}

// Price = u1 * a1 + u2 * a2 for some unit prices in the given ranges.
bool PriceSplits(int price, int a1, int u1lo, int u1hi, int a2, int u2lo, int u2hi) {
    for (int u1 = u1lo; u1 <= u1hi; ++u1)
        for (int u2 = u2lo; u2 <= u2hi; ++u2)
            if (u1 * a1 + u2 * a2 == price) return true;
    return false;
}

// Each of the four cases is checked over 150 seeds. With capacity 18, till 5, harvest 5 and amount
// 4, the deal time is (5 + 5 + 30) * 4 + 5 = 165 s, that is, 2 minutes 45 seconds.
TEST(ContractGeneration, OneProductTermsFollowWarehouseAndTools) {
    struct Case {
        int capacity, till, harvest;
    };
    const Case cases[] = {{18, 5, 5}, {36, 3, 3}, {72, 1, 1}, {36, 5, 1}};
    for (const Case& c : cases) {
        std::set<int> amounts;
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            Pool p(seed);
            p.state.SkladCapacity = c.capacity;
            p.state.TillTime = c.till;
            p.state.HarvestTime = c.harvest;
            // Buildings do not widen the choice before the first one counts.
            p.state.ElevatorBuilt = p.state.MelnicaBuilt = true;
            p.Refill();
            for (const auto& entry : p.state.Quests) {
                ASSERT_TRUE(entry);
                const TQuest& q = *entry;
                SCOPED_TRACE(c.capacity);
                EXPECT_EQ(q.Product1, 0);
                EXPECT_EQ(q.Product2, 0);
                EXPECT_EQ(q.Amount2, 0);
                EXPECT_GE(q.Amount1, 2);
                EXPECT_LE(q.Amount1, c.capacity);
                // The price divides exactly by the amount, so a single whole unit price, between
                // 15 and 24, lies behind it.
                EXPECT_EQ(q.Price % q.Amount1, 0);
                EXPECT_GE(q.Price / q.Amount1, 15);
                EXPECT_LE(q.Price / q.Amount1, 24);
                EXPECT_EQ(q.DealTime, (c.till + c.harvest + 30) * q.Amount1 + 5);
                EXPECT_EQ(q.DealMinutes * 60 + q.DealSeconds, q.DealTime);
                EXPECT_LT(q.DealSeconds, 60);
                EXPECT_FALSE(q.Offered);
                EXPECT_TRUE(InTable(q.Sender, p.state.FirmNames));
                EXPECT_TRUE(InTable(q.Text, p.state.GreetingTexts));
                EXPECT_NE(q.Text.find("Маша"), std::string::npos);
                amounts.insert(q.Amount1);
            }
        }
        // Both ends of the range come up; one never does.
        EXPECT_EQ(*amounts.begin(), 2) << c.capacity;
        EXPECT_EQ(*amounts.rbegin(), c.capacity);
    }
}

// Deposit is a fifth of the price, rounded to the nearest coin. For example, 17 / 5 = 3.4 gives 3,
// 18 / 5 = 3.6 gives 4 and 33 / 5 = 6.6 gives 7. Exact halves are not among the cases.
TEST(ContractGeneration, DepositIsAFifthOfThePriceToTheNearestCoin) {
    const std::pair<int, int> cases[] = {{150, 30}, {17, 3}, {18, 4}, {205, 41}, {31, 6}, {33, 7}};
    for (auto [price, deposit] : cases) {
        TQuest q;
        q.Price = price;
        EXPECT_EQ(q.Deposit(), deposit) << price;
    }
}

// Uses stage 2 with the mill, both mill upgrades, the bakery with one upgrade and the pasta
// building. Two-product contracts must have distinct products priced from two unit ranges, and the
// deal time is 40 s for each unit plus 5 s.
TEST(ContractGeneration, TwoProductContractsShareTheCallsPairAndNeverRepeatAProduct) {
    int twoProduct = 0;
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        Pool p(seed);
        GameState& s = p.state;
        s.GameStage = 2;
        s.SkladCapacity = 36;
        s.ElevatorBuilt = s.MelnicaBuilt = s.MelnicaUpgrade1 = s.MelnicaUpgrade2 = true;
        s.PekarnyaBuilt = s.PekarnyaUpgrade1 = s.MakaronBuilt = true;
        p.Refill();
        std::set<std::pair<int, int>> pairs;
        for (const auto& entry : s.Quests) {
            const TQuest& q = *entry;
            // Product2 and Amount2 are either both zero or both set.
            ASSERT_EQ(q.Product2 != 0, q.Amount2 != 0);
            if (q.Product2 == 0) {
                // In this state a one-product contract still uses product 0.
                EXPECT_EQ(q.Product1, 0);
                continue;
            }
            ++twoProduct;
            pairs.insert({q.Product1, q.Product2});
            EXPECT_NE(q.Product1, q.Product2);
            // Nothing the buildings cannot make.
            EXPECT_TRUE(q.Product1 <= 8 || q.Product1 == 10) << int(q.Product1);
            EXPECT_TRUE(q.Product2 <= 8 || q.Product2 == 10) << int(q.Product2);
            EXPECT_GE(q.Amount1, 1);
            EXPECT_LE(q.Amount1, 36);
            EXPECT_GE(q.Amount2, 1);
            // The two amounts share capacity 36: Amount1 = 30 allows at most 6 of the second
            // product. Amount1 = 36 still allows 1.
            EXPECT_LE(q.Amount2, std::max(1, 36 - q.Amount1));
            EXPECT_TRUE(PriceSplits(q.Price, q.Amount1, 18, 24, q.Amount2, 23, 34)) << q.Price;
            EXPECT_EQ(q.DealTime, 40 * (q.Amount1 + q.Amount2) + 5);
        }
        EXPECT_LE(pairs.size(), 1u) << "one pair of products per call";
    }
    // More than 100 two-product contracts over 150 pools means this state makes them common, not
    // an occasional draw.
    EXPECT_GT(twoProduct, 100);
}

// Across 80 seeds, both outcomes must occur: some pool with a wheat-plus-grain contract, and some
// pool with none.
TEST(ContractGeneration, ElevatorOnlyGivesWheatOrWheatWithGrain) {
    bool sawPair = false, sawWheatOnlyCall = false;
    for (std::uint64_t seed = 1; seed <= 80; ++seed) {
        Pool p(seed);
        p.state.GameStage = 2;
        p.state.ElevatorBuilt = true;
        p.Refill();
        bool anyPair = false;
        for (const auto& entry : p.state.Quests) {
            const TQuest& q = *entry;
            // Grain first leaves wheat as the second product, which means none.
            EXPECT_EQ(q.Product1, 0);
            EXPECT_TRUE(q.Product2 == 0 || q.Product2 == 1);
            anyPair |= q.Product2 == 1;
        }
        sawPair |= anyPair;
        sawWheatOnlyCall |= !anyPair;
    }
    EXPECT_TRUE(sawPair);
    EXPECT_TRUE(sawWheatOnlyCall);
}

// Entry 2 is marked with a price and entry 4 is emptied. AddQuest must keep the marked entry and
// refill only entry 4.
TEST(ContractGeneration, FillsOnlyTheEmptyEntries) {
    Pool p(3);
    p.Refill();
    p.state.Quests[2]->Price = 12345;
    p.state.Quests[4].reset();
    p.game.Contracts.AddQuest();
    EXPECT_EQ(p.state.Quests[2]->Price, 12345);
    ASSERT_TRUE(p.state.Quests[4]);
    EXPECT_NE(p.state.Quests[4]->Price, 0);
}

// The text is minutes, then seconds padded to two digits, as in 125 → "2:05" and 405 → "6:45". The
// colour turns red at 15 seconds and below; 16 is still white.
TEST(ContractGeneration, CountdownTextAndColour) {
    const Color red{252, 102, 69, 255};
    const struct {
        int seconds;
        const char* text;
        Color colour;
    } cases[] = {{125, "2:05", Color::White()}, {180, "3:00", Color::White()}, {16, "0:16", Color::White()},
                 {15, "0:15", red},             {9, "0:09", red},             {0, "0:00", red},
                 {405, "6:45", Color::White()}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCountdown(c.seconds), c.text);
        EXPECT_EQ(CountdownColor(c.seconds), c.colour) << c.seconds;
    }
}

// A new game on the field, the offer schedule held back so that each test
// makes its offers itself.
struct ContractsTest : ::testing::Test, GameFixture {
    // The interval of 1,000,000 ticks keeps the scheduled offer from firing during any test.
    ContractsTest() {
        state.PlayerName = "Маша";
        game.NewGame();
        state.GameScreen = Screen::Field;
        state.SoundVolume = 40;
        state.DogovorInterval = 1'000'000;
        Tick();
    }
    ContractController& contracts = game.Contracts;

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    void Click(int x, int y) {
        Mouse(InputType::MouseMove, x, y);
        Mouse(InputType::LeftDown, x, y);
        Mouse(InputType::LeftUp, x, y);
    }
    // Clicks 5 pixels inside the sprite's top-left corner.
    void Click(const TSpriteEx& s) { Click(int(s.X) + 5, int(s.Y) + 5); }
    // An offer in the next free slot, taking the mouse from the next tick.
    TQDogovor& Offer() {
        // Each call must add exactly one icon. The newest icon is the one returned.
        const auto before = All<TQDogovor>().size();
        contracts.AddDogovor();
        EXPECT_EQ(All<TQDogovor>().size(), before + 1);
        Tick();
        return *All<TQDogovor>().back();
    }
    TQForm& Open(TQDogovor& icon) {
        Click(icon);
        EXPECT_TRUE(contracts.QuestForm);
        Tick();  // the window and its buttons publish their rectangles
        return *contracts.QuestForm;
    }
    // Dereferences the pool entry without a check, so the icon's contract must still be in the
    // pool.
    TQuest& QuestOf(const TQDogovor& icon) { return *state.Quests[icon.QuestIndex]; }
    // Opens the offer and accepts it with exactly its deposit in hand.
    TQTimer& AcceptWithDeposit(TQDogovor& icon) {
        // Money is set to exactly the deposit, so after acceptance the tests can expect it to be
        // 0.
        state.Money = QuestOf(icon).Deposit();
        TQForm& form = Open(icon);
        Click(*form.OkButton);
        EXPECT_TRUE(contracts.QuestTimer);
        return *contracts.QuestTimer;
    }
    // Ticks until GameTicks is a multiple of 60, so that the next tick
    // counts a second.
    void ToSecondBoundary() {
        while (state.GameTicks % 60 != 0) Tick();
    }
    // Dead messages are left out, so only messages still in play are compared.
    std::vector<std::string> LiveMessages() {
        std::vector<std::string> out;
        for (TGameMessage* m : All<TGameMessage>())
            if (!m->Dead()) out.push_back(m->Text);
        return out;
    }
};

TEST_F(ContractsTest, NewGameFillsThePoolAndFreesTheSlots) {
    for (const auto& q : state.Quests) ASSERT_TRUE(q);
    for (int slot : state.DogovorSlots) EXPECT_EQ(slot, kFreeSlot);
    EXPECT_FALSE(state.QuestActive);
}

TEST_F(ContractsTest, OffersComeOnTheFieldOnlyAndAtMostThree) {
    // With the timer started at 0, an interval of 60 and GameTicks at 3599, the offer is long
    // overdue. On the market screen, though, nothing is made and the timer start stays 0.
    state.DogovorTimerStart = 0;
    state.DogovorInterval = 60;
    state.GameTicks = 3599;
    state.GameScreen = Screen::Market;
    Ticks(2);
    EXPECT_TRUE(All<TQDogovor>().empty());
    EXPECT_EQ(state.DogovorTimerStart, 0);
    // Due elsewhere, made on the first tick on the field.
    state.GameScreen = Screen::Field;
    host.played.clear();
    Tick();
    ASSERT_EQ(All<TQDogovor>().size(), 1u);
    TQDogovor& first = *All<TQDogovor>()[0];
    EXPECT_EQ(state.DogovorTimerStart, state.GameTicks);
    EXPECT_GE(state.DogovorInterval, 60);
    EXPECT_LT(state.DogovorInterval, 130);
    EXPECT_EQ(first.SlotIndex, 0);
    EXPECT_FLOAT_EQ(first.X, 630);
    EXPECT_FLOAT_EQ(first.Y, 697);
    EXPECT_EQ(first.SecondsLeft, 180);
    EXPECT_EQ(first.Group, "pole");
    EXPECT_TRUE(QuestOf(first).Offered);
    EXPECT_EQ(state.DogovorSlots[0], 0);
    EXPECT_EQ(std::count(host.played.begin(), host.played.end(), "dogovor.mp3"), 1);

    // Two more fill the slots; a fourth due offer is dropped and the timer
    // restarts all the same.
    for (float x : {675.0f, 720.0f}) {
        // An interval of 0 makes an offer due on every tick. The slots fill left to right at x =
        // 630, 675 and 720, 45 apart.
        state.DogovorInterval = 0;
        Tick();
        EXPECT_FLOAT_EQ(All<TQDogovor>().back()->X, x);
    }
    EXPECT_EQ(state.DogovorSlots[2], 2);
    // A fourth offer falls due while all three slots are taken: no icon appears, but the timer
    // start still moves to this tick.
    state.DogovorInterval = 0;
    Tick();
    EXPECT_EQ(All<TQDogovor>().size(), 3u);
    EXPECT_EQ(state.DogovorTimerStart, state.GameTicks);
    // Three different contracts of the pool are on offer.
    std::set<int> offered;
    for (TQDogovor* icon : All<TQDogovor>()) offered.insert(icon->QuestIndex);
    EXPECT_EQ(offered.size(), 3u);
}

TEST_F(ContractsTest, NoOfferWithoutAnUnofferedContract) {
    // With every entry already offered, AddDogovor makes no icon and takes no slot.
    for (auto& q : state.Quests) q->Offered = true;
    contracts.AddDogovor();
    EXPECT_TRUE(All<TQDogovor>().empty());
    for (int slot : state.DogovorSlots) EXPECT_EQ(slot, kFreeSlot);
}

TEST_F(ContractsTest, AnExpiredOfferMakesWayForANewContract) {
    TQDogovor& icon = Offer();
    const int q = icon.QuestIndex;
    // One second after the boundary the countdown is 179. The alpha is 255 * 179 / 180 = 253.58,
    // which rounds to 254.
    ToSecondBoundary();
    Tick();
    EXPECT_EQ(icon.SecondsLeft, 179);
    EXPECT_EQ(icon.Alpha, 254);  // a second's share of the fade: 255 / 180
    // From 1 second, 60 ticks bring the countdown to 0. The icon dies, slot 0 is freed, and the
    // pool entry holds a fresh contract that has not been offered.
    icon.SecondsLeft = 1;
    Ticks(60);
    EXPECT_TRUE(icon.Dead());
    EXPECT_EQ(state.DogovorSlots[0], kFreeSlot);
    ASSERT_TRUE(state.Quests[q]);
    EXPECT_FALSE(state.Quests[q]->Offered);  // a new contract in its place
    Tick();
    EXPECT_TRUE(All<TQDogovor>().empty());
}

TEST_F(ContractsTest, TheWindowHidesTheFieldAndCloseBringsEverythingBack) {
    TQDogovor& icon = Offer();
    TQDogovor& other = Offer();
    // The field, market and buildings buttons are still hidden at this
    // point of a new game; closing the window shows them all the same.
    EXPECT_FALSE(game.Screens.GameButton(TGameBtn::Field)->Visible);
    host.stopped.clear();
    host.played.clear();
    TQForm& form = Open(icon);
    // The popup sound is stopped before it plays, so a sound still playing is cut off rather than
    // overlapping.
    EXPECT_EQ(host.stopped.front(), "popup.mp3");
    EXPECT_EQ(host.played.front(), "popup.mp3");
    EXPECT_FALSE(All<TPole>()[0]->Visible);
    EXPECT_FALSE(icon.Visible);
    EXPECT_FALSE(other.Visible);
    for (int kind = 1; kind <= 5; ++kind) EXPECT_FALSE(game.Screens.GameButton(kind)->Visible) << kind;
    EXPECT_TRUE(form.Visible);
    EXPECT_EQ(form.QuestIndex, icon.QuestIndex);
    // The form sits at (224, 60) and 15 above TopZ. Its buttons are one layer higher, offset by
    // 149 and 304 across and 478 down.
    EXPECT_FLOAT_EQ(form.X, 224);
    EXPECT_FLOAT_EQ(form.Y, 60);
    EXPECT_EQ(form.Z(), state.TopZ + 15);
    TQok& ok = *form.OkButton;
    TQcancel& wait = *form.CancelButton;
    EXPECT_FLOAT_EQ(ok.X, 224 + 149);
    EXPECT_FLOAT_EQ(wait.X, 224 + 304);
    EXPECT_FLOAT_EQ(ok.Y, 60 + 478);
    EXPECT_EQ(ok.Z(), state.TopZ + 16);
    EXPECT_EQ(ok.ImageName(), "Qaccept_off.image");
    EXPECT_EQ(wait.ImageName(), "Qwait_off.image");
    // Hidden icons take no clicks.
    Click(other);
    EXPECT_EQ(contracts.QuestForm.Get(), &form);

    // The pointer on a button swaps its picture with one tick; off it,
    // back without a sound.
    host.played.clear();
    // Entering the button swaps in its _on image and plays one sound. Further moves over the same
    // button play nothing more, and leaving it restores the _off image silently.
    Mouse(InputType::MouseMove, int(ok.X) + 10, int(ok.Y) + 10);
    EXPECT_EQ(ok.ImageName(), "Qaccept_on.image");
    EXPECT_EQ(host.played, std::vector<std::string>{"button_3.mp3"});
    Mouse(InputType::MouseMove, int(ok.X) + 20, int(ok.Y) + 10);
    EXPECT_EQ(host.played.size(), 1u);
    Mouse(InputType::MouseMove, 10, 10);
    EXPECT_EQ(ok.ImageName(), "Qaccept_off.image");
    EXPECT_EQ(host.played.size(), 1u);

    // A click on the paper does nothing; Wait closes.
    Click(int(form.X) + 300, int(form.Y) + 200);
    EXPECT_TRUE(contracts.QuestForm);
    Click(wait);
    EXPECT_FALSE(contracts.QuestForm);
    EXPECT_TRUE(form.Dead());
    EXPECT_TRUE(ok.Dead());
    EXPECT_TRUE(All<TPole>()[0]->Visible);
    EXPECT_TRUE(icon.Visible);
    for (int kind = 1; kind <= 5; ++kind) EXPECT_TRUE(game.Screens.GameButton(kind)->Visible) << kind;
}

TEST_F(ContractsTest, WaitCutsTheOfferToAMinuteOncePerIcon) {
    TQDogovor& icon = Offer();
    // The first Wait cuts 170 s down to 60 s and restarts the fade over 60 s. A second Wait, at 45
    // s, changes nothing because WaitUsed is set, but it still closes the window.
    icon.SecondsLeft = 170;
    Click(*Open(icon).CancelButton);
    EXPECT_TRUE(icon.WaitUsed);
    EXPECT_EQ(icon.SecondsLeft, 60);
    EXPECT_EQ(icon.FadeSeconds, 60);
    Tick();
    icon.SecondsLeft = 45;
    Click(*Open(icon).CancelButton);
    EXPECT_EQ(icon.SecondsLeft, 45);
    EXPECT_FALSE(contracts.QuestForm);
    EXPECT_FALSE(icon.Accepted);
}

// The icon fades out over its countdown, a second at a time: its alpha is
// the share of the countdown left; a countdown cut to a minute starts
// opaque again and fades over that minute.
TEST_F(ContractsTest, AnOfferFadesOutOverItsCountdown) {
    TQDogovor& icon = Offer();
    ASSERT_EQ(icon.FadeSeconds, 180);
    // Ticks until the countdown reaches the given second. FadeAlpha must equal the exact share of
    // the countdown left, and Alpha that share rounded to within 0.5; at 90 of 180 seconds that is
    // 127.5, so about 128.
    auto expectShare = [&](int seconds) {
        while (icon.SecondsLeft > seconds) Tick();
        SCOPED_TRACE(std::to_string(icon.SecondsLeft) + " of " + std::to_string(icon.FadeSeconds) + " s left");
        EXPECT_NEAR(icon.FadeAlpha, 255.0 * icon.SecondsLeft / icon.FadeSeconds, 1e-6);
        EXPECT_NEAR(icon.Alpha, 255.0 * icon.SecondsLeft / icon.FadeSeconds, 0.5);
    };
    expectShare(150);
    expectShare(90);
    EXPECT_NEAR(icon.Alpha, 128, 1) << "half gone at half time";
    expectShare(1);
    EXPECT_LE(icon.Alpha, 2);
    EXPECT_FALSE(icon.Dead());

    TQDogovor& second = Offer();
    while (second.SecondsLeft > 100) Tick();
    Click(*Open(second).CancelButton);  // wait: a minute from now
    EXPECT_DOUBLE_EQ(second.FadeAlpha, 255.0);
    const int left = second.SecondsLeft;
    while (second.SecondsLeft > left - 30) Tick();
    EXPECT_NEAR(second.FadeAlpha, 127.5, 1e-6);
}

TEST_F(ContractsTest, AClosedWindowTakesNoMoreClicks) {
    TQDogovor& icon = Offer();
    TQForm& form = Open(icon);
    state.Money = 100000;
    Click(*form.CancelButton);  // Wait closes the window...
    // The OK click comes after Wait has closed the window, so it must neither accept the contract
    // nor take money.
    Click(*form.OkButton);      // ...which stays in the scene until the next tick
    EXPECT_FALSE(icon.Accepted);
    EXPECT_FALSE(state.QuestActive);
    EXPECT_EQ(state.Money, 100000);
}

TEST_F(ContractsTest, AcceptRefusalsLeaveTheWindowOpen) {
    TQDogovor& icon = Offer();
    TQForm& form = Open(icon);
    const int deposit = QuestOf(icon).Deposit();
    ASSERT_GT(deposit, 0);
    // One coin short of the deposit: a message starts at the OK button and rises 50 pixels, using
    // font 0. The window stays open and no money moves.
    state.Money = deposit - 1;
    Click(*form.OkButton);
    EXPECT_EQ(LiveMessages(), std::vector<std::string>{"Недостаточно денег!"});
    TGameMessage& message = *All<TGameMessage>().back();
    EXPECT_FLOAT_EQ(message.X, form.OkButton->X);
    EXPECT_FLOAT_EQ(message.Y, form.OkButton->Y);
    EXPECT_EQ(message.TargetY, int(form.OkButton->Y) - 50);
    EXPECT_EQ(message.FontIndex, 0);
    EXPECT_EQ(state.Money, deposit - 1);
    EXPECT_FALSE(icon.Accepted);
    EXPECT_EQ(contracts.QuestForm.Get(), &form);

    state.Money = 100000;
    // With another deal already active, acceptance is refused with a different message, and no
    // timer is made.
    state.QuestActive = true;
    Click(*form.OkButton);
    EXPECT_EQ(All<TGameMessage>().back()->Text, "Сначала откажитесь от предыдущего задания!");
    EXPECT_EQ(state.Money, 100000);
    EXPECT_FALSE(contracts.QuestTimer);
    EXPECT_EQ(contracts.QuestForm.Get(), &form);
}

TEST_F(ContractsTest, AcceptWithExactlyTheDepositStartsTheDeal) {
    TQDogovor& icon = Offer();
    const TQuest quest = QuestOf(icon);
    TQTimer& timer = AcceptWithDeposit(icon);
    EXPECT_EQ(state.Money, 0);
    EXPECT_TRUE(state.QuestActive);
    EXPECT_FALSE(contracts.QuestForm);
    EXPECT_TRUE(icon.Accepted);
    // After acceptance the icon counts down the full deal time. The timer sits at (955, 13) and
    // shows a single icon, because product 0 has no second product.
    EXPECT_EQ(icon.SecondsLeft, quest.DealTime);
    EXPECT_EQ(icon.FadeSeconds, quest.DealTime);
    EXPECT_EQ(timer.QuestIndex, icon.QuestIndex);
    EXPECT_EQ(timer.SlotIndex, icon.SlotIndex);
    EXPECT_EQ(timer.SecondsLeft, quest.DealTime);
    EXPECT_EQ(timer.Icon1, "ico_pshenica.image");
    EXPECT_EQ(timer.Icon2, "");
    EXPECT_FLOAT_EQ(timer.X, 955);
    EXPECT_FLOAT_EQ(timer.Y, 13);
    EXPECT_EQ(timer.Group, "neutral");
    Tick();
    // After one tick with no stock, the whole amount is reported missing.
    EXPECT_EQ(timer.Missing1, quest.Amount1);
    // The accepted icon turns golden; opened again it offers OK and Cancel.
    EXPECT_EQ(icon.Green, 210);
    EXPECT_EQ(icon.Blue, 75);
    TQForm& form = Open(icon);
    EXPECT_EQ(form.OkButton->ImageName(), "Qok_off.image");
    EXPECT_EQ(form.CancelButton->ImageName(), "Qcancel_off.image");
    Click(*form.OkButton);  // OK only closes
    EXPECT_FALSE(contracts.QuestForm);
    EXPECT_TRUE(state.QuestActive);
}

TEST_F(ContractsTest, TheDealCompletesInTheTickTheStockSuffices) {
    TQDogovor& icon = Offer();
    const TQuest quest = QuestOf(icon);
    const int q = icon.QuestIndex;
    TQTimer& timer = AcceptWithDeposit(icon);
    // One unit short: Missing1 is 1 and no stock is set aside.
    state.Stock[0] = quest.Amount1 - 1;
    state.Stock[1] = 7;
    Tick();
    EXPECT_EQ(timer.Missing1, 1);
    EXPECT_EQ(state.Stock[0], quest.Amount1 - 1);  // nothing reserved
    host.played.clear();
    // With the amount plus 3 in stock, exactly the amount is taken, leaving 3; the other stock is
    // untouched. The payout is the price plus the returned deposit.
    state.Stock[0] = quest.Amount1 + 3;
    Tick();
    EXPECT_EQ(state.Stock[0], 3);
    EXPECT_EQ(state.Stock[1], 7);
    EXPECT_EQ(state.Money, quest.Price + quest.Deposit());
    EXPECT_EQ(state.QuestsDone, 1);
    EXPECT_FALSE(state.QuestActive);
    EXPECT_TRUE(timer.Dead());
    EXPECT_FALSE(contracts.QuestTimer);
    ASSERT_TRUE(state.Quests[q]);
    EXPECT_FALSE(state.Quests[q]->Offered);
    EXPECT_NE(std::find(host.played.begin(), host.played.end(), "coin_1.mp3"), host.played.end());
    TGameMessage& message = *All<TGameMessage>().back();
    EXPECT_EQ(message.Text, "Задание выполнено!");
    EXPECT_EQ(message.FontIndex, 4);
    EXPECT_EQ(message.TextColor, (Color{255, 167, 0, 255}));
    EXPECT_FLOAT_EQ(message.X, 150);
    EXPECT_EQ(message.TargetY, 250);
    // The icon goes on the next tick and frees its slot.
    Tick();
    EXPECT_TRUE(icon.Dead());
    EXPECT_EQ(state.DogovorSlots[0], kFreeSlot);
}

// A deal paid out near the top of the money range, or counted when the
// counter is full, leaves both at their limit.
TEST_F(ContractsTest, ADealPaidAtTheTopOfTheRangeKeepsMoneyThere) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    TQDogovor& icon = Offer();
    const TQuest quest = QuestOf(icon);
    AcceptWithDeposit(icon);
    // The payout of the price plus the deposit would pass the int32 maximum. The test expects
    // Money to stop at kMax, and QuestsDone to stay at kMax.
    state.Money = kMax - quest.Price / 2;
    state.QuestsDone = kMax;
    // Both products get a surplus, so the deal completes whatever contract was generated.
    state.Stock[quest.Product1] = quest.Amount1 + quest.Amount2 + 50;
    if (quest.Product2 != 0) state.Stock[quest.Product2] = quest.Amount1 + quest.Amount2 + 50;
    Tick();
    EXPECT_FALSE(state.QuestActive) << "completed";
    EXPECT_EQ(state.Money, kMax);
    EXPECT_EQ(state.QuestsDone, kMax);
}

TEST_F(ContractsTest, ATwoProductDealWaitsForBothProducts) {
    TQDogovor& icon = Offer();
    TQuest& quest = QuestOf(icon);
    quest.Product1 = 2;
    quest.Amount1 = 3;
    quest.Product2 = 7;
    quest.Amount2 = 2;
    TQTimer& timer = AcceptWithDeposit(icon);
    EXPECT_EQ(timer.Icon1, "ico_muka.image");
    EXPECT_EQ(timer.Icon2, "ico_hleb.image");
    // Stock of 5 and 1 against amounts 3 and 2 gives Missing1 0 and Missing2 1, and nothing is
    // taken. Once product 7 reaches 2, both are taken together: 5 − 3 = 2 and 2 − 2 = 0.
    state.Stock[2] = 5;
    state.Stock[7] = 1;
    Tick();
    EXPECT_EQ(timer.Missing1, 0);
    EXPECT_EQ(timer.Missing2, 1);
    EXPECT_EQ(state.Stock[2], 5);
    state.Stock[7] = 2;
    Tick();
    EXPECT_EQ(state.Stock[2], 2);
    EXPECT_EQ(state.Stock[7], 0);
    EXPECT_EQ(state.QuestsDone, 1);
}

TEST_F(ContractsTest, TimeRunningOutFailsTheDealAndKeepsTheDeposit) {
    TQDogovor& icon = Offer();
    const TQuest quest = QuestOf(icon);
    TQTimer& timer = AcceptWithDeposit(icon);
    state.Stock[0] = quest.Amount1 - 1;
    // Two seconds left: the boundary tick brings it to 1, and the next 60 ticks reach 0 while the
    // stock is still one short. The deposit is kept, and the offer icon's countdown also ends at
    // 0.
    timer.SecondsLeft = 2;
    ToSecondBoundary();
    Tick();
    EXPECT_EQ(timer.SecondsLeft, 1);
    EXPECT_FALSE(timer.Dead());
    host.played.clear();
    Ticks(60);
    EXPECT_TRUE(timer.Dead());
    EXPECT_EQ(state.Money, 0);
    EXPECT_EQ(state.Stock[0], quest.Amount1 - 1);
    EXPECT_EQ(state.QuestsDone, 0);
    EXPECT_FALSE(state.QuestActive);
    EXPECT_NE(std::find(host.played.begin(), host.played.end(), "quest_fail.mp3"), host.played.end());
    EXPECT_EQ(All<TGameMessage>().back()->Text, "Задание провалено!");
    EXPECT_EQ(All<TGameMessage>().back()->FontIndex, 4);
    EXPECT_EQ(icon.SecondsLeft, 0);
}

TEST_F(ContractsTest, GoodsArrivingInTheLastTickStillComplete) {
    TQDogovor& icon = Offer();
    const TQuest quest = QuestOf(icon);
    TQTimer& timer = AcceptWithDeposit(icon);
    timer.SecondsLeft = 1;
    ToSecondBoundary();
    // The goods arrive in the same tick the countdown reaches 0, and that still counts as
    // completion.
    state.Stock[0] = quest.Amount1;
    Tick();  // the countdown reaches 0 and the goods are there
    EXPECT_TRUE(timer.Dead());
    EXPECT_EQ(state.QuestsDone, 1);
    EXPECT_EQ(state.Money, quest.Price + quest.Deposit());
    EXPECT_EQ(LiveMessages(), std::vector<std::string>{"Задание выполнено!"});
}

TEST_F(ContractsTest, CancelFailsOnTheNextTickAndANewDealCanStartAtOnce) {
    TQDogovor& icon = Offer();
    TQDogovor& next = Offer();
    const TQuest quest = QuestOf(icon);
    TQTimer& timer = AcceptWithDeposit(icon);
    Tick();
    state.Stock[0] = 0;
    // Cancel on an accepted deal drops the timer to 0 and clears QuestActive at once. The failure
    // itself is settled on the next tick, even if the stock has arrived by then.
    Click(*Open(icon).CancelButton);
    EXPECT_FALSE(state.QuestActive);
    EXPECT_EQ(timer.SecondsLeft, 0);
    EXPECT_FALSE(contracts.QuestForm);
    // Even goods that turn up now do not save a cancelled deal.
    state.Stock[0] = quest.Amount1;
    Tick();
    EXPECT_TRUE(timer.Dead());
    EXPECT_EQ(state.Stock[0], quest.Amount1);
    EXPECT_EQ(state.Money, 0);
    EXPECT_EQ(LiveMessages(), std::vector<std::string>{"Задание провалено!"});
    // The next offer can be taken straight away.
    state.Money = QuestOf(next).Deposit();
    // With QuestActive already cleared, the second offer can be accepted without waiting for the
    // failed timer to go.
    Click(*Open(next).OkButton);
    EXPECT_TRUE(next.Accepted);
    EXPECT_TRUE(state.QuestActive);
    EXPECT_EQ(contracts.QuestTimer->QuestIndex, next.QuestIndex);
}

TEST_F(ContractsTest, CountdownsStandStillWhileTheWindowIsOpenButADealCanComplete) {
    TQDogovor& offer = Offer();
    TQDogovor& deal = Offer();
    const TQuest quest = QuestOf(deal);
    TQTimer& timer = AcceptWithDeposit(deal);
    Tick();
    TQForm& form = Open(offer);
    const int offerLeft = offer.SecondsLeft, dealLeft = deal.SecondsLeft, timerLeft = timer.SecondsLeft;
    // 300 ticks are five game seconds. While the window is open, the offer, the deal icon and the
    // timer all stay frozen, yet the deal still completes when the stock arrives.
    Ticks(300);
    EXPECT_EQ(offer.SecondsLeft, offerLeft);
    EXPECT_EQ(deal.SecondsLeft, dealLeft);
    EXPECT_EQ(timer.SecondsLeft, timerLeft);
    state.Stock[0] = quest.Amount1;
    Tick();
    EXPECT_TRUE(timer.Dead());
    EXPECT_EQ(state.QuestsDone, 1);
    EXPECT_EQ(contracts.QuestForm.Get(), &form);
    // A closed window lets time run again.
    Click(*form.CancelButton);  // Wait
    ToSecondBoundary();
    Tick();
    EXPECT_EQ(offer.SecondsLeft, 59);
}

TEST_F(ContractsTest, AWindowWhoseDealEndedOnlyCloses) {
    TQDogovor& icon = Offer();
    // Price 7777 marks the finished contract, so the window can be shown to keep it after its pool
    // entry is replaced.
    QuestOf(icon).Price = 7777;
    const TQuest quest = QuestOf(icon);
    const int q = icon.QuestIndex;
    TQTimer& timer = AcceptWithDeposit(icon);
    Tick();
    TQForm& form = Open(icon);
    state.Stock[0] = quest.Amount1;
    Tick();  // completes: the pool entry holds a new contract now
    ASSERT_TRUE(timer.Dead());
    EXPECT_FALSE(contracts.QuestTimer);
    Tick();  // the icon goes and its slot is free
    EXPECT_TRUE(icon.Dead());
    // An offer takes the freed slot while the window is still open; it
    // waits hidden under the window.
    contracts.AddDogovor();
    TQDogovor& newcomer = *All<TQDogovor>().back();
    EXPECT_EQ(newcomer.SlotIndex, 0);
    EXPECT_FALSE(newcomer.Visible);
    Tick();
    // The window still shows the finished contract, not its replacement.
    EXPECT_EQ(form.Shown().Price, quest.Price);
    EXPECT_TRUE(state.Quests[q]);
    const int money = state.Money;
    // Cancel on a deal that has already ended only closes the window. The offer hidden beneath is
    // untouched and becomes visible again with its full 180 s.
    Click(*form.CancelButton);  // Cancel on an ended deal: only closes
    EXPECT_FALSE(contracts.QuestForm);
    EXPECT_FALSE(newcomer.WaitUsed);
    EXPECT_EQ(newcomer.SecondsLeft, 180);
    EXPECT_EQ(state.Money, money);
    EXPECT_TRUE(newcomer.Visible);
}

TEST_F(ContractsTest, TheEndOfADealLeavesAnOfferThatTookItsSlotAlone) {
    TQDogovor& icon = Offer();
    TQTimer& timer = AcceptWithDeposit(icon);
    // The deal's icon goes before its timer ends (as a restored game may
    // have them) and a new offer takes the free slot.
    icon.SecondsLeft = 0;
    Tick();
    ASSERT_TRUE(icon.Dead());
    EXPECT_EQ(state.DogovorSlots[0], kFreeSlot);
    contracts.AddDogovor();
    TQDogovor& newcomer = *All<TQDogovor>().back();
    ASSERT_EQ(newcomer.SlotIndex, icon.SlotIndex);
    timer.SecondsLeft = 0;
    Tick();
    EXPECT_TRUE(timer.Dead());
    EXPECT_EQ(newcomer.SecondsLeft, 180);
    Tick();
    EXPECT_FALSE(newcomer.Dead());
    EXPECT_EQ(state.DogovorSlots[0], 0);
}

TEST_F(ContractsTest, TheLetterShowsTheTermsAndTheDepositTaken) {
    TQDogovor& icon = Offer();
    TQuest& quest = QuestOf(icon);
    // Gathers every item except the letter body, which is checked on its own below.
    auto texts = [](const TQForm& form) {
        std::vector<std::string> out;
        for (const QFormItem& item : form.Items())
            if (item.what != QFormItem::What::Letter) out.push_back(item.content);
        return out;
    };
    // The deposit shown is 205 / 5 = 41, and 405 s appears as 6 minutes 45 seconds.
    quest.Amount1 = 10;
    quest.Price = 205;
    quest.DealTime = 405;
    quest.DealMinutes = 6;
    quest.DealSeconds = 45;
    TQForm& form = Open(icon);
    const std::vector<std::string> expected = {
        "От: ", quest.Sender, "Тема: ", "ico_pshenica.image", "x10", "coin.image", "Награда:", "205",
        "Время:", "6мин : 45сек", "Залог:", "41"};
    EXPECT_EQ(texts(form), expected);
    const auto items = form.Items();
    const auto letter = std::find_if(items.begin(), items.end(),
                                     [](const QFormItem& i) { return i.what == QFormItem::What::Letter; });
    ASSERT_NE(letter, items.end());
    EXPECT_EQ(letter->content, quest.Text);
    // The letter body is placed 45 pixels across and 165 down from the form's corner. The first
    // item has a yellow-to-orange gradient, and the rest are white.
    EXPECT_FLOAT_EQ(letter->x, 224 + 45);
    EXPECT_FLOAT_EQ(letter->y, 60 + 165);
    EXPECT_EQ(items[0].top, (Color{255, 210, 0, 255}));
    EXPECT_EQ(items[0].bottom, (Color{255, 137, 0, 255}));
    EXPECT_EQ(items[1].top, Color::White());
    // Two products: both icons and amounts, no wheat.
    quest.Product1 = 3;
    quest.Amount1 = 4;
    quest.Product2 = 9;
    quest.Amount2 = 2;
    Tick();
    const auto two = texts(form);
    EXPECT_EQ(std::count(two.begin(), two.end(), "ico_pshenica.image"), 0);
    EXPECT_EQ(std::count(two.begin(), two.end(), "ico_vsort.image"), 1);
    EXPECT_EQ(std::count(two.begin(), two.end(), "ico_bulochki.image"), 1);
    EXPECT_EQ(std::count(two.begin(), two.end(), "x2"), 1);
    // What the window promises is what Accept takes.
    state.Money = 1000;
    Click(*form.OkButton);
    EXPECT_EQ(state.Money, 1000 - 41);
}

}  // namespace
