// A running system: emission timing, how particles are made and advanced,
// the mid-life switch, colour clamping, removal of the dead, and moving.
#include "ParticleTestKit.h"

#include "particles/ParticleRandom.h"

#include <gtest/gtest.h>

using namespace zelgara;
using namespace zelgara::particles_test;

namespace {

// A default-constructed generator starts from seed zero. The first four draws over the full 16-bit
// range are fixed here, so any change to the multiplier, the increment or the scaling of the top
// bits shows up at once.
TEST(ParticleRandom, FollowsTheLinearCongruentialSequenceFromZero) {
    ParticleRandom r;
    // seed := seed * 214013 + 2531011; the top 16 bits scale the range.
    for (int expected : {38, 7719, 54006, 2437}) EXPECT_FLOAT_EQ(r.Between(0, 65535), float(expected));
}

// Each seed is chosen so the next step lands at one extreme of the top bits. The result must then
// be exactly one bound, whichever order the bounds are passed in.
TEST(ParticleRandom, BothBoundsOccurAndOrderDoesNotMatter) {
    ParticleRandom r;
    r.SetSeed(0x701BF641u);  // next seed has all top bits set
    EXPECT_FLOAT_EQ(r.Between(2, 5), 5.0f);
    r.SetSeed(0x1912C4ECu);  // next seed has no top bits set
    EXPECT_FLOAT_EQ(r.Between(5, 2), 2.0f);
    // Two fresh generators follow the same sequence, so swapping the bounds must give the same
    // value on every one of the 100 draws.
    ParticleRandom a, b;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Between(-3, 7), b.Between(7, -3));
}

// At 60 ticks per second, a rate of 30 asks for half a particle per tick. The fraction stays in
// EmitCarry: odd ticks leave 0.5 and emit nothing, and even ticks reach a whole particle, emit it
// and drop the carry back to zero.
TEST(ParticleEmission, Rate30At60TicksMakesOneParticleEverySecondTick) {
    Rig rig;
    TXParticleSystem* s = rig.Start({{"emission", R"(<emission rate="30"/>)"}});
    ASSERT_NE(s, nullptr);
    // previous holds the count after the last tick, so the difference is what this tick alone
    // emitted.
    int previous = 0;
    for (int tick = 1; tick <= 12; ++tick) {
        rig.manager.Update(kTick);
        EXPECT_EQ(s->LiveCount() - previous, tick % 2 == 0 ? 1 : 0) << "tick " << tick;
        EXPECT_FLOAT_EQ(s->EmitCarry(), tick % 2 == 0 ? 0.0f : 0.5f) << "tick " << tick;
        previous = s->LiveCount();
    }
}

// Both a zero and a negative lifetime are tried, each with a fresh rig.
TEST(ParticleEmission, NoLifetimeNeverEmitsAndIsFreedOnTheFirstUpdate) {
    for (const char* lifetime : {"0", "-2"}) {
        Rig rig;
        TXParticleSystem* s = rig.Start(
            {{"system", std::string(R"(<system uid="fx" lifetime=")") + lifetime + R"("/>)"}});
        ASSERT_NE(s, nullptr);
        // Right after Start the age already reads -1, the value these tests see on a system that
        // is not emitting.
        EXPECT_EQ(s->Age(), -1.0f) << lifetime;
        // The manager still holds the finished system until an update finds it has nothing alive
        // and frees it.
        EXPECT_EQ(rig.manager.Count(), 1);
        rig.manager.Update(kTick);
        EXPECT_EQ(rig.manager.Count(), 0) << lifetime;
        EXPECT_EQ(rig.manager.LiveCount(), 0);
    }
}

TEST(ParticleEmission, EmissionEndsAtTheLifetimeAndTheSystemWhenItsParticlesDie) {
    Rig rig;
    // Steps of 1/8 s: emission at ages 1/8, 2/8 and 3/8; age 4/8 ends it.
    TXParticleSystem* s = rig.Start({{"system", R"(<system uid="fx" lifetime="0.5"/>)"},
                                     {"emission", R"(<emission rate="8"/>)"},
                                     {"particle", R"(<particle lifemin="1" lifemax="1" middle="0.5"/>)"}});
    ASSERT_NE(s, nullptr);
    for (int tick = 1; tick <= 4; ++tick) rig.manager.Update(0.125);
    // With rate 8 and steps of 1/8 s, one particle comes per step, so three exist when emission
    // stops.
    EXPECT_EQ(s->Age(), -1.0f);
    EXPECT_EQ(s->LiveCount(), 3);
    // The last particle (made at tick 3) reaches its life of 1 s at tick 11
    // and is dropped at tick 12, which also frees the system.
    for (int tick = 5; tick <= 11; ++tick) rig.manager.Update(0.125);
    // The system outlives its emission while any particle lives: one particle keeps it in the
    // manager.
    ASSERT_EQ(rig.manager.Count(), 1);
    EXPECT_EQ(rig.manager.System(0).LiveCount(), 1);
    rig.manager.Update(0.125);
    EXPECT_EQ(rig.manager.Count(), 0);
}

// This rate asks for about 16.7 million particles in one tick at 60 ticks per second. Creation
// stops at kSystemCapacity, and the second update shows that nothing more is added while those
// particles live.
TEST(ParticleEmission, HugeRatesFillTheSystemAndStop) {
    Rig rig;
    TXParticleSystem* s = rig.Start({{"emission", R"(<emission rate="999999999"/>)"}});
    ASSERT_NE(s, nullptr);
    rig.manager.Update(kTick);
    EXPECT_EQ(s->LiveCount(), TXParticleManager::kSystemCapacity);
    rig.manager.Update(kTick);
    EXPECT_EQ(s->LiveCount(), TXParticleManager::kSystemCapacity);
}

TEST(ParticleEmission, SmallCapacityAndNoEmittersAreRespected) {
    // The system is built directly, without a manager, so its capacity and emitter list can be set
    // by hand.
    ParticleRandom between;
    GameRandom random(1);
    TXParticleSettings settings;
    settings.lifetime = 5;
    settings.lifeMin = settings.lifeMax = 5;
    settings.emissionRate = 6000;
    settings.emitters = {{0, 0}};

    // Rate 6000 over 1/60 s asks for 100 particles, but a capacity of 5 caps the count.
    TXParticleSystem small(5, between, random);
    small.SetSettings(settings);
    small.Start(1024, 768);
    small.Update(kTick);
    EXPECT_EQ(small.LiveCount(), 5);

    // With no emitters, Start does not run the system. Its age stays -1, nothing is emitted, and
    // it reports Finished straight away.
    settings.emitters.clear();
    TXParticleSystem none(50, between, random);
    none.SetSettings(settings);
    none.Start(1024, 768);
    EXPECT_EQ(none.Age(), -1.0f);  // never started
    none.Update(kTick);
    EXPECT_EQ(none.LiveCount(), 0);
    EXPECT_TRUE(none.Finished());
}

// Rate 60 gives one particle per tick. Four indexed threads split the spread of 90 into steps of
// 22.5 degrees, and each new particle takes the next thread in turn.
TEST(ParticleSpawn, IndexedThreadsTakeTheirTurns) {
    Rig rig;
    TXParticleSystem* s = rig.Start(
        {{"emission", R"(<emission rate="60" direction="0" spread="90"><threads count="4" indexed="true"/></emission>)"},
         {"forces", R"(<forces><velocity min="100" max="100"/></forces>)"}});
    ASSERT_NE(s, nullptr);
    for (int tick = 0; tick < 6; ++tick) rig.manager.Update(kTick);
    ASSERT_EQ(s->LiveCount(), 6);
    // The first four particles use threads 0 to 3, then the order wraps back to threads 0 and 1.
    const float expected[] = {0, 22.5f, 45, 67.5f, 0, 22.5f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(HeadingDegrees(s->ParticleAt(i)), expected[i], 1e-3) << i;
}

TEST(ParticleSpawn, ThreadsAndSpreadBoundTheHeading) {
    // Each case runs with rate 6000 for one tick, which gives 100 particles. The headings seen
    // must stay within lo to hi and cover most of that range.
    struct Case {
        const char* emission;
        float lo, hi;
        bool onThreads;  // headings fall on whole multiples of spread / count
    } cases[] = {
        {R"(<emission rate="6000" direction="0" spread="90"><threads count="4" indexed="false"/></emission>)", 0, 67.5f, true},
        {R"(<emission rate="6000" direction="90" spread="90"/>)", 45, 135, false},
        {R"(<emission rate="6000" direction="-30" spread="0"/>)", -30, -30, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        TXParticleSystem* s = rig.Start({{"emission", c.emission},
                                         {"forces", R"(<forces><velocity min="50" max="50"/></forces>)"}});
        ASSERT_NE(s, nullptr);
        rig.manager.Update(kTick);
        ASSERT_EQ(s->LiveCount(), 100);
        float seenLo = 1e9f, seenHi = -1e9f;
        for (int i = 0; i < s->LiveCount(); ++i) {
            float h = HeadingDegrees(s->ParticleAt(i));
            seenLo = std::min(seenLo, h);
            seenHi = std::max(seenHi, h);
            if (c.onThreads) {
                // Adding 0.001 before fmod keeps a heading that sits a hair below a multiple of
                // 22.5 from wrapping to nearly 22.5. A heading on a thread then leaves a remainder
                // near 0.001.
                EXPECT_NEAR(std::fmod(h + 0.001f, 22.5f), 0.001f, 2e-3) << h;
            }
        }
        EXPECT_GE(seenLo, c.lo - 1e-3) << c.emission;
        EXPECT_LE(seenHi, c.hi + 1e-3) << c.emission;
        // Over 100 random headings the extremes must span more than 80% of the range. Headings
        // bunched at one value would fail this; a range of width zero skips the check.
        if (c.hi > c.lo) {
            EXPECT_GT(seenHi - seenLo, (c.hi - c.lo) * 0.8f) << c.emission;
        }
    }
}

TEST(ParticleSpawn, NewParticlesFillTheWayTheSystemMoved) {
    for (bool relative : {false, true}) {
        Rig rig;
        // Rate 1200 for one tick of 1/60 s gives the 20 particles checked below.
        TXParticleSystem* s = rig.Start(
            {{"emission", std::string(R"(<emission rate="1200" direction="0" relative=")") +
                              (relative ? "true" : "false") + R"("/>)"},
             {"forces", R"(<forces><velocity min="10" max="10"/></forces>)"}});
        ASSERT_NE(s, nullptr);
        s->MoveTo({100, 0}, false);  // while emitting: the old point is kept
        EXPECT_FLOAT_EQ(s->PreviousPosition().x, 0);
        // The system moved from x 0 to 100 before this tick, so the 20 new particles are spread
        // along that path and not stacked at the end point.
        rig.manager.Update(kTick);
        ASSERT_EQ(s->LiveCount(), 20);
        float minX = 1e9f, maxX = -1e9f;
        for (int i = 0; i < 20; ++i) {
            const auto& p = s->ParticleAt(i);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            // Relative headings turn to face back along the way it came.
            EXPECT_NEAR(HeadingDegrees(p), relative ? -90.0f : 0.0f, 1e-3);
        }
        EXPECT_GE(minX, 0.0f);
        EXPECT_LE(maxX, 100.0f + 1.0f);
        // A spread of more than 50 shows the particles line the path rather than gathering at one
        // end.
        EXPECT_GT(maxX - minX, 50.0f);
        // Standing still, a relative system emits along its own direction.
        rig.manager.Update(kTick);
        // In the second tick the previous and current positions are the same, so there is no
        // movement to turn the heading.
        EXPECT_NEAR(HeadingDegrees(s->ParticleAt(s->LiveCount() - 1)), 0.0f, 1e-3);
    }
}

TEST(ParticleUpdate, RadialAndTangentialAccelerationFollowTheOrigin) {
    struct Case {
        const char* emitters;
        float radial, tangential;
        // In every listed case the expected push is ten times (radial times n plus tangential
        // times t), with t = (-n.y, n.x). For example, radial 2 and tangential 3 with n = (0, -1)
        // give (30, -20).
        float vx, vy;  // per second of the first step, before the step is applied
    } cases[] = {
        // Spawned at (60, 50) from a system at (50, 50): n = (1, 0), t = (0, 1).
        {R"(<emitters><point x="10" y="0"/></emitters>)", 2, 0, 20, 0},
        {R"(<emitters><point x="10" y="0"/></emitters>)", 0, 3, 0, 30},
        {R"(<emitters><point x="10" y="0"/></emitters>)", -1, -1, -10, -10},
        // Spawned at (50, 40): n = (0, -1), t = (1, 0).
        {R"(<emitters><point x="0" y="-10"/></emitters>)", 2, 3, 30, -20},
        // Spawned on the system itself: no direction, no push.
        {R"(<emitters><point x="0" y="0"/></emitters>)", 5, 5, 0, 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        // 160 bytes is room for the forces element with its four %g values filled in.
        char forces[160];
        std::snprintf(forces, sizeof forces,
                      R"(<forces><accel min="%g" max="%g"/><tangaccel min="%g" max="%g"/></forces>)",
                      c.radial, c.radial, c.tangential, c.tangential);
        TXParticleSystem* s = rig.Start({{"emitters", c.emitters}, {"forces", forces}}, {50, 50});
        ASSERT_NE(s, nullptr);
        rig.manager.Update(kTick);
        // auto deduces a value here, so this is a copy. That matters because the next update
        // changes the particle at index 0 in place.
        const auto spawned = s->ParticleAt(0);
        rig.manager.Update(kTick);
        const auto& p = s->ParticleAt(0);
        const float dt = float(kTick);
        EXPECT_NEAR(p.vx, c.vx * dt, 1e-4) << c.emitters << " " << c.radial << "," << c.tangential;
        EXPECT_NEAR(p.vy, c.vy * dt, 1e-4) << c.emitters << " " << c.radial << "," << c.tangential;
        // The position advances with the velocity already updated in this step, so the new vx is
        // the one multiplied by dt.
        EXPECT_NEAR(p.x, spawned.x + p.vx * dt, 1e-4);
        EXPECT_NEAR(p.y, spawned.y + p.vy * dt, 1e-4);
    }
}

// Gravity 5 shows up as 50 per second squared in vy, and spin 90 becomes pi/2 radians per second.
// Frames 3 to 7 over a life of 2 s give a pattern speed of 2.
TEST(ParticleUpdate, GravitySpinAndPatternsAdvanceWithTime) {
    Rig rig;
    TXParticleSystem* s = rig.Start({{"forces", R"(<forces><gravity min="5" max="5"/></forces>)"},
                                     {"spin", R"(<spin min="90" max="90"/>)"},
                                     {"texture", R"(<texture image="particles" pattern="3"/>)"},
                                     {"anim", R"(<anim frameend="7"/>)"},
                                     {"particle", R"(<particle lifemin="2" lifemax="2" middle="0.5"/>)"}},
                                    {10, 20});
    ASSERT_NE(s, nullptr);
    rig.manager.Update(kTick);
    const auto& fresh = s->ParticleAt(0);
    EXPECT_FLOAT_EQ(fresh.angle, kPi / 2);  // the angle starts at the spin
    EXPECT_FLOAT_EQ(fresh.pattern, 3);
    EXPECT_FLOAT_EQ(fresh.patternSpeed, 2);  // 4 frames over 2 s
    rig.manager.Update(kTick);
    const auto& p = s->ParticleAt(0);
    const float dt = float(kTick);
    EXPECT_NEAR(p.vy, 50 * dt, 1e-5);
    // The velocity changes before the position, which makes y grow by 50·dt·dt and not half of
    // that.
    EXPECT_NEAR(p.y, 20 + 50 * dt * dt, 1e-5);
    EXPECT_NEAR(p.angle, kPi / 2 * (1 + dt), 1e-5);
    EXPECT_NEAR(p.pattern, 3 + 2 * dt, 1e-5);
}

// The pattern speed is (frameend - pattern) / life, so 5 to 1 over 2 s gives -2. An end equal to
// the first frame or below zero gives 0, and an empty anim text leaves the element out.
TEST(ParticleUpdate, PatternSpeedFromFirstAndLastFrames) {
    struct Case {
        const char* texture;
        const char* anim;
        float speed;
    } cases[] = {
        {R"(<texture pattern="3"/>)", R"(<anim frameend="3"/>)", 0},   // same frame: no animation
        {R"(<texture pattern="3"/>)", R"(<anim frameend="-1"/>)", 0},  // below 0: no animation
        {R"(<texture pattern="3"/>)", R"(<anim frameend="7"/>)", 2},
        {R"(<texture pattern="5"/>)", R"(<anim frameend="1"/>)", -2},
        {R"(<texture pattern="0"/>)", "", 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        TXParticleSystem* s = rig.Start({{"texture", c.texture},
                                         {"anim", c.anim},
                                         {"particle", R"(<particle lifemin="2" lifemax="2"/>)"}});
        ASSERT_NE(s, nullptr);
        // Thirty ticks age the first particle half a second, long enough for a wrong speed to move
        // its pattern.
        for (int tick = 0; tick < 30; ++tick) rig.manager.Update(kTick);
        const auto& first = s->ParticleAt(0);
        EXPECT_FLOAT_EQ(first.patternSpeed, c.speed) << c.texture << c.anim;
        if (c.speed == 0) {
            EXPECT_FLOAT_EQ(first.pattern, float(s->Settings().firstPattern));
        }
    }
}

TEST(ParticleUpdate, ColourAndScaleTurnTowardTheEndAfterMidLife) {
    Rig rig;
    // One particle of life 1 s, mid time 0.25 s, advanced in steps of 1/8 s.
    TXParticleSystem* s = rig.Start(
        {{"system", R"(<system uid="fx" lifetime="0.2"/>)"},
         {"emission", R"(<emission rate="8"/>)"},
         {"particle", R"(<particle lifemin="1" lifemax="1" middle="0.25"/>)"},
         {"color", R"(<color start="0x00000000" mid="0x78780000" end="0x00000000" rnd="0"/>)"},
         {"scale", R"(<scale rnd="0"><start x="1" y="1"/><mid x="3" y="3"/><end x="0" y="0"/></scale>)"}});
    ASSERT_NE(s, nullptr);
    rig.manager.Update(0.125);
    ASSERT_EQ(s->LiveCount(), 1);
    // The scale moves with the old speed in the step that notices the
    // crossing; the colour already moves with the new one.
    const float alpha[] = {60, 120, 100, 80};
    // Scale rises at 8 per second, +1 per step, up to 4 in the crossing step. Then it falls at
    // 4/0.75 = 16/3 per second toward the end value 0.
    const float scale[] = {2, 3, 4, 4 - 16.0f / 3 * 0.125f};
    for (int k = 0; k < 4; ++k) {
        rig.manager.Update(0.125);
        const auto& p = s->ParticleAt(0);
        EXPECT_FLOAT_EQ(p.a, alpha[k]) << "step " << k;
        EXPECT_FLOAT_EQ(p.r, alpha[k]) << "step " << k;
        EXPECT_FLOAT_EQ(p.scaleX, scale[k]) << "step " << k;
        // packed carries alpha in its top byte, so that byte must match the float alpha.
        EXPECT_EQ(p.packed >> 24, std::uint32_t(alpha[k]));
    }
    // Age 1 s after the ninth step; the tenth drops it.
    for (int k = 0; k < 4; ++k) rig.manager.Update(0.125);
    EXPECT_EQ(s->LiveCount(), 1);
    rig.manager.Update(0.125);
    // Emission ended long before, so the system is freed together with its last particle.
    EXPECT_EQ(rig.manager.Count(), 0);
}

TEST(ParticleUpdate, ColourIsClampedAndAlphaPastOpaqueIsKeptAt254) {
    Rig rig;
    // Mid time 0.3 s: three steps of 1/8 s at 850 per second overshoot 255.
    TXParticleSystem* s = rig.Start(
        {{"system", R"(<system uid="fx" lifetime="0.2"/>)"},
         {"emission", R"(<emission rate="8"/>)"},
         {"particle", R"(<particle lifemin="1" lifemax="1" middle="0.3"/>)"},
         {"color", R"(<color start="0x0000FF00" mid="0xFFFF0000" end="0xFFFF0000" rnd="0"/>)"}});
    ASSERT_NE(s, nullptr);
    // The first update spawns the particle; the next three reach age 0.375, which is past the mid
    // time.
    for (int k = 0; k < 4; ++k) rig.manager.Update(0.125);
    const auto& p = s->ParticleAt(0);
    EXPECT_EQ(p.a, 254.0f);
    EXPECT_EQ(p.r, 255.0f);
    EXPECT_EQ(p.g, 0.0f);  // falling below 0 stops at 0
    // packed is built from the clamped channels, so it holds 254 in the top byte.
    EXPECT_EQ(p.packed, 0xFEFF0000u);
}

// Rate 6000 gives 100 particles, each mixing the start colour toward the mid colour by its own
// random k.
TEST(ParticleUpdate, ColourRandomMixesStartTowardMid) {
    Rig rig;
    TXParticleSystem* s = rig.Start(
        {{"emission", R"(<emission rate="6000"/>)"},
         {"color", R"(<color start="0x80FF0000" mid="0xFF0000FF" end="0xFF0000FF" rnd="1"/>)"}});
    ASSERT_NE(s, nullptr);
    rig.manager.Update(kTick);
    float minR = 255, maxR = 0;
    for (int i = 0; i < s->LiveCount(); ++i) {
        const auto& p = s->ParticleAt(i);
        // k mixes red, green and blue; alpha starts at the start's alpha.
        EXPECT_FLOAT_EQ(p.r + p.b, 255.0f);
        EXPECT_FLOAT_EQ(p.a, 128.0f);
        minR = std::min(minR, p.r);
        maxR = std::max(maxR, p.r);
    }
    // Across 100 draws of k, red should come within 30 of both 0 and 255.
    EXPECT_LT(minR, 30);
    EXPECT_GT(maxR, 225);
}

// Rate 600 gives 10 particles per tick, with random lives from 0.05 to 0.6 s over half a second of
// emission.
TEST(ParticleUpdate, DeadParticlesLeaveAndTheRestKeepTheirOrder) {
    Rig rig;
    TXParticleSystem* s = rig.Start({{"emission", R"(<emission rate="600"/>)"},
                                     {"system", R"(<system uid="fx" lifetime="0.5"/>)"},
                                     {"particle", R"(<particle lifemin="0.05" lifemax="0.6"/>)"}});
    ASSERT_NE(s, nullptr);
    int dropped = 0;
    for (int tick = 0; tick < 60; ++tick) {
        std::vector<float> survivors;
        // A particle whose age is still below its life before an update is kept by that update.
        // These survivors must then lead the list in their old order, and new particles come after
        // them.
        for (int i = 0; i < s->LiveCount(); ++i)
            if (s->ParticleAt(i).age < s->ParticleAt(i).life) survivors.push_back(s->ParticleAt(i).life);
        dropped += s->LiveCount() - int(survivors.size());
        rig.manager.Update(kTick);
        // Once every particle has died the manager frees the system, and s no longer points at a
        // live object.
        if (rig.manager.Count() == 0) break;
        ASSERT_GE(s->LiveCount(), int(survivors.size()));
        for (std::size_t i = 0; i < survivors.size(); ++i)
            ASSERT_EQ(s->ParticleAt(int(i)).life, survivors[i]) << "tick " << tick << " index " << i;
        for (int i = 1; i < s->LiveCount(); ++i)
            ASSERT_GE(s->ParticleAt(i - 1).age, s->ParticleAt(i).age);  // oldest first
    }
    // About 300 particles with lives as short as 0.05 s should see well over 100 of them dropped
    // within 60 ticks.
    EXPECT_GT(dropped, 100);
}

TEST(ParticleUpdate, ZeroOrInvalidStepsChangeNoParticle) {
    // Zero, negative and NaN steps must leave both the particles and the system's age as they
    // were, and must emit nothing.
    for (double step : {0.0, -1.0, std::nan("")}) {
        Rig rig;
        TXParticleSystem* s = rig.Start({{"forces", R"(<forces><velocity min="50" max="50"/><gravity min="3" max="3"/></forces>)"}});
        ASSERT_NE(s, nullptr);
        rig.manager.Update(kTick);
        const auto before = s->ParticleAt(0);
        const float age = s->Age();
        rig.manager.Update(step);
        const auto& after = s->ParticleAt(0);
        EXPECT_EQ(s->LiveCount(), 1);
        EXPECT_EQ(after.age, before.age);
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
        EXPECT_EQ(after.vy, before.vy);
        EXPECT_EQ(s->Age(), age);
    }
}

TEST(ParticleMove, CarryMovesParticlesOtherwiseOnlyTheTrailStart) {
    struct Case {
        bool carry;
        bool emitting;
        float particleX;   // where the particle made at x = 10 is afterwards
        float previousX;   // the start of the next tick's trail
    } cases[] = {
        {true, true, 40, 40},
        {false, true, 10, 10},
        {false, false, 10, 40},
    };
    // Each case starts with the default rate of 60, so one tick leaves one particle at x 10 before
    // the move.
    for (const Case& c : cases) {
        Rig rig;
        TXParticleSystem* s = rig.Start({}, {10, 5});
        ASSERT_NE(s, nullptr);
        rig.manager.Update(kTick);
        ASSERT_EQ(s->LiveCount(), 1);
        // Stop ends emission before the move, which decides whether the trail start follows the
        // system.
        if (!c.emitting) s->Stop();
        // With carry, every particle moves by the same 30 as the system. Without carry, only the
        // position moves, plus the trail start when the system is not emitting.
        s->MoveTo({40, 5}, c.carry);
        EXPECT_FLOAT_EQ(s->ParticleAt(0).x, c.particleX) << c.carry << c.emitting;
        EXPECT_FLOAT_EQ(s->PreviousPosition().x, c.previousX) << c.carry << c.emitting;
        EXPECT_FLOAT_EQ(s->Position().x, 40);
    }
}

}  // namespace
