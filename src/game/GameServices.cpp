#include "game/GameServices.h"

#include "particles/TXParticleManager.h"
#include "platform/BitmapFont.h"
#include "platform/FontList.h"
#include "platform/GameRandom.h"

namespace zelgara {

int GameServices::RandomRange(int a, int b) const { return Random.RandomRange(a, b); }

int GameServices::RandomBelow(int n) const { return Random.Random(n); }

void GameServices::PlayEffect(const std::string& key) const {
    Host.StopSound(key);
    Host.PlaySound(key, false);
    Host.SetSoundVolume(key, State.SoundVolume);
}

void GameServices::DrawText(int font, std::string_view text, float x, float y, Color top, Color bottom) const {
    Canvas* canvas = Scene.GetCanvas();
    const BitmapFont* f = Fonts.Get(font);
    if (canvas && f) zelgara::DrawText(*canvas, *f, text, x, y, top, bottom);
}

void GameServices::SpawnEffect(const char* name, float x, float y) const {
    if (Particles) Particles->Spawn(name, {x, y});
}

void GameServices::StopAllEffects() const {
    if (Particles) Particles->StopAll();
}

}  // namespace zelgara
