/*
 * Runs the supply contracts. AddQuest fills the empty entries of the pool in GameState.Quests.
 * OfferTimer puts a contract not yet offered into a free slot as a TQDogovor icon. OpenQuestForm
 * opens a TQForm for an icon, and its buttons lead to LeftButton and RightButton. Accepting
 * creates a TQTimer, and CompleteDeal or FailDeal end the deal through EndDeal, which empties the
 * entry and refills the pool. QuestActive allows one deal at a time, and QuestForm and QuestTimer
 * hold the open window and the running timer.
 */
#include "game/contracts/ContractController.h"

#include "game/GameServices.h"
#include "game/contracts/TQDogovor.h"
#include "game/contracts/TQForm.h"
#include "game/contracts/TQTimer.h"
#include "game/contracts/TQuest.h"
#include "game/messages/MessageController.h"
#include "game/messages/TGameMessage.h"
#include "game/screens/ScreenController.h"
#include "game/screens/TGameBtn.h"
#include "game/state/GameIds.h"
#include "game/state/Saturating.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace zelgara {

namespace {

// The game buttons the contract window hides: options, seed shop,
// buildings, field and market.
constexpr int kHiddenButtons[] = {TGameBtn::Options, TGameBtn::SeedShop, TGameBtn::Buildings, TGameBtn::Field,
                                  TGameBtn::Market};

// Colour of the "completed" message.
constexpr Color kCompletedColor{255, 167, 0, 255};

// The products a customer may ask for, in index order: wheat, and what the
// buildings make.
std::vector<int> AvailableProducts(const GameState& s) {
    // Wheat, product 0, can always be asked for.
    std::vector<int> out{0};
    if (s.ElevatorBuilt) out.push_back(1);
    if (s.MelnicaBuilt) out.push_back(2);
    // The mill's first upgrade adds two products, and so does its second.
    if (s.MelnicaUpgrade1) out.insert(out.end(), {3, 4});
    if (s.MelnicaUpgrade2) out.insert(out.end(), {5, 6});
    if (s.PekarnyaBuilt) out.push_back(7);
    if (s.PekarnyaUpgrade1) out.push_back(8);
    if (s.PekarnyaUpgrade2) out.push_back(9);
    if (s.MakaronBuilt) out.push_back(10);
    if (s.MakaronUpgrade1) out.push_back(11);
    if (s.MakaronUpgrade2) out.push_back(12);
    return out;
}

}  // namespace


std::string FormatCountdown(int seconds) {
    // A countdown below zero shows as "0:00".
    if (seconds < 0) seconds = 0;
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

Color CountdownColor(int seconds) {
    // Exactly 15 seconds is already red.
    return seconds <= Contract::WarningSeconds ? Contract::Warning : Color::White();
}

ContractController::ContractController(GameServices& services, ScreenController& screens, MessageController& messages)
    : svc_(services), screens_(screens), messages_(messages) {}

bool ContractController::FormOpen() const { return bool(QuestForm); }

TQuest* ContractController::Quest(int index) const {
    // Indexes outside the pool give nullptr rather than reaching into the array.
    if (index < QuestPool::kFirst || index > QuestPool::kLast) return nullptr;
    auto& entry = svc_.State.Quests[index];
    return entry ? &*entry : nullptr;
}

// Unlike PlayEffect, the sound is not stopped first.
void ContractController::PlaySound(const char* key) const {
    svc_.Host.PlaySound(key, false);
    svc_.Host.SetSoundVolume(key, svc_.State.SoundVolume);
}

void ContractController::AddQuest() {
    GameState& s = svc_.State;
    std::vector<int> products = AvailableProducts(s);
    // One pair of products for every contract this call makes.
    int first = 0;
    // With only wheat available, first stays 0. Otherwise a random product is taken out of the
    // list, so second is always a different product.
    if (products.size() > 1) {
        const auto pick = products.begin() + svc_.RandomBelow(int(products.size()));
        first = *pick;
        products.erase(pick);
    }
    int second = 0;
    // At stage 1, second stays 0 and every contract is wheat only. With {0, 1, 2} and first 1,
    // second is 0 or 2; a 0 skips the two-product branch below.
    if (s.GameStage != 1)
        second = products.size() == 1 ? products.front() : products[std::size_t(svc_.RandomBelow(int(products.size())))];

    const int capacity = s.SkladCapacity;
    // With TillTime 5 and HarvestTime 5 this is 40 seconds per unit. Three units of wheat give a
    // DealTime of 125, which is 2 minutes 5 seconds.
    const int secondsPerUnit = s.TillTime + s.HarvestTime + 30;
    for (int i = QuestPool::kFirst; i <= QuestPool::kLast; ++i) {
        if (s.Quests[i]) continue;
        TQuest q;
        q.Sender = s.FirmNames[svc_.RandomBelow(int(FirmNameTable::kSize))];
        q.Text = s.GreetingTexts[svc_.RandomBelow(int(GreetingTable::kSize))];
        // Wheat alone, at least two units (so two comes twice as often).
        q.Amount1 = svc_.RandomRange(1, capacity + 1);
        if (q.Amount1 == 1) q.Amount1 = 2;
        // Between 15 and 24 coins per unit.
        q.Price = svc_.RandomRange(15, 25) * q.Amount1;
        q.DealTime = secondsPerUnit * q.Amount1 + 5;
        // When a second product exists, a coin flip chooses between a two-product contract and
        // wheat alone.
        if (second != 0 && s.GameStage != 1 && svc_.RandomBelow(2) == 1) {
            q.Product1 = std::uint8_t(first);
            q.Amount1 = svc_.RandomRange(1, capacity + 1);
            q.Product2 = std::uint8_t(second);
            // With capacity 18 and Amount1 12, Amount2 is between 1 and 6.
            q.Amount2 = svc_.RandomBelow(capacity - q.Amount1) + 1;
            q.Price = svc_.RandomRange(18, 25) * q.Amount1 + svc_.RandomRange(23, 35) * q.Amount2;
            q.DealTime = secondsPerUnit * (q.Amount1 + q.Amount2) + 5;
        }
        // The same 125 seconds split into 2 minutes and 5 seconds.
        q.DealMinutes = q.DealTime / 60;
        q.DealSeconds = q.DealTime % 60;
        s.Quests[i] = std::move(q);
    }
}

TQDogovor* ContractController::OfferInSlot(int slot) const {
    // Dying icons are skipped, so a slot being cleared counts as empty.
    for (TQDogovor* icon : svc_.Scene.All<TQDogovor>())
        if (!icon->Dead() && icon->SlotIndex == slot) return icon;
    return nullptr;
}

TQDogovor& ContractController::CreateOffer(int slot, int questIndex) {
    auto& icon = svc_.Scene.Create<TQDogovor>(svc_, *this, slot);
    icon.QuestIndex = std::uint8_t(questIndex);
    // Any value other than kFreeSlot marks the slot as taken.
    svc_.State.DogovorSlots[slot] = slot;
    return icon;
}

void ContractController::AddDogovor() {
    GameState& s = svc_.State;
    std::vector<int> candidates;
    for (int i = QuestPool::kFirst; i <= QuestPool::kLast; ++i)
        if (s.Quests[i] && !s.Quests[i]->Offered) candidates.push_back(i);
    if (candidates.empty()) return;
    int slot = -1;
    // The first free slot of the three.
    for (int i = 0; i < 3 && slot < 0; ++i)
        if (s.DogovorSlots[i] == kFreeSlot) slot = i;
    // With all three slots taken, no offer is made until the next interval.
    if (slot < 0) return;
    const int quest =
        candidates.size() == 1 ? candidates.front() : candidates[std::size_t(svc_.RandomBelow(int(candidates.size())))];
    TQDogovor& icon = CreateOffer(slot, quest);
    // Marked as offered, so the same contract never gets a second icon.
    s.Quests[quest]->Offered = true;
    icon.Restart(Contract::OfferSeconds);
    // The field is hidden under an open contract window; the new offer
    // shows with it when the window closes.
    if (FormOpen()) icon.Visible = false;
    PlaySound(Sound::Dogovor);
}

void ContractController::OfferTimer() {
    GameState& s = svc_.State;
    if (s.GameScreen != Screen::Field || !IntervalElapsed(s.DogovorTimerStart, s.DogovorInterval, s.GameTicks))
        return;
    // The timer restarts before AddDogovor, so an offer that finds no slot still waits a full new
    // interval.
    s.DogovorTimerStart = s.GameTicks;
    s.DogovorInterval = svc_.RandomRange(60, 130);
    AddDogovor();
}

void ContractController::NewGame() {
    GameState& s = svc_.State;
    // Every entry is emptied, so AddQuest below fills the whole pool.
    for (auto& entry : s.Quests) entry.reset();
    s.DogovorSlots = kAllSlotsFree;
    s.QuestActive = false;
    AddQuest();
}

void ContractController::FreeDealTimer() {
    // The timer dies and the reference is cleared, so nothing reaches the dying sprite through it.
    if (TQTimer* timer = QuestTimer.Get()) timer->Die();
    QuestTimer.Reset();
}

TQTimer& ContractController::CreateDealTimer(int questIndex, int slot, int secondsLeft) {
    auto& timer = svc_.Scene.Create<TQTimer>(svc_, *this);
    timer.QuestIndex = std::uint8_t(questIndex);
    timer.SlotIndex = std::uint8_t(slot);
    timer.SecondsLeft = secondsLeft;
    if (const TQuest* q = Quest(questIndex)) {
        timer.Icon1 = ProductIcon(q->Product1);
        // A Product2 of 0 marks a single-product contract. Wheat is never second, because a second
        // of 0 skips the two-product branch.
        if (q->Product2 != 0) timer.Icon2 = ProductIcon(q->Product2);
    }
    timer.CountMissing();
    QuestTimer = &timer;
    return timer;
}

void ContractController::OpenQuestForm(TQDogovor& icon) {
    // Any window already open is closed first, so at most one exists.
    CloseQuestForm();
    GameState& s = svc_.State;
    screens_.HideGroup(Group::Field);
    svc_.PlayEffect(Sound::Popup);
    for (int kind : kHiddenButtons)
        if (TGameBtn* b = screens_.GameButton(kind)) b->Visible = false;
    auto& form = svc_.Scene.Create<TQForm>(svc_, *this, icon);
    const bool accepted = icon.Accepted;
    const float x = std::nearbyint(form.X), y = std::nearbyint(form.Y);
    // The buttons sit at the rounded form position plus (149, 478) and (304, 478), 16 layers above
    // TopZ.
    form.OkButton = &svc_.Scene.Create<TQok>(svc_, accepted, x + 149, y + 478, SatAdd(s.TopZ, 16));
    form.CancelButton = &svc_.Scene.Create<TQcancel>(svc_, accepted, x + 304, y + 478, SatAdd(s.TopZ, 16));
    QuestForm = &form;
}

void ContractController::CloseQuestForm() {
    TQForm* form = QuestForm.Get();
    if (!form) return;
    if (TQok* ok = form->OkButton.Get()) ok->Die();
    if (TQcancel* cancel = form->CancelButton.Get()) cancel->Die();
    screens_.ShowGroup(Group::Field);
    for (int kind : kHiddenButtons)
        if (TGameBtn* b = screens_.GameButton(kind)) b->Visible = true;
    // The reference is cleared before the form dies, so FormOpen is false from here on.
    QuestForm.Reset();
    form->Die();
}

void ContractController::LeftButton(TQForm& form) {
    TQDogovor* icon = form.Icon();
    TQuest* quest = Quest(form.QuestIndex);
    // OK, or a contract that has ended while the window was open.
    if (!icon || !quest || icon->Accepted) {
        CloseQuestForm();
        return;
    }
    Accept(form, *icon, *quest);
}

void ContractController::Accept(TQForm& form, TQDogovor& icon, TQuest& quest) {
    GameState& s = svc_.State;
    const int deposit = quest.Deposit();
    // Refused while another deal runs or while the money is below the deposit. Only the
    // running-deal case puts its own text in the message.
    if (s.QuestActive || s.Money < deposit) {
        // Refused: the message rises from the Accept button; the window
        // stays open.
        const TQok* ok = form.OkButton.Get();
        const float x = ok ? ok->X : form.X, y = ok ? ok->Y : form.Y;
        auto& message = messages_.ShowMessage(x, y, int(x), int(y) - 50, TGameMessage::kDefaultText);
        if (s.QuestActive) message.Text = Contract::FinishPreviousFirst;
        return;
    }
    icon.Accepted = true;
    // The icon's countdown restarts with the deal time, so the icon and the deal timer run
    // together.
    icon.Restart(quest.DealTime);
    s.QuestActive = true;
    // The deposit is taken now and paid back only when the deal is completed.
    SatDec(s.Money, deposit);
    CreateDealTimer(form.QuestIndex, icon.SlotIndex, quest.DealTime);
    CloseQuestForm();
}

void ContractController::RightButton(TQForm& form) {
    if (TQDogovor* icon = form.Icon()) {
        // Wait: the offer goes a minute later (once per icon).
        if (!icon->WaitUsed) {
            icon->WaitUsed = true;
            icon->Restart(Contract::WaitSeconds);
        }
        // Cancel: the deal fails on the next tick and the deposit is lost.
        if (icon->Accepted) {
            if (TQTimer* timer = QuestTimer.Get()) timer->SecondsLeft = 0;
            // Cleared at once, so another offer can be accepted before the timer ends.
            svc_.State.QuestActive = false;
        }
    }
    CloseQuestForm();
}

void ContractController::EndDeal(TQTimer& timer) {
    GameState& s = svc_.State;
    // The entry is emptied and the pool refilled only while the contract still exists.
    if (Quest(timer.QuestIndex)) {
        s.Quests[timer.QuestIndex].reset();
        AddQuest();
    }
    s.QuestActive = false;
    // The deal's icon goes on its next move; an offer that has meanwhile
    // taken the slot is not touched.
    if (TQDogovor* icon = OfferInSlot(timer.SlotIndex); icon && icon->Accepted) icon->SecondsLeft = 0;
    timer.Die();
    // The reference is cleared only when it points at this timer.
    if (QuestTimer.Get() == &timer) QuestTimer.Reset();
}

void ContractController::CompleteDeal(TQTimer& timer) {
    GameState& s = svc_.State;
    const TQuest* q = Quest(timer.QuestIndex);
    svc_.SpawnEffect(Contract::CompleteEffect, Contract::OutcomeX, Contract::OutcomeY);
    PlaySound(Sound::Coin1);
    // The price plus the returned deposit, each addition through SatAdd.
    if (q) s.Money = SatAdd(SatAdd(s.Money, q->Price), q->Deposit());
    // Called after q is read, because EndDeal resets the pool entry that q points into.
    EndDeal(timer);
    SatInc(s.QuestsDone);
    auto& message = messages_.ShowMessage(Contract::OutcomeMessageX, Contract::OutcomeMessageY,
                                          int(Contract::OutcomeMessageX), int(Contract::OutcomeMessageY) - 50,
                                          Contract::Completed);
    message.FontIndex = Font::Black52;
    message.TextColor = kCompletedColor;
}

void ContractController::FailDeal(TQTimer& timer) {
    svc_.SpawnEffect(Contract::FailEffect, Contract::OutcomeX, Contract::OutcomeY);
    PlaySound(Sound::QuestFail);
    // No money is returned here, so the deposit stays lost.
    EndDeal(timer);
    auto& message = messages_.ShowMessage(Contract::OutcomeMessageX, Contract::OutcomeMessageY,
                                          int(Contract::OutcomeMessageX), int(Contract::OutcomeMessageY) - 50,
                                          Contract::Failed);
    message.FontIndex = Font::Black52;
}

}  // namespace zelgara
