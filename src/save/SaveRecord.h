#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelgara {

// One saved game in memory: every value the saved-game file holds, in the
// file's own terms. The codec below turns it into the file's fixed record
// of 18176 bytes and back; building it from a game and a game from it is
// the game side's business (SaveGame.h). Texts are UTF-8 here and
// Windows-1251 in the file.
struct SaveRecord {
    static constexpr std::size_t kSize = 18176;
    static constexpr int kMaxPlots = 49;
    static constexpr int kMaxBags = 200;

    struct Plot {
        double X = 0, Y = 0;  // 10-byte extended reals in the file
        std::int32_t Z = 0;
        std::uint8_t GroundState = 0, CropState = 0;
        bool Fertilised = false;
        std::int32_t Id = 0;
        bool IsTilling = false;
        std::int64_t TillStart = 0;
        bool IsHarvesting = false;
        std::int64_t ReapStart = 0;
        bool HasCrop = false;
        std::uint8_t CropStage = 0;
        bool CropRipe = false;
        std::int64_t CropStageStart = 0;
    };
    struct Bag {
        std::int32_t Uses = 0;
        float HomeX = 0, HomeY = 0;
    };
    struct Stall {
        bool Locked = false;
        std::int64_t DemandPeriod = 0;  // the file keeps the low 32 bits
        std::int64_t LastSaleTick = 0;
        std::int32_t SaleInterval = 0;
        std::int32_t Demand = 0;
        std::uint8_t Price = 1;
        std::int32_t OnSale = 0;
    };
    struct Line {
        std::uint16_t InCount = 0, OutCount = 0;
        std::int32_t InCapacity = 0, OutCapacity = 0;
        double Fill = 0;
        std::int64_t StartTick = 0;
        bool Running = false;
    };
    struct Building {
        std::uint8_t Level = 0;
        bool Working = false;
        std::vector<Line> Lines;  // line 1 first; only the existing ones
    };
    struct Quest {
        std::string Sender, Text;
        std::int32_t Price = 0;
        std::uint8_t Product1 = 0, Product2 = 0;
        std::int32_t Amount1 = 0, Amount2 = 0, DealTime = 0, DealMinutes = 0, DealSeconds = 0;
        bool Offered = false;
    };
    struct Offer {
        std::uint8_t SlotIndex = 10;  // 10: an unused record
        std::uint8_t QuestIndex = 0;
        std::int32_t SecondsLeft = 0;
        bool WaitUsed = false, Accepted = false;
        double FadeStep = 0, FadeAlpha = 0;
        std::int32_t FadeSeconds = 0;
    };
    struct DealTimer {
        std::uint8_t QuestIndex = 0, SlotIndex = 0;
        std::int32_t SecondsLeft = 0, Missing1 = 0, Missing2 = 0;
    };

    std::int64_t GameTicks = 0;
    std::int32_t Money = 0;
    std::uint8_t GameStage = 0;
    bool QuestActive = false;
    std::int32_t DogovorInterval = 0;
    std::int64_t DogovorTimerStart = 0;
    std::string LastEventText;
    std::int64_t EvilTimerStart = 0;
    std::int32_t EvilInterval = 0;
    std::array<std::int32_t, 13> Stock{};
    std::int32_t PlotCount = 0;
    std::int32_t ScytheLoad = 0;
    std::int32_t PoleLevel = 0;
    std::uint8_t SkladLevel = 1, ObrabLevel = 1, SborLevel = 1;
    std::int32_t TopZ = 0;
    // QuestsDone, WheatHarvested, GrainMade, FlourMade, BakeryMade,
    // PastaMade, UpgradesDone, PlaySeconds, RewardsCount.
    std::array<std::int32_t, 9> Counters{};
    std::vector<Plot> Plots;  // at most 49
    // Small seeds, big seeds, small fertiliser, big fertiliser; at most 200 each.
    std::array<std::vector<Bag>, 4> Bags;
    std::array<Stall, 13> Stalls{};
    // ElevatorBuilt, MelnicaBuilt, MelnicaUpgrade1, MelnicaUpgrade2,
    // PekarnyaBuilt, PekarnyaUpgrade1, PekarnyaUpgrade2, MakaronBuilt,
    // MakaronUpgrade1, MakaronUpgrade2.
    std::array<bool, 10> BuildingFlags{};
    // Elevator (1 line), mill (5), bakery (3), pasta factory (3); written
    // only for a built building.
    std::array<Building, 4> Buildings{};
    std::array<Quest, 5> Quests{};
    std::array<Offer, 3> Offers{};
    std::array<std::int32_t, 3> DogovorSlots{};
    DealTimer Deal;  // meaningful while QuestActive
    std::array<bool, 18> RewardGot{};
};

// The built flag of each building among BuildingFlags, and its line count.
constexpr int kBuildingBuiltFlag[4] = {0, 1, 4, 7};
constexpr int kBuildingLines[4] = {1, 5, 3, 3};

// The file's record of a saved game. Encoding fails (nullopt) only on values
// the record cannot hold: more than 49 plots, 200 bags of a kind, or lines
// beyond a building's. Decoding refuses anything but exactly one record.
std::optional<std::vector<std::uint8_t>> EncodeSaveRecord(const SaveRecord& record);
std::optional<SaveRecord> DecodeSaveRecord(std::span<const std::uint8_t> bytes);

// The 10-byte x87 extended real, as the file stores its coordinates.
void WriteExtended(double value, std::uint8_t out[10]);
double ReadExtended(const std::uint8_t in[10]);

}  // namespace zelgara
