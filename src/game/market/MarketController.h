#pragma once

#include "scene/SpriteRef.h"

namespace zelgara {

struct GameServices;
class TRCell;

// The market: thirteen stalls, one per product, in stock order.
class MarketController {
public:
    explicit MarketController(GameServices& services) : svc_(services) {}

    static constexpr int kCellCount = 13;

    // The stalls with their parts, all locked but the wheat stall.
    void CellsCreate();
    // A stall opens for good (a building bought or raised makes its product).
    void UnlockCell(int stockIndex);

    SpriteRef<TRCell> Cells[kCellCount];

private:
    GameServices& svc_;
};

}  // namespace zelgara
