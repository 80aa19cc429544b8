#pragma once

#include "scene/SpriteRef.h"
#include "scene/TSpriteEx.h"

namespace zelgara {

struct GameServices;
class FieldController;
class TObrabotka;
class TPshenica;
class TSborka;
class TSemena;
class TUdob;

// One plot of the field and its crop cycle: bare, tilled, sown and growing,
// ripe, reaped. Each step is a short action shown by its own object.
class TPole : public TSpriteEx {
public:
    TPole(TSprite* parent, GameServices& services, FieldController& field, float x, float y, int z, int id);

    std::uint8_t GroundState = 0;  // 0 bare, 1 tilled
    std::uint8_t CropState = 0;    // 0 needs tilling, 1 ready to sow, 2 sown
    bool Fertilised = false;
    bool IsHarvesting = false;
    bool HasCrop = false;
    bool IsTilling = false;
    SpriteRef<TObrabotka> TillAnim;
    SpriteRef<TSborka> ReapAnim;
    SpriteRef<TPshenica> Wheat;
    SpriteRef<TSemena> SowAnim;
    SpriteRef<TUdob> UdobAnim;

    void DoMove(double moveCount) override;
    void OnMouseEnter() override { SetColor(200, 200, 100, 255); }
    void OnMouseLeave() override { SetColor(255, 255, 255, 255); }
    void OnLMouseDown() override;

    void StartTilling();
    void StartSowing();
    void PlantWheat();
    void StartHarvest();
    void StartFertilising();

    // The crop is lost (a disaster): the plot goes back to bare ground. An
    // action under way still ends normally, but yields nothing.
    void LoseCrop();
    // The crop state a saved game keeps: a sowing under way is as good as
    // done (the seed is in the ground), since the record has no place for it.
    std::uint8_t SavedCropState() const;

    const char* ClassName() const override { return "TPole"; }
    void Fields(FieldVisitor& out) override;

private:
    void PublishPlotRect();
    GameServices& svc_;
    FieldController& field_;
};

}  // namespace zelgara
