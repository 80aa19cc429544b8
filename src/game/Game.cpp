#include "game/Game.h"

#include "game/contracts/TForceForm.h"
#include "game/field/TActRect.h"
#include "game/field/TBag.h"
#include "game/field/TCreatures.h"
#include "game/field/TObrab.h"
#include "game/field/TObrabotka.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "game/field/TSbor.h"
#include "game/field/TSklad.h"
#include "game/production/TProdList.h"
#include "game/production/TUpgrade.h"
#include "particles/TXParticleManager.h"
#include "game/contracts/TGameMessage.h"
#include "game/screens/TGameBtn.h"
#include "game/screens/TLogo.h"
#include "game/screens/TShopMenu.h"
#include "game/state/GameTexts.h"
#include "platform/BitmapFont.h"
#include "platform/FontList.h"
#include "platform/GameRandom.h"
#include "platform/Text1251.h"
#include "scene/TSpriteEngine.h"

#include <algorithm>
#include <vector>

namespace zelgara {

Game::Game(GameRandom& random) : random_(random) {}

int Game::RandomRange(int a, int b) { return random_.RandomRange(a, b); }

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement) {
    if (pattern.empty()) return std::string(text);
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = text.find(pattern, pos);
        if (hit == std::string_view::npos) break;
        out.append(text, pos, hit - pos);
        out.append(replacement);
        pos = hit + pattern.size();
    }
    out.append(text, pos, std::string_view::npos);
    return out;
}

void Game::SetStartConst() {
    GameState& s = State;
    for (int i = 0; i < 22; ++i) s.FirmNames[i] = ShortText(kFirmNames[std::size_t(i)]);
    for (int i = 0; i < 12; ++i)
        s.GreetingTexts[i] = ShortText(ReplaceAll(kGreetingTemplates[std::size_t(i)], "%playername%", s.PlayerName));
    s.LastEventText = kNoEventYet;
    for (int i = 0; i < 7; ++i) s.EventTexts[i] = ShortText(kEventTexts[std::size_t(i)]);
    s.TutorialTexts[0] = std::string(kTutorialWelcomeHead) + s.PlayerName + kTutorialWelcomeTail;
    for (int i = 1; i <= 16; ++i) s.TutorialTexts[i] = kTutorialHints[std::size_t(i - 1)];
    s.TutorialTexts[17] = std::string(kTutorialFarewellHead) + s.PlayerName + kTutorialFarewellTail;

    s.BeeTimerStart = s.GameTicks;
    s.BeeInterval = RandomRange(30, 60);
    s.ButterflyTimerStart = s.GameTicks;
    s.ButterflyInterval = RandomRange(60, 120);
    s.MouseTimerStart = s.GameTicks;
    s.MouseInterval = RandomRange(90, 180);
}

void Game::PlayEffect(const std::string& key) {
    host_->StopSound(key);
    host_->PlaySound(key, false);
    host_->SetSoundVolume(key, State.SoundVolume);
}

void Game::DrawText(int font, std::string_view text, float x, float y, Color top, Color bottom) {
    Canvas* canvas = engine_->GetCanvas();
    const BitmapFont* f = fonts_ ? fonts_->Get(font) : nullptr;
    if (canvas && f) zelgara::DrawText(*canvas, *f, text, x, y, top, bottom);
}

void Game::ShowGroup(const std::string& group) {
    for (int i = 0; i < engine_->Count(); ++i) {
        TSprite* s = engine_->Object(i);
        if (s->Group == group) s->Visible = true;
    }
}

void Game::HideGroup(const std::string& group) {
    if (group == "build") {
        // Leaving the buildings silences their machines.
        for (const char* key : {"elevator.mp3", "melnica.mp3", "pekarnya.mp3", "makaron.mp3"}) host_->StopSound(key);
    }
    for (int i = 0; i < engine_->Count(); ++i) {
        TSprite* s = engine_->Object(i);
        if (s->Group == group) s->Visible = false;
    }
}

void Game::GameButtonsCreate() {
    for (int kind = TGameBtn::Options; kind <= TGameBtn::GalleryOk; ++kind)
        buttons_[kind] = new TGameBtn(engine_, *this, kind);
}

void Game::GameButtonsVisible() {
    for (int kind : {1, 7, 2, 3, 4, 5, 8})
        if (TGameBtn* b = buttons_[kind].Get()) b->Visible = true;
}

TGameBtn* Game::GameButton(int kind) const {
    return kind >= 1 && kind <= 9 ? buttons_[kind].Get() : nullptr;
}

void Game::CreateLogo() { Logo = new TLogo(engine_, *this); }

void Game::ShopMenuShow() {
    GameState& s = State;
    s.TopZ += 1;
    auto* menu = new TShopMenu(engine_, *this, 1);
    menu->SetZ(s.TopZ);
    ShopMenu = menu;
    for (int i = 0; i < 4; ++i) shopItems_[i] = new TShopItem(engine_, *this, BagKind(i), s.TopZ + 1);
    // The menu covers the hoe.
    if (TObrab* hoe = Obrab.Get()) hoe->Visible = false;
}

void Game::ShopMenuHide() {
    if (!ShopMenu || State.GameScreen != 7) return;
    ShopMenu->Die();
    ShopMenu.Reset();
    for (auto& item : shopItems_) {
        if (TShopItem* i = item.Get()) i->Die();
        item.Reset();
    }
    if (TObrab* hoe = Obrab.Get()) hoe->Visible = true;
}

void Game::ShopBuildMenuShow() { ShopBuildMenu = new TShopMenu(engine_, *this, 2); }

void Game::ShopBuildMenuHide() {
    if (!ShopBuildMenu) return;
    ShopBuildMenu->Die();
    ShopBuildMenu.Reset();
}

void Game::ShowRewardsGallery() {
    if (TGameBtn* ok = GameButton(TGameBtn::GalleryOk)) ok->Visible = true;
}

void Game::HideRewardsGallery() {
    if (TGameBtn* ok = GameButton(TGameBtn::GalleryOk)) ok->Visible = false;
    for (int i = 0; i < engine_->Count(); ++i) {
        TSprite* s = engine_->Object(i);
        if (s->Group == "rewards") s->Die();
    }
}

void Game::OpenOptions() {
    GameState& s = State;
    s.Paused = true;
    s.PrevGameScreen = s.GameScreen;
    s.GameScreen = 2;
    host_->SetSoundVolume("music_01.mp3", 0);
    host_->ShowOptionsDialog();
}

void Game::DropTool() {
    host_->SetCursor(1);
    State.CurrentTool = 0;
    for (int i = 0; i < engine_->Count(); ++i) {
        if (auto* bag = dynamic_cast<TBag*>(engine_->Object(i)); bag && bag->InHand) {
            bag->X = bag->HomeX;
            bag->Y = bag->HomeY;
            bag->InHand = false;
        }
    }
}

TBag* Game::BagInHand(BagKind kind) {
    for (int i = 0; i < engine_->Count(); ++i)
        if (auto* bag = dynamic_cast<TBag*>(engine_->Object(i)); bag && bag->InHand && bag->Bag() == kind) return bag;
    return nullptr;
}

TBag* Game::FirstBagInHand() {
    for (int i = 0; i < engine_->Count(); ++i)
        if (auto* bag = dynamic_cast<TBag*>(engine_->Object(i)); bag && bag->InHand) return bag;
    return nullptr;
}

void Game::CreatureTimers() {
    GameState& s = State;
    if (IntervalElapsed(s.SuslikTimerStart, s.SuslikInterval, s.GameTicks)) {
        // Left or right of the field, with even chance.
        float x, y;
        if (random_.Random(2) == 0) {
            x = float(RandomRange(85, 120));
            y = float(RandomRange(185, 320));
        } else {
            x = float(RandomRange(700, 800));
            y = float(RandomRange(140, 385));
        }
        Suslik = new TSuslik(engine_, *this, x, y);
        s.SuslikTimerStart = s.GameTicks;
        s.SuslikInterval = RandomRange(60, 120);
    }
    if (IntervalElapsed(s.ButterflyTimerStart, s.ButterflyInterval, s.GameTicks)) {
        Butterfly = new TButterfly(engine_, *this);
        s.ButterflyTimerStart = s.GameTicks;
        s.ButterflyInterval = RandomRange(60, 120);
    }
    if (IntervalElapsed(s.BeeTimerStart, s.BeeInterval, s.GameTicks)) {
        Bee = new TBee(engine_, *this);
        s.BeeTimerStart = s.GameTicks;
        s.BeeInterval = RandomRange(30, 60);
    }
    if (IntervalElapsed(s.MouseTimerStart, s.MouseInterval, s.GameTicks)) {
        MouseSprite = new TMouse(engine_, *this);
        s.MouseTimerStart = s.GameTicks;
        s.MouseInterval = RandomRange(90, 180);
    }
}

void Game::doEvil() {
    GameState& s = State;
    std::vector<TPole*> cropped;
    for (int i = 0; i < engine_->Count(); ++i)
        if (auto* plot = dynamic_cast<TPole*>(engine_->Object(i)); plot && plot->Wheat) cropped.push_back(plot);
    const int n = int(cropped.size());
    // Fewer than five crops: nothing yet, and the test repeats every tick.
    if (n < 5) return;
    int k = RandomRange(n / 3, n / 2);
    for (TPole* plot : cropped) {
        if (plot->TillAnim) continue;
        --k;
        // A plot being sown or reaped keeps its action, which then ends
        // without a crop (and without wheat for the scythe).
        plot->LoseCrop();
        if (k <= 0) break;
    }
    s.LastEventText = s.EventTexts[random_.Random(7)];
    s.EvilTimerStart = s.GameTicks;
    s.EvilInterval = RandomRange(600, 1200);
    if (TGameBtn* notepad = GameButton(TGameBtn::Notepad)) notepad->Blinking = true;
    host_->PlaySound("popup.mp3", false);
    host_->SetSoundVolume("popup.mp3", s.SoundVolume);
}

void Game::SpawnEffect(const char* name, float x, float y) {
    if (particles_) particles_->Spawn(name, {x, y});
}

void Game::StopAllEffects() {
    if (particles_) particles_->StopAll();
}

namespace {

struct PlotPlace {
    float x, y;
    int z;
};

// The plots each field level adds, in creation order.
std::vector<PlotPlace> PlotsOfLevel(int level) {
    std::vector<PlotPlace> out;
    if (level == 1) {
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) out.push_back({float(419 + 62 * col), float(260 + 62 * row), 10 + 5 * row});
        return out;
    }
    // A ring around the field below: top row, left column, bottom row, right column.
    const int n = level == 2 ? 5 : 7;
    const float left = level == 2 ? 357 : 295, top = level == 2 ? 198 : 136;
    const int topZ = level == 2 ? 5 : 0;
    for (int col = 0; col < n; ++col) out.push_back({left + 62.0f * float(col), top, topZ});
    for (int row = 1; row < n - 1; ++row) out.push_back({left, top + 62.0f * float(row), topZ + 5 * row});
    for (int col = 0; col < n; ++col) out.push_back({left + 62.0f * float(col), top + 62.0f * float(n - 1), topZ + 5 * (n - 1)});
    for (int row = 1; row < n - 1; ++row)
        out.push_back({left + 62.0f * float(n - 1), top + 62.0f * float(row), topZ + 5 * row});
    return out;
}

}  // namespace

void Game::CreatePlots(int level) {
    for (const PlotPlace& p : PlotsOfLevel(level)) {
        State.PlotCount += 1;
        LastPole = new TPole(engine_, *this, p.x, p.y, p.z, State.PlotCount);
    }
}

void Game::PoleCreate1() {
    State.PoleLevel = 1;
    State.PoleUpgradePrice = 400;
    CreatePlots(1);
    PoleUpgrade = new TUpgrade(engine_, *this, TUpgrade::Field, 615, 260);
    PoleUpgrade->SetZ(0);
}

void Game::PoleCreate2() {
    State.PoleLevel = 2;
    State.PoleUpgradePrice = 900;
    CreatePlots(2);
    PoleUpgrade = new TUpgrade(engine_, *this, TUpgrade::Field, 670, 198);
    PoleUpgrade->SetZ(0);
}

void Game::PoleCreate3() {
    State.PoleLevel = 3;
    CreatePlots(3);
}

void Game::SborCreate() {
    Sbor = new TSbor(engine_, *this);
    SborUpgrade = new TUpgrade(engine_, *this, TUpgrade::Scythe, 960, 450);
    State.ScytheCapacity = 3;
    State.HarvestTime = 5;
}

void Game::ObrabCreate() {
    Obrab = new TObrab(engine_, *this);
    ObrabUpgrade = new TUpgrade(engine_, *this, TUpgrade::Hoe, 30, 450);
    State.TillTime = 5;
}

void Game::SkladCreate() {
    Sklad = new TSklad(engine_, *this);
    SkladBar = new TProgressBar(engine_, *this);
    SkladUpgrade = new TUpgrade(engine_, *this, TUpgrade::Warehouse, 30, 80);
}

void Game::ProdListCreate() { ProdList = new TProdList(engine_, *this); }

void Game::ActRectsCreate() {
    Shelf1 = new TActRect(engine_, *this, 125, 220, 95, 200);
    Shelf2 = new TActRect(engine_, *this, 745, 185, 120, 225);
}

int Game::ObrabLevel() const {
    const TObrab* hoe = Obrab.Get();
    return hoe ? std::clamp<int>(hoe->Level, 1, 3) : 1;
}

int Game::SborLevel() const {
    const TSbor* scythe = Sbor.Get();
    return scythe ? std::clamp<int>(scythe->Level, 1, 3) : 1;
}

int Game::SkladLevel() const {
    const TSklad* sklad = Sklad.Get();
    return sklad ? std::clamp<int>(sklad->Level, 1, 3) : 1;
}

TGameMessage* Game::ShowMessage(float x, float y, int targetX, int targetY, const std::string& text) {
    auto* message = new TGameMessage(engine_, *this);
    message->X = x;
    message->Y = y;
    message->TargetX = targetX;
    message->TargetY = targetY;
    message->Text = text;
    GameMessage = message;
    return message;
}

void Game::NewGame() {
    GameState& s = State;
    GameButtonsCreate();
    GameButtonsVisible();
    ActRectsCreate();
    SkladCreate();
    SborCreate();
    ObrabCreate();
    PoleCreate1();
    ProdListCreate();
    HideGroup("rinok");
    SetStartConst();
    s.Money = 300;
    s.GameTicks = 0;
    s.CurrentTool = 0;
    s.QuestActive = false;
    s.FadeState = 0;
    s.PlotCount = 0;
    s.InputReady = true;
    s.TopZ = 35;
    s.PoleLevel = 1;
    s.SeedKind = 0;
    s.UdobKind = 0;
    s.TutorialStep = 1;
    s.ElevatorBuilt = s.MelnicaBuilt = s.MelnicaUpgrade1 = s.MelnicaUpgrade2 = false;
    s.PekarnyaBuilt = s.PekarnyaUpgrade1 = s.PekarnyaUpgrade2 = false;
    s.MakaronBuilt = s.MakaronUpgrade1 = s.MakaronUpgrade2 = false;
    s.ScytheLoad = 0;
    s.ShopMenuOpen = false;
    s.BuildMenuOpen = false;
    s.StockTotal = 0;
    s.Stock.Fill(0);
    s.DogovorInterval = RandomRange(60, 130);
    s.DogovorTimerStart = 0;
    s.GameStage = 1;
    s.SkladCapacity = 18;
    s.ScytheCapacity = 3;
    s.TillTime = 5;
    s.HarvestTime = 5;
    s.EvilTimerStart = 0;
    s.EvilInterval = RandomRange(600, 1200);
    s.LastEventText = kNoEventYet;

    s.RewardGot.Fill(false);
    s.QuestsDone = s.WheatHarvested = s.GrainMade = s.FlourMade = s.BakeryMade = s.PastaMade = 0;
    s.UpgradesDone = s.PlaySeconds = s.RewardsCount = 0;
    // The tutorial shows these as it goes.
    for (int kind : {TGameBtn::Field, TGameBtn::Market, TGameBtn::Buildings, TGameBtn::Rewards})
        if (TGameBtn* b = GameButton(kind)) b->Visible = false;
}

}  // namespace zelgara
