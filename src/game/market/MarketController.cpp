#include "game/market/MarketController.h"

#include "game/GameServices.h"
#include "game/market/TRCell.h"

namespace zelgara {

namespace {

struct CellPlace {
    const char* icon;
    float x, y;
};

// By stock index: the left column holds wheat, grain and the five flours,
// the right one the baked goods and the pasta.
const CellPlace kCells[MarketController::kCellCount] = {
    {"ico_pshenica.image", 5, 120}, {"ico_zerno.image", 5, 175},     {"ico_muka.image", 5, 230},
    {"ico_vsort.image", 5, 285},    {"ico_psort.image", 5, 340},     {"ico_pelmen.image", 5, 395},
    {"ico_elita.image", 5, 450},    {"ico_hleb.image", 515, 120},    {"ico_lepeshka.image", 515, 175},
    {"ico_bulochki.image", 515, 230}, {"ico_makaron.image", 515, 285}, {"ico_spagetti.image", 515, 340},
    {"ico_zhayma.image", 515, 395},
};

}  // namespace

void MarketController::CellsCreate() {
    TSpriteEngine& scene = svc_.Scene;
    for (int i = 0; i < kCellCount; ++i) {
        const CellPlace& place = kCells[i];
        TRCell& cell = scene.Create<TRCell>(svc_, i, place.x, place.y);
        // The parts lie on the stall's picture, so they sit one step above it.
        const int z = cell.Z() + 1;
        auto part = [&](auto& made) -> auto& {
            made.SetZ(z);
            return made;
        };
        cell.Icon = &part(scene.Create<TProduction>(svc_, place.icon));
        cell.Button1 = &part(scene.Create<Tbtnx1>());
        cell.Button10 = &part(scene.Create<Tbtnx10>());
        cell.ButtonAll = &part(scene.Create<TbtnxAll>());
        cell.Spinner = &part(scene.Create<TbtnUpDown>(svc_));
        TSpriteEx& mood = part(scene.Create<TSpriteEx>());
        mood.SetImageName("cost_good.image");
        mood.Width = 31;
        mood.Height = 50;
        mood.Group = cell.Group;
        cell.Mood = &mood;
        cell.Locked = i != 0;
        Cells[i] = &cell;
    }
}

void MarketController::UnlockCell(int stockIndex) {
    if (stockIndex < 0 || stockIndex >= kCellCount) return;
    if (TRCell* cell = Cells[stockIndex].Get()) cell->Locked = false;
}

}  // namespace zelgara
