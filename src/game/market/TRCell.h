#pragma once

#include "scene/SpriteRef.h"
#include "scene/TSpriteEx.h"

#include <cstdint>
#include <optional>

namespace zelgara {

struct GameServices;

// A product's icon on its stall; names the product while the pointer rests on it.
class TProduction : public TSpriteEx {
public:
    TProduction(TSprite* parent, GameServices& services, const char* image);
    void DoMove(double moveCount) override;
    void DoDraw() override;
    const char* ClassName() const override { return "TProduction"; }

private:
    GameServices& svc_;
};

// A button that puts one, ten or all units of the stock on the stall. The
// stall takes the click; the button only lights up under the pointer.
class TQuantityButton : public TSpriteEx {
public:
    void DoMove(double moveCount) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

protected:
    TQuantityButton(TSprite* parent, const char* off, const char* on);

private:
    const char* off_;
    const char* on_;
};

class Tbtnx1 : public TQuantityButton {
public:
    explicit Tbtnx1(TSprite* parent) : TQuantityButton(parent, "x1_off.image", "x1_on.image") {}
    const char* ClassName() const override { return "Tbtnx1"; }
};
class Tbtnx10 : public TQuantityButton {
public:
    explicit Tbtnx10(TSprite* parent) : TQuantityButton(parent, "x10_off.image", "x10_on.image") {}
    const char* ClassName() const override { return "Tbtnx10"; }
};
class TbtnxAll : public TQuantityButton {
public:
    explicit TbtnxAll(TSprite* parent) : TQuantityButton(parent, "xAll_off.image", "xAll_on.image") {}
    const char* ClassName() const override { return "TbtnxAll"; }
};

// The stall's price spinner: the upper half raises the price, the lower
// half lowers it; prices run from 1 to 98 and raising 98 wraps to 1. Every
// press steps once, the second press of a double click too; held down, a
// half steps again and again after a short wait (stopping at 98 rather
// than wrapping).
class TbtnUpDown : public TSpriteEx {
public:
    // Ticks a half is held before it repeats, and between repeats.
    static constexpr int kRepeatDelay = 30;
    static constexpr int kRepeatEvery = 5;

    TbtnUpDown(TSprite* parent, GameServices& services);
    std::uint8_t Price = 1;
    void DoMove(double moveCount) override;
    void OnLMouseDown() override;
    void OnMouseDblClick() override { OnLMouseDown(); }
    const char* ClassName() const override { return "TbtnUpDown"; }
    void Fields(FieldVisitor& out) override;

private:
    // +1 over the upper half, -1 over the lower one, 0 between them.
    int StepUnderCursor() const;
    void Step(int step, bool wrap);
    GameServices& svc_;
    int held_ = 0;  // ticks the press has lasted
};

// One market stall: sells the units put on it one at a time, each after an
// interval that depends on how its price compares with a hidden demand.
// Goods on a stall never go back to the warehouse. Stalls sell on every
// screen while the game clock runs.
class TRCell : public TSpriteEx {
public:
    TRCell(TSprite* parent, GameServices& services, int stockIndex, float x, float y);

    int StockShown = 0;
    int OnSale = 0;
    int Demand = 5;
    int SaleInterval = 1;  // seconds
    std::int64_t LastSaleTick = 0;
    std::int64_t DemandPeriod = 1;  // seconds
    // GameTicks when Demand was last drawn; unknown until the stall's first
    // open tick (a stall just made, unlocked or continued from a saved game,
    // whose record keeps no such tick), which starts the period afresh.
    std::optional<std::int64_t> DemandDrawnTick;

    // The stall's parts, made with it (see MarketController::CellsCreate).
    SpriteRef<TProduction> Icon;
    SpriteRef<Tbtnx1> Button1;
    SpriteRef<Tbtnx10> Button10;
    SpriteRef<TbtnxAll> ButtonAll;
    SpriteRef<TbtnUpDown> Spinner;
    SpriteRef<TSpriteEx> Mood;

    int StockIndex() const { return Kind - 1; }
    // The asking price (the spinner's).
    int Price() const;

    void DoMove(double moveCount) override;
    void DoDraw() override;
    void OnLMouseDown() override;
    // The second press of a double click puts goods on the stall as well.
    void OnMouseDblClick() override { OnLMouseDown(); }
    const char* ClassName() const override { return "TRCell"; }
    void Fields(FieldVisitor& out) override;

private:
    void PlaceParts();
    void UpdateMood();
    void Sell();
    GameServices& svc_;
};

// The product names the stall icons show, by stock index.
const char* MarketProductName(int stockIndex);

}  // namespace zelgara
