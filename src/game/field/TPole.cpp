/*
 * A 62-pixel field plot that runs its whole crop cycle. A click dispatches on the current tool to
 * tilling, reaping, sowing or fertilising, and each of these blocks input and creates an animation
 * sprite. DoMove checks those sprites for Done, then advances GroundState and CropState, frees the
 * sprite and reopens input. CropState goes from 0 to 1 on tilling, to 2 after sowing, and back to
 * 0 or 1 after reaping depending on fertiliser. LoseCrop resets it for disasters.
 */
#include "game/field/TPole.h"

#include "game/GameServices.h"
#include "game/field/FieldController.h"
#include "game/field/TBag.h"
#include "game/field/TObrabotka.h"
#include "game/field/TPshenica.h"
#include "game/field/TSborka.h"
#include "game/field/TSemena.h"
#include "game/field/TUdob.h"
#include "game/state/Saturating.h"
#include "scene/TSpriteEngine.h"
#include "platform/Rounding.h"

#include <cmath>

namespace zelgara {

TPole::TPole(TSprite* parent, GameServices& services, FieldController& field, float x, float y, int z, int id)
    : TSpriteEx(parent), svc_(services), field_(field) {
    SetImageName("pole0.image");
    X = x;
    Y = y;
    Width = Height = 62;
    SetZ(z);
    Kind = id;
    Group = "pole";
    // Published at once so that the plot takes clicks before its first tick.
    PublishPlotRect();
}

void TPole::PublishPlotRect() {
    // A plot takes clicks whether shown or not: the field's screen decides
    // what the player can reach.
    const int x = RoundToInt(X), y = RoundToInt(Y);
    HitRect = {x, y, x + 62, y + 62};
}

void TPole::OnLMouseDown() {
    GameState& s = svc_.State;
    // Every action that starts clears InputReady, and the end of its animation sets it again, so
    // only one plot action runs at a time.
    if (!s.InputReady) return;
    s.ParticleLayerZ = Z() + 1;
    switch (s.CurrentTool) {
        case 1: StartTilling(); break;
        case 2: StartHarvest(); break;
        case 3: StartSowing(); break;
        case 4: StartFertilising(); break;
        default: break;
    }
}

void TPole::StartTilling() {
    GameState& s = svc_.State;
    if (CropState != 0) return;
    s.InputReady = false;
    IsTilling = true;
    TillAnim = &svc_.Scene.Create<TObrabotka>(svc_, field_, X - 15, Y - 31, Z() + 2, Kind);
    svc_.SpawnEffect("ground", X + 31, Y + 31);
}

void TPole::StartSowing() {
    GameState& s = svc_.State;
    // A plot holds one crop, whatever its state says.
    if (CropState != 1 || HasCrop || Wheat) return;
    const BagKind kind = s.SeedKind == 0 ? BagKind::SmallSeeds : BagKind::BigSeeds;
    // The bag in hand pays for the sowing.
    if (TBag* bag = field_.BagInHand(kind)) bag->Uses -= 1;
    s.InputReady = false;
    // The sowing animation is drawn at TopZ, over everything, and the wheat is planted at once
    // rather than when the animation ends.
    SowAnim = &svc_.Scene.Create<TSemena>(InfoOf(kind).sowImage, X - 25, Y - 45, s.TopZ);
    PlantWheat();
}

void TPole::PlantWheat() {
    HasCrop = true;
    Wheat = &svc_.Scene.Create<TPshenica>(svc_, X, Y, Z() + 3, Kind);
}

void TPole::StartHarvest() {
    GameState& s = svc_.State;
    TPshenica* wheat = Wheat.Get();
    if (!HasCrop || !wheat || CropState != 2 || !wheat->Ripe) return;
    // A full scythe refuses more reaping, without blocking input.
    if (s.ScytheLoad >= s.ScytheCapacity) return;
    s.InputReady = false;
    svc_.SpawnEffect("pshenica", X + 31, Y + 31);
    IsHarvesting = true;
    ReapAnim = &svc_.Scene.Create<TSborka>(svc_, field_, X - 15, Y - 31, Z() + 2, Kind);
}

void TPole::StartFertilising() {
    GameState& s = svc_.State;
    // Fertilising does not depend on CropState: any plot not yet fertilised takes it.
    if (Fertilised) return;
    const BagKind kind = s.UdobKind == 0 ? BagKind::SmallFertiliser : BagKind::BigFertiliser;
    if (TBag* bag = field_.BagInHand(kind)) bag->Uses -= 1;
    s.InputReady = false;
    UdobAnim = &svc_.Scene.Create<TUdob>(InfoOf(kind).sowImage, X - 25, Y - 45, Z() + 2);
    Fertilised = true;
}

void TPole::LoseCrop() {
    if (TPshenica* wheat = Wheat.Get()) {
        wheat->Ripe = false;
        wheat->Die();
    }
    Wheat.Reset();
    HasCrop = false;
    GroundState = 0;
    CropState = 0;
}

std::uint8_t TPole::SavedCropState() const {
    // While the seeds are still falling, CropState is still 1, so a save records the 2 that the
    // finished sowing will set.
    return SowAnim && HasCrop ? std::uint8_t(2) : CropState;
}

void TPole::DoMove(double) {
    GameState& s = svc_.State;
    PublishPlotRect();
    SetImageName(GroundState == 0 ? "pole0.image" : "pole1.image");

    if (TObrabotka* till = TillAnim.Get(); till && till->Done) {
        CropState = 1;
        GroundState = 1;
        till->Done = false;
        till->Die();
        TillAnim.Reset();
        svc_.StopAllEffects();
        s.InputReady = true;
        IsTilling = false;
    }
    if (TSemena* sow = SowAnim.Get(); sow && sow->Done) {
        // If the crop was lost while it was being sown, the plot stays as
        // the loss left it.
        if (HasCrop) CropState = 2;
        sow->Done = false;
        sow->Die();
        SowAnim.Reset();
        s.InputReady = true;
        IsTilling = false;
    }
    if (TSborka* reap = ReapAnim.Get(); reap && reap->Done) {
        // Only wheat that is still there when the scythe finishes is reaped.
        const bool reaped = HasCrop && Wheat;
        // Fertilised ground is left tilled, state 1, for the next sowing and the fertiliser is
        // used up; otherwise the plot must be tilled again.
        if (Fertilised) {
            GroundState = 1;
            Fertilised = false;
            CropState = 1;
        } else {
            GroundState = 0;
            CropState = 0;
        }
        if (reaped) {
            s.ScytheLoad += 1;
            SatInc(s.WheatHarvested);
            // The cursor is set to level times ten plus load: level 2 holding 3 sheaves gives 23.
            if (s.CurrentTool == 2) svc_.Host.SetCursor(field_.SborLevel() * 10 + s.ScytheLoad);
        }
        reap->Done = false;
        reap->Die();
        ReapAnim.Reset();
        // Any wheat still standing is removed along with the reaping.
        if (TPshenica* wheat = Wheat.Get()) wheat->Die();
        Wheat.Reset();
        svc_.StopAllEffects();
        s.InputReady = true;
        IsHarvesting = false;
        HasCrop = false;
    }
    if (TUdob* udob = UdobAnim.Get(); udob && udob->Done) {
        udob->Done = false;
        udob->Die();
        UdobAnim.Reset();
        // Fertilising changes no state here; Fertilised was already set when it started.
        s.InputReady = true;
    }
}

void TPole::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("GroundState", GroundState);
    out.Field("CropState", CropState);
    out.Field("Fertilised", Fertilised);
    out.Field("IsHarvesting", IsHarvesting);
    out.Field("HasCrop", HasCrop);
    out.Field("IsTilling", IsTilling);
}

}  // namespace zelgara
