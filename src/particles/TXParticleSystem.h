#pragma once

#include "particles/ParticleRandom.h"
#include "particles/TXObject.h"
#include "particles/TXParticleSettings.h"
#include "platform/Canvas.h"
#include "platform/GameRandom.h"

#include <cstdint>
#include <memory>

namespace zelgara {

// One running effect: emitters that make particles for the effect's
// lifetime, and the particles themselves in one array sized at creation.
// Live particles are the first LiveCount() records, oldest first; dead ones
// are squeezed out in the pass that advances the others, so nothing is
// allocated after construction.
class TXParticleSystem : public TXObject {
public:
    // No particle is drawn wider or taller than this many pixels.
    static constexpr float kMaxDrawnSide = 4096.0f;

    struct Particle {
        float pattern;       // frame position; the drawn frame is its integer part
        float patternSpeed;  // frames per second
        float x, y;
        float originX, originY;  // system position at spawn minus the spawn point
        float vx, vy;            // pixels per second
        float gravity;
        float radial;
        float tangential;
        float angle;  // radians
        float spin;   // radians per second
        float scaleX, scaleY;
        float scaleSpeedX, scaleSpeedY;
        float a, r, g, b;  // 0..255
        float speedA, speedR, speedG, speedB;
        std::uint32_t packed;  // ARGB, for drawing
        float age;
        float midTime;
        float life;
    };

    // `between` and `random` outlive the system (the manager owns them).
    TXParticleSystem(int capacity, ParticleRandom& between, GameRandom& random);
    ~TXParticleSystem() override;
    TXParticleSystem(const TXParticleSystem&) = delete;
    TXParticleSystem& operator=(const TXParticleSystem&) = delete;

    void SetCanvas(Canvas* canvas) { canvas_ = canvas; }
    void SetSettings(const TXParticleSettings& settings) { settings_ = settings; }
    const TXParticleSettings& Settings() const { return settings_; }
    void SetImage(const Image* image) { settings_.image = image; }

    // Begins emission: resolves a zero clip rectangle against the screen and
    // sets Age to 0, or to -1 when the effect has no lifetime. A system
    // without emitters is left as it is.
    void Start(int screenWidth, int screenHeight);
    // Emission ends; live particles live on.
    void Stop() { age_ = -1; }
    // Every particle vanishes at once (a window that closes takes its
    // effect with it).
    void ClearParticles() { liveCount_ = 0; }
    void Update(double dt);
    void Render(float dx, float dy) const;
    // With `carry` the live particles travel along; without it, while the
    // system emits, the next particles fill the way from the old point.
    void MoveTo(PointF point, bool carry);

    // True once emission has ended and the last particle has died.
    bool Finished() const { return age_ < 0 && liveCount_ == 0; }

    // A number that no other system of the same manager ever had, so that a
    // caller can find its system again after others came and went.
    std::uint64_t Id() const { return id_; }
    void SetId(std::uint64_t id) { id_ = id; }

    float Age() const { return age_; }
    float EmitCarry() const { return emitCarry_; }
    float AngleOffset() const { return angleOffset_; }
    void SetAngleOffset(float radians) { angleOffset_ = radians; }
    int LiveCount() const { return liveCount_; }
    int Capacity() const { return capacity_; }
    int ThreadIndex() const { return threadIndex_; }
    PointF PreviousPosition() const { return previous_; }
    const RectI& ClipRect() const { return settings_.clip; }
    // 0 <= i < LiveCount(), oldest first.
    const Particle& ParticleAt(int i) const { return particles_[std::size_t(i)]; }

private:
    void SpawnParticle();

    ParticleRandom& between_;
    GameRandom& random_;
    Canvas* canvas_ = nullptr;
    int capacity_;
    std::unique_ptr<Particle[]> particles_;
    int liveCount_ = 0;
    float age_ = -1;
    float emitCarry_ = 0;
    float angleOffset_ = 0;
    int threadIndex_ = 0;
    std::uint64_t id_ = 0;
    PointF previous_;
    TXParticleSettings settings_;
};

}  // namespace zelgara
