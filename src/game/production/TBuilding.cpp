#include "game/production/TBuilding.h"

#include "game/GameServices.h"
#include "game/production/ProductionLines.h"
#include "game/production/TIndikator.h"
#include "game/state/GameIds.h"
#include "game/state/Saturating.h"

#include <array>
#include <string>

namespace zelgara {

namespace {

// The picture keys of each building and level, made once.
const std::string& AnimationKey(int kind, int level) {
    // Built on the first call and then kept; indexed by kind (slot 0 unused) and by level - 1.
    static const auto keys = [] {
        std::array<std::array<std::string, 3>, Building::Count + 1> out;
        for (int k = Building::Elevator; k <= Building::Makaron; ++k)
            for (int l = 1; l <= 3; ++l)
                out[std::size_t(k)][std::size_t(l - 1)] = BuildingOf(k).image + std::to_string(l) + "-1.image";
        return out;
    }();
    return keys[std::size_t(kind)][std::size_t(level - 1)];
}

constexpr int kFrames = 15;
constexpr float kFrameSpeed = 0.3f;

}  // namespace

TBuilding::TBuilding(TSprite* parent, GameServices& services, int kind, int level)
    : TAnimatedSprite(parent), svc_(services) {
    const BuildingInfo& info = BuildingOf(kind);
    Kind = kind;
    Level = std::uint8_t(level);
    Width = Height = kBuildingSize;
    X = info.x;
    Y = info.y;
    Group = Group::Buildings;
    // Under the line widgets, the upgrade buttons and the construction shop.
    SetZ(0);
    SetAnim(AnimationKey(kind, ClampedLevel()), 0, kFrames, kFrameSpeed, true, false, true, Forward);
}

const BuildingInfo& TBuilding::Info() const { return BuildingOf(Kind); }

TIndikator* TBuilding::Line(int k) const { return k >= 1 && k <= 5 ? Lines[k].Get() : nullptr; }

void TBuilding::ApplyLevel() {
    GameState& s = svc_.State;
    const BuildingInfo& info = Info();
    const int level = ClampedLevel();
    for (int k = 1; k <= info.lineCount; ++k) {
        const LineInfo& line = LineOf(Kind, k);
        // A line that does not exist at this level is skipped, and its time variable is left
        // untouched.
        if (!LineExists(line, level)) continue;
        s.*line.timeVar = line.time[level - 1];
        if (TIndikator* widget = Line(k)) widget->SetCapacity(line.capacity[level - 1]);
    }
    // At the top level the price keeps its last value: nothing is left to buy.
    if (level < 3) s.*info.upgradePriceVar = info.upgradePrice[level - 1];
}

void TBuilding::ApplyAnimation() {
    SetAnim(AnimationKey(Kind, ClampedLevel()), 0, kFrames, kFrameSpeed, true, MirrorX, Working, Forward);
}

void TBuilding::ShowLines(bool visible) {
    for (int k = 1; k <= 5; ++k)
        if (TIndikator* line = Line(k)) line->Visible = visible;
}

void TBuilding::DoMove(double moveCount) {
    TAnimatedSprite::DoMove(moveCount);
    // The construction shop lies over the buildings: while it is open they
    // take no pointer, so a click on the shop never reaches a line below it.
    if (Visible && !svc_.State.BuildMenuOpen) {
        const RectI& r = Info().rect;
        HitRect = r;
    } else {
        HitRect = {};
    }
    // Level and animation are reapplied every tick, so a level change takes effect without a
    // separate call.
    ApplyLevel();
    ApplyAnimation();
    bool working = false;
    for (int k = 1; k <= 5; ++k) {
        if (TIndikator* line = Line(k)) {
            RunLine(*line, k);
            working = working || line->Running;
        }
    }
    // True when any line still has a unit in progress after this tick's step.
    Working = working;
}

void TBuilding::RunLine(TIndikator& line, int k) {
    GameState& s = svc_.State;
    const LineInfo& info = LineOf(line.Code());
    const std::string sound = Info().sound;
    // The fill shown grows with the queue, by FillStep per unit.
    line.Fill = line.Queue() * line.FillStep;
    // The input count is cut to its low 16 bits to fit the icon's counter.
    line.InIco->Count = std::uint16_t(s.Stock[info.input] & 0xFFFF);
    if (line.Queue() == 0) {
        line.Running = false;
        if (k == 1 && SoundOn) {
            svc_.Host.StopSound(sound);
            SoundOn = false;
        }
        return;
    }
    // The machine is heard only where it stands; an already playing loop
    // goes on.
    if (k == 1 && s.GameScreen == Screen::Buildings) {
        svc_.Host.PlaySound(sound, true);
        svc_.Host.SetSoundVolume(sound, s.SoundVolume);
        SoundOn = true;
    }
    if (!line.Running) {
        // The start is taken on the tick the line picks up a unit, and IntervalElapsed measures
        // the line's time from it.
        line.StartTick = s.GameTicks;
        line.Running = true;
    } else if (IntervalElapsed(line.StartTick, s.*info.timeVar, s.GameTicks)) {
        // The next unit starts on the following tick.
        line.Running = false;
        // Finishing takes the unit from the queue and adds one to the output stock and one to the
        // building's made-units counter.
        line.SetQueue(line.Queue() - 1);
        SatInc(s.Stock[info.output]);
        SatInc(s.*Info().counter);
    }
}

void TBuilding::Fields(FieldVisitor& out) {
    TAnimatedSprite::Fields(out);
    int level = Level;
    out.Field("Level", level);
    // A loaded level outside 1-3 is pulled into range; for example, 5 becomes 3.
    Level = std::uint8_t(level < 1 ? 1 : level > 3 ? 3 : level);
    out.Field("Working", Working);
    out.Field("SoundOn", SoundOn);
    int lines = 0;
    // Counts the line slots that hold a widget.
    for (int k = 1; k <= 5; ++k) lines += Line(k) != nullptr;
    out.Constant("Lines", lines);
}

TElevator::TElevator(TSprite* parent, GameServices& services, int level)
    : TBuilding(parent, services, Building::Elevator, level) {}
TMelnica::TMelnica(TSprite* parent, GameServices& services, int level)
    : TBuilding(parent, services, Building::Melnica, level) {}
TPekarnya::TPekarnya(TSprite* parent, GameServices& services, int level)
    : TBuilding(parent, services, Building::Pekarnya, level) {}
TMakaron::TMakaron(TSprite* parent, GameServices& services, int level)
    : TBuilding(parent, services, Building::Makaron, level) {}

}  // namespace zelgara
