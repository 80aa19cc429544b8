// Reading effects: every element and attribute, the defaults of missing
// ones, colours, blend names, emitter files, and clamping of absurd values.
#include "ParticleTestKit.h"

#include <gtest/gtest.h>

using namespace zelgara;
using namespace zelgara::particles_test;

namespace {

// Angles in files are degrees while the settings hold radians, so expected values are scaled by
// this.
constexpr float kRad = kPi / 180.0f;

// Loads the file, expects it to add exactly one effect, and returns that effect. The returned
// reference points into rig's manager and lives as long as rig.
const TXParticleSettings& LoadOne(Rig& rig, const std::string& file) {
    EXPECT_TRUE(rig.Load(file));
    EXPECT_EQ(rig.manager.SettingsCount(), 1);
    return rig.manager.Settings(0);
}

TEST(ParticleSettings, EveryElementAndAttributeIsRead) {
    Rig rig;
    const TXParticleSettings& s = LoadOne(rig, R"(<xparticles><xsettings>
        <system uid="Dust" lifetime="2.5" backwardrender="true"/>
        <texture image="particles" pattern="3" drawfx="fxuadd"/>
        <particle lifemin="0.5" lifemax="1.5" middle="0.25"/>
        <color start="0x80FF0000" mid="0xFF00FF00" end="0x000000FF" rnd="0.75"/>
        <anim frameend="6"/>
        <emission rate="45" direction="90" relative="true" spread="30">
          <threads count="4" indexed="true"/>
        </emission>
        <scale rnd="0.5"><start x="0.5" y="0.25"/><mid x="2" y="3"/><end x="4" y="5"/></scale>
        <spin min="-180" max="90"/>
        <forces>
          <velocity min="10" max="20"/><gravity min="1" max="2"/>
          <accel min="-3" max="3"/><tangaccel min="4" max="5"/>
        </forces>
        <cliprect left="10" top="20" right="300" bottom="400"/>
        <emitters><point x="5" y="-7"/><point x="-1" y="2"/></emitters>
      </xsettings></xparticles>)");

    // Besides lower-casing the uid, the reader maps accel to the radial range and tangaccel to the
    // tangential one, and turns direction, spread and spin into radians.
    EXPECT_EQ(s.uid, "dust");  // kept in lower case
    EXPECT_EQ(s.imageName, "particles");
    EXPECT_EQ(s.image, rig.images.Find("particles"));
    EXPECT_EQ(s.firstPattern, 3);
    // pattern gives the first frame and frameend the last.
    EXPECT_EQ(s.lastPattern, 6);
    EXPECT_EQ(s.blendMode, BlendMode::Additive);
    EXPECT_TRUE(s.backwardRender);
    EXPECT_FLOAT_EQ(s.lifetime, 2.5f);
    EXPECT_FLOAT_EQ(s.lifeMin, 0.5f);
    EXPECT_FLOAT_EQ(s.lifeMax, 1.5f);
    EXPECT_FLOAT_EQ(s.middle, 0.25f);
    // Colours are kept as the 32-bit values written in the file, without being split into
    // channels.
    EXPECT_EQ(s.colorStart, 0x80FF0000u);
    EXPECT_EQ(s.colorMid, 0xFF00FF00u);
    EXPECT_EQ(s.colorEnd, 0x000000FFu);
    EXPECT_FLOAT_EQ(s.colorRandom, 0.75f);
    EXPECT_EQ(s.emissionRate, 45);
    EXPECT_NEAR(s.direction, 90 * kRad, 1e-6);
    EXPECT_TRUE(s.relative);
    EXPECT_NEAR(s.spread, 30 * kRad, 1e-6);
    EXPECT_EQ(s.threadCount, 4);
    EXPECT_TRUE(s.indexed);
    EXPECT_FLOAT_EQ(s.scaleRandom, 0.5f);
    EXPECT_FLOAT_EQ(s.scaleStart.x, 0.5f);
    EXPECT_FLOAT_EQ(s.scaleStart.y, 0.25f);
    EXPECT_FLOAT_EQ(s.scaleMid.x, 2);
    EXPECT_FLOAT_EQ(s.scaleMid.y, 3);
    EXPECT_FLOAT_EQ(s.scaleEnd.x, 4);
    EXPECT_FLOAT_EQ(s.scaleEnd.y, 5);
    EXPECT_NEAR(s.spinMin, -180 * kRad, 1e-6);
    EXPECT_NEAR(s.spinMax, 90 * kRad, 1e-6);
    EXPECT_FLOAT_EQ(s.velocityMin, 10);
    EXPECT_FLOAT_EQ(s.velocityMax, 20);
    EXPECT_FLOAT_EQ(s.gravityMin, 1);
    EXPECT_FLOAT_EQ(s.gravityMax, 2);
    EXPECT_FLOAT_EQ(s.radialMin, -3);
    EXPECT_FLOAT_EQ(s.radialMax, 3);
    EXPECT_FLOAT_EQ(s.tangentialMin, 4);
    EXPECT_FLOAT_EQ(s.tangentialMax, 5);
    EXPECT_EQ(s.clip, (RectI{10, 20, 300, 400}));
    EXPECT_EQ(s.emitters, (std::vector<EmitterPoint>{{5, -7}, {-1, 2}}));
}

TEST(ParticleSettings, MissingElementsLeaveZerosAndOneEmitterAtTheCentre) {
    Rig rig;
    const TXParticleSettings& s = LoadOne(rig, "<xparticles><xsettings/></xparticles>");
    // An empty xsettings still loads as an effect, with an empty uid.
    EXPECT_EQ(s.uid, "");
    EXPECT_EQ(s.image, nullptr);
    EXPECT_EQ(s.emissionRate, 0);
    EXPECT_EQ(s.lifetime, 0);
    EXPECT_EQ(s.lifeMax, 0);
    EXPECT_EQ(s.colorStart, 0u);
    EXPECT_EQ(s.colorRandom, 0);
    EXPECT_EQ(s.threadCount, 0);
    EXPECT_EQ(s.blendMode, BlendMode::Normal);
    // Without a <scale> element every scale is 0.
    EXPECT_EQ(s.scaleStart.x, 0);
    EXPECT_EQ(s.scaleMid.y, 0);
    EXPECT_EQ(s.scaleEnd.x, 0);
    EXPECT_EQ(s.scaleRandom, 0);
    EXPECT_EQ(s.clip, (RectI{0, 0, 0, 0}));
    // With no emitters element there is still one emitter, at (0, 0).
    EXPECT_EQ(s.emitters, (std::vector<EmitterPoint>{{0, 0}}));
}

TEST(ParticleSettings, InsideScaleMissingValuesCountAsOne) {
    Rig rig;
    const TXParticleSettings& s =
        LoadOne(rig, EffectFile({{"scale", R"(<scale><mid x="2"/><end y="0.5"/></scale>)"}}));
    // Inside a present scale element, every missing value, including rnd, is 1. This contrasts
    // with the 0 given when the element is absent altogether.
    EXPECT_FLOAT_EQ(s.scaleRandom, 1);
    EXPECT_FLOAT_EQ(s.scaleStart.x, 1);
    EXPECT_FLOAT_EQ(s.scaleStart.y, 1);
    EXPECT_FLOAT_EQ(s.scaleMid.x, 2);
    EXPECT_FLOAT_EQ(s.scaleMid.y, 1);
    EXPECT_FLOAT_EQ(s.scaleEnd.x, 1);
    EXPECT_FLOAT_EQ(s.scaleEnd.y, 0.5f);
}

TEST(ParticleSettings, BlendModeNames) {
    const std::pair<const char*, BlendMode> cases[] = {
        {"fxuadd", BlendMode::Additive},     {"fxushadow", BlendMode::Shadow},
        {"fxumultiply", BlendMode::Multiply}, {"fxuAdd", BlendMode::Additive},
        {"fxublend", BlendMode::Normal},     {"add", BlendMode::Normal},
        {"", BlendMode::Normal},
    };
    // Only the fxu-prefixed names map to a mode, ignoring case ("fxuAdd"). fxublend, a bare "add"
    // and the empty name all give Normal.
    for (auto [name, mode] : cases) EXPECT_EQ(TXParticleSettings::BlendFromName(name), mode) << name;
}

TEST(ParticleSettings, ColourTexts) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"0xFF102030", 0xFF102030u}, {"0X80abcdef", 0x80ABCDEFu}, {"$40FFFFFF", 0x40FFFFFFu},
        {"#80102030", 0x80102030u},  {"#102030", 0xFF102030u},    {"4278190080", 0xFF000000u},
        {"-1", 0xFFFFFFFFu},         {" 0x10 ", 0x10u},           {"", 0u},
        {"white", 0u},               {"0x123456789", 0u},         {"0xFG000000", 0u},
        {"99999999999", 0u},         {"#", 0u},
    };
    // The 0x, 0X, $ and # prefixes mean hex, and "#" with six digits gets alpha FF. Plain digits
    // are decimal and "-1" wraps to all ones; surrounding spaces are ignored. Too many hex digits,
    // a bad digit, a decimal beyond 32 bits, a bare "#" or a word all give 0.
    for (auto [text, value] : cases) EXPECT_EQ(TXParticleSettings::ParseColor(text), value) << text;
}

TEST(ParticleSettings, EmitterPointsAreRoundedHalfToEven) {
    Rig rig;
    const TXParticleSettings& s = LoadOne(rig, EffectFile({{"emitters", R"(<emitters>
        <point x="2.5" y="3.5"/><point x="-0.4" y="-2.6"/><point x="1.49" y="abc"/></emitters>)"}}));
    // Halves go to the even neighbour (2.5 to 2, 3.5 to 4); other values round to the nearest
    // (-2.6 to -3, 1.49 to 1). "-0.4" lands on 0, and an unreadable "abc" gives 0.
    EXPECT_EQ(s.emitters, (std::vector<EmitterPoint>{{2, 4}, {0, -3}, {1, 0}}));
}

TEST(ParticleSettings, EmitterFilePointsComeFirst) {
    const std::map<std::string, std::string> files = {
        {"ring.xml",
         R"(<xparticles><emitters><point x="1" y="1"/><point x="2" y="2"/></emitters></xparticles>)"},
        {"wrongroot.xml", R"(<unires><emitters><point x="9" y="9"/></emitters></unires>)"},
    };
    struct Case {
        const char* source;
        std::vector<EmitterPoint> points;
    } cases[] = {
        {"ring.xml", {{1, 1}, {2, 2}, {3, 3}}},
        {"missing.xml", {{3, 3}}},
        {"wrongroot.xml", {{3, 3}}},
    };
    for (const Case& c : cases) {
        Rig rig;
        // Each Rig gets a copy of the same two files, so the emitter source resolves through the
        // file map.
        rig.files = files;
        const TXParticleSettings& s = LoadOne(
            rig, EffectFile({{"emitters", std::string(R"(<emitters source=")") + c.source +
                                                R"("><point x="3" y="3"/></emitters>)"}}));
        // Points read from the source file go before the element's own points. A missing file, or
        // one whose root is not xparticles, adds nothing, but the own point is still kept.
        EXPECT_EQ(s.emitters, c.points) << c.source;
    }
}

TEST(ParticleSettings, EmitterFileNamingItselfOrARingIsReadOnce) {
    Rig rig;
    // Each file's emitters name the other; reading one follows no further.
    rig.files["a.xml"] =
        R"(<xparticles><emitters source="b.xml"><point x="1" y="0"/></emitters></xparticles>)";
    rig.files["b.xml"] =
        R"(<xparticles><emitters source="a.xml"><point x="2" y="0"/></emitters></xparticles>)";
    std::string self = EffectFile({{"emitters", R"(<emitters source="self.xml"><point x="7" y="7"/></emitters>)"}});
    rig.files["self.xml"] = self;
    // The second argument names the loaded text "self.xml", the same name its emitters refer to.
    ASSERT_TRUE(rig.Load(self, "self.xml"));
    ASSERT_TRUE(rig.Load(EffectFile({{"emitters", R"(<emitters source="a.xml"/>)"}})));
    // The file naming itself contributes its point once, not twice.
    EXPECT_EQ(rig.manager.Settings(0).emitters, (std::vector<EmitterPoint>{{7, 7}}));
    // Reading a.xml stops at its own point: b.xml, which a.xml names, is not followed.
    EXPECT_EQ(rig.manager.Settings(1).emitters, (std::vector<EmitterPoint>{{1, 0}}));
}

TEST(ParticleSettings, AbsurdNumbersAreClamped) {
    Rig rig;
    const TXParticleSettings& s = LoadOne(rig, EffectFile({
        {"system", R"(<system uid="x" lifetime="1e30"/>)"},
        {"particle", R"(<particle lifemin="-3" lifemax="inf" middle="7"/>)"},
        {"emission", R"(<emission rate="-5" direction="nan" spread="1e300"><threads count="-2"/></emission>)"},
        {"texture", R"(<texture pattern="1e20"/>)"},
        {"forces", R"(<forces><velocity min="-inf" max="1e12"/></forces>)"},
        {"cliprect", R"(<cliprect left="-1e20" right="1e20"/>)"},
    }));
    // Huge or infinite times are capped at or below 1e5 seconds.
    EXPECT_LE(s.lifetime, 1e5f);
    EXPECT_EQ(s.lifeMin, 0);
    EXPECT_LE(s.lifeMax, 1e5f);
    // A middle of 7 is held to 1, and a negative rate and a negative thread count become 0.
    EXPECT_EQ(s.middle, 1);
    EXPECT_EQ(s.emissionRate, 0);
    // A NaN direction becomes 0, while an overlarge spread is only required to come out finite.
    EXPECT_EQ(s.direction, 0);
    EXPECT_TRUE(std::isfinite(s.spread));
    EXPECT_EQ(s.threadCount, 0);
    EXPECT_LE(s.firstPattern, 1000000);
    EXPECT_TRUE(std::isfinite(s.velocityMin));
    EXPECT_LE(s.velocityMax, 1e6f);
    EXPECT_GE(s.clip.left, -1000000);
    EXPECT_LE(s.clip.right, 1000000);

    Rig huge;
    // A huge rate is capped at exactly 1000000.
    EXPECT_EQ(LoadOne(huge, EffectFile({{"emission", R"(<emission rate="1e30"/>)"}})).emissionRate, 1000000);
}

TEST(ParticleSettings, NumbersAreWholeTextsAndFlagsAreTrueOrYes) {
    struct Number {
        const char* text;
        std::optional<double> want;
    };
    const Number numbers[] = {{"1.5", 1.5}, {" 2 ", 2.0}, {"-0.25", -0.25}, {"+3", 3.0}, {"1e3", 1000.0},
                              {"1,5", std::nullopt}, {"1.5px", std::nullopt}, {"", std::nullopt},
                              {"abc", std::nullopt}, {"..5", std::nullopt}};
    // Whole text is parsed, with surrounding spaces trimmed and a sign or exponent allowed. A
    // comma decimal, trailing units, an empty text and junk all give no value.
    for (const Number& n : numbers) EXPECT_EQ(ParseEffectNumber(n.text), n.want) << n.text;
    for (const char* yes : {"true", "TRUE", "Yes", "yEs"}) EXPECT_TRUE(ParseEffectFlag(yes)) << yes;
    // Only "true" or "yes", in any case and with nothing around them, count as set: "1", "y" and
    // "yes " do not.
    for (const char* no : {"1", "t", "y", "tru", "yes ", "on", "false", ""}) EXPECT_FALSE(ParseEffectFlag(no)) << no;

    // In a file: an unparsed number is 0, an unparsed thread count is one thread.
    Rig rig;
    const TXParticleSettings& s = LoadOne(rig, EffectFile({
        {"system", R"(<system uid="x" lifetime="2.5s" backwardrender="1"/>)"},
        {"emission", R"(<emission rate="12,5" relative="YES"><threads count="four" indexed="y"/></emission>)"},
    }));
    // "2.5s" does not parse, so lifetime is 0.
    EXPECT_EQ(s.lifetime, 0);
    EXPECT_FALSE(s.backwardRender);
    EXPECT_EQ(s.emissionRate, 0);
    EXPECT_TRUE(s.relative);
    // An unreadable count means one thread, unlike a negative count, which becomes 0.
    EXPECT_EQ(s.threadCount, 1);
    EXPECT_FALSE(s.indexed);
}

}  // namespace
