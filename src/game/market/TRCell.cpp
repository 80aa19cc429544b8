/*
 * Runs one market stall per product, together with its icon, three quantity buttons, price spinner
 * and price-mood sign. Each TRCell move places the parts and greys everything while the stall is
 * locked. Otherwise it unlocks the buttons, redraws a random hidden demand at random periods, and
 * picks a sale interval and mood from how the spinner's price compares with that demand. It sells
 * one unit each time that interval passes. Clicks on the quantity buttons move stock from the game
 * state into OnSale; each sale adds the price to Money and spawns a coin.
 */
#include "game/market/TRCell.h"

#include "game/GameServices.h"
#include "game/field/TCreatures.h"
#include "game/state/GameIds.h"
#include "game/state/Saturating.h"
#include "platform/Rounding.h"

#include <string>

namespace zelgara {

namespace {

struct ProductLook {
    const char* icon;
    const char* name;
};

// By stock index.
const ProductLook kProducts[] = {
    {"ico_pshenica.image", "Пшеница"},  {"ico_zerno.image", "Зерно"},         {"ico_muka.image", "Мука"},
    {"ico_vsort.image", "Высший сорт"}, {"ico_psort.image", "Первый сорт"},   {"ico_pelmen.image", "Пельменная"},
    {"ico_elita.image", "Элитная"},     {"ico_hleb.image", "Хлеб"},           {"ico_lepeshka.image", "Лепёшка"},
    {"ico_bulochki.image", "Булочки"},  {"ico_makaron.image", "Макароны"},    {"ico_spagetti.image", "Спагетти"},
    {"ico_zhayma.image", "Жайма"},
};

const char* kMoodGood = "cost_good.image";
const char* kMoodNormal = "cost_norm.image";
const char* kMoodBad = "cost_bad.image";

// Left and top inclusive, right and bottom exclusive.
bool Inside(int x, int y, float left, float top, float right, float bottom) {
    // Because the right edge is exclusive, x = 138 hits only the ×10 button, not the ×1 button
    // beside it.
    return float(x) >= left && float(y) >= top && float(x) < right && float(y) < bottom;
}

// A locked stall and its parts: dark and faded, plainly out of use.
void Grey(TSpriteEx* s) {
    if (s) s->SetColor(110, 110, 110, 150);
}
void Plain(TSpriteEx* s) {
    if (s) s->SetColor(255, 255, 255, 255);
}

// A stall's button: grey and deaf while its stall is locked.
void MoveStallButton(TSpriteEx& button) {
    if (button.Locked) {
        // An empty hit rect keeps a locked button from being hit.
        button.HitRect = {};
        Grey(&button);
    } else {
        Plain(&button);
        button.PublishHitRect();
    }
}

}  // namespace

const char* MarketProductName(int stockIndex) {
    // Any index outside 0 to 12 gives an empty name.
    return stockIndex >= 0 && stockIndex < 13 ? kProducts[stockIndex].name : "";
}

TProduction::TProduction(TSprite* parent, GameServices& services, const char* image)
    : TSpriteEx(parent), svc_(services) {
    SetImageName(image);
    Width = 49;
    Height = 47;
    Group = Group::Market;
}

void TProduction::DoMove(double) { PublishHitRect(); }

void TProduction::DoDraw() {
    TSpriteEx::DoDraw();
    if (!Hovered) return;
    // The name is found by matching the icon's image against the table; an icon with no match
    // draws no name.
    for (const ProductLook& p : kProducts)
        if (ImageName() == p.icon)
            svc_.DrawText(Font::Black8, p.name, X, Y - 5, {255, 210, 0, 255}, {255, 137, 0, 255});
}

TQuantityButton::TQuantityButton(TSprite* parent, const char* off, const char* on)
    : TSpriteEx(parent), off_(off), on_(on) {
    SetImageName(off);
    Width = 40;
    Height = 50;
    Group = Group::Market;
    // Buttons start locked; TRCell::DoMove unlocks them once their stall opens.
    Locked = true;
}

void TQuantityButton::DoMove(double) { MoveStallButton(*this); }

void TQuantityButton::OnMouseEnter() { SetImageName(on_); }
void TQuantityButton::OnMouseLeave() { SetImageName(off_); }

TbtnUpDown::TbtnUpDown(TSprite* parent, GameServices& services) : TSpriteEx(parent), svc_(services) {
    SetImageName("updown.image");
    Width = 23;
    Height = 50;
    Group = Group::Market;
    Locked = true;
}

void TbtnUpDown::DoMove(double) {
    MoveStallButton(*this);
    // Held down over a half: after a short wait, a step every few ticks.
    const int step = Pressed && !Locked && Visible ? StepUnderCursor() : 0;
    if (step == 0) {
        held_ = 0;
        return;
    }
    ++held_;
    // The click itself steps once through OnLMouseDown. Holding steps again when held_ reaches
    // kRepeatDelay, then every kRepeatEvery ticks after that.
    if (held_ >= kRepeatDelay && (held_ - kRepeatDelay) % kRepeatEvery == 0) Step(step, false);
}

int TbtnUpDown::StepUnderCursor() const {
    const int cx = Engine().CursorX(), cy = Engine().CursorY();
    // The row between the halves does neither.
    if (Inside(cx, cy, X, Y, X + 23, Y + 25)) return 1;
    if (Inside(cx, cy, X, Y + 26, X + 23, Y + 50)) return -1;
    return 0;
}

void TbtnUpDown::OnLMouseDown() {
    held_ = 0;
    Step(StepUnderCursor(), true);
}

void TbtnUpDown::Step(int step, bool wrap) {
    // A held button runs up to the top price and stays there.
    if (!wrap && step > 0 && Price >= 98) return;
    svc_.PlayEffect(Sound::ButtonClick);
    int price = Price + step;
    // A click up from 98 makes 99, which wraps to 1. A click down from 1 makes 0, which stays at
    // 1. The price so stays in 1 to 98.
    if (price >= 99) price = 1;
    if (price <= 1) price = 1;
    Price = std::uint8_t(price);
}

void TbtnUpDown::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("Price", Price);
}

TRCell::TRCell(TSprite* parent, GameServices& services, int stockIndex, float x, float y)
    : TSpriteEx(parent), svc_(services) {
    SetImageName("cell_bg.image");
    Width = 500;
    Height = 50;
    Group = Group::Market;
    X = x;
    Y = y;
    // Kind holds the stock index plus one.
    Kind = stockIndex + 1;
    // StockShown starts from the current stock, so the first draw shows the true count.
    StockShown = services.State.Stock[stockIndex];
}

int TRCell::Price() const {
    const TbtnUpDown* spinner = Spinner.Get();
    // Without a spinner the price is taken as 1.
    return spinner ? spinner->Price : 1;
}

void TRCell::PlaceParts() {
    auto place = [](TSprite* part, float x, float y) {
        if (!part) return;
        part->X = x;
        part->Y = y;
    };
    place(Icon.Get(), X + 2, Y + 2);
    place(Button1.Get(), X + 98, Y);
    place(Button10.Get(), X + 138, Y);
    place(ButtonAll.Get(), X + 178, Y);
    place(Spinner.Get(), X + 290, Y);
    place(Mood.Get(), X + 400, Y);
}

void TRCell::DoMove(double) {
    GameState& s = svc_.State;
    PlaceParts();
    if (Locked) {
        HitRect = {};
        Grey(this);
        Grey(Icon.Get());
        // No price mood on a stall that sells nothing.
        if (TSpriteEx* mood = Mood.Get()) mood->SetColor(255, 255, 255, 0);
        return;
    }
    // The click area is the three quantity buttons.
    if (Visible)
        HitRect = {RoundToInt(X + 98), RoundToInt(Y), RoundToInt(X + 218), RoundToInt(Y + 50)};
    else
        HitRect = {};
    Plain(this);
    Plain(Icon.Get());
    Plain(Mood.Get());
    // Parts are unlocked on every move of an open stall; their own DoMove then shows them plain
    // and hittable.
    for (TSpriteEx* part : {static_cast<TSpriteEx*>(Button1.Get()), static_cast<TSpriteEx*>(Button10.Get()),
                            static_cast<TSpriteEx*>(ButtonAll.Get()), static_cast<TSpriteEx*>(Spinner.Get())})
        if (part) part->Locked = false;
    StockShown = s.Stock[StockIndex()];
    // The hidden demand holds for its own period, counted from its last
    // draw, so a price that suits it stays right for half a minute at least.
    if (!DemandDrawnTick) DemandDrawnTick = s.GameTicks;
    if (IntervalElapsed(*DemandDrawnTick, DemandPeriod, s.GameTicks)) {
        // Demand falls in 1 to 35 and the period in 30 to 60, both from svc_.RandomRange.
        Demand = svc_.RandomRange(1, 35);
        DemandPeriod = svc_.RandomRange(30, 60);
        DemandDrawnTick = s.GameTicks;
    }
    UpdateMood();
    // While nothing is on sale, LastSaleTick keeps up with the clock, so the first unit put up
    // waits a full interval.
    if (OnSale == 0) LastSaleTick = s.GameTicks;
    if (OnSale > 0 && IntervalElapsed(LastSaleTick, SaleInterval, s.GameTicks)) Sell();
}

void TRCell::UpdateMood() {
    // Example with demand 20: price 10 is good (3 to 20); price 20 is good and then normal, so it
    // ends normal (20 to 50); price 25 is normal; price 32 matches no test and keeps the last
    // interval and mood; price 36 is bad with interval 300. The interval is redrawn on every move
    // while a test matches.
    const double p = Price(), d = Demand;
    TSpriteEx* mood = Mood.Get();
    // Three tests in turn: a price equal to the demand ends in the normal
    // band; between 1.5 and 1.8 times the demand nothing changes.
    if (p <= d) {
        SaleInterval = svc_.RandomRange(3, 20);
        if (mood) mood->SetImageName(kMoodGood);
    }
    if (d <= p && p <= d * 1.5) {
        SaleInterval = svc_.RandomRange(20, 50);
        if (mood) mood->SetImageName(kMoodNormal);
    }
    if (p >= d * 1.8) {
        SaleInterval = 300;
        if (mood) mood->SetImageName(kMoodBad);
    }
}

void TRCell::Sell() {
    GameState& s = svc_.State;
    const int price = Price();
    // DoMove only calls this while OnSale is above zero.
    OnSale -= 1;
    SatInc(s.Money, price);
    LastSaleTick = s.GameTicks;
    svc_.Scene.Create<TCoin>(svc_, price);
    svc_.Host.PlaySound(Sound::Coin2, false);
    svc_.Host.SetSoundVolume(Sound::Coin2, s.SoundVolume);
}

void TRCell::OnLMouseDown() {
    GameState& s = svc_.State;
    int& stock = s.Stock[StockIndex()];
    // With nothing in stock, no button moves anything.
    if (stock < 1) return;
    const int cx = Engine().CursorX(), cy = Engine().CursorY();
    bool moved = false;
    if (Inside(cx, cy, X + 98, Y, X + 138, Y + 50)) {
        SatDec(stock);
        SatInc(OnSale);
        moved = true;
    } else if (Inside(cx, cy, X + 138, Y, X + 178, Y + 50)) {
        // Example: with a stock of 7, the ×10 button moves all 7.
        const int n = stock >= 10 ? 10 : stock;
        SatInc(OnSale, n);
        SatDec(stock, n);
        moved = true;
    } else if (Inside(cx, cy, X + 178, Y, X + 218, Y + 50)) {
        SatInc(OnSale, stock);
        stock = 0;
        moved = true;
    }
    if (moved) {
        svc_.Host.PlaySound(Sound::Button2, false);
        svc_.Host.SetSoundVolume(Sound::Button2, s.SoundVolume);
    }
}

void TRCell::DoDraw() {
    TSpriteEx::DoDraw();
    // Height / 2 is integer division, done before the float conversion.
    const float y = Y + float(Height / 2) - 13;
    const Color top = Locked ? Color{150, 150, 150, 255} : Color::White();
    const Color bottom = Locked ? Color{120, 120, 120, 255} : Color{208, 208, 208, 255};
    svc_.DrawText(Font::Black18, std::to_string(StockShown), X + 60, y, top, bottom);
    svc_.DrawText(Font::Black18, std::to_string(OnSale), X + 231, y, top, bottom);
    svc_.DrawText(Font::Black18, std::to_string(Price()), X + 352, y, top, bottom);
}

void TRCell::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("StockShown", StockShown);
    out.Field("OnSale", OnSale);
    out.Field("Demand", Demand);
    out.Field("SaleInterval", SaleInterval);
    out.Field("LastSaleTick", LastSaleTick);
    out.Field("DemandPeriod", DemandPeriod);
    // Before the first open move, DemandDrawnTick is reported as -1.
    out.Constant("DemandDrawnTick", DemandDrawnTick.value_or(-1));
    out.Constant("Price", Price());
}

}  // namespace zelgara
