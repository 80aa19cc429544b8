/*
 * Checks a decoded save record against the game's invariants before a game is built from it. A
 * Checker keeps the first broken rule as a short reason. FindSaveDamage checks the global values
 * first, then plots, bags, stalls, buildings and contracts in that order, so the order decides
 * which reason is reported when several rules break. Every check still runs after a failure, but
 * later failures are ignored. Tick values are checked against the record's own game time.
 */
#include "save/SaveChecks.h"

#include <cmath>

namespace zelgara {

namespace {

using namespace SaveLimits;

// Sizes of the record's product, contract and offer-slot tables; kFreeSlot marks an empty offer
// slot.
constexpr int kProducts = 13;
constexpr int kQuests = 5;
constexpr int kSlots = 3;
constexpr std::uint8_t kFreeSlot = 10;
constexpr float kScreenWidth = 1024, kScreenHeight = 768;
// Uses of a full bag: small and big seeds, small and big fertiliser.
constexpr int kFullUses[4] = {3, 15, 3, 15};
// What the scythe carries at levels 1, 2 and 3.
constexpr int kScytheCapacity[4] = {0, 3, 9, 18};
// The queue limit of a line never goes above this.
constexpr int kMaxQueue = 12;
// The spinner wraps past 98; a click lands on 99 for a tick.
constexpr int kMaxPrice = 99;

// The first broken rule, written as a short English reason for logs and tests.
class Checker {
public:
    void Need(bool ok, const char* what) {
        if (!ok && !failed_) failed_ = what;
    }
    template <class T>
    void Range(T value, T low, T high, const char* what) {
        Need(value >= low && value <= high, what);
    }
    // A tick must lie between 0 and the saved game time, so nothing may start after the moment of
    // saving.
    void Tick(std::int64_t tick, std::int64_t now, const char* what) { Range<std::int64_t>(tick, 0, now, what); }
    void OnScreen(double x, double y, const char* what) {
        Need(std::isfinite(x) && std::isfinite(y) && x >= 0 && x <= kScreenWidth && y >= 0 && y <= kScreenHeight,
             what);
    }
    std::optional<std::string> Result() const {
        if (!failed_) return std::nullopt;
        return std::string(failed_);
    }

private:
    const char* failed_ = nullptr;
};

void CheckPlot(Checker& c, const SaveRecord::Plot& p, std::int64_t now) {
    c.OnScreen(p.X, p.Y, "plot off the screen");
    c.Range<std::int32_t>(p.Z, -kMaxDepth, kMaxDepth, "plot depth");
    c.Range<int>(p.GroundState, 0, 1, "plot ground state");
    c.Range<int>(p.CropState, 0, 2, "plot crop state");
    c.Range<std::int32_t>(p.Id, 0, SaveRecord::kMaxPlots, "plot id");
    c.Need(!(p.IsTilling && p.IsHarvesting), "plot tilled and reaped at once");
    if (p.IsTilling) {
        c.Tick(p.TillStart, now, "tilling start");
        c.Need(!p.HasCrop, "tilling under a crop");
    }
    if (p.IsHarvesting) {
        c.Tick(p.ReapStart, now, "reaping start");
        // A disaster may take the wheat from under the scythe.
        c.Need(!p.HasCrop || p.CropRipe, "reaping unripe wheat");
    }
    if (p.HasCrop) {
        // State 1 with a crop is a sowing still running when the game was saved.
        c.Need(p.CropState >= 1, "crop on an unsown plot");
        c.Range<int>(p.CropStage, 0, 5, "crop stage");
        // Stage 5 is the last and the only ripe one: stage 4 with CropRipe set fails, and so does
        // stage 5 without it.
        c.Need(p.CropRipe == (p.CropStage == 5), "ripeness and stage disagree");
        c.Tick(p.CropStageStart, now, "crop stage start");
    } else {
        // Without a crop, states 0 and 1 are allowed.
        c.Need(p.CropState != 2, "sown plot without a crop");
    }
}

void CheckBuildings(Checker& c, const SaveRecord& r) {
    const auto& f = r.BuildingFlags;
    for (int b = 0; b < 4; ++b) {
        // kBuildingBuiltFlag gives where each building's built flag sits in BuildingFlags; for b >
        // 0 its two level flags follow at the next two indices.
        const int built = kBuildingBuiltFlag[b];
        const bool isBuilt = f[std::size_t(built)];
        const SaveRecord::Building& building = r.Buildings[std::size_t(b)];
        // The elevator has one line and no line flags; the others gain lines
        // with their second and third levels.
        const bool second = b > 0 && f[std::size_t(built + 1)];
        const bool third = b > 0 && f[std::size_t(built + 2)];
        // Level flags without the built flag, or a third level without the second, are damage
        // whether or not the building is built.
        c.Need(isBuilt || (!second && !third), "building lines without the building");
        c.Need(second || !third, "third level without the second");
        // An unbuilt building's level and lines are not checked.
        if (!isBuilt) continue;
        c.Range<int>(building.Level, 1, 3, "building level");
        if (b > 0) {
            c.Need(second == (building.Level >= 2), "building level and its lines disagree");
            c.Need(third == (building.Level >= 3), "building level and its lines disagree");
        }
        // Expected lines: the elevator always has 1; building 1 has 1, 3 or 5 at levels 1 to 3;
        // the other two have 1, 2 or 3. For b = 1 at level 2, second is set and third is not, so 3
        // lines are expected.
        const std::size_t lines = b == 0 ? 1 : b == 1 ? (third ? 5 : second ? 3 : 1) : (third ? 3 : second ? 2 : 1);
        c.Need(building.Lines.size() == lines, "line count");
        for (const SaveRecord::Line& l : building.Lines) {
            // Each line's queue limit lies in 1..kMaxQueue, and its queue never exceeds that
            // limit.
            c.Range<std::int32_t>(l.OutCapacity, 1, kMaxQueue, "line capacity");
            c.Range<std::int32_t>(l.InCapacity, 0, kMaxUnits, "line input capacity");
            c.Need(l.OutCount <= l.OutCapacity, "line queue beyond its capacity");
            c.Need(std::isfinite(l.Fill) && l.Fill >= 0 && l.Fill <= 2, "line fill");
            c.Tick(l.StartTick, r.GameTicks, "line start");
        }
    }
}

void CheckContracts(Checker& c, const SaveRecord& r) {
    for (const SaveRecord::Quest& q : r.Quests) {
        c.Range<int>(q.Product1, 0, kProducts - 1, "contract product");
        c.Range<int>(q.Product2, 0, kProducts - 1, "contract product");
        c.Range<std::int32_t>(q.Amount1, 1, kMaxUnits, "contract amount");
        c.Range<std::int32_t>(q.Amount2, 0, kMaxUnits, "contract amount");
        // The window shows a second product by its amount, the deal takes it
        // by its index: the two must agree.
        c.Need((q.Product2 == 0) == (q.Amount2 == 0), "contract's second product and amount disagree");
        c.Range<std::int32_t>(q.Price, 0, kMaxUnits, "contract price");
        c.Range<std::int32_t>(q.DealTime, 1, kMaxSeconds, "contract time");
        c.Range<std::int32_t>(q.DealMinutes, 0, kMaxSeconds, "contract minutes");
        c.Range<std::int32_t>(q.DealSeconds, 0, 59, "contract seconds");
    }
    bool slotUsed[kSlots] = {}, questUsed[kQuests] = {};
    int accepted = 0;
    for (const SaveRecord::Offer& o : r.Offers) {
        // An offer entry holding kFreeSlot is unused and is not checked.
        if (o.SlotIndex == kFreeSlot) continue;
        c.Range<int>(o.SlotIndex, 0, kSlots - 1, "offer slot");
        c.Range<int>(o.QuestIndex, 0, kQuests - 1, "offer contract");
        // Once an out-of-range index has been reported, the entry is skipped so that slotUsed,
        // questUsed and Quests are never indexed with it.
        if (o.SlotIndex >= kSlots || o.QuestIndex >= kQuests) continue;
        c.Need(!slotUsed[o.SlotIndex], "two offers in one slot");
        c.Need(!questUsed[o.QuestIndex], "two offers of one contract");
        // Marking after the checks lets a later offer with the same slot or contract find the
        // mark.
        slotUsed[o.SlotIndex] = questUsed[o.QuestIndex] = true;
        c.Need(r.Quests[o.QuestIndex].Offered, "offer of a contract never offered");
        c.Range<std::int32_t>(o.SecondsLeft, 0, kMaxSeconds, "offer countdown");
        c.Range<std::int32_t>(o.FadeSeconds, 0, kMaxSeconds, "offer fade length");
        c.Need(std::isfinite(o.FadeStep) && o.FadeStep >= 0 && o.FadeStep <= 255, "offer fade step");
        c.Need(std::isfinite(o.FadeAlpha) && o.FadeAlpha >= 0 && o.FadeAlpha <= 255, "offer alpha");
        if (o.Accepted) ++accepted;
    }
    c.Need(accepted <= 1, "two deals at once");
    for (int i = 0; i < kSlots; ++i) {
        const std::int32_t slot = r.DogovorSlots[std::size_t(i)];
        // Slot table entry i must be free or hold i itself: for slot 1, only 10 or 1 pass.
        c.Need(slot == kFreeSlot || slot == i, "offer slot table");
    }
    // The deal's fields are checked only when some offer is accepted; otherwise they are not read.
    if (accepted) {
        c.Range<int>(r.Deal.QuestIndex, 0, kQuests - 1, "deal contract");
        c.Range<int>(r.Deal.SlotIndex, 0, kSlots - 1, "deal slot");
        c.Range<std::int32_t>(r.Deal.SecondsLeft, 0, kMaxSeconds, "deal countdown");
        c.Range<std::int32_t>(r.Deal.Missing1, 0, kMaxUnits, "deal shortfall");
        c.Range<std::int32_t>(r.Deal.Missing2, 0, kMaxUnits, "deal shortfall");
    }
}

}  // namespace

std::optional<std::string> FindSaveDamage(const SaveRecord& r) {
    Checker c;
    const std::int64_t now = r.GameTicks;
    // A game time past kMaxTicks is reported before anything else, because the checks run in
    // order.
    c.Range<std::int64_t>(now, 0, kMaxTicks, "game time");
    c.Range<std::int32_t>(r.Money, 0, INT32_MAX, "money");
    c.Range<int>(r.GameStage, 1, 2, "game stage");
    c.Range<std::int32_t>(r.DogovorInterval, 0, kMaxSeconds, "offer interval");
    c.Tick(r.DogovorTimerStart, now, "offer timer");
    c.Range<std::int32_t>(r.EvilInterval, 0, kMaxSeconds, "disaster interval");
    c.Tick(r.EvilTimerStart, now, "disaster timer");
    // Stock and stalls count up to the top of their range and stay there.
    for (std::int32_t units : r.Stock) c.Range<std::int32_t>(units, 0, INT32_MAX, "stock");
    c.Range<std::int32_t>(r.PlotCount, 0, SaveRecord::kMaxPlots, "plot counter");
    c.Range<std::int32_t>(r.PoleLevel, 1, 3, "field level");
    c.Range<int>(r.SkladLevel, 1, 3, "warehouse level");
    c.Range<int>(r.ObrabLevel, 1, 3, "hoe level");
    c.Range<int>(r.SborLevel, 1, 3, "scythe level");
    // The guard keeps kScytheCapacity from being indexed with a bad level, which the check above
    // has already flagged; at level 2 the load may be 0 to 9.
    if (r.SborLevel >= 1 && r.SborLevel <= 3)
        c.Range<std::int32_t>(r.ScytheLoad, 0, kScytheCapacity[r.SborLevel], "scythe load");
    c.Range<std::int32_t>(r.TopZ, 0, INT32_MAX, "top depth");  // it stays at the top once there
    for (std::int32_t counter : r.Counters) c.Range<std::int32_t>(counter, 0, INT32_MAX, "counter");
    // On top of the general counter check, the reward counter may not exceed 18.
    c.Range<std::int32_t>(r.Counters[8], 0, 18, "reward count");

    // The same guard protects kPlotsAtLevel; a level-2 field must hold exactly 25 plots.
    if (r.PoleLevel >= 1 && r.PoleLevel <= 3)
        c.Need(r.Plots.size() == std::size_t(kPlotsAtLevel[r.PoleLevel]), "plots for the field's level");
    for (const SaveRecord::Plot& p : r.Plots) CheckPlot(c, p, now);
    for (std::size_t k = 0; k < r.Bags.size(); ++k)
        for (const SaveRecord::Bag& b : r.Bags[k]) {
            // k picks the bag kind, so a small seed bag may hold 0 to 3 uses and a big one 0 to
            // 15.
            c.Range(b.Uses, 0, kFullUses[k], "bag uses");
            c.OnScreen(b.HomeX, b.HomeY, "bag off the screen");
        }
    for (const SaveRecord::Stall& s : r.Stalls) {
        c.Range<std::int64_t>(s.DemandPeriod, 1, kMaxSeconds, "demand period");
        c.Tick(s.LastSaleTick, now, "last sale");
        c.Range<std::int32_t>(s.SaleInterval, 0, kMaxSeconds, "sale interval");
        c.Range<std::int32_t>(s.Demand, 0, kMaxUnits, "demand");
        c.Range<int>(s.Price, 1, kMaxPrice, "price");
        c.Range<std::int32_t>(s.OnSale, 0, INT32_MAX, "units on sale");
    }
    CheckBuildings(c, r);
    CheckContracts(c, r);
    return c.Result();
}

}  // namespace zelgara
