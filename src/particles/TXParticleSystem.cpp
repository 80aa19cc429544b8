#include "particles/TXParticleSystem.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace zelgara {

namespace {

// Speeds are "distance to go / time left". A particle with (almost) no time
// left jumps instead of dividing by zero; it dies within the tick anyway.
constexpr float kMinDivisor = 1e-6f;
float SafeDiv(float a, float b) { return b > kMinDivisor ? a / b : 0.0f; }

// Time steps beyond this are treated as this (a stalled frame, not a rule).
constexpr double kMaxStep = 1e4;

struct Argb {
    float a, r, g, b;
};

Argb Channels(std::uint32_t c) {
    return {float(c >> 24 & 0xFF), float(c >> 16 & 0xFF), float(c >> 8 & 0xFF), float(c & 0xFF)};
}

// max(0, c) first, so that NaN falls to 0 as well; both compile to
// branch-free min/max instructions.
inline float ClampColor(float c) { return std::min(std::max(0.0f, c), 255.0f); }
// Alpha that passes 255 is kept at 254, one below opaque.
inline float ClampAlpha(float c) {
    const float low = std::max(0.0f, c);
    return low > 255.0f ? 254.0f : low;
}

// Runs for every particle on every tick: keep it inline.
[[gnu::always_inline]] inline void ClampAndPack(TXParticleSystem::Particle& p) {
    p.a = ClampAlpha(p.a);
    p.r = ClampColor(p.r);
    p.g = ClampColor(p.g);
    p.b = ClampColor(p.b);
    p.packed = std::uint32_t(p.a) << 24 | std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 |
               std::uint32_t(p.b);
}

Color Unpack(std::uint32_t argb) {
    return {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb),
            std::uint8_t(argb >> 24)};
}

// What a particle heads for once it passes the middle of its life.
struct EndValues {
    Argb color;
    PointF scale;
};

[[gnu::always_inline]] inline void Advance(TXParticleSystem::Particle& p, float dt, PointF system,
                                          const EndValues& end) {
    const bool crossed = p.age >= p.midTime && p.age - dt < p.midTime;
    p.age += dt;

    if (p.radial != 0.0f || p.tangential != 0.0f) {
        // n points from the particle's origin to it, t is n turned a quarter.
        float nx = p.x - (system.x + p.originX);
        float ny = p.y - (system.y + p.originY);
        const float len2 = nx * nx + ny * ny;
        if (len2 > 0.0f && len2 <= FLT_MAX) {
            const float inv = 1.0f / std::sqrt(len2);
            nx *= inv;
            ny *= inv;
        } else {
            nx = ny = 0.0f;
        }
        p.vx += (nx * p.radial - ny * p.tangential) * 10.0f * dt;
        p.vy += (ny * p.radial + nx * p.tangential) * 10.0f * dt;
    }
    p.vy += p.gravity * 10.0f * dt;

    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.angle += p.spin * dt;
    p.scaleX += p.scaleSpeedX * dt;
    p.scaleY += p.scaleSpeedY * dt;
    p.pattern += p.patternSpeed * dt;

    if (crossed) {
        const float rest = p.life - p.midTime;
        p.scaleSpeedX = SafeDiv(end.scale.x - p.scaleX, rest);
        p.scaleSpeedY = SafeDiv(end.scale.y - p.scaleY, rest);
        p.speedA = SafeDiv(end.color.a - p.a, rest);
        p.speedR = SafeDiv(end.color.r - p.r, rest);
        p.speedG = SafeDiv(end.color.g - p.g, rest);
        p.speedB = SafeDiv(end.color.b - p.b, rest);
    }
    p.a += p.speedA * dt;
    p.r += p.speedR * dt;
    p.g += p.speedG * dt;
    p.b += p.speedB * dt;
    ClampAndPack(p);
}

// The drawn frame: the integer part of the pattern position; anything the
// canvas cannot index falls back to its first frame.
int FrameOf(float pattern) { return pattern > -1.0f && pattern < 1e6f ? int(pattern) : -1; }

}  // namespace

TXParticleSystem::TXParticleSystem(int capacity, ParticleRandom& between, GameRandom& random)
    : between_(between),
      random_(random),
      capacity_(std::max(capacity, 0)),
      particles_(new Particle[std::size_t(capacity_)]) {}

TXParticleSystem::~TXParticleSystem() = default;

void TXParticleSystem::Start(int screenWidth, int screenHeight) {
    if (settings_.emitters.empty()) return;
    RectI& clip = settings_.clip;
    if (clip.left >= clip.right) clip.right = screenWidth;
    if (clip.top >= clip.bottom) clip.bottom = screenHeight;
    age_ = settings_.lifetime > 0.0f ? 0.0f : -1.0f;
}

void TXParticleSystem::Update(double step) {
    const double dtd = step > 0.0 ? std::min(step, kMaxStep) : 0.0;  // NaN gives 0 too
    const float dt = float(dtd);

    if (age_ >= 0.0f) {
        age_ += dt;
        if (age_ >= settings_.lifetime) age_ = -1.0f;
    }

    // Drop the dead and advance the rest in one pass, oldest first; the
    // survivors move down and keep their order.
    const EndValues end{Channels(settings_.colorEnd), settings_.scaleEnd};
    // A survivor moves first and is advanced in its new place, so that only
    // one record per particle is written.
    int kept = 0;
    for (int i = 0; i < liveCount_; ++i) {
        Particle* p = &particles_[std::size_t(i)];
        if (p->age >= p->life) continue;
        if (kept != i) {
            particles_[std::size_t(kept)] = *p;
            p = &particles_[std::size_t(kept)];
        }
        if (dt > 0.0f) Advance(*p, dt, position_, end);
        ++kept;
    }
    liveCount_ = kept;

    if (age_ > 0.0f) {
        // Whole particles now, the fraction carried to the next tick.
        const double wanted = dtd * settings_.emissionRate + double(emitCarry_);
        const double count = RoundEven(wanted);
        emitCarry_ = float(wanted - count);
        if (!settings_.emitters.empty()) {
            const int n = count > double(capacity_) ? capacity_ : int(count);
            for (int i = 0; i < n && liveCount_ < capacity_; ++i) SpawnParticle();
        }
    }
    previous_ = position_;
}

void TXParticleSystem::SpawnParticle() {
    const TXParticleSettings& s = settings_;
    if (liveCount_ >= capacity_ || s.emitters.empty()) return;
    Particle& p = particles_[std::size_t(liveCount_)];

    p.life = between_.Between(s.lifeMin, s.lifeMax);
    p.midTime = p.life * s.middle;
    p.age = 0.0f;

    // Somewhere on the way the system moved since the last tick, so that a
    // moving effect leaves an even trail instead of clumps.
    const float along = between_.Between(0.0f, 1.0f);
    p.x = previous_.x + (position_.x - previous_.x) * along;
    p.y = previous_.y + (position_.y - previous_.y) * along;
    const EmitterPoint& e = s.emitters[std::size_t(random_.Random(int(s.emitters.size())))];
    p.x += float(e.x);
    p.y += float(e.y);
    p.originX = position_.x - p.x;
    p.originY = position_.y - p.y;

    float offset;
    if (s.threadCount < 1) {
        offset = between_.Between(0.0f, s.spread) - s.spread / 2.0f;
    } else {
        if (threadIndex_ >= s.threadCount) threadIndex_ = 0;
        const int thread = s.indexed ? threadIndex_ : random_.Random(s.threadCount);
        offset = s.spread / float(s.threadCount) * float(thread);
        ++threadIndex_;
    }
    float angle = s.direction + angleOffset_ + offset;
    if (s.relative) {
        const float bx = previous_.x - position_.x, by = previous_.y - position_.y;
        if (bx != 0.0f || by != 0.0f) angle += std::atan2(bx, by);
    }
    const float speed = between_.Between(s.velocityMin, s.velocityMax);
    p.vx = std::sin(angle) * speed;
    p.vy = std::cos(angle) * speed;

    p.gravity = between_.Between(s.gravityMin, s.gravityMax);
    p.radial = between_.Between(s.radialMin, s.radialMax);
    p.tangential = between_.Between(s.tangentialMin, s.tangentialMax);

    const float m = between_.Between(0.0f, s.scaleRandom);
    p.scaleX = s.scaleStart.x + (s.scaleMid.x - s.scaleStart.x) * m;
    p.scaleY = s.scaleStart.y + (s.scaleMid.y - s.scaleStart.y) * m;
    p.scaleSpeedX = SafeDiv(s.scaleMid.x - p.scaleX, p.midTime);
    p.scaleSpeedY = SafeDiv(s.scaleMid.y - p.scaleY, p.midTime);

    p.spin = between_.Between(s.spinMin, s.spinMax);
    p.angle = p.spin;

    p.pattern = float(s.firstPattern);
    p.patternSpeed = s.lastPattern < 0 || s.lastPattern == s.firstPattern
                         ? 0.0f
                         : SafeDiv(float(s.lastPattern - s.firstPattern), p.life);

    const float k = between_.Between(0.0f, s.colorRandom);
    const Argb start = Channels(s.colorStart), mid = Channels(s.colorMid);
    p.r = start.r + (mid.r - start.r) * k;
    p.g = start.g + (mid.g - start.g) * k;
    p.b = start.b + (mid.b - start.b) * k;
    p.a = start.a;
    ClampAndPack(p);
    p.speedA = SafeDiv(mid.a - p.a, p.midTime);
    p.speedR = SafeDiv(mid.r - p.r, p.midTime);
    p.speedG = SafeDiv(mid.g - p.g, p.midTime);
    p.speedB = SafeDiv(mid.b - p.b, p.midTime);

    ++liveCount_;
}

void TXParticleSystem::Render(float dx, float dy) const {
    if (!canvas_ || liveCount_ == 0) return;
    const Image* image = settings_.image;
    const float frameW = image ? float(image->patternWidth) : 1.0f;
    const float frameH = image ? float(image->patternHeight) : 1.0f;
    const RectI& clip = settings_.clip;
    const float left = float(clip.left), top = float(clip.top);
    const float right = float(clip.right), bottom = float(clip.bottom);

    DrawParams params;
    params.blend = settings_.blendMode;
    params.rotate = true;
    for (int k = 0; k < liveCount_; ++k) {
        const int i = settings_.backwardRender ? liveCount_ - 1 - k : k;
        const Particle& p = particles_[std::size_t(i)];
        const float cx = p.x + dx, cy = p.y + dy;
        // A particle whose scale has shrunk through zero has vanished (it does
        // not grow back mirrored), and none is drawn larger than kMaxDrawnSide:
        // whatever an effect file says, the renderer gets sane geometry.
        if (!(p.scaleX > 0.0f && p.scaleY > 0.0f)) continue;  // NaN too
        const float scaleX = std::min(p.scaleX, kMaxDrawnSide / std::max(frameW, 1.0f));
        const float scaleY = std::min(p.scaleY, kMaxDrawnSide / std::max(frameH, 1.0f));
        const float w = frameW * scaleX, h = frameH * scaleY;
        const float hw = w * 0.5f, hh = h * 0.5f;
        // Written as "touches" so that a particle with a NaN anywhere is skipped.
        if (!(cx + hw >= left && cx - hw <= right && cy + hh >= top && cy - hh <= bottom))
            continue;
        if (image) {
            params.color = Unpack(p.packed);
            params.scaleX = scaleX;
            params.scaleY = scaleY;
            params.angle = p.angle;
            canvas_->DrawImage(*image, FrameOf(p.pattern), cx - w * 0.5f, cy - h * 0.5f, params);
        } else {
            canvas_->FillRect({std::floor(cx), std::floor(cy), 1.0f, 1.0f}, Unpack(p.packed),
                              settings_.blendMode);
        }
    }
}

void TXParticleSystem::MoveTo(PointF point, bool carry) {
    const float dx = point.x - position_.x, dy = point.y - position_.y;
    if (carry) {
        for (int i = 0; i < liveCount_; ++i) {
            particles_[std::size_t(i)].x += dx;
            particles_[std::size_t(i)].y += dy;
        }
        previous_.x += dx;
        previous_.y += dy;
    } else {
        previous_ = age_ >= 0.0f ? position_ : point;
    }
    position_ = point;
}

}  // namespace zelgara
