#pragma once

#include "game/production/ProductionLines.h"  // ProductIcon
#include "platform/Geometry.h"
#include "scene/SpriteRef.h"

#include <string>

namespace zelgara {

struct GameServices;
struct TQuest;
class MessageController;
class ScreenController;
class TQDogovor;
class TQForm;
class TQTimer;

// The names the contracts use for their pictures, effects and texts.
namespace Contract {
constexpr const char* OfferImage = "dogovor.image";
constexpr const char* FormImage = "Qform_bg.image";
constexpr const char* CoinImage = "coin.image";
constexpr const char* CompleteEffect = "qcomplete";
constexpr const char* FailEffect = "qfail";
constexpr const char* FinishPreviousFirst = "Сначала откажитесь от предыдущего задания!";
constexpr const char* Completed = "Задание выполнено!";
constexpr const char* Failed = "Задание провалено!";
// Where a deal's outcome shows: the effect in the middle of the game's own
// 1024-pixel screen, the message at the left.
constexpr float OutcomeX = 512;
constexpr float OutcomeY = 300;
constexpr float OutcomeMessageX = 150;
constexpr float OutcomeMessageY = 300;
// Seconds an offer waits for the player; after Wait, a last minute.
constexpr int OfferSeconds = 180;
constexpr int WaitSeconds = 60;
// The countdown turns this red at 15 seconds or less.
constexpr Color Warning{252, 102, 69, 255};
constexpr int WarningSeconds = 15;
}  // namespace Contract

// A countdown as minutes and two-digit seconds: 125 gives "2:05".
std::string FormatCountdown(int seconds);
// White, or warning red in the last 15 seconds.
Color CountdownColor(int seconds);

// Supply contracts: the pool of five contracts, the offers on the field's
// bottom bar, the contract window and the one deal that may run, with its
// timer in the top bar.
class ContractController {
public:
    ContractController(GameServices& services, ScreenController& screens, MessageController& messages);

    // Fills every empty pool entry with a new contract whose products, amounts
    // and time follow the buildings, the warehouse and the tools.
    void AddQuest();
    // One offer icon in the first free slot, for a contract not yet offered.
    void AddDogovor();
    // The offer timer of the world step: on the field only, an offer every
    // 60-129 seconds (lost when no slot is free).
    void OfferTimer();
    // A new game (after its offer timer is set): an empty pool refilled,
    // free slots, no deal.
    void NewGame();
    // Leaving the game for the main menu: the deal timer goes with it.
    void FreeDealTimer();

    // An offer icon in its slot (0-2) for a pool entry (0-4), and the deal
    // timer, as a continued game restores them; the caller sets the
    // remaining fields.
    TQDogovor& CreateOffer(int slot, int questIndex);
    TQTimer& CreateDealTimer(int questIndex, int slot, int secondsLeft);
    // The live offer icon standing in a slot, or nullptr.
    TQDogovor* OfferInSlot(int slot) const;
    // The contract of a pool entry, or nullptr when the entry is empty or
    // out of range.
    TQuest* Quest(int index) const;

    // The contract window for an offer icon (closing one that is open), and
    // closing it: the field and the five game buttons come back.
    void OpenQuestForm(TQDogovor& icon);
    void CloseQuestForm();
    // The window's buttons. Left: Accept an offer (or refuse with a message,
    // the window staying open), OK on an accepted contract. Right: Wait on an
    // offer, Cancel on an accepted contract. A window whose contract has
    // ended meanwhile only closes.
    void LeftButton(TQForm& form);
    void RightButton(TQForm& form);

    // The end of a deal: paid, or failed with the deposit lost. Either way
    // the contract leaves the pool, its icon goes and the timer dies.
    void CompleteDeal(TQTimer& timer);
    void FailDeal(TQTimer& timer);

    SpriteRef<TQForm> QuestForm;
    SpriteRef<TQTimer> QuestTimer;

    GameServices& Services() const { return svc_; }
    // Whether a contract window is open: every contract countdown then
    // stands still.
    bool FormOpen() const;

private:
    void Accept(TQForm& form, TQDogovor& icon, TQuest& quest);
    void EndDeal(TQTimer& timer);
    void PlaySound(const char* key) const;

    GameServices& svc_;
    ScreenController& screens_;
    MessageController& messages_;
};

}  // namespace zelgara
