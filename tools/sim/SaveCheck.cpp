/*
 * Checks saved games for the scenario tool by turning SaveRecord values into named texts and
 * comparing them. RecordFields flattens a record into name/text pairs in a fixed order.
 * RecordDifferences walks two such lists in step to report changed, missing and added names.
 * ExpectedAfterContinue adjusts a saved record for the changes a continue makes on purpose, and
 * ContinueDifferences compares that with a continued game, first value by value and then byte by
 * byte. ContinueApart continues a record in a private World, and SaveFileStatus classifies a file
 * on disk.
 */
#include "SaveCheck.h"

#include "game/Game.h"
#include "game/GameHost.h"
#include "platform/Canvas.h"
#include "platform/FontList.h"
#include "platform/GameRandom.h"
#include "platform/ImageList.h"
#include "platform/RegularFile.h"
#include "platform/null/NullRenderDevice.h"
#include "save/SaveChecks.h"
#include "save/SaveGame.h"
#include "scene/TSpriteEngine.h"

#include <sys/stat.h>

#include <cstdio>

namespace zelgara::sim {

namespace {

std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(std::int64_t v) { return std::to_string(v); }
// 17 significant digits are enough to tell any two distinct doubles apart, so a change in the last
// bit shows as a difference.
std::string Text(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
// Strings are wrapped in quotes as they are, without escaping.
std::string Text(const std::string& v) { return "\"" + v + "\""; }

// Collects name/text pairs in the order they are added. The narrower integer and float overloads
// widen to int64 and double, so every integer prints the same way whatever its stored type.
class Fields {
public:
    void Add(const std::string& name, bool v) { out.emplace_back(name, Text(v)); }
    void Add(const std::string& name, std::int64_t v) { out.emplace_back(name, Text(v)); }
    void Add(const std::string& name, std::int32_t v) { Add(name, std::int64_t(v)); }
    void Add(const std::string& name, std::uint8_t v) { Add(name, std::int64_t(v)); }
    void Add(const std::string& name, std::uint16_t v) { Add(name, std::int64_t(v)); }
    void Add(const std::string& name, double v) { out.emplace_back(name, Text(v)); }
    void Add(const std::string& name, float v) { Add(name, double(v)); }
    void Add(const std::string& name, const std::string& v) { out.emplace_back(name, Text(v)); }
    std::vector<std::pair<std::string, std::string>> out;
};

// Builds an indexed name, e.g. At("Stock", 3) gives "Stock[3]".
std::string At(const char* table, std::size_t i) { return std::string(table) + "[" + std::to_string(i) + "]"; }

// A world of its own for a continued game: nothing drawn or heard.
class QuietHost : public GameHost {
public:
    void PlaySound(const std::string&, bool) override {}
    void StopSound(const std::string&) override {}
    bool SoundPlaying(const std::string&) const override { return false; }
    void SetSoundVolume(const std::string&, int) override {}
    void SetCursor(int) override {}
    void ShowOptionsDialog() override {}
    void HideMainMenu() override {}
    // A request to save made from inside the continued copy does nothing here.
    void SaveGame() override {}
};

// Members are built in declaration order, and the initialisers depend on it. The device comes
// before the image list and canvas that take it, and those before the sprite engine. All of them
// come before the Game, which takes the state, engine, host, fonts and random generator. The
// generator is seeded with 1, so every World starts alike.
struct World {
    GameRandom random{1};
    NullRenderDevice device;
    ImageList images{device};
    Canvas canvas{device};
    TSpriteEngine engine{&images, &canvas};
    FontList fonts;
    QuietHost host;
    GameState state;
    Game game{state, engine, host, fonts, random};
};

}  // namespace

// Tables are named by At() index and nested records with a dot. Tables whose length varies (plots,
// bags, building lines) get a ".size" entry before their elements, so a change of length shows as
// a difference of its own.
std::vector<std::pair<std::string, std::string>> RecordFields(const SaveRecord& r) {
    Fields f;
    f.Add("GameTicks", r.GameTicks);
    f.Add("Money", r.Money);
    f.Add("GameStage", r.GameStage);
    f.Add("QuestActive", r.QuestActive);
    f.Add("DogovorInterval", r.DogovorInterval);
    f.Add("DogovorTimerStart", r.DogovorTimerStart);
    f.Add("LastEventText", r.LastEventText);
    f.Add("EvilTimerStart", r.EvilTimerStart);
    f.Add("EvilInterval", r.EvilInterval);
    for (std::size_t i = 0; i < r.Stock.size(); ++i) f.Add(At("Stock", i), r.Stock[i]);
    f.Add("PlotCount", r.PlotCount);
    f.Add("ScytheLoad", r.ScytheLoad);
    f.Add("PoleLevel", r.PoleLevel);
    f.Add("SkladLevel", r.SkladLevel);
    f.Add("ObrabLevel", r.ObrabLevel);
    f.Add("SborLevel", r.SborLevel);
    f.Add("TopZ", r.TopZ);
    // Counter names, by the position of each entry in the record's Counters.
    static const char* const kCounters[9] = {"QuestsDone", "WheatHarvested", "GrainMade",    "FlourMade",   "BakeryMade",
                                             "PastaMade",  "UpgradesDone",   "PlaySeconds", "RewardsCount"};
    for (std::size_t i = 0; i < r.Counters.size(); ++i) f.Add(kCounters[i], r.Counters[i]);
    f.Add("Plots.size", std::int64_t(r.Plots.size()));
    for (std::size_t i = 0; i < r.Plots.size(); ++i) {
        const SaveRecord::Plot& p = r.Plots[i];
        const std::string n = At("Plots", i) + ".";
        f.Add(n + "X", p.X);
        f.Add(n + "Y", p.Y);
        f.Add(n + "Z", p.Z);
        f.Add(n + "GroundState", p.GroundState);
        f.Add(n + "CropState", p.CropState);
        f.Add(n + "Fertilised", p.Fertilised);
        f.Add(n + "Id", p.Id);
        f.Add(n + "IsTilling", p.IsTilling);
        f.Add(n + "TillStart", p.TillStart);
        f.Add(n + "IsHarvesting", p.IsHarvesting);
        f.Add(n + "ReapStart", p.ReapStart);
        f.Add(n + "HasCrop", p.HasCrop);
        f.Add(n + "CropStage", p.CropStage);
        f.Add(n + "CropRipe", p.CropRipe);
        f.Add(n + "CropStageStart", p.CropStageStart);
    }
    // Bag kinds in the order of r.Bags. Each kind's list is named after it, e.g.
    // "BigSeeds[0].Uses".
    static const char* const kBags[4] = {"SmallSeeds", "BigSeeds", "SmallFertiliser", "BigFertiliser"};
    for (std::size_t k = 0; k < r.Bags.size(); ++k) {
        f.Add(std::string(kBags[k]) + ".size", std::int64_t(r.Bags[k].size()));
        for (std::size_t i = 0; i < r.Bags[k].size(); ++i) {
            const std::string n = At(kBags[k], i) + ".";
            f.Add(n + "Uses", r.Bags[k][i].Uses);
            f.Add(n + "HomeX", r.Bags[k][i].HomeX);
            f.Add(n + "HomeY", r.Bags[k][i].HomeY);
        }
    }
    for (std::size_t i = 0; i < r.Stalls.size(); ++i) {
        const SaveRecord::Stall& c = r.Stalls[i];
        const std::string n = At("Stalls", i) + ".";
        f.Add(n + "Locked", c.Locked);
        f.Add(n + "DemandPeriod", c.DemandPeriod);
        f.Add(n + "LastSaleTick", c.LastSaleTick);
        f.Add(n + "SaleInterval", c.SaleInterval);
        f.Add(n + "Demand", c.Demand);
        f.Add(n + "Price", c.Price);
        f.Add(n + "OnSale", c.OnSale);
    }
    // Building flag names, by position in BuildingFlags.
    static const char* const kFlags[10] = {"ElevatorBuilt",    "MelnicaBuilt",     "MelnicaUpgrade1", "MelnicaUpgrade2",
                                           "PekarnyaBuilt",    "PekarnyaUpgrade1", "PekarnyaUpgrade2", "MakaronBuilt",
                                           "MakaronUpgrade1", "MakaronUpgrade2"};
    for (std::size_t i = 0; i < r.BuildingFlags.size(); ++i) f.Add(kFlags[i], r.BuildingFlags[i]);
    static const char* const kBuildings[4] = {"Elevator", "Melnica", "Pekarnya", "Makaron"};
    for (std::size_t b = 0; b < r.Buildings.size(); ++b) {
        const SaveRecord::Building& building = r.Buildings[b];
        const std::string n = std::string(kBuildings[b]) + ".";
        f.Add(n + "Level", building.Level);
        f.Add(n + "Working", building.Working);
        f.Add(n + "Lines.size", std::int64_t(building.Lines.size()));
        for (std::size_t l = 0; l < building.Lines.size(); ++l) {
            const SaveRecord::Line& line = building.Lines[l];
            const std::string ln = n + At("Lines", l) + ".";
            f.Add(ln + "InCount", line.InCount);
            f.Add(ln + "OutCount", line.OutCount);
            f.Add(ln + "InCapacity", line.InCapacity);
            f.Add(ln + "OutCapacity", line.OutCapacity);
            f.Add(ln + "Fill", line.Fill);
            f.Add(ln + "StartTick", line.StartTick);
            f.Add(ln + "Running", line.Running);
        }
    }
    for (std::size_t i = 0; i < r.Quests.size(); ++i) {
        const SaveRecord::Quest& q = r.Quests[i];
        const std::string n = At("Quests", i) + ".";
        f.Add(n + "Sender", q.Sender);
        f.Add(n + "Text", q.Text);
        f.Add(n + "Price", q.Price);
        f.Add(n + "Product1", q.Product1);
        f.Add(n + "Product2", q.Product2);
        f.Add(n + "Amount1", q.Amount1);
        f.Add(n + "Amount2", q.Amount2);
        f.Add(n + "DealTime", q.DealTime);
        f.Add(n + "DealMinutes", q.DealMinutes);
        f.Add(n + "DealSeconds", q.DealSeconds);
        f.Add(n + "Offered", q.Offered);
    }
    for (std::size_t i = 0; i < r.Offers.size(); ++i) {
        const SaveRecord::Offer& o = r.Offers[i];
        const std::string n = At("Offers", i) + ".";
        f.Add(n + "SlotIndex", o.SlotIndex);
        f.Add(n + "QuestIndex", o.QuestIndex);
        f.Add(n + "SecondsLeft", o.SecondsLeft);
        f.Add(n + "WaitUsed", o.WaitUsed);
        f.Add(n + "Accepted", o.Accepted);
        f.Add(n + "FadeStep", o.FadeStep);
        f.Add(n + "FadeAlpha", o.FadeAlpha);
        f.Add(n + "FadeSeconds", o.FadeSeconds);
    }
    for (std::size_t i = 0; i < r.DogovorSlots.size(); ++i) f.Add(At("DogovorSlots", i), r.DogovorSlots[i]);
    f.Add("Deal.QuestIndex", r.Deal.QuestIndex);
    f.Add("Deal.SlotIndex", r.Deal.SlotIndex);
    f.Add("Deal.SecondsLeft", r.Deal.SecondsLeft);
    f.Add("Deal.Missing1", r.Deal.Missing1);
    f.Add("Deal.Missing2", r.Deal.Missing2);
    // RewardGot is named from 1, so its first entry appears as "RewardGot[1]".
    for (std::size_t i = 0; i < r.RewardGot.size(); ++i) f.Add(At("RewardGot", i + 1), r.RewardGot[i]);
    return f.out;
}

// Walks both field lists in step. For each name of a, it searches b forward from j. If the name is
// found at k, every entry of b between j and k is reported as "(none) -> value", the two values
// are compared, and j moves past k. If the name is not found in the rest of b, it is reported as
// "-> (none)" and j stays. Example: a = [X, Y] and b = [X, Z, Y] report Z as added, then compare
// Y.
std::vector<std::string> RecordDifferences(const SaveRecord& a, const SaveRecord& b, std::size_t limit) {
    const auto fa = RecordFields(a), fb = RecordFields(b);
    std::vector<std::string> out;
    // Differences beyond `limit` are only counted and then reported as one "and N more" line, so
    // the result holds at most limit + 1 lines.
    std::size_t more = 0;
    // Tables of different lengths list their common entries, then the sizes.
    std::size_t j = 0;
    for (std::size_t i = 0; i < fa.size(); ++i) {
        std::size_t k = j;
        while (k < fb.size() && fb[k].first != fa[i].first) ++k;
        // The name exists only in a.
        if (k == fb.size()) {
            if (out.size() < limit) out.push_back(fa[i].first + ": " + fa[i].second + " -> (none)");
            else ++more;
            continue;
        }
        for (; j < k; ++j) {
            if (out.size() < limit) out.push_back(fb[j].first + ": (none) -> " + fb[j].second);
            else ++more;
        }
        if (fa[i].second != fb[k].second) {
            if (out.size() < limit) out.push_back(fa[i].first + ": " + fa[i].second + " -> " + fb[k].second);
            else ++more;
        }
        j = k + 1;
    }
    // Whatever of b remains after a's last match exists only in b.
    for (; j < fb.size(); ++j) {
        if (out.size() < limit) out.push_back(fb[j].first + ": (none) -> " + fb[j].second);
        else ++more;
    }
    if (more) out.push_back("and " + std::to_string(more) + " more");
    return out;
}

SaveRecord ExpectedAfterContinue(const SaveRecord& saved, const SaveRecord& continued) {
    // Starts from the saved record and applies only the changes a continue makes on purpose;
    // everything else must come back unchanged. E.g. TopZ 40, with two small-seed bags and one
    // big-fertiliser bag saved, is expected as 43.
    SaveRecord expected = saved;
    // Each bag is put on the field above everything so far, as a bag
    // bought in the shop is: the top depth rises by one a bag.
    for (const auto& bags : saved.Bags) expected.TopZ += std::int32_t(bags.size());
    // A contract marked offered whose offer was not saved (its countdown or
    // its deal ended as the game was saved) would never be offered again:
    // the continue draws a new contract for its entry, not yet offered.
    for (std::size_t i = 0; i < saved.Quests.size(); ++i) {
        if (!saved.Quests[i].Offered) continue;
        bool shown = false;
        // An offer counts as showing contract i only when its slot index is below 3 and it points
        // at i.
        for (const SaveRecord::Offer& o : saved.Offers) shown |= o.SlotIndex < 3 && o.QuestIndex == i;
        // The continued entry is expected only when it is a fresh draw: not offered and with a
        // positive first amount. Otherwise the saved entry stays expected, and any change to it
        // shows as a difference.
        if (!shown && !continued.Quests[i].Offered && continued.Quests[i].Amount1 > 0)
            expected.Quests[i] = continued.Quests[i];
    }
    return expected;
}

std::vector<std::string> ContinueDifferences(const SaveRecord& saved, const SaveRecord& continued) {
    const SaveRecord expected = ExpectedAfterContinue(saved, continued);
    // Value differences come first, with the default limit of 12, because they name what changed.
    // Bytes are compared only when every value agrees.
    std::vector<std::string> out = RecordDifferences(expected, continued);
    if (!out.empty()) return out;
    // The values agree; so must the file's bytes.
    const auto a = EncodeSaveRecord(expected), b = EncodeSaveRecord(continued);
    // If either record cannot be encoded, that is reported as a difference rather than skipped.
    if (!a || !b) return {"the record cannot be written"};
    // Compares position by position over the expected record's encoding; the first byte that
    // differs ends the check.
    for (std::size_t i = 0; i < a->size(); ++i)
        if ((*a)[i] != (*b)[i]) return {"byte " + std::to_string(i) + " of the record differs"};
    return {};
}

// The World is local, so the continued game shares no state, engine or host with the game under
// test, and it is destroyed once the record has been captured. The player name is set before
// RestoreGame because it gives the texts that greet the player.
SaveRecord ContinueApart(const SaveRecord& record, const std::string& playerName) {
    World w;
    w.state.PlayerName = playerName;
    RestoreGame(w.game, record);
    return CaptureGame(w.game);
}

// Tests in order, each failure naming its cause: existence, file type, read, exact size, decode,
// then the game's own damage checks.
std::string SaveFileStatus(const std::string& path) {
    struct stat st {};
    // lstat does not follow symbolic links, so a link at the path is reported as not a regular
    // file.
    if (::lstat(path.c_str(), &st) != 0) return "none";
    if (!S_ISREG(st.st_mode)) return "damaged: not a regular file";
    // Only exactly kSize bytes pass the size test below. Passing kSize + 1 lets a longer file fail
    // it with its byte count.
    const auto bytes = ReadRegularFile(path, SaveRecord::kSize + 1);
    if (!bytes) return "damaged: unreadable";
    if (bytes->size() != SaveRecord::kSize) return "damaged: " + std::to_string(bytes->size()) + " bytes";
    const auto record = DecodeSaveRecord(*bytes);
    if (!record) return "damaged: not a record";
    if (const auto damage = FindSaveDamage(*record)) return "damaged: " + *damage;
    return "sound";
}

}  // namespace zelgara::sim
