// The six effect files the game ships, read from the built archives the way
// start-up reads them: each loads with the particle sheet, starts, shows
// particles and goes away again.
#include "particles/TXParticleManager.h"
#include "platform/Archive.h"
#include "platform/null/NullRenderDevice.h"

#include <gtest/gtest.h>

using namespace zelgara;

namespace {

const std::string kData = ZELGARA_DATA_DIR;

struct GameEffects {
    NullRenderDevice device;
    Canvas canvas{device};
    ImageList images{device};
    GameRandom random{2024};
    ArchiveReader graphics{kData + "/graphics.dat"};
    ArchiveReader particles{kData + "/particles.dat"};
    TXParticleManager manager{canvas, images, random};

    GameEffects() {
        images.AddFromArchive(graphics, "particles.image", "particles");
        manager.SetFileSource(TXParticleManager::ArchiveSource(particles));
    }
};

struct Use {
    const char* name;
    PointF at;
    bool stoppedByTheGame;  // runs while a tool works, stopped when it ends
};

// Where the game starts them: a plot centre, the warehouse door, the outcome
// point of a contract, the reward window's centre.
const Use kUses[] = {
    {"sklad", {186.67f, 198}, false},  {"pshenica", {512, 353}, true},
    {"ground", {512, 353}, true},      {"qcomplete", {512, 300}, false},
    {"qfail", {512, 300}, false},      {"reward", {512, 377.5f}, false},
};

TEST(EffectFiles, AllSixLoadWithTheParticleSheet) {
    GameEffects game;
    const Image* sheet = game.images.Find("particles");
    ASSERT_NE(sheet, nullptr);
    for (const Use& use : kUses) {
        ASSERT_TRUE(game.manager.LoadFile(std::string(use.name) + ".xml")) << use.name;
        const TXParticleSettings* s = game.manager.FindSettings(use.name);
        ASSERT_NE(s, nullptr) << use.name;
        EXPECT_EQ(s->image, sheet) << use.name;
        EXPECT_GE(s->firstPattern, 0) << use.name;
        EXPECT_LT(s->firstPattern, sheet->patternCount) << use.name;
        // The last frame is reached only as a particle dies, so it may be one
        // past the sheet.
        EXPECT_LE(s->lastPattern, sheet->patternCount) << use.name;
        EXPECT_GT(s->emissionRate, 0) << use.name;
        EXPECT_GT(s->lifetime, 0) << use.name;
    }
    EXPECT_EQ(game.manager.SettingsCount(), 6);
}

TEST(EffectFiles, EachShowsParticlesAndEnds) {
    for (const Use& use : kUses) {
        GameEffects game;
        ASSERT_TRUE(game.manager.LoadFile(std::string(use.name) + ".xml"));
        ASSERT_NE(game.manager.Spawn(use.name, use.at), nullptr) << use.name;
        int most = 0, ticks = 0;
        for (; ticks < 60 * 12 && game.manager.Count() > 0; ++ticks) {
            game.manager.Update(1.0 / 60.0);
            // The shortest tool action is 1 s.
            if (use.stoppedByTheGame && ticks == 60) game.manager.StopAll();
            most = std::max(most, game.manager.LiveCount());
            if (ticks == 20) {
                game.device.BeginFrame(Color::Black());
                game.manager.Render(0, 0);
                game.canvas.Flush();
                EXPECT_GT(game.device.Triangles(), 0) << use.name << " draws nothing";
            }
        }
        EXPECT_GE(most, 10) << use.name;
        EXPECT_LE(most, 400) << use.name << " is heavier than an effect needs";
        EXPECT_EQ(game.manager.Count(), 0) << use.name << " still runs after 12 s";
        EXPECT_LE(ticks, 60 * 5) << use.name << " lingers";
    }
}

}  // namespace
