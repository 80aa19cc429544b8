#include "game/production/ProductionController.h"

#include "game/GameServices.h"
#include "game/production/TProdList.h"

namespace zelgara {

void ProductionController::ProdListCreate() {
    auto& list = svc_.Scene.Create<TProdList>(svc_);
    ProdList = &list;
    for (int kind = 1; kind <= 13; ++kind) {
        auto& tile = svc_.Scene.Create<TProdName>(svc_, kind, list.Z() + 1);
        tile.X = list.X + 10;
        tile.Y = list.Y + 20;
        list.SetTile(kind, tile);
    }
}

}  // namespace zelgara
