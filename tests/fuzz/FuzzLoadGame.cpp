// A saved game continued: any record is either refused by the checks of a
// damaged file, or builds a game that plays on for a few seconds without
// reading or writing outside a table, overflowing, or crashing. Inputs are
// patches (offset, byte) over a sound saved game, so the fuzzer works near
// the records a game writes; an input of exactly one record is read whole.
#include "game/Game.h"
#include "game/GameHost.h"
#include "platform/Canvas.h"
#include "platform/FontList.h"
#include "platform/GameRandom.h"
#include "platform/ImageList.h"
#include "platform/null/NullRenderDevice.h"
#include "save/SaveChecks.h"
#include "save/SaveGame.h"
#include "save/SaveRecord.h"
#include "scene/TSpriteEngine.h"

#include <cstdlib>

using namespace zelgara;

namespace {

class QuietHost : public GameHost {
public:
    void PlaySound(const std::string&, bool) override {}
    void StopSound(const std::string&) override {}
    bool SoundPlaying(const std::string&) const override { return false; }
    void SetSoundVolume(const std::string&, int) override {}
    void SetCursor(int) override {}
    void ShowOptionsDialog() override {}
    void HideMainMenu() override {}
    void SaveGame() override {}
};

struct World {
    GameRandom random{5};
    NullRenderDevice device;
    ImageList images{device};
    Canvas canvas{device};
    TSpriteEngine engine{&images, &canvas};
    FontList fonts;
    QuietHost host;
    GameState state;
    Game game{state, engine, host, fonts, random};
};

// The record of a game a few minutes in: a mill at level 2, a deal, bags.
const std::vector<std::uint8_t>& SoundBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        World w;
        w.game.NewGame();
        w.state.TutorialStep = 19;
        w.state.GameScreen = 7;
        w.state.ElevatorBuilt = w.state.MelnicaBuilt = w.state.MelnicaUpgrade1 = true;
        w.state.GameStage = 2;
        w.game.Production.RestoreBuilding(1, 1);
        w.game.Production.RestoreBuilding(2, 2);
        w.state.Stock[0] = 5;
        w.state.Stock[1] = 3;
        for (int i = 0; i < 4 * 3600; ++i) w.game.Tick();
        w.game.Contracts.AddDogovor();
        w.game.Contracts.AddDogovor();
        auto r = CaptureGame(w.game);
        auto encoded = EncodeSaveRecord(r);
        if (!encoded || FindSaveDamage(r)) std::abort();
        return *encoded;
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes = SoundBytes();
    if (size == SaveRecord::kSize) {
        bytes.assign(data, data + size);
    } else {
        for (std::size_t i = 0; i + 3 <= size; i += 3) {
            const std::size_t at = (std::size_t(data[i]) | std::size_t(data[i + 1]) << 8) % SaveRecord::kSize;
            bytes[at] = data[i + 2];
        }
    }
    const auto record = DecodeSaveRecord(bytes);
    if (!record || FindSaveDamage(*record)) return 0;
    World w;
    RestoreGame(w.game, *record);
    w.state.GameScreen = 7;
    for (int i = 0; i < 600; ++i) w.game.Tick();
    // What the game holds after playing on is a game that can be saved.
    const auto again = EncodeSaveRecord(CaptureGame(w.game));
    if (!again) std::abort();
    return 0;
}
