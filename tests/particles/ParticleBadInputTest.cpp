// Damaged effect files: every attribute of a full effect given values that
// are not numbers or are far out of range, and files cut short anywhere.
// Each must load or be refused, then run and draw without faults (the
// sanitizer build turns overflowing conversions into failures).
#include "ParticleTestKit.h"

#include <gtest/gtest.h>

#include <regex>

using namespace zelgara;
using namespace zelgara::particles_test;

namespace {

const std::string kFull = R"(<xparticles><xsettings>
  <system uid="fx" lifetime="1" backwardrender="true"/>
  <texture image="particles" pattern="1" drawfx="fxuadd"/>
  <particle lifemin="0.2" lifemax="0.6" middle="0.5"/>
  <color start="0xFFFFFFFF" mid="0x80FF8000" end="0x00000000" rnd="0.5"/>
  <anim frameend="6"/>
  <emission rate="600" direction="10" relative="true" spread="90"><threads count="3" indexed="false"/></emission>
  <scale rnd="0.5"><start x="1" y="1"/><mid x="2" y="2"/><end x="0.5" y="0.5"/></scale>
  <spin min="-90" max="90"/>
  <forces><velocity min="10" max="90"/><gravity min="1" max="2"/><accel min="-1" max="1"/><tangaccel min="-1" max="1"/></forces>
  <cliprect left="0" top="0" right="0" bottom="0"/>
  <emitters><point x="5" y="5"/><point x="-5" y="0"/></emitters>
</xsettings></xparticles>)";

// Runs whatever loaded for a second of ticks, moving and drawing it; what
// reaches the device must be real coordinates.
void Exercise(Rig& rig) {
    for (int i = 0; i < rig.manager.SettingsCount(); ++i) {
        TXParticleSystem* s = rig.manager.Spawn(rig.manager.Settings(i).uid, {400, 300});
        if (!s) continue;
        for (int tick = 0; tick < 60; ++tick) {
            rig.manager.Update(kTick);
            if (tick == 10) {
                if (TXParticleSystem* again = rig.manager.Find(s->Id())) again->MoveTo({420, 310}, false);
            }
            if (tick % 20 == 0) {
                for (const auto& quad : rig.Draw(3, -2))
                    for (const Vertex& v : quad.v)
                        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) &&
                                    std::isfinite(v.v));
            }
        }
        EXPECT_LE(rig.manager.LiveCount(), TXParticleManager::kSystemCapacity);
    }
}

TEST(ParticleBadInput, EveryAttributeWithNastyValues) {
    const char* nasty[] = {"nan", "-nan", "inf", "-inf", "1e39", "-1e39", "3e38", "1e-45",
                           "99999999999", "-2147483649", "0", "-0", "abc", "", "0x7FFFFFFF"};
    const std::regex attribute(R"re(([a-z]+)="([^"]*)")re");
    std::vector<std::pair<std::size_t, std::size_t>> values;  // offset, length of each value
    for (auto it = std::sregex_iterator(kFull.begin(), kFull.end(), attribute); it != std::sregex_iterator(); ++it)
        values.push_back({std::size_t(it->position(2)), std::size_t(it->length(2))});
    ASSERT_GT(values.size(), 40u);
    for (auto [offset, length] : values) {
        for (const char* value : nasty) {
            std::string text = kFull;
            text.replace(offset, length, value);
            Rig rig;
            rig.Load(text);
            Exercise(rig);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(ParticleBadInput, FilesCutShortAnywhere) {
    for (std::size_t n = 0; n < kFull.size(); n += 7) {
        Rig rig;
        const bool loaded = rig.Load(kFull.substr(0, n));
        EXPECT_FALSE(loaded && n < kFull.size() - 20) << "a file cut at " << n << " still loaded";
        Exercise(rig);
    }
}

}  // namespace
