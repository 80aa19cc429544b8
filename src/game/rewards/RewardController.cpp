/*
 * Grants the game's rewards and shows them. Tick tests each reward not yet got against GameState
 * counters. ShowReward marks the reward as got, counts it and opens its window. Opening hides the
 * game's screen groups, plays the reward sound and creates a TRewardWindow above everything, with
 * the reward's picture and particle effect. CreateGalleryIcons places one TReward per reward got
 * at a fixed gallery position, and makes them only while none is alive.
 */
#include "game/rewards/RewardController.h"

#include "game/GameServices.h"
#include "game/rewards/TRewardWindow.h"
#include "game/screens/ScreenController.h"
#include "game/screens/TGameBtn.h"
#include "game/state/GameIds.h"
#include "game/state/Saturating.h"
#include "particles/TXParticleManager.h"
#include "particles/TXParticleSystem.h"
#include "platform/Image.h"

#include <string>

namespace zelgara {

namespace {

struct RewardText {
    const char* title;
    const char* description;
};

// Indexed by reward number 1 to kRewardCount; slot 0 is empty.
const RewardText kRewards[RewardController::kRewardCount + 1] = {
    {"", ""},
    {"Агро-Магнат", "Вы заработали 50 000 золота!"},
    {"Фермер года", "Вы заработали 10 000 золота!"},
    {"Отличный фермер", "Вы заработали первую 1000 золота!"},
    {"Первая удача", "Вы выполнили первый контракт!"},
    {"Лучшая десятка", "Вы выполнили 10 контрактов!"},
    {"Успешный старт", "Вы выполнили 50 контрактов!"},
    {"Лучшему поставщику", "Вы выполнили 100 контрактов!"},
    {"Король поставок", "Вы выполнили 300 контрактов!"},
    {"Лучший агроном", "Вы вырастили 1000 пшеницы!"},
    {"Зелгара - Зерно", "Вы изготовили 1000 зерна!"},
    {"Зелгара - Мука", "Вы изготовили 1000 муки!"},
    {"Зелгара - Хлеб", "Вы изготовили 800 продуктов!"},
    {"Зелгара - Макароны", "Вы изготовили 800 макарон!"},
    {"Инноватор века", "Вы улучшили все здания!"},
    {"Бронзовый колос", "За 1 час игры!"},
    {"Серебряный колос", "За 4 часов игры!"},
    {"Золотой колос", "За 8 часов игры!"},
    {"Золотая зелгара", "Вы получили все награды!"},
};

struct IconPlace {
    float x, y;
};
// Gallery positions, indexed by reward number like the texts.
const IconPlace kGallery[RewardController::kRewardCount + 1] = {
    {0, 0},     {26, 9},    {26, 159},  {26, 316},  {880, 386}, {878, 224}, {858, 543},
    {728, 548}, {592, 547}, {219, 69},  {461, 376}, {276, 279}, {639, 280}, {693, 70},
    {888, 29},  {33, 478},  {168, 478}, {301, 478}, {417, 50},
};

bool Valid(int n) { return n >= 1 && n <= RewardController::kRewardCount; }

}  // namespace

const char* RewardTitle(int n) { return Valid(n) ? kRewards[n].title : ""; }
const char* RewardDescription(int n) { return Valid(n) ? kRewards[n].description : ""; }

RewardController::RewardController(GameServices& services, ScreenController& screens)
    : svc_(services), screens_(screens) {}

bool RewardController::ConditionMet(int n) const {
    const GameState& s = svc_.State;
    switch (n) {
        // Checks the current balance, so the condition can hold again only if the reward is not
        // yet marked as got.
        case 1: return s.Money >= 50000;
        case 2: return s.Money >= 10000;
        case 3: return s.Money >= 1000;
        // The counters grow one at a time, so each value is passed through.
        case 4: return s.QuestsDone == 1;
        case 5: return s.QuestsDone == 10;
        case 6: return s.QuestsDone == 50;
        case 7: return s.QuestsDone == 100;
        case 8: return s.QuestsDone == 300;
        case 9: return s.WheatHarvested >= 1000;
        case 10: return s.GrainMade >= 1000;
        case 11: return s.FlourMade >= 1000;
        case 12: return s.BakeryMade >= 800;
        case 13: return s.PastaMade >= 800;
        case 14: return s.UpgradesDone >= 16;  // every upgrade there is
        case 15: return s.PlaySeconds >= 3600;
        case 16: return s.PlaySeconds >= 14400;
        case 17: return s.PlaySeconds >= 28800;
        // Tick checks rewards in order 1 to 18, so a 17th reward granted earlier in the same pass
        // already counts here, and the last reward can open in the same tick.
        case 18: return s.RewardsCount == 17;  // all the others
        default: return false;
    }
}

void RewardController::Tick() {
    GameState& s = svc_.State;
    // Under the loading screen the game is not built yet: the state is still
    // the last game's, whose play time went on counting on the main menu.
    if (!s.InGame || s.GameScreen == Screen::Loading) return;
    // Several rewards can be granted in one tick, and each opens its own window.
    for (int n = 1; n <= kRewardCount; ++n)
        if (!s.RewardGot[n] && ConditionMet(n)) ShowReward(n);
}

void RewardController::ShowReward(int n) {
    if (!Valid(n)) return;
    GameState& s = svc_.State;
    // Marked before the window opens, so later ticks never grant the same reward again.
    s.RewardGot[n] = true;
    SatInc(s.RewardsCount);
    ShowRewardWindow(n);
}

void RewardController::ShowRewardWindow(int n) {
    if (!Valid(n)) return;
    GameState& s = svc_.State;
    s.RewardWindowOpen = true;
    // Remembers the screen shown when the window opened.
    s.PrevGameScreen = s.GameScreen;
    screens_.HideGroup(Group::Frame);
    screens_.HideGroup(Group::Market);
    screens_.HideGroup(Group::Field);
    screens_.HideGroup(Group::Buildings);
    screens_.HideRewardsGallery();
    if (s.GameScreen == Screen::Rewards) {
        // The gallery's OK stays in sight but cannot be clicked meanwhile.
        if (TGameBtn* ok = screens_.GameButton(TGameBtn::GalleryOk)) {
            ok->Visible = true;
            ok->Locked = true;
        }
    }
    svc_.Host.PlaySound(Sound::Reward, false);
    svc_.Host.SetSoundVolume(Sound::Reward, s.SoundVolume);

    TRewardWindow& window = svc_.Scene.Create<TRewardWindow>(svc_, *this);
    // 512 - 232 centres the 464-pixel window on X 512, placing it at 280.
    window.X = 512 - 232;
    window.Y = 100;
    // Saturating addition keeps it above TopZ without overflow; the picture and the particle layer
    // sit one step higher.
    window.SetZ(SatAdd(s.TopZ, 20));
    window.RewardIndex = n;
    TSpriteEx& picture = svc_.Scene.Create<TSpriteEx>();
    picture.SetZ(window.Z() + 1);
    picture.SetImageName("reward" + std::to_string(n) + ".image");
    // If no image is loaded, the picture keeps its default size.
    if (const Image* image = picture.CurrentImage()) {
        picture.Width = image->patternWidth;
        picture.Height = image->patternHeight;
    }
    // Centres the picture under the window; for example, a 200-pixel picture lands at 280 + 232 -
    // 100 = 412. Width/2 is integer division.
    picture.X = window.X + 464 / 2 - float(picture.Width / 2);
    picture.Y = window.Y + 170;
    window.Picture = &picture;
    RewardWindow = &window;
    s.ParticleLayerZ = window.Z() + 1;
    // Particles are optional. The effect's id is stored on the window only when spawning succeeds.
    if (svc_.Particles)
        if (TXParticleSystem* effect = svc_.Particles->Spawn("reward", {window.X + 232, window.Y + 277.5f}))
            window.Effect = effect->Id();
}

void RewardController::CreateGalleryIcons() {
    // Several windows closing on one click each reopen the gallery: its
    // icons are made once.
    if (!svc_.Scene.All<TReward>().empty()) {
        bool anyLive = false;
        for (TReward* icon : svc_.Scene.All<TReward>()) anyLive |= !icon->Dead();
        // Dead icons do not count; if all are dead, a fresh set is made.
        if (anyLive) return;
    }
    for (int n = 1; n <= kRewardCount; ++n) {
        // Only rewards already got get an icon.
        if (!svc_.State.RewardGot[n]) continue;
        TReward& icon = svc_.Scene.Create<TReward>(*this, n);
        icon.X = kGallery[n].x;
        icon.Y = kGallery[n].y;
        icon.PublishHitRect();
    }
}

}  // namespace zelgara
