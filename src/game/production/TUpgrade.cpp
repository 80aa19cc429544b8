/*
 * Runs the upgrade buttons for the field's warehouse, hoe, scythe and field, and for the four
 * processing buildings. Kind selects the target: TargetLevel and Price read its level and next
 * price from FieldController, GameState or the building reached through ProductionController. A
 * click checks the level and money, charges with saturating arithmetic, raises the target and
 * counts the upgrade. DoMove lifts the button's depth while hovered, puts it back afterwards and
 * removes the button once its target reaches level 3. DoDraw shows the price and, on hover, what
 * the next level brings.
 */
#include "game/production/TUpgrade.h"

#include "game/GameServices.h"
#include "game/field/FieldController.h"
#include "game/production/ProductionController.h"
#include "game/production/ProductionLines.h"
#include "game/production/TBuilding.h"
#include "game/screens/ScreenController.h"
#include "game/state/GameIds.h"
#include "game/field/TObrab.h"
#include "game/field/TSbor.h"
#include "game/field/TSklad.h"
#include "game/state/Saturating.h"

#include <string>

namespace zelgara {

TUpgrade::TUpgrade(TSprite* parent, GameServices& services, FieldController& field, int kind, float x, float y)
    : TSpriteEx(parent), svc_(services), field_(field) {
    SetImageName("upgrade.image");
    Kind = kind;
    X = x;
    Y = y;
    Width = Height = 39;
    Group = "pole";
    PublishHitRect();
}

TUpgrade::TUpgrade(TSprite* parent, GameServices& services, FieldController& field, ProductionController& production,
                   int kind, float x, float y)
    : TUpgrade(parent, services, field, kind, x, y) {
    // Only this constructor sets production_, so a field button keeps nullptr and TargetBuilding
    // gives nullptr for it, even for kinds 5 to 8.
    production_ = &production;
    Group = Group::Buildings;
}

TBuilding* TUpgrade::TargetBuilding() const {
    // Buildings are numbered from 1: Elevator (5) maps to building 1 and Makaron (8) to building
    // 4.
    return production_ && Kind >= Elevator && Kind <= Makaron ? production_->GetBuilding(Kind - 4) : nullptr;
}

int TUpgrade::TargetLevel() const {
    switch (Kind) {
        case Warehouse: return field_.SkladLevel();
        case Hoe: return field_.ObrabLevel();
        case Scythe: return field_.SborLevel();
        case Field: return svc_.State.PoleLevel;
        case Elevator:
        case Melnica:
        case Pekarnya:
        case Makaron: {
            const TBuilding* b = TargetBuilding();
            // A missing building reports 0. That blocks any purchase, which needs level 1 or 2,
            // and keeps the button alive.
            return b ? b->ClampedLevel() : 0;
        }
        // An unknown kind reports 3, so DoMove removes the button and a click buys nothing.
        default: return 3;
    }
}

LevelledObject* TUpgrade::TargetTool() const {
    switch (Kind) {
        case Warehouse: return field_.Sklad.Get();
        case Hoe: return field_.Obrab.Get();
        case Scythe: return field_.Sbor.Get();
        default: return nullptr;
    }
}

int TUpgrade::Price() const {
    const GameState& s = svc_.State;
    switch (Kind) {
        case Warehouse:
        case Hoe:
        case Scythe: {
            // From the tool's level itself, which a purchase raises at once:
            // a second click in the same frame pays the next level's price.
            const LevelledObject* tool = TargetTool();
            return tool ? tool->UpgradePrice() : 0;
        }
        case Field: return s.PoleUpgradePrice;
        case Elevator:
        case Melnica:
        case Pekarnya:
        // The building's entry names, as a pointer to member, the GameState field that holds its
        // upgrade price.
        case Makaron: return s.*BuildingOf(Kind - 4).upgradePriceVar;
        default: return 0;
    }
}

void TUpgrade::DoMove(double) {
    GameState& s = svc_.State;
    PublishHitRect();
    // Under the pointer the button and its hint lie above the crops and
    // tools beside it (below the tutorial's bubble and the windows).
    if (Hovered && restZ_ == kNotRaised) {
        // The depth is saved once per hover. The sentinel value marks a button that is not raised,
        // so the lift is not repeated each tick.
        restZ_ = Z();
        SetZ(s.TopZ + 9);
    } else if (!Hovered && restZ_ != kNotRaised) {
        SetZ(restZ_);
        restZ_ = kNotRaised;
    }
    if (TargetLevel() >= 3) Die();
    // The field's next price is rewritten every tick from its level: 400 at level 1 and 900 at
    // level 2. At level 3 it is left unchanged.
    if (s.PoleLevel == 1) s.PoleUpgradePrice = 400;
    else if (s.PoleLevel == 2) s.PoleUpgradePrice = 900;
}

void TUpgrade::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Constant("TargetLevel", TargetLevel());
    out.Constant("Price", Price());
}

void TUpgrade::PlayUpgradeSound() { svc_.PlayEffect("upgrade.mp3"); }

void TUpgrade::OnLMouseDown() {
    GameState& s = svc_.State;
    // Runs before any check, so a click releases the held tool even when nothing is bought.
    field_.DropTool();
    const int level = TargetLevel();
    // Two quick clicks may arrive before the button removes itself: a target
    // at its top level is never raised again.
    if (level >= 1 && level < 3 && s.Money >= Price() && !Dead()) {
        switch (Kind) {
            case Warehouse:
            case Hoe:
            case Scythe: {
                LevelledObject* tool = TargetTool();
                // Without a tool, nothing is charged.
                if (!tool) break;
                // The price is taken before RaiseLevel, which would change it.
                SatDec(s.Money, Price());
                tool->RaiseLevel();
                PlayUpgradeSound();
                SatInc(s.UpgradesDone);
                break;
            }
            case Field:
                SatDec(s.Money, Price());
                // Going from 1 to 2, the button removes itself at once. Going from 2 to 3, it
                // stays until DoMove sees level 3.
                if (level == 1) {
                    s.PoleLevel = 2;
                    field_.PoleCreate2();
                    PlayUpgradeSound();
                    Die();
                } else {
                    s.PoleLevel = 3;
                    PlayUpgradeSound();
                    field_.PoleCreate3();
                }
                SatInc(s.UpgradesDone);
                break;
            case Elevator:
            case Melnica:
            case Pekarnya:
            case Makaron:
                SatDec(s.Money, Price());
                // TargetBuilding is not null here, because a null building would have given level
                // 0 and failed the check above.
                production_->UpgradeBuilding(*TargetBuilding());
                PlayUpgradeSound();
                SatInc(s.UpgradesDone);
                break;
            default:
                break;
        }
    }
    // The market group is hidden on every click, whether or not anything was bought.
    field_.Screens().HideGroup(Group::Market);
}

void TUpgrade::DoDraw() {
    TSpriteEx::DoDraw();
    const int level = TargetLevel();
    // The price is drawn just below the button while the target is under level 3.
    if (level < 3) svc_.DrawText(2, std::to_string(Price()), X + 3, Y + float(Height), Color::White(), Color::White());
    if (!Hovered || level >= 3) return;
    switch (Kind) {
        case Warehouse:
            svc_.DrawHint({std::string("Вместимость: ") + (level == 1 ? "36" : "72")}, X, Y - 5);
            break;
        case Hoe:
            svc_.DrawHint({std::string("Время обработки: ") + (level == 1 ? "3" : "1") + "c."}, X, Y - 5);
            break;
        case Scythe: {
            const float dx = level == 1 ? -70 : -50;
            svc_.DrawHint({std::string("Время сборки: ") + (level == 1 ? "3" : "1") + "c.",
                           std::string("Вместимость: ") + (level == 1 ? "9" : "18")},
                          X + dx, Y - 17);
            break;
        }
        case Field:
            svc_.DrawHint({level == 1 ? "Количество ячеек: 25" : "Количество ячеек: 49"}, X - 30, Y - 15);
            break;
        default:
            DrawBuildingHints(level);
            break;
    }
}

void TUpgrade::DrawBuildingHints(int level) {
    // Two general lines always appear, then up to two lines naming the products the next level
    // opens.
    std::vector<std::string> lines = {"Уменьшится время переработки", "Увеличится вместимость"};
    // What the next level opens, in the order the lines come.
    const char* opens[2] = {nullptr, nullptr};
    switch (Kind) {
        case Melnica:
            if (level == 1) {
                opens[0] = "Откроется продукция: мука первого сорта";
                opens[1] = "Откроется продукция: мука высшего сорта";
            } else {
                opens[0] = "Откроется продукция: элитная мука";
                opens[1] = "Откроется продукция: пельменная мука";
            }
            break;
        case Pekarnya:
            opens[0] = level == 1 ? "Откроется продукция: лепёшки" : "Откроется продукция: булочки";
            break;
        case Makaron:
            opens[0] = level == 1 ? "Откроется продукция: спагетти" : "Откроется продукция: жайма";
            break;
        default:
            break;
    }
    // Null entries are skipped, so Melnica shows four lines, Pekarnya and Makaron three, and
    // Elevator two.
    for (const char* line : opens)
        if (line) lines.emplace_back(line);
    svc_.DrawHint(lines, X + float(Width), Y, Font::Black8);
}

}  // namespace zelgara
