/*
 * Draws the stock panel at the field's left edge and the product tiles on it. TProdList slides its
 * X between -120 and 0 depending on hover and moves every registered tile along by that tile's
 * fixed offset. Each TProdName looks up its icon, name, stock index and offset in one table by its
 * Kind and draws the current warehouse count.
 */
#include "game/production/TProdList.h"

#include "game/GameServices.h"
#include "game/state/Saturating.h"
#include "scene/TSpriteEngine.h"

#include <string>

namespace zelgara {

namespace {

// stock is an index into GameState::Stock, and dx and dy are the tile's offset from the panel's
// corner. A tile's Kind must be between 1 and 13, since it indexes kTiles directly.
struct Tile {
    int stock;
    const char* icon;
    const char* name;
    float dx, dy;
};

// By tile kind 1-13: the list shows the products in its own order.
const Tile kTiles[] = {
    {},
    {0, "ico_pshenica.image", "Пшеница", 10, 20},
    {1, "ico_zerno.image", "Зерно", 10, 69},
    {2, "ico_muka.image", "Мука", 10, 121},
    {7, "ico_hleb.image", "Хлеб", 10, 173},
    {8, "ico_lepeshka.image", "Лепёшка", 10, 225},
    {9, "ico_bulochki.image", "Булочка", 10, 277},
    {4, "ico_psort.image", "Первый сорт", 64, 20},
    {3, "ico_vsort.image", "Высший сорт", 64, 69},
    {6, "ico_elita.image", "Элитная", 64, 121},
    {5, "ico_pelmen.image", "Пельменная", 64, 173},
    {10, "ico_makaron.image", "Макароны", 64, 225},
    {11, "ico_spagetti.image", "Спагетти", 64, 277},
    {12, "ico_zhayma.image", "Жайма", 64, 327},
};

}  // namespace

TProdList::TProdList(TSprite* parent, GameServices& services) : TSpriteEx(parent), svc_(services) {
    SetImageName("production_list.image");
    Width = 132;
    Height = 389;
    Group = "pole";
    // Saturating addition keeps the depth from overflowing when TopZ is large.
    SetZ(SatAdd(services.State.TopZ, 55));
    X = -120;
    Y = 80;
}

void TProdList::DoMove(double) {
    PublishHitRect();
    // Out while the pointer rests on it, back to the edge otherwise.
    MoveTowards(Hovered ? 0.0f : -120.0f, 80, true, 7);
    // Slots never set, or whose tile was freed, give no tile and are skipped.
    for (auto& ref : tiles_) {
        if (TProdName* tile = ref.Get()) {
            tile->X = X + tile->OffsetX();
            tile->Y = Y + tile->OffsetY();
        }
    }
}

TProdName::TProdName(TSprite* parent, GameServices& services, int kind, int z) : TSpriteEx(parent), svc_(services) {
    Kind = kind;
    SetImageName(kTiles[kind].icon);
    Width = 49;
    Height = 47;
    Group = "pole";
    SetZ(z);
}

int TProdName::StockIndex() const { return kTiles[Kind].stock; }
float TProdName::OffsetX() const { return kTiles[Kind].dx; }
float TProdName::OffsetY() const { return kTiles[Kind].dy; }

void TProdName::DoDraw() {
    TSpriteEx::DoDraw();
    if (Hovered) svc_.DrawText(1, kTiles[Kind].name, X, Y + 5, Color::White(), Color::White());
    // The count comes from the table's stock index; for example, a tile of kind 4 shows Stock[7].
    svc_.DrawText(0, std::to_string(svc_.State.Stock[StockIndex()]), X + 5, Y + float(Height) - 25,
                   Color::White(), Color::White());
}

}  // namespace zelgara
