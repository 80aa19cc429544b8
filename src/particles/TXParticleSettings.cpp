/*
 * Turns one <xsettings> element into a TXParticleSettings record. Every numeric attribute goes
 * through ParseEffectNumber and a range clamp, every flag through ParseEffectFlag, colours through
 * ParseColor and the drawfx name through BlendFromName. FromXml reads the child elements one after
 * another; a missing element is an empty node, so its attributes fall back to their defaults. An
 * <emitters source> is read through the EffectFileSource, and its points come before the inline
 * points.
 */
#include "particles/TXParticleSettings.h"
#include "platform/Rounding.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace zelgara {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Bounds for numbers from a file. Wide enough for any real effect, narrow
// enough that no speed, position or count computed from them overflows.
constexpr double kMaxMagnitude = 1e6;
constexpr double kMaxLife = 1e5;        // seconds
constexpr double kMaxRate = 1e6;        // particles per second
constexpr double kMaxThreads = 1e6;

// NaN gives the fallback, +inf gives hi and -inf gives lo; finite values are clamped. For example,
// Clamp(inf, 0, 1e5, 0) returns 1e5.
double Clamp(double v, double lo, double hi, double fallback) {
    if (!std::isfinite(v)) return std::isnan(v) ? fallback : (v > 0 ? hi : lo);
    return std::clamp(v, lo, hi);
}

}  // namespace

std::optional<double> ParseEffectNumber(std::string_view text) {
    // The whole text is the number, with "." as the decimal point whatever
    // the machine's locale; "1.5px" or "1,5" do not parse.
    while (!text.empty() && std::strchr(" \t\r\n", text.front())) text.remove_prefix(1);
    while (!text.empty() && std::strchr(" \t\r\n", text.back())) text.remove_suffix(1);
    // std::from_chars rejects a leading '+' but accepts '-', so "+2" is stripped to "2" here. A
    // doubled "++2" still fails.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    // from_chars also accepts "inf" and "nan"; the Clamp in Real turns them into a bound or the
    // fallback.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool ParseEffectFlag(std::string_view text) {
    auto same = [&](std::string_view word) {
        return text.size() == word.size() &&
               std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
                   // The words compared against are already lower case, so only the text is
                   // folded: "TRUE" and "Yes" match, while "1" and "on" are false.
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    return same("true") || same("yes");
}

namespace {

// A real attribute: `fallback` when it is missing, 0 when it does not parse.
double Real(const pugi::xml_node& node, const char* name, double fallback,
            double lo = -kMaxMagnitude, double hi = kMaxMagnitude, double unparsed = 0.0) {
    // A missing attribute returns the fallback unclamped. A present one that does not parse uses
    // `unparsed` and is then clamped. For example, lifetime="abc" gives 0, and lifetime="1e9"
    // gives 1e5.
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    return Clamp(ParseEffectNumber(a.value()).value_or(unparsed), lo, hi, fallback);
}

// A whole-number attribute; reals are rounded half to even.
int Whole(const pugi::xml_node& node, const char* name, double lo = -kMaxMagnitude,
          double hi = kMaxMagnitude, double unparsed = 0.0) {
    // Rounding half to even gives 2.5 → 2 and 3.5 → 4. The clamp to ±1e6 keeps the cast to int in
    // range.
    return int(RoundEven(Real(node, name, 0.0, lo, hi, unparsed)));
}

float Radians(const pugi::xml_node& node, const char* name) {
    return float(Real(node, name, 0.0) * kRadiansPerDegree);
}

// A missing attribute has an empty value, which reads as false.
bool Flag(const pugi::xml_node& node, const char* name) { return ParseEffectFlag(node.attribute(name).value()); }

void MinMax(const pugi::xml_node& forces, const char* child, float& min, float& max) {
    // A missing child is an empty node, so min and max both become 0.
    pugi::xml_node n = forces.child(child);
    min = float(Real(n, "min", 0.0));
    max = float(Real(n, "max", 0.0));
}

void ReadPoints(const pugi::xml_node& emitters, std::vector<EmitterPoint>& out) {
    for (pugi::xml_node p : emitters.children("point"))
        out.push_back({Whole(p, "x"), Whole(p, "y")});
}

// The points of an emitters file: root <xparticles> with an <emitters>
// child. Its own source attribute is not followed, so a file naming itself
// or a ring of files cannot recurse.
void ReadEmitterFile(const EffectFileSource& files, const char* name,
                     std::vector<EmitterPoint>& out) {
    // A null source or an empty source name reads no points.
    if (!files || !*name) return;
    std::optional<std::vector<std::uint8_t>> bytes = files(name);
    if (!bytes) return;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes->data(), bytes->size())) return;
    pugi::xml_node root = doc.document_element();
    // The root element must be named exactly "xparticles"; any other file adds no points.
    if (std::strcmp(root.name(), "xparticles") != 0) return;
    ReadPoints(root.child("emitters"), out);
}

std::string_view Trim(std::string_view t) {
    while (!t.empty() && std::strchr(" \t\r\n", t.front())) t.remove_prefix(1);
    while (!t.empty() && std::strchr(" \t\r\n", t.back())) t.remove_suffix(1);
    return t;
}

// -1 marks a non-hex character, which makes ParseColor return 0 for the whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

BlendMode TXParticleSettings::BlendFromName(std::string_view name) {
    // Only ASCII letters are folded, so "FXUADD" matches.
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (lower == "fxuadd") return BlendMode::Additive;
    if (lower == "fxushadow") return BlendMode::Shadow;
    if (lower == "fxumultiply") return BlendMode::Multiply;
    return BlendMode::Normal;
}

std::uint32_t TXParticleSettings::ParseColor(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return 0;
    // Only '#' with exactly six digits is forced opaque: "#FF0000" gives 0xFFFF0000, but "$FF0000"
    // gives 0x00FF0000.
    bool hex = false, opaqueRgb = false;
    if (text.front() == '#') {
        text.remove_prefix(1);
        hex = true;
        opaqueRgb = text.size() == 6;
    } else if (text.front() == '$') {
        text.remove_prefix(1);
        hex = true;
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        hex = true;
    }
    if (hex) {
        // More than eight digits cannot fit in 32 bits, so the text is rejected, as is a bare
        // prefix.
        if (text.empty() || text.size() > 8) return 0;
        std::uint32_t v = 0;
        for (char c : text) {
            int d = HexDigit(c);
            if (d < 0) return 0;
            v = v << 4 | std::uint32_t(d);
        }
        return opaqueRgb ? (v | 0xFF000000u) : v;
    }
    bool negative = text.front() == '-';
    if (negative || text.front() == '+') text.remove_prefix(1);
    // Ten decimal digits cover every 32-bit value; longer text is rejected before the loop can
    // overflow.
    if (text.empty() || text.size() > 10) return 0;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + std::uint64_t(c - '0');
    }
    // For example, "4294967296" gives 0, and "-16777216" wraps to 0xFF000000.
    if (v > 0xFFFFFFFFull) return 0;
    // Colours written as signed 32-bit numbers wrap to their bit pattern.
    return negative ? std::uint32_t(0u - std::uint32_t(v)) : std::uint32_t(v);
}

TXParticleSettings TXParticleSettings::FromXml(const pugi::xml_node& xs,
                                               const EffectFileSource* files) {
    TXParticleSettings s;

    pugi::xml_node system = xs.child("system");
    // A missing uid is left empty here; no case folding is done in this function.
    s.uid = system.attribute("uid").as_string("");
    // A negative lifetime is allowed through; such an effect never emits.
    s.lifetime = float(Real(system, "lifetime", 0.0, -kMaxLife, kMaxLife));
    s.backwardRender = Flag(system, "backwardrender");

    pugi::xml_node texture = xs.child("texture");
    s.imageName = texture.attribute("image").as_string("");
    s.firstPattern = Whole(texture, "pattern");
    s.blendMode = BlendFromName(texture.attribute("drawfx").as_string(""));

    pugi::xml_node particle = xs.child("particle");
    // Lives are kept non-negative, and middle is a fraction clamped to 0..1.
    s.lifeMin = float(Real(particle, "lifemin", 0.0, 0.0, kMaxLife));
    s.lifeMax = float(Real(particle, "lifemax", 0.0, 0.0, kMaxLife));
    s.middle = float(Real(particle, "middle", 0.0, 0.0, 1.0));

    pugi::xml_node color = xs.child("color");
    s.colorStart = ParseColor(color.attribute("start").as_string(""));
    s.colorMid = ParseColor(color.attribute("mid").as_string(""));
    s.colorEnd = ParseColor(color.attribute("end").as_string(""));
    s.colorRandom = float(Real(color, "rnd", 0.0));

    s.lastPattern = Whole(xs.child("anim"), "frameend");

    pugi::xml_node emission = xs.child("emission");
    // The rate is clamped to 0..1e6 and then rounded, so "12.5" gives 12.
    s.emissionRate = Whole(emission, "rate", 0.0, kMaxRate);
    s.direction = Radians(emission, "direction");
    s.relative = Flag(emission, "relative");
    s.spread = Radians(emission, "spread");
    pugi::xml_node threads = emission.child("threads");
    // A thread count that does not parse means one thread.
    s.threadCount = Whole(threads, "count", 0.0, kMaxThreads, 1.0);
    s.indexed = Flag(threads, "indexed");

    // Scale values are read only when <scale> exists. Inside it, a missing x, y or rnd means 1.0;
    // without it, the scale fields keep their defaults and scaleRandom stays 0.
    if (pugi::xml_node scale = xs.child("scale")) {
        auto read = [&](const char* name) {
            pugi::xml_node n = scale.child(name);
            return PointF{float(Real(n, "x", 1.0)), float(Real(n, "y", 1.0))};
        };
        s.scaleRandom = float(Real(scale, "rnd", 1.0));
        s.scaleStart = read("start");
        s.scaleMid = read("mid");
        s.scaleEnd = read("end");
    }

    pugi::xml_node spin = xs.child("spin");
    s.spinMin = Radians(spin, "min");
    s.spinMax = Radians(spin, "max");

    pugi::xml_node forces = xs.child("forces");
    // Each force is drawn per particle from a min..max pair; a missing child leaves both at 0.
    MinMax(forces, "velocity", s.velocityMin, s.velocityMax);
    MinMax(forces, "gravity", s.gravityMin, s.gravityMax);
    MinMax(forces, "accel", s.radialMin, s.radialMax);
    MinMax(forces, "tangaccel", s.tangentialMin, s.tangentialMax);

    pugi::xml_node clip = xs.child("cliprect");
    // The attributes fill the rectangle as left, top, right, bottom; a missing <cliprect> leaves
    // all four at 0.
    s.clip = {Whole(clip, "left"), Whole(clip, "top"), Whole(clip, "right"), Whole(clip, "bottom")};

    if (pugi::xml_node emitters = xs.child("emitters")) {
        // Points from the source file are appended first, and the inline <point> children follow
        // them.
        if (files) ReadEmitterFile(*files, emitters.attribute("source").as_string(""), s.emitters);
        ReadPoints(emitters, s.emitters);
    }
    // An effect with no points still gets one at the system position. TXParticleSystem::Start and
    // SpawnParticle do nothing for an empty list, so without this point the effect would never
    // emit.
    if (s.emitters.empty()) s.emitters.push_back({0, 0});
    return s;
}

}  // namespace zelgara
