/*
 * Small helpers over the services' references. Random numbers come from GameRandom, sounds go
 * through the host, text and hint plates are drawn on the scene's canvas with a font from the
 * list, and effects go to the optional particle manager. Drawing does nothing when the canvas or
 * the font is missing.
 */
#include "game/GameServices.h"

#include "particles/TXParticleManager.h"
#include "platform/Canvas.h"
#include "platform/BitmapFont.h"
#include "platform/FontList.h"
#include "platform/GameRandom.h"

#include <algorithm>

namespace zelgara {

int GameServices::RandomRange(int a, int b) const { return Random.RandomRange(a, b); }

int GameServices::RandomBelow(int n) const { return Random.Random(n); }

void GameServices::PlayEffect(const std::string& key) const {
    // The sound is stopped first, so an effect that is still sounding starts again from its
    // beginning.
    Host.StopSound(key);
    Host.PlaySound(key, false);
    Host.SetSoundVolume(key, State.SoundVolume);
}

void GameServices::DrawText(int font, std::string_view text, float x, float y, Color top, Color bottom) const {
    Canvas* canvas = Scene.GetCanvas();
    const BitmapFont* f = Fonts.Get(font);
    if (canvas && f) zelgara::DrawText(*canvas, *f, text, x, y, top, bottom);
}

void GameServices::DrawHint(const std::vector<std::string>& lines, float x, float y, int font, float lineStep) const {
    Canvas* canvas = Scene.GetCanvas();
    const BitmapFont* f = Fonts.Get(font);
    // An empty list would make lines.size() - 1 below wrap around, so nothing is drawn for it.
    if (!canvas || !f || lines.size() == 0) return;
    float width = 0;
    for (const std::string& line : lines) width = std::max(width, f->TextWidth(line));
    // Three lines with step 12 and a line height of 14 give 12 * 2 + 14 = 38.
    const float height = lineStep * float(lines.size() - 1) + float(f->LineHeight());
    // A few pixels of plate around the letters, a darker rim around that.
    constexpr float kPad = 3;
    // Text at (100, 50), 80 wide and 38 high, gets the plate {97, 48, 86, 42}: 3 pixels of padding
    // at the sides, 2 at the top and bottom.
    const RectF plate{x - kPad, y - kPad + 1, width + 2 * kPad, height + 2 * kPad - 2};
    canvas->FillRect(plate, kHintPlate);
    // The rim is one pixel outside the plate on every side.
    canvas->FrameRect({plate.x - 1, plate.y - 1, plate.w + 2, plate.h + 2}, {30, 16, 6, 200});
    float lineY = y;
    for (const std::string& line : lines) {
        zelgara::DrawText(*canvas, *f, line, x, lineY, kHintTop, kHintBottom);
        lineY += lineStep;
    }
}

void GameServices::SpawnEffect(const char* name, float x, float y) const {
    if (Particles) Particles->Spawn(name, {x, y});
}

void GameServices::StopAllEffects() const {
    if (Particles) Particles->StopAll();
}

}  // namespace zelgara
