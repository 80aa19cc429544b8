#pragma once

#include "scene/SpriteRef.h"

namespace zelgara {

struct GameServices;
class TProdList;

// Production: the stock list at the edge of the field (and, as they come,
// the processing buildings, their lines and the construction shop).
class ProductionController {
public:
    explicit ProductionController(GameServices& services) : svc_(services) {}

    // The stock list with its thirteen product tiles.
    void ProdListCreate();

    SpriteRef<TProdList> ProdList;

private:
    GameServices& svc_;
};

}  // namespace zelgara
