/*
 * The reward window that announces or re-shows a reward, and the gallery icons that open it. The
 * window draws its image, then the particle layer above it, then the reward's title and
 * description centred under its picture. A click in its OK strip clears RewardWindowOpen, stops
 * its effect, restores the screen saved in PrevGameScreen through ScreenController, and kills the
 * window and its picture. An icon hands its number to RewardController::ShowRewardWindow unless a
 * window is already open.
 */
#include "game/rewards/TRewardWindow.h"

#include "game/GameServices.h"
#include "game/rewards/RewardController.h"
#include "game/screens/ScreenController.h"
#include "game/screens/TGameBtn.h"
#include "game/state/GameIds.h"
#include "particles/TXParticleManager.h"
#include "particles/TXParticleSystem.h"
#include "platform/BitmapFont.h"
#include "platform/Canvas.h"
#include "platform/FontList.h"
#include "platform/Image.h"
#include "platform/Rounding.h"

#include <string>

namespace zelgara {

TRewardWindow::TRewardWindow(TSprite* parent, GameServices& services, RewardController& rewards)
    : TSpriteEx(parent), svc_(services), rewards_(rewards) {
    SetImageName("rewards_window.image");
    Width = 464;
    Height = 555;
}

// The rectangle is rebuilt each tick from the current position: with X and Y at 0 it spans 212 to
// 255 across and 511 to 555 down, the bottom 44 pixels of the 555-tall window.
void TRewardWindow::DoMove(double) {
    // Only the OK area of the picture takes the click.
    if (Visible)
        HitRect = {RoundToInt(X + 212), RoundToInt(Y + 511), RoundToInt(X + 255), RoundToInt(Y + float(Height))};
    else
        HitRect = {};
}

void TRewardWindow::DoDraw() {
    TSpriteEx::DoDraw();
    // The effect shows above the window.
    if (TXParticleManager* particles = svc_.Particles) {
        // Flushing first submits the window's own drawing, so the particles rendered next land on
        // top of it.
        if (Canvas* canvas = Engine().GetCanvas()) canvas->Flush();
        particles->Render(0, 0);
    }
    const TSpriteEx* picture = Picture.Get();
    // The text hangs from the picture's bottom edge; for example, a picture at Y 100 and 150 tall
    // puts the title at 253 and the description at 283.
    const float below = picture ? picture->Y + float(picture->Height) : Y + 170;
    // 232 is half the window's 464 width; a text 100 wide starts at X + 182, and a missing font
    // puts its left edge at the middle.
    auto centred = [&](int font, const char* text) {
        const BitmapFont* f = svc_.Fonts.Get(font);
        return X + 232 - (f ? f->TextWidth(text) / 2 : 0.0f);
    };
    const char* title = RewardTitle(RewardIndex);
    const char* description = RewardDescription(RewardIndex);
    svc_.DrawText(Font::Black18, title, centred(Font::Black18, title), below + 3, {255, 222, 0, 255},
                  {255, 134, 0, 255});
    svc_.DrawText(Font::Black8, description, centred(Font::Black8, description), below + 33, Color::White(),
                  Color::White());
}

void TRewardWindow::OnLMouseDown() {
    GameState& s = svc_.State;
    const int cx = Engine().CursorX(), cy = Engine().CursorY();
    // A click outside the OK strip, or one reaching a window already killed in this frame, does
    // nothing.
    if (!HitRect.Contains(cx, cy) || Dead()) return;
    ScreenController& screens = rewards_.Screens();
    s.RewardWindowOpen = false;
    s.GameScreen = s.PrevGameScreen;
    if (svc_.Particles)
        if (TXParticleSystem* effect = svc_.Particles->Find(Effect)) {
            effect->Stop();
            effect->ClearParticles();
        }
    // The buttons come back by where the window was opened from: the gallery's OK is unlocked,
    // tutorial step 19 shows the whole frame group, and any other case shows only the options
    // button.
    if (s.PrevGameScreen == Screen::Rewards) {
        if (TGameBtn* ok = screens.GameButton(TGameBtn::GalleryOk)) ok->Locked = false;
    } else if (s.TutorialStep == 19) {
        screens.ShowGroup(Group::Frame);
    } else if (TGameBtn* menu = screens.GameButton(TGameBtn::Options)) {
        // During the tutorial only the menu button comes back.
        menu->Visible = true;
    }
    // The Rewards case rebuilds the gallery's icons, since opening the window took them away.
    switch (s.PrevGameScreen) {
        case Screen::Rewards: screens.ShowRewardsGallery(); break;
        case Screen::Field: screens.ShowGroup(Group::Field); break;
        case Screen::Market: screens.ShowGroup(Group::Market); break;
        case Screen::Buildings: screens.ShowGroup(Group::Buildings); break;
        default: break;
    }
    s.ParticleLayerZ = 1;
    // The picture is a separate sprite and must be killed with the window, or it would stay on
    // screen.
    if (TSpriteEx* picture = Picture.Get()) picture->Die();
    Die();
}

void TRewardWindow::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("RewardIndex", RewardIndex);
    out.Constant("Effect", std::int64_t(Effect));
}

// The icon's image comes from its number, so reward 5 uses reward5mini.image; without a loaded
// image its size is left as it was.
TReward::TReward(TSprite* parent, RewardController& rewards, int n) : TSpriteEx(parent), rewards_(rewards) {
    RewardIndex = n;
    Kind = n;
    SetImageName("reward" + std::to_string(n) + "mini.image");
    if (const Image* image = CurrentImage()) {
        Width = image->patternWidth;
        Height = image->patternHeight;
    }
    Group = Group::Rewards;
}

void TReward::OnLMouseDown() {
    // The first click of a frame opens the window and takes the gallery
    // away; its icons live until the next tick, and a second click in the
    // same frame must not open a second window over the first.
    if (Dead() || rewards_.Services().State.RewardWindowOpen) return;
    rewards_.ShowRewardWindow(RewardIndex);
}

void TReward::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("RewardIndex", RewardIndex);
}

}  // namespace zelgara
