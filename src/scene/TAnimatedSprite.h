/*
 * Declares a sprite that animates by stepping through a run of pattern frames of its image. Public
 * fields hold the run (first frame, frame count, speed, fractional position, looping, play mode),
 * and DoMove advances them each tick. SetAnim configures a run, and OnAnimEnd lets subclasses
 * react when a non-looping run finishes.
 */
#pragma once

#include "scene/TSpriteEx.h"

namespace zelgara {

// A scene object that steps through frames of its image in DoMove.
class TAnimatedSprite : public TSpriteEx {
public:
    // Stored as a plain int in AnimPlayMode; with any other value, DoMove leaves AnimPos alone and
    // only re-rounds PatternIndex.
    enum PlayMode : int { Forward = 0, Backward = 1, PingPong = 2 };

    explicit TAnimatedSprite(TSprite* parent) : TSpriteEx(parent) {}

    int AnimStart = 0;
    int AnimCount = 0;
    float AnimSpeed = 0;
    float AnimPos = 0;
    bool AnimLooped = true;
    bool DoAnimate = false;
    int AnimPlayMode = Forward;

    void DoMove(double moveCount) override;

    virtual void SetAnim(const std::string& image, int start, int count, float speed, bool looped,
                         bool mirror, bool doAnimate, int playMode);
    virtual void SetAnim(const std::string& image, int start, int count, float speed, bool looped,
                         int playMode);
    virtual void OnAnimStart() {}
    virtual void OnAnimEnd() {}

    void SetAnimStart(int start);

    const char* ClassName() const override { return "TAnimatedSprite"; }
    void Fields(FieldVisitor& out) override;

private:
    void ApplyAnim(const std::string& image, int start, int count, float speed, bool looped, int playMode);
};

}  // namespace zelgara
