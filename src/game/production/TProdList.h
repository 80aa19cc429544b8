#pragma once

#include "scene/SpriteRef.h"
#include "scene/TSpriteEx.h"

namespace zelgara {

struct GameServices;
class TProdName;

// The stock list at the left edge of the field: slides out while the
// pointer is on it and shows the warehouse stock of every product.
class TProdList : public TSpriteEx {
public:
    TProdList(TSprite* parent, GameServices& services);

    void DoMove(double moveCount) override;
    const char* ClassName() const override { return "TProdList"; }
    // The tiles ride along with the panel; the list is made first so that
    // it comes before them in the scene.
    void SetTile(int kind, TProdName& tile) { tiles_[kind - 1] = &tile; }

private:
    GameServices& svc_;
    SpriteRef<TProdName> tiles_[13];
};

// One product's tile on the stock list.
class TProdName : public TSpriteEx {
public:
    TProdName(TSprite* parent, GameServices& services, int kind, int z);

    // The stock index of the tile's product and its place on the panel.
    int StockIndex() const;
    float OffsetX() const;
    float OffsetY() const;

    void DoMove(double) override { PublishHitRect(); }
    void DoDraw() override;
    const char* ClassName() const override { return "TProdName"; }

private:
    GameServices& svc_;
};

}  // namespace zelgara
