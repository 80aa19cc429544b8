#pragma once

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace zelgara {

// Finds the bytes of a named effect file (an effect group member or an
// emitters file), or nothing when there is no such file. Effect files live
// in a media archive and are read from memory, never from disk.
using EffectFileSource =
    std::function<std::optional<std::vector<std::uint8_t>>(std::string_view name)>;

// A point of an emitter, in whole pixels relative to the system.
struct EmitterPoint {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const EmitterPoint&) const = default;
};

// One effect as read from an <xsettings> element. Angles are in radians,
// times in seconds, colours 32-bit ARGB. Held in the manager's list and
// copied into every system made from it.
struct TXParticleSettings {
    std::string uid;
    std::string imageName;
    const Image* image = nullptr;  // found by imageName when the effect is loaded
    int firstPattern = 0;
    BlendMode blendMode = BlendMode::Normal;
    int lastPattern = 0;
    bool backwardRender = false;
    int emissionRate = 0;  // particles per second
    float lifetime = 0;    // seconds of emission; 0 or less never emits
    float lifeMin = 0, lifeMax = 0;
    float middle = 0;  // fraction of a particle's life where mid values are reached
    float direction = 0;
    bool relative = false;
    float spread = 0;
    int threadCount = 0;
    bool indexed = false;
    float velocityMin = 0, velocityMax = 0;
    float gravityMin = 0, gravityMax = 0;
    float radialMin = 0, radialMax = 0;
    float tangentialMin = 0, tangentialMax = 0;
    PointF scaleStart, scaleMid, scaleEnd;
    float scaleRandom = 0;
    float spinMin = 0, spinMax = 0;
    std::uint32_t colorStart = 0, colorMid = 0, colorEnd = 0;
    float colorRandom = 0;
    RectI clip;  // all zero: the whole screen (see TXParticleSystem::Start)
    // The emitter points travel with the settings so that every system made
    // from them emits from the same places. Never empty once read.
    std::vector<EmitterPoint> emitters;

    // Reads one <xsettings> element. Missing elements and attributes leave
    // zeros, except inside <scale> (1.0) and the emitters (one at 0, 0).
    // Absurd numbers are clamped to ranges that cannot overflow or stall an
    // update. `files` resolves an <emitters source="...">; may be null.
    static TXParticleSettings FromXml(const pugi::xml_node& xsettings,
                                      const EffectFileSource* files);

    // "fxuadd", "fxushadow", "fxumultiply"; anything else blends normally.
    static BlendMode BlendFromName(std::string_view name);
    // "0xAARRGGBB", "$AARRGGBB", "#AARRGGBB", "#RRGGBB" (opaque) or a
    // decimal (negative values wrap as 32 bits). Anything else is 0.
    static std::uint32_t ParseColor(std::string_view text);
};

// How effect files write numbers and flags: a number is the whole text with
// "." as the decimal point (nullopt when it is not one); a flag is true for
// "true" or "yes" in any case and false for anything else.
std::optional<double> ParseEffectNumber(std::string_view text);
bool ParseEffectFlag(std::string_view text);

}  // namespace zelgara
