#pragma once

#include "scene/TSpriteEx.h"

#include <cstdint>

namespace zelgara {

struct GameServices;
class ProductionController;
class TIndikator;

// One icon of a production line. On the input side (Kind = the line's code,
// 1-12) Count is the warehouse stock of the input and a click takes one
// queued unit back; on the output side (Kind = code + 100) Count is the
// line's queue, Capacity its limit, and a click loads one unit.
class TIndIco : public TSpriteEx {
public:
    TIndIco(TSprite* parent, GameServices& services, ProductionController& production, TIndikator& line);

    std::uint16_t Count = 0;
    int Capacity = 0;

    void DoMove(double) override { PublishHitRect(); }
    void DoDraw() override;
    void OnLMouseDown() override;
    const char* ClassName() const override { return "TIndIco"; }
    void Fields(FieldVisitor& out) override;

    // The name shown while the pointer rests on the icon.
    static const char* Label(int kind);

private:
    GameServices& svc_;
    ProductionController& production_;
    TIndikator& line_;
};

// A production line and its widget on the building: the input and output
// icons, a background and a bar that shows how full the queue is. The line's
// state (queue, start of the unit in progress) lives here; the building runs
// it. Kind is the line's code (1-12).
class TIndikator : public TSpriteEx {
public:
    TIndikator(TSprite* parent, GameServices& services, ProductionController& production, int code, float x,
               float y);

    // The parts, made with the line and freed with it.
    TSpriteEx* Back = nullptr;
    TIndIco* InIco = nullptr;
    TIndIco* OutIco = nullptr;
    TSpriteEx* BarFrame = nullptr;
    TSpriteEx* BarStrip = nullptr;

    // The line's state.
    std::int64_t StartTick = 0;  // GameTicks when the unit in progress began
    bool Running = false;        // a unit is in progress
    double Fill = 0;             // queue x FillStep
    double FillStep = 0.25;      // one unit's share of the bar
    double FillShown = 0;

    int Code() const { return Kind; }
    // The building's line number (1-5), its input and output products.
    int Line() const;
    int Input() const;
    int Output() const;
    // Loaded units not yet finished, the one in progress included.
    int Queue() const { return OutIco->Count; }
    void SetQueue(int units) { OutIco->Count = std::uint16_t(units); }
    int Capacity() const { return OutIco->Capacity; }
    // A new capacity, and with it the bar's step (and the fill of the queue
    // as it stands): the two never disagree, not even for one tick.
    void SetCapacity(int capacity);
    // One unit's share of the bar for this capacity, in the bar's cents.
    static double StepFor(int capacity);

    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TIndikator"; }
    void Fields(FieldVisitor& out) override;

    static constexpr int kWidth = 204;
    static constexpr int kHeight = 49;
};

// Two decimals, as the bar counts in.
double RoundCents(double value);

}  // namespace zelgara
