/*
 * Builds and lays out each production line's widget: a background plate, input and output icons
 * and a fill bar, all made as children of the line sprite. The line keeps its queue and limit in
 * the output icon's Count and Capacity, so Queue, SetQueue and SetCapacity all go through that
 * icon. Clicks on either icon go to the ProductionController together with the owning line. Each
 * tick, DoMove places the parts from the plate's position, copies the plate's visibility to them
 * and turns Fill into a bar width snapped to whole units.
 */
#include "game/production/TIndikator.h"

#include "game/GameServices.h"
#include "game/production/ProductionController.h"
#include "game/production/ProductionLines.h"
#include "game/state/GameIds.h"
#include "scene/TSpriteEngine.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zelgara {

namespace {

// What an icon is called, by its Kind: the input side names the input
// product, the output side the product made.
const char* const kInputLabels[kLineCount + 1] = {
    "",      "Пшеница", "Зерно", "Зерно",       "Зерно",       "Зерно",       "Зерно",
    "Мука",  "Первый сорт", "Высший сорт", "Высший сорт", "Высший сорт", "Мука элитная",
};
// Both tables are indexed by the line code itself, so slot 0 is unused; Label reaches this one by
// subtracting 100 from an output kind.
const char* const kOutputLabels[kLineCount + 1] = {
    "",     "Зерно",   "Мука",    "Высший сорт", "Первый сорт", "Мука пельменная", "Мука элитная",
    "Хлеб", "Лепешка", "Булочки", "Макароны",    "Спагетти",    "Жайма",
};

const Color kLabelBottom = {172, 172, 172, 255};

// Creates a hidden child in the owner's engine and group; the line's DoMove later copies the
// plate's visibility onto it.
TSpriteEx& MakePart(TSprite& owner, const char* image, int w, int h) {
    auto& part = owner.Engine().CreateUnder<TSpriteEx>(&owner);
    part.SetImageName(image);
    part.Width = w;
    part.Height = h;
    part.Group = owner.Group;
    part.Visible = false;
    return part;
}

}  // namespace

// Rounds to the nearest hundredth; for example 1/3 gives 0.33 and 1/4 gives 0.25.
double RoundCents(double value) { return std::round(value * 100.0) / 100.0; }

TIndIco::TIndIco(TSprite* parent, GameServices& services, ProductionController& production, TIndikator& line)
    : TSpriteEx(parent), svc_(services), production_(production), line_(line) {
    Width = 49;
    Height = 47;
    Group = line.Group;
    Visible = false;
}

// Any kind outside 1 to kLineCount and 101 to 100+kLineCount gets an empty name.
const char* TIndIco::Label(int kind) {
    if (kind >= 1 && kind <= kLineCount) return kInputLabels[kind];
    if (kind >= 101 && kind <= 100 + kLineCount) return kOutputLabels[kind - 100];
    return "";
}

void TIndIco::DoDraw() {
    TSpriteEx::DoDraw();
    svc_.DrawText(Font::Black10, "x" + std::to_string(Count), X + 5, Y + float(Height) - 18, Color::White(),
                  kLabelBottom);
    if (Hovered) svc_.DrawText(Font::Black8, Label(Kind), X - 15, Y - 5, Color::White(), kLabelBottom);
}

void TIndIco::OnLMouseDown() {
    // Kind above 100 marks the output side. Both branches pass the owning line to the controller.
    if (Kind > 100)
        production_.LoadUnit(line_);
    else
        production_.UnloadUnit(line_);
}

void TIndIco::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    int count = Count;
    out.Field("Count", count);
    // The visitor may write any int. Clamping before the narrowing cast keeps it in the uint16_t
    // range, so -1 becomes 0 instead of wrapping to 65535.
    Count = std::uint16_t(std::clamp(count, 0, 65535));
    out.Field("Capacity", Capacity);
}

TIndikator::TIndikator(TSprite* parent, GameServices& services, ProductionController& production, int code,
                       float x, float y)
    : TSpriteEx(parent) {
    // The line's table entry gives the products whose icons the two sides show.
    const LineInfo& info = LineOf(code);
    Kind = code;
    SetImageName("nill");
    Width = kWidth;
    Height = kHeight;
    Group = Group::Buildings;
    X = x;
    Y = y;
    TSpriteEngine& scene = Engine();
    Back = &MakePart(*this, "indikator.back", kWidth, kHeight);
    InIco = &scene.CreateUnder<TIndIco>(this, services, production, *this);
    InIco->SetImageName(ProductIcon(info.input));
    InIco->Kind = code;
    OutIco = &scene.CreateUnder<TIndIco>(this, services, production, *this);
    OutIco->SetImageName(ProductIcon(info.output));
    OutIco->Kind = code + 100;
    // Must follow the creation of OutIco, because SetCapacity writes the limit into it and reads
    // the queue from it. With 4, the step is 0.25 and Fill is 0 for an empty queue.
    SetCapacity(4);
    BarFrame = &MakePart(*this, "indikator.frame", 99, 19);
    BarStrip = &MakePart(*this, "indikator.strip", 2, 10);
    // 2 pixels times 47.5 is 95 pixels, the width DoMove gives a full bar.
    BarStrip->ScaleX = 47.5f;
    BarStrip->ScaleY = 1.0f;
    // The plate under the icons and the frame, the strip over the frame.
    Back->SetZ(1);
    InIco->SetZ(2);
    OutIco->SetZ(2);
    BarFrame->SetZ(2);
    BarStrip->SetZ(3);
}

int TIndikator::Line() const { return LineOf(Kind).line; }

double TIndikator::StepFor(int capacity) { return capacity > 0 ? RoundCents(1.0 / capacity) : 0; }

void TIndikator::SetCapacity(int capacity) {
    OutIco->Capacity = capacity;
    FillStep = StepFor(capacity);
    Fill = Queue() * FillStep;
}
int TIndikator::Input() const { return LineOf(Kind).input; }
int TIndikator::Output() const { return LineOf(Kind).output; }

void TIndikator::DoMove(double) {
    // A hidden line empties its hit rectangle.
    if (!Visible) HitRect = {};
    Back->X = X;
    Back->Y = Y;
    Back->Visible = Visible;
    InIco->X = Back->X + 3;
    InIco->Y = Back->Y + 2;
    // Right-aligns the output icon: 204 - 3 - 49 puts it 152 pixels from the plate's left edge.
    OutIco->X = Back->X + float(Back->Width) - 3 - 49;
    OutIco->Y = Back->Y + 2;
    BarFrame->X = Back->X + 52;
    BarFrame->Y = Back->Y + 27;
    BarStrip->X = BarFrame->X + 2;
    BarStrip->Y = BarFrame->Y + 4;
    for (TSpriteEx* part : {static_cast<TSpriteEx*>(InIco), static_cast<TSpriteEx*>(OutIco), BarFrame, BarStrip})
        part->Visible = Back->Visible;

    // The bar fills in whole units of the queue: snap to the next step so
    // that rounding never shows a part of a unit.
    const int capacity = Capacity();
    // Recomputed every tick, so the step follows the current capacity.
    FillStep = StepFor(capacity);
    FillShown = RoundCents(Fill);
    // Example with capacity 4 (step 0.25): Fill 0.3 falls in (0.25, 0.5] and is shown as 0.5. Fill
    // 0 matches no interval and stays 0. A value above capacity times step also matches none and
    // stays as rounded.
    for (int l = 0; l < capacity; ++l) {
        if (double(l) * FillStep < FillShown && FillShown <= double(l + 1) * FillStep) {
            FillShown = double(l + 1) * FillStep;
            break;
        }
    }
    // A 2-pixel strip stretched at most to the frame's 99 pixels.
    BarStrip->ScaleX = float(std::min(FillShown * 95.0 / 2.0, 49.5));
}

void TIndikator::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Constant("Line", Line());
    // The queue goes out through the visitor and comes back clamped before it is stored.
    int queue = Queue();
    out.Field("Queue", queue);
    SetQueue(std::clamp(queue, 0, 65535));
    out.Constant("Capacity", Capacity());
    out.Constant("InCount", int(InIco->Count));
    out.Field("StartTick", StartTick);
    out.Field("Running", Running);
    out.Field("Fill", Fill);
    out.Constant("FillStep", FillStep);
    out.Constant("FillShown", FillShown);
    out.Constant("BarScale", double(BarStrip->ScaleX));
}

}  // namespace zelgara
