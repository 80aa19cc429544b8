#include "game/tutorial/TutorialController.h"

#include "game/GameServices.h"
#include "game/contracts/ContractController.h"
#include "game/field/TBag.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "game/screens/ScreenController.h"
#include "game/screens/TGameBtn.h"
#include "game/state/GameIds.h"
#include "game/tutorial/Ttutorial.h"
#include "game/state/Saturating.h"

namespace zelgara {

// What moves a step on.
enum class TutorialController::Until {
    Click,          // the player clicks the bubble
    PlotTilled,     // a plot has been dug
    SeedBagBought,  // a seed bag from the shop is on the shelf or in hand
    CropRipe,       // a crop has ripened
    ScytheLoaded,   // the scythe carries wheat
    WheatStored,    // wheat is in the warehouse
    LetterOpen,     // a contract window is open
    DealAccepted,   // a contract was accepted
    FirstDelivery,  // the first contract was completed
    OnRewards,      // the screens the player is sent to
    OnField,
    OnBuildings,
    OnMarket,
};

// What a step keeps up on every tick besides hiding and showing buttons.
enum class TutorialController::Also {
    Nothing,
    // The bubble over the letter shows only while the letter is open, and
    // not at all once the player has clicked it away.
    LetterOnly,
    // Flipped, pointing at the deal timer's goods in the top bar.
    DealTimer,
    // The rewards button, except while a reward window covers the screen.
    RewardsButton,
    // On the buildings screen the bubble turns to the market button.
    MarketFromBuildings,
};

namespace {

// The four game buttons the tutorial hides and shows, as a set.
constexpr unsigned kField = 1u << 0;
constexpr unsigned kBuildings = 1u << 1;
constexpr unsigned kMarket = 1u << 2;
constexpr unsigned kRewards = 1u << 3;
constexpr unsigned kFour = kField | kBuildings | kMarket | kRewards;

struct ButtonBit {
    unsigned bit;
    int kind;
};
constexpr ButtonBit kButtons[] = {{kField, TGameBtn::Field},
                                  {kBuildings, TGameBtn::Buildings},
                                  {kMarket, TGameBtn::Market},
                                  {kRewards, TGameBtn::Rewards}};

enum class Turn { Keep, On, Off };

// Where the bubble goes when a step moves on.
struct Place {
    enum How { Stay, At, ByCrop } how = Stay;
    float x = 0, y = 0;
};
constexpr Place At(float x, float y) { return {Place::At, x, y}; }
// Beside the ripe crop, its pointer at the crop's plot.
constexpr Place kByCrop{Place::ByCrop, 20, -Ttutorial::kWidth / 2.0f};

}  // namespace

// One step: what it keeps up on every tick, what moves it on, and how the
// bubble changes when it does.
struct TutorialController::StepRule {
    unsigned hidden = 0;  // game buttons hidden on every tick of the step
    unsigned shown = 0;   // and those shown
    Also also = Also::Nothing;
    Until until = Until::Click;
    // The advance.
    Place to{};
    Turn mirrorX = Turn::Keep;
    Turn flipY = Turn::Keep;
    const char* group = nullptr;  // the screen group it stays visible with
    int zOverTop = 0;             // Z := TopZ + this, unless 0
    unsigned hideAfter = 0;
    bool offerContract = false;  // the first contract is offered at once
    bool showAfter = true;
};

const TutorialController::StepRule& TutorialController::RuleOf(int step) {
    static const StepRule kSteps[kDone - 1] = {
        // 1: welcome.
        {.until = Until::Click, .to = At(150, 280), .mirrorX = Turn::On},
        // 2: dig with the hoe.
        {.hidden = kFour, .until = Until::PlotTilled, .to = At(80, 390)},
        // 3: buy seeds in the shop.
        {.hidden = kFour, .until = Until::SeedBagBought, .to = At(150, 150)},
        // 4: sow, and wait for the wheat.
        {.hidden = kFour, .until = Until::CropRipe, .to = kByCrop},
        // 5: reap with the scythe.
        {.hidden = kFour, .until = Until::ScytheLoaded, .to = At(150, 150), .flipY = Turn::On},
        // 6: unload the scythe at the warehouse.
        {.hidden = kFour,
         .until = Until::WheatStored,
         .to = At(635, 465),
         .flipY = Turn::Off,
         .offerContract = true},
        // 7: a customer: open the contract.
        {.hidden = kFour, .until = Until::LetterOpen, .to = At(425, 310), .zOverTop = 17},
        // 8: read the terms; accept or wait.
        {.hidden = kFour, .also = Also::LetterOnly, .until = Until::DealAccepted, .to = At(635, 465)},
        // 9: the first customer.
        {.until = Until::Click},
        // 10: the deal timer.
        {.hidden = kField | kBuildings | kMarket,
         .also = Also::DealTimer,
         .until = Until::FirstDelivery,
         .to = At(485, 25),
         .group = Group::Rewards},
        // 11: the first reward: press "Награды".
        {.also = Also::RewardsButton,
         .until = Until::OnRewards,
         .to = At(510, 465),
         .flipY = Turn::Off,
         .group = Group::Field},
        // 12: the rewards gallery.
        {.hidden = kFour,
         .until = Until::OnField,
         .to = At(205, 465),
         .mirrorX = Turn::On,
         .group = Group::Buildings},
        // 13: wheat can be processed: press "Строения".
        {.hidden = kField | kMarket | kRewards,
         .shown = kBuildings,
         .until = Until::OnBuildings,
         .to = At(640, 440),
         .mirrorX = Turn::Off,
         .group = Group::Market,
         .hideAfter = kBuildings},
        // 14: the buildings menu.
        {.until = Until::Click},
        // 15: the market: press "Рынок".
        {.hidden = kBuildings | kField | kRewards,
         .shown = kMarket,
         .also = Also::MarketFromBuildings,
         .until = Until::OnMarket,
         .to = At(65, 170),
         .flipY = Turn::On,
         .group = Group::Market,
         .hideAfter = kFour},
        // 16: prices and sales.
        {.until = Until::Click},
        // 17: goods on the market stay there.
        {.until = Until::Click},
        // 18: farewell; the last click ends the tutorial without a bubble.
        {.until = Until::Click, .showAfter = false},
    };
    return kSteps[step - 1];
}

TutorialController::TutorialController(GameServices& services, ScreenController& screens,
                                       ContractController& contracts)
    : svc_(services), screens_(screens), contracts_(contracts) {}

void TutorialController::Create() {
    // One hint at a time, whatever a previous game left.
    if (Ttutorial* previous = Tutorial.Get()) previous->Die();
    svc_.State.TutorialStep = kFirstStep;
    Tutorial = &svc_.Scene.Create<Ttutorial>(svc_, *this);
}

namespace {

// The first ripe crop in the field, or nullptr.
TPshenica* RipeCrop(TSpriteEngine& scene) {
    for (TPshenica* crop : scene.All<TPshenica>())
        if (!crop->Dead() && crop->Ripe) return crop;
    return nullptr;
}

}  // namespace

bool TutorialController::Holds(Until condition) const {
    const GameState& s = svc_.State;
    TSpriteEngine& scene = svc_.Scene;
    switch (condition) {
        case Until::Click: return false;
        case Until::PlotTilled:
            for (TPole* plot : scene.All<TPole>())
                if (!plot->Dead() && plot->GroundState == 1) return true;
            return false;
        case Until::SeedBagBought:
            for (TBag* bag : scene.All<TBag>())
                if (!bag->Dead() && bag->IsSeeds()) return true;
            return false;
        case Until::CropRipe: return RipeCrop(scene) != nullptr;
        case Until::ScytheLoaded: return s.ScytheLoad > 0;
        case Until::WheatStored: return s.Stock[0] > 0;
        case Until::LetterOpen: return contracts_.FormOpen();
        case Until::DealAccepted: return s.QuestActive;
        case Until::FirstDelivery: return s.QuestsDone == 1;
        case Until::OnRewards: return s.GameScreen == Screen::Rewards;
        case Until::OnField: return s.GameScreen == Screen::Field;
        case Until::OnBuildings: return s.GameScreen == Screen::Buildings;
        case Until::OnMarket: return s.GameScreen == Screen::Market;
    }
    return false;
}

void TutorialController::SetButtons(unsigned mask, bool visible) const {
    for (const ButtonBit& b : kButtons)
        if (mask & b.bit)
            if (TGameBtn* button = screens_.GameButton(b.kind)) button->Visible = visible;
}

void TutorialController::ApplyAlso(Ttutorial& hint, Also also) {
    const GameState& s = svc_.State;
    switch (also) {
        case Also::Nothing: break;
        case Also::LetterOnly: hint.Visible = contracts_.FormOpen() && !s.TutorialHintClosed; break;
        case Also::DealTimer:
            hint.FlipY = true;
            hint.X = 675;
            hint.Y = 25;
            break;
        case Also::RewardsButton:
            if (TGameBtn* button = screens_.GameButton(TGameBtn::Rewards)) button->Visible = !s.RewardWindowOpen;
            break;
        case Also::MarketFromBuildings:
            if (s.GameScreen == Screen::Buildings) {
                hint.MirrorX = true;
                hint.X = 395;
                hint.Y = 465;
                hint.Group = Group::Buildings;
            }
            break;
    }
}

void TutorialController::Advance(Ttutorial& hint, const StepRule& rule) {
    GameState& s = svc_.State;
    switch (rule.to.how) {
        case Place::Stay: break;
        case Place::At:
            hint.X = rule.to.x;
            hint.Y = rule.to.y;
            break;
        case Place::ByCrop:
            if (const TPshenica* crop = RipeCrop(svc_.Scene)) {
                hint.X = crop->X + rule.to.x;
                hint.Y = crop->Y + rule.to.y;
            }
            break;
    }
    if (rule.mirrorX != Turn::Keep) hint.MirrorX = rule.mirrorX == Turn::On;
    if (rule.flipY != Turn::Keep) hint.FlipY = rule.flipY == Turn::On;
    if (rule.group) hint.Group = rule.group;
    if (rule.zOverTop) hint.SetZ(SatAdd(s.TopZ, rule.zOverTop));
    SetButtons(rule.hideAfter, false);
    if (rule.offerContract) contracts_.AddDogovor();
    hint.Visible = rule.showAfter;
    s.TutorialStep += 1;
}

void TutorialController::Move(Ttutorial& hint) {
    GameState& s = svc_.State;
    hint.PublishHitRect();
    if (s.TutorialStep >= kDone) {
        screens_.ShowGroup(Group::Frame);
        hint.Die();
        return;
    }
    // In step order, so that one tick passes on through the steps whose
    // conditions already hold.
    for (int step = kFirstStep; step < kDone; ++step) {
        if (s.TutorialStep != step) continue;
        const StepRule& rule = RuleOf(step);
        SetButtons(rule.hidden, false);
        SetButtons(rule.shown, true);
        ApplyAlso(hint, rule.also);
        if (Holds(rule.until)) Advance(hint, rule);
    }
}

void TutorialController::Click(Ttutorial& hint) {
    GameState& s = svc_.State;
    if (hint.Dead()) return;
    hint.Visible = false;
    const int step = s.TutorialStep;
    if (step < kFirstStep || step >= kDone) return;
    // Clicked away while the letter is read: it stays away over letters.
    if (step == 8) s.TutorialHintClosed = true;
    const StepRule& rule = RuleOf(step);
    if (rule.until == Until::Click) Advance(hint, rule);
}

}  // namespace zelgara
