#include "save/SaveGame.h"

#include "save/SaveChecks.h"

#include "game/Game.h"
#include "game/field/TBag.h"
#include "game/field/TObrab.h"
#include "game/field/TObrabotka.h"
#include "game/field/TPole.h"
#include "game/field/TPshenica.h"
#include "game/field/TSbor.h"
#include "game/field/TSborka.h"
#include "game/field/TSklad.h"
#include "game/contracts/TQDogovor.h"
#include "game/contracts/TQTimer.h"
#include "game/contracts/TQuest.h"
#include "game/market/TRCell.h"
#include "game/production/ProductionLines.h"
#include "game/production/TBuilding.h"
#include "game/production/TIndikator.h"
#include "game/production/TUpgrade.h"
#include "game/screens/TGameBtn.h"
#include "game/state/GameIds.h"
#include "game/state/Saturating.h"
#include "platform/RegularFile.h"
#include "platform/Text1251.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zelgara {

namespace fs = std::filesystem;

std::optional<std::string> SaveFilePath(const std::string& playerName) {
    // A name that could lead elsewhere has no file.
    return PlayerSavePath(playerName);
}

namespace {

// The shop sells no bag beyond what the record keeps.
static_assert(FieldController::kMaxBagsOfAKind <= SaveRecord::kMaxBags);

template <class Bag>
void CaptureBags(TSpriteEngine& scene, std::vector<SaveRecord::Bag>& out) {
    for (Bag* bag : scene.All<Bag>()) {
        // An empty bag dies on its next tick.
        if (bag->Dead() || bag->Uses <= 0) continue;
        if (out.size() == std::size_t(SaveRecord::kMaxBags)) break;
        out.push_back({bag->Uses, bag->HomeX, bag->HomeY});
    }
}

}  // namespace

SaveRecord CaptureGame(Game& game) {
    const GameState& s = game.State;
    TSpriteEngine& scene = game.Services.Scene;
    SaveRecord r;
    r.GameTicks = s.GameTicks;
    r.Money = s.Money;
    r.GameStage = s.GameStage;
    r.QuestActive = false;  // set below with the deal it stands for
    r.DogovorInterval = s.DogovorInterval;
    r.DogovorTimerStart = s.DogovorTimerStart;
    r.LastEventText = s.LastEventText;
    r.EvilTimerStart = s.EvilTimerStart;
    r.EvilInterval = s.EvilInterval;
    for (int i = 0; i < 13; ++i) r.Stock[std::size_t(i)] = s.Stock[i];
    r.PlotCount = s.PlotCount;
    r.ScytheLoad = s.ScytheLoad;
    r.PoleLevel = s.PoleLevel;
    r.SkladLevel = std::uint8_t(game.Field.SkladLevel());
    r.ObrabLevel = std::uint8_t(game.Field.ObrabLevel());
    r.SborLevel = std::uint8_t(game.Field.SborLevel());
    r.TopZ = s.TopZ;
    r.Counters = {s.QuestsDone, s.WheatHarvested, s.GrainMade,    s.FlourMade,   s.BakeryMade,
                  s.PastaMade,  s.UpgradesDone,   s.PlaySeconds, s.RewardsCount};

    for (TPole* plot : scene.All<TPole>()) {
        if (plot->Dead() || r.Plots.size() == std::size_t(SaveRecord::kMaxPlots)) continue;
        SaveRecord::Plot p;
        p.X = plot->X;
        p.Y = plot->Y;
        p.Z = plot->Z();
        p.GroundState = plot->GroundState;
        p.CropState = plot->SavedCropState();
        p.Fertilised = plot->Fertilised;
        p.Id = plot->Kind;
        p.IsTilling = plot->IsTilling;
        if (TObrabotka* till = plot->TillAnim.Get()) p.TillStart = till->StartTick;
        p.IsHarvesting = plot->IsHarvesting;
        if (TSborka* reap = plot->ReapAnim.Get()) p.ReapStart = reap->StartTick;
        p.HasCrop = plot->HasCrop;
        if (TPshenica* wheat = plot->Wheat.Get()) {
            p.CropStage = wheat->Stage;
            p.CropRipe = wheat->Ripe;
            p.CropStageStart = wheat->StageStart;
        }
        r.Plots.push_back(p);
    }
    CaptureBags<TSemenaSmall>(scene, r.Bags[0]);
    CaptureBags<TSemenaBig>(scene, r.Bags[1]);
    CaptureBags<TUdobSmall>(scene, r.Bags[2]);
    CaptureBags<TUdobBig>(scene, r.Bags[3]);

    for (int i = 0; i < MarketController::kCellCount; ++i) {
        const TRCell* cell = game.Market.Cells[i].Get();
        if (!cell) continue;
        SaveRecord::Stall& c = r.Stalls[std::size_t(i)];
        c.Locked = cell->Locked;
        c.DemandPeriod = cell->DemandPeriod;
        c.LastSaleTick = cell->LastSaleTick;
        c.SaleInterval = cell->SaleInterval;
        c.Demand = cell->Demand;
        c.Price = std::uint8_t(cell->Price());
        c.OnSale = cell->OnSale;
    }
    r.BuildingFlags = {s.ElevatorBuilt,    s.MelnicaBuilt,     s.MelnicaUpgrade1, s.MelnicaUpgrade2,
                       s.PekarnyaBuilt,    s.PekarnyaUpgrade1, s.PekarnyaUpgrade2, s.MakaronBuilt,
                       s.MakaronUpgrade1, s.MakaronUpgrade2};
    for (int b = 0; b < 4; ++b) {
        const TBuilding* building = game.Production.GetBuilding(b + 1);
        if (!building || !r.BuildingFlags[std::size_t(kBuildingBuiltFlag[b])]) continue;
        SaveRecord::Building& out = r.Buildings[std::size_t(b)];
        out.Level = std::uint8_t(building->ClampedLevel());
        // The elevator's record has no such flag: whether a line runs is
        // found again on the continued game's first tick.
        if (b > 0) out.Working = building->Working;
        for (int l = 1; l <= kBuildingLines[b]; ++l) {
            const TIndikator* line = building->Lines[l].Get();
            if (!line) break;
            SaveRecord::Line saved;
            saved.InCount = line->InIco ? line->InIco->Count : 0;
            saved.OutCount = line->OutIco ? line->OutIco->Count : 0;
            saved.InCapacity = line->InIco ? line->InIco->Capacity : 0;
            saved.OutCapacity = line->OutIco ? line->OutIco->Capacity : 0;
            saved.Fill = line->Fill;
            saved.StartTick = line->StartTick;
            saved.Running = line->Running;
            out.Lines.push_back(saved);
        }
    }
    // The contract pool, the offers in scene order, the slots and the deal.
    for (int i = 0; i < 5; ++i) {
        if (!s.Quests[i]) continue;
        const TQuest& q = *s.Quests[i];
        r.Quests[std::size_t(i)] = {q.Sender,  q.Text,     q.Price,       q.Product1,    q.Product2, q.Amount1,
                                    q.Amount2, q.DealTime, q.DealMinutes, q.DealSeconds, q.Offered};
    }
    // Only offers that go on: an icon whose countdown has run out, or whose
    // deal has ended (paid, failed or cancelled) and not yet been cleared
    // away, leaves on its next tick. Its slot is written free; its contract
    // is replaced when the game is continued.
    const TQTimer* timer = game.Contracts.QuestTimer.Get();
    const bool dealRuns = timer && !timer->Dead() && s.QuestActive && timer->SecondsLeft > 0;
    std::size_t offers = 0;
    for (int i = 0; i < 3; ++i) r.DogovorSlots[std::size_t(i)] = 10;
    for (TQDogovor* icon : scene.All<TQDogovor>()) {
        if (icon->Dead() || offers == r.Offers.size() || icon->SecondsLeft <= 0) continue;
        if (icon->Accepted && !(dealRuns && timer->SlotIndex == icon->SlotIndex)) continue;
        r.Offers[offers++] = {icon->SlotIndex, icon->QuestIndex, icon->SecondsLeft, icon->WaitUsed, icon->Accepted,
                              icon->FadeStep,  icon->FadeAlpha,  icon->FadeSeconds};
        if (icon->SlotIndex < 3) r.DogovorSlots[icon->SlotIndex] = icon->SlotIndex;
        if (icon->Accepted) {
            r.QuestActive = true;
            r.Deal = {timer->QuestIndex, timer->SlotIndex, timer->SecondsLeft, timer->Missing1, timer->Missing2};
        }
    }
    for (int n = 1; n <= 18; ++n) r.RewardGot[std::size_t(n - 1)] = s.RewardGot[n];
    return r;
}

void RestoreGame(Game& game, const SaveRecord& r) {
    GameState& s = game.State;
    GameServices& svc = game.Services;
    FieldController& field = game.Field;
    s.Paused = true;
    // The objects every game has, at their first levels.
    game.Screens.GameButtonsCreate();
    game.Screens.GameButtonsVisible();
    field.ActRectsCreate();
    field.SkladCreate();
    field.SborCreate();
    field.ObrabCreate();
    game.Market.CellsCreate();
    game.SetStartConst();
    // A full pool of contracts (the record's own contracts are not read back
    // yet).
    game.Contracts.AddQuest();

    s.TutorialStep = 19;  // a loaded game has no tutorial
    s.Money = r.Money;
    s.GameTicks = r.GameTicks;
    s.GameStage = r.GameStage;
    if (field.Sklad) field.Sklad->Level = std::uint8_t(std::clamp<int>(r.SkladLevel, 1, 3));
    if (field.Obrab) field.Obrab->Level = std::uint8_t(std::clamp<int>(r.ObrabLevel, 1, 3));
    if (field.Sbor) field.Sbor->Level = std::uint8_t(std::clamp<int>(r.SborLevel, 1, 3));
    s.DogovorTimerStart = r.DogovorTimerStart;
    s.DogovorInterval = r.DogovorInterval;
    s.PlotCount = r.PlotCount;
    s.PoleLevel = std::clamp<std::int32_t>(r.PoleLevel, 1, 3);
    s.TopZ = r.TopZ;
    s.PoleUpgradePrice = 400;
    s.InputReady = true;
    // Nothing in hand and no shop menu open, as in a new game: none of it is
    // saved, and what the game that was left had would otherwise go on (a
    // seed hand without its bag sows for nothing; a shop marked open takes
    // the first click on its button to close a menu that is not there).
    s.CurrentTool = Tool::None;
    s.ShopMenuOpen = false;
    s.BuildMenuOpen = false;
    // The scythe keeps what it carries: the load is part of the game.
    s.ScytheLoad = std::max(0, r.ScytheLoad);

    game.Production.ProdListCreate();
    // No offer survives without the contracts that made it.
    s.QuestActive = false;
    s.ElevatorBuilt = r.BuildingFlags[0];
    s.MelnicaBuilt = r.BuildingFlags[1];
    s.MelnicaUpgrade1 = r.BuildingFlags[2];
    s.MelnicaUpgrade2 = r.BuildingFlags[3];
    s.PekarnyaBuilt = r.BuildingFlags[4];
    s.PekarnyaUpgrade1 = r.BuildingFlags[5];
    s.PekarnyaUpgrade2 = r.BuildingFlags[6];
    s.MakaronBuilt = r.BuildingFlags[7];
    s.MakaronUpgrade1 = r.BuildingFlags[8];
    s.MakaronUpgrade2 = r.BuildingFlags[9];
    for (int i = 0; i < 13; ++i) s.Stock[i] = r.Stock[std::size_t(i)];
    for (int i = 0; i < MarketController::kCellCount; ++i) {
        TRCell* cell = game.Market.Cells[i].Get();
        if (!cell) continue;
        const SaveRecord::Stall& c = r.Stalls[std::size_t(i)];
        cell->Locked = c.Locked;
        cell->DemandPeriod = c.DemandPeriod;
        cell->LastSaleTick = c.LastSaleTick;
        cell->SaleInterval = c.SaleInterval;
        cell->Demand = c.Demand;
        if (TbtnUpDown* spinner = cell->Spinner.Get()) spinner->Price = std::uint8_t(std::clamp<int>(c.Price, 1, 98));
        cell->OnSale = std::max(0, c.OnSale);
        cell->StockShown = s.Stock[i];
    }

    // The buildings with their lines as they were.
    for (int b = 0; b < 4; ++b) {
        if (!r.BuildingFlags[std::size_t(kBuildingBuiltFlag[b])]) continue;
        const SaveRecord::Building& saved = r.Buildings[std::size_t(b)];
        TBuilding& building = game.Production.RestoreBuilding(b + 1, saved.Level);
        if (b > 0) building.Working = saved.Working;
        for (std::size_t l = 0; l < saved.Lines.size() && l + 1 < std::size(building.Lines); ++l) {
            TIndikator* line = building.Lines[l + 1].Get();
            if (!line) continue;
            const SaveRecord::Line& sl = saved.Lines[l];
            if (line->InIco) {
                line->InIco->Count = sl.InCount;
                line->InIco->Capacity = sl.InCapacity;
            }
            if (line->OutIco) {
                line->OutIco->Count = sl.OutCount;
                line->SetCapacity(sl.OutCapacity);  // and the bar's step with it
            }
            line->Fill = sl.Fill;
            line->StartTick = sl.StartTick;
            line->Running = sl.Running;
        }
    }

    // The field's enlargement button, where the field's level puts it.
    if (s.PoleLevel < 3) {
        const bool first = s.PoleLevel == 1;
        TUpgrade& up = svc.Scene.Create<TUpgrade>(svc, field, TUpgrade::Field, first ? 615.0f : 670.0f,
                                                  first ? 260.0f : 198.0f);
        up.SetZ(0);
        field.PoleUpgrade = &up;
    }
    for (const SaveRecord::Plot& p : r.Plots) {
        TPole& plot = svc.Scene.Create<TPole>(svc, field, float(p.X), float(p.Y), p.Z, p.Id);
        plot.GroundState = p.GroundState;
        // A crop on a plot still marked for sowing was saved while the seed
        // went in (an older file): the sowing is over.
        plot.CropState = p.HasCrop && p.CropState == 1 ? std::uint8_t(2) : p.CropState;
        plot.Fertilised = p.Fertilised;
        plot.SetImageName(p.GroundState == 1 ? "pole1.image" : "pole0.image");
        if (p.IsTilling) {
            plot.IsTilling = true;
            TObrabotka& till = svc.Scene.Create<TObrabotka>(svc, field, plot.X - 15, plot.Y - 31, plot.Z() + 2, plot.Kind);
            till.StartTick = p.TillStart;
            plot.TillAnim = &till;
            svc.SpawnEffect("ground", plot.X + 31, plot.Y + 31);
        }
        if (p.IsHarvesting) {
            plot.IsHarvesting = true;
            TSborka& reap = svc.Scene.Create<TSborka>(svc, field, plot.X - 15, plot.Y - 31, plot.Z() + 2, plot.Kind);
            reap.StartTick = p.ReapStart;
            plot.ReapAnim = &reap;
            svc.SpawnEffect("pshenica", plot.X + 31, plot.Y + 31);
        }
        if (p.HasCrop) {
            plot.HasCrop = true;
            TPshenica& wheat = svc.Scene.Create<TPshenica>(svc, plot.X, plot.Y, plot.Z() + 3, plot.Kind);
            wheat.RestoreStage(p.CropStage, p.CropRipe, p.CropStageStart);
            plot.Wheat = &wheat;
        }
        field.LastPole = &plot;
    }

    // The contracts as they were; an entry the record leaves empty keeps the
    // contract just drawn for it.
    for (int i = 0; i < 5; ++i) {
        const SaveRecord::Quest& q = r.Quests[std::size_t(i)];
        if (q.Amount1 <= 0 && q.Sender.empty()) continue;
        TQuest quest;
        quest.Sender = q.Sender;
        quest.Text = q.Text;
        quest.Price = q.Price;
        quest.Product1 = q.Product1;
        quest.Product2 = q.Product2;
        quest.Amount1 = q.Amount1;
        quest.Amount2 = q.Amount2;
        quest.DealTime = q.DealTime;
        quest.DealMinutes = q.DealMinutes;
        quest.DealSeconds = q.DealSeconds;
        quest.Offered = q.Offered;
        s.Quests[i] = quest;
    }
    // The slots are taken by the offers that come back, and by nothing else.
    for (int i = 0; i < 3; ++i) s.DogovorSlots[i] = 10;
    // An accepted offer stands for a deal only with that deal's timer: an
    // older file may hold the icon of a deal that had just ended. Such an
    // icon is not brought back; nothing is paid or lost again.
    const SaveRecord::DealTimer& deal = r.Deal;
    for (const SaveRecord::Offer& o : r.Offers) {
        if (o.SlotIndex > 2 || o.QuestIndex > 4 || !s.Quests[o.QuestIndex]) continue;
        if (o.Accepted && !(deal.QuestIndex == o.QuestIndex && deal.SlotIndex == o.SlotIndex && deal.SecondsLeft > 0))
            continue;
        if (o.SecondsLeft <= 0) continue;  // it would go on its first tick
        TQDogovor& icon = game.Contracts.CreateOffer(o.SlotIndex, o.QuestIndex);
        icon.SecondsLeft = o.SecondsLeft;
        icon.WaitUsed = o.WaitUsed;
        icon.Accepted = o.Accepted;
        icon.FadeStep = o.FadeStep;
        icon.FadeAlpha = o.FadeAlpha;
        icon.FadeSeconds = o.FadeSeconds;
        if (o.Accepted) {
            s.QuestActive = true;
            TQTimer& timer = game.Contracts.CreateDealTimer(deal.QuestIndex, deal.SlotIndex, deal.SecondsLeft);
            timer.Missing1 = deal.Missing1;
            timer.Missing2 = deal.Missing2;
        }
    }
    // A contract marked offered with no offer showing it would never be
    // offered again: its offer ended as the game was saved, so it is replaced.
    bool replaced = false;
    for (int i = 0; i < 5; ++i) {
        if (!s.Quests[i] || !s.Quests[i]->Offered) continue;
        bool shown = false;
        for (int slot = 0; slot < 3; ++slot)
            if (const TQDogovor* icon = game.Contracts.OfferInSlot(slot); icon && icon->QuestIndex == i) shown = true;
        if (!shown) {
            s.Quests[i].reset();
            replaced = true;
        }
    }
    if (replaced) game.Contracts.AddQuest();

    s.LastEventText = ShortText(r.LastEventText);
    s.EvilTimerStart = r.EvilTimerStart;
    s.EvilInterval = r.EvilInterval;
    const BagKind kinds[4] = {BagKind::SmallSeeds, BagKind::BigSeeds, BagKind::SmallFertiliser, BagKind::BigFertiliser};
    for (int k = 0; k < 4; ++k)
        for (const SaveRecord::Bag& b : r.Bags[std::size_t(k)]) {
            SatInc(s.TopZ);
            TBag& bag = field.AddBag(kinds[k], b.HomeX, b.HomeY, s.TopZ);
            bag.Uses = b.Uses;
        }
    for (int n = 1; n <= 18; ++n) s.RewardGot[n] = r.RewardGot[std::size_t(n - 1)];
    s.QuestsDone = r.Counters[0];
    s.WheatHarvested = r.Counters[1];
    s.GrainMade = r.Counters[2];
    s.FlourMade = r.Counters[3];
    s.BakeryMade = r.Counters[4];
    s.PastaMade = r.Counters[5];
    s.UpgradesDone = r.Counters[6];
    s.PlaySeconds = r.Counters[7];
    s.RewardsCount = r.Counters[8];
    game.Screens.HideGroup(Group::Market);
    game.Screens.HideGroup(Group::Buildings);
    s.Paused = false;
}

std::string BackupPath(const std::string& path) { return path + ".bak"; }

namespace {

// The bytes of a save file and whether they hold a sound game.
std::optional<std::vector<std::uint8_t>> ReadRecordBytes(const std::string& path) {
    // One byte more than a record tells a long file from a whole one.
    auto bytes = ReadRegularFile(path, SaveRecord::kSize + 1);
    if (!bytes || bytes->size() != SaveRecord::kSize) return std::nullopt;
    return bytes;
}

std::optional<SaveRecord> SoundRecord(const std::string& path, std::span<const std::uint8_t> bytes) {
    auto record = DecodeSaveRecord(bytes);
    if (!record) return std::nullopt;
    if (const auto damage = FindSaveDamage(*record)) {
        std::fprintf(stderr, "zelgara: %s is damaged (%s)\n", path.c_str(), damage->c_str());
        return std::nullopt;
    }
    return record;
}

}  // namespace

bool WriteSaveFile(const std::string& path, const SaveRecord& record) {
    const auto bytes = EncodeSaveRecord(record);
    if (!bytes) return false;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The save before this one stays as the backup, but only a sound one: a
    // damaged file must not push out the backup it might be needed for.
    if (const auto previous = ReadRecordBytes(path); previous && SoundRecord(path, *previous))
        if (!WriteFileAtomically(BackupPath(path), *previous)) return false;
    return WriteFileAtomically(path, *bytes);
}

std::optional<SaveRecord> ReadSaveFile(const std::string& path) {
    const auto bytes = ReadRecordBytes(path);
    if (!bytes) return std::nullopt;
    return SoundRecord(path, *bytes);
}

LoadedSave ReadSaveOrBackup(const std::string& path) {
    LoadedSave loaded;
    loaded.record = ReadSaveFile(path);
    if (!loaded.record) {
        loaded.record = ReadSaveFile(BackupPath(path));
        loaded.fromBackup = loaded.record.has_value();
    }
    return loaded;
}

void AdoptLegacySaveName(const std::string& playerName) {
    const auto path = SaveFilePath(playerName), legacy = LegacyPlayerSavePath(playerName);
    if (!path || !legacy || *path == *legacy) return;
    for (const char* suffix : {"", ".bak"}) RenameFileIfFree(*legacy + suffix, *path + suffix);
}

bool HasSaveOrBackup(const std::string& path) { return IsRegularFile(path) || IsRegularFile(BackupPath(path)); }

}  // namespace zelgara
