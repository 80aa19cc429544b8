/*
 * Advances a sprite's animation frame on each tick and sets up animation sequences. DoMove moves
 * the fractional AnimPos by AnimSpeed times the tick's move count, according to the play mode. It
 * then handles the end of the run (wrap, stop or reverse) and rounds the position into
 * PatternIndex. Both SetAnim overloads share ApplyAnim, and Fields exposes the animation state by
 * name after the base fields.
 */
#include "scene/TAnimatedSprite.h"
#include "platform/Rounding.h"

#include <cmath>

namespace zelgara {

void TAnimatedSprite::DoMove(double moveCount) {
    if (!DoAnimate) return;
    // With AnimSpeed 0.25 and moveCount 2 the position moves half a frame; with AnimStart 4 and
    // AnimCount 3, first is 4 and last is 6.
    const float step = AnimSpeed * float(moveCount);
    const float first = float(AnimStart);
    const float last = float(AnimStart + AnimCount - 1);
    switch (AnimPlayMode) {
        case Forward:
            AnimPos += step;
            // The end test compares against one past the last frame (7 in the example). Crossing
            // it restarts at the first frame, or, unlooped, pins the last frame, clears DoAnimate
            // so later ticks return early, and fires OnAnimEnd once.
            if (AnimPos >= float(AnimStart + AnimCount)) {
                if (AnimLooped) {
                    AnimPos = first;
                } else {
                    AnimPos = last;
                    DoAnimate = false;
                    OnAnimEnd();
                }
            }
            break;
        case Backward:
            AnimPos -= step;
            if (AnimPos < first) {
                // Wrapping goes to the last frame (the mirror of the forward
                // restart), so no frame beyond the sequence is ever shown.
                if (AnimLooped) {
                    AnimPos = last;
                } else {
                    AnimPos = first;
                    DoAnimate = false;
                    OnAnimEnd();
                }
            }
            break;
        case PingPong:
            AnimPos += step;
            // PingPong uses AnimSpeed's sign as the direction and flips it at each end, so a
            // stored AnimSpeed may be negative. An unlooped animation stops after one round trip,
            // back on the first frame.
            if (AnimPos >= last && AnimSpeed > 0) {
                AnimPos = last;
                AnimSpeed = -AnimSpeed;
            } else if (AnimPos <= first && AnimSpeed < 0) {
                AnimPos = first;
                AnimSpeed = -AnimSpeed;
                if (!AnimLooped) {
                    // There and back again: done.
                    DoAnimate = false;
                    OnAnimEnd();
                }
            }
            break;
        default:
            break;
    }
    // PatternIndex follows the rounded position only while animating; a stopped animation keeps
    // the frame it last set.
    PatternIndex = int(RoundEven(AnimPos));
}

void TAnimatedSprite::ApplyAnim(const std::string& image, int start, int count, float speed, bool looped,
                                int playMode) {
    SetImageName(image);
    AnimStart = start;
    AnimCount = count;
    AnimSpeed = speed;
    AnimLooped = looped;
    AnimPlayMode = playMode;
    // The current frame is kept when it still lies in the new range, so reissuing the same
    // animation every tick does not restart it; otherwise AnimPos is reset to the start.
    if (PatternIndex < start || PatternIndex > start + count - 1) {
        PatternIndex = count > 0 ? start % count : start;
        AnimPos = float(start);
    }
}

void TAnimatedSprite::SetAnim(const std::string& image, int start, int count, float speed, bool looped,
                              bool mirror, bool doAnimate, int playMode) {
    ApplyAnim(image, start, count, speed, looped, playMode);
    MirrorX = mirror;
    DoAnimate = doAnimate;
}

// This overload leaves MirrorX and DoAnimate unchanged, so a running animation keeps running and a
// stopped one stays stopped.
void TAnimatedSprite::SetAnim(const std::string& image, int start, int count, float speed, bool looped,
                              int playMode) {
    ApplyAnim(image, start, count, speed, looped, playMode);
}

// An unchanged start is ignored so the position is not reset. A new start moves AnimPos there but
// leaves PatternIndex until the next DoMove.
void TAnimatedSprite::SetAnimStart(int start) {
    if (start == AnimStart) return;
    AnimStart = start;
    AnimPos = float(start);
}

// The int and float fields go through FieldVisitor's narrowing overloads, so a writer's value is
// clamped to int range and AnimPos is exchanged as a double.
void TAnimatedSprite::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("AnimStart", AnimStart);
    out.Field("AnimCount", AnimCount);
    out.Field("AnimSpeed", AnimSpeed);
    out.Field("AnimPos", AnimPos);
    out.Field("AnimLooped", AnimLooped);
    out.Field("DoAnimate", DoAnimate);
    out.Field("AnimPlayMode", AnimPlayMode);
}

}  // namespace zelgara
