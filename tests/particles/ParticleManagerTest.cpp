// The manager: which files load, effect groups, spawning by name, the
// system table and its removal order, stopping and clearing.
#include "ParticleTestKit.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

using namespace zelgara;
using namespace zelgara::particles_test;

namespace {

// Every effect built here gets the given uid and a lifetime of 10, because any "system" entry
// passed in changes is overwritten. The rest of the effect comes from Settings, so several of
// these can be wrapped in one root to make a file with several effects.
std::string Named(const std::string& uid, Elements changes = {}) {
    changes["system"] = R"(<system uid=")" + uid + R"(" lifetime="10"/>)";
    return Settings(std::move(changes));
}

// Collects the uid of every loaded effect in table order. Comparing the result with a list checks
// both which effects were added and the order they went in.
std::vector<std::string> Uids(const TXParticleManager& m) {
    std::vector<std::string> out;
    for (int i = 0; i < m.SettingsCount(); ++i) out.push_back(m.Settings(i).uid);
    return out;
}

// Each text must make Load return false and add no effect. The cases are an empty text, non-XML,
// raw bytes, a root that is never closed, an unknown root, an empty root, an empty group, and an
// element name in the wrong case.
TEST(ParticleLoad, FilesThatAreNotEffectsLoadNothing) {
    const std::string cases[] = {
        "",
        "not xml at all",
        "\x01\x02\xff\xfe binary",
        "<xparticles>" + Named("a"),  // cut short
        "<other>" + Named("a") + "</other>",
        "<xparticles></xparticles>",
        "<xparticles><particle-group/></xparticles>",
        "<xparticles><XSETTINGS/></xparticles>",
    };
    for (const std::string& text : cases) {
        // A fresh Rig for each case, so an effect left over from an earlier case cannot change the
        // count checked below.
        Rig rig;
        EXPECT_FALSE(rig.Load(text)) << text;
        EXPECT_EQ(rig.manager.SettingsCount(), 0) << text;
    }
}

// Both the xparticles and unires roots are read. A second Load appends to the same table instead
// of replacing it. Uids are stored in lower case, so "One" and "THREE" come back as "one" and
// "three".
TEST(ParticleLoad, EveryEffectOfBothRootsIsAddedInOrder) {
    Rig rig;
    EXPECT_TRUE(rig.Load("<xparticles>" + Named("One") + Named("two") + "</xparticles>"));
    EXPECT_TRUE(rig.Load("<unires>" + Named("THREE") + "</unires>"));
    EXPECT_EQ(Uids(rig.manager), (std::vector<std::string>{"one", "two", "three"}));
}

TEST(ParticleLoad, GroupsReadTheirMembersThroughTheFileSource) {
    Rig rig;
    rig.files["b.xml"] = "<xparticles>" + Named("b") + "</xparticles>";
    rig.files["c.xml"] =
        R"(<xparticles><particle-group><particles source="d.xml"/></particle-group>)" + Named("c") +
        "</xparticles>";
    rig.files["d.xml"] = "<unires>" + Named("d") + "</unires>";
    rig.files["bad.xml"] = "<nope/>";
    // Within this file "a" comes before the group, so it is added first. The members missing.xml,
    // bad.xml and the particles element without a source add nothing, and they do not make the
    // whole load fail.
    EXPECT_TRUE(rig.Load(R"(<xparticles>)" + Named("a") +
                         R"(<particle-group><particles source="b.xml"/><particles source="missing.xml"/>
                            <particles source="bad.xml"/><particles/><particles source="c.xml"/>
                          </particle-group></xparticles>)"));
    // Effects go in document order, and a member file's effects are inserted where its particles
    // element sits. So d (from c.xml's group, which comes before c's own effect) lands before c.
    EXPECT_EQ(Uids(rig.manager), (std::vector<std::string>{"a", "b", "d", "c"}));

    // A group of nothing but members counts as loaded when a member loads.
    Rig groupOnly;
    // Copies the file map so this second Rig resolves the same member names.
    groupOnly.files = rig.files;
    EXPECT_TRUE(groupOnly.Load(R"(<xparticles><particle-group><particles source="b.xml"/></particle-group></xparticles>)"));
    // With no effect of its own, the file's result depends only on its members. Here the one
    // member fails, so the load is refused.
    EXPECT_FALSE(groupOnly.Load(R"(<xparticles><particle-group><particles source="bad.xml"/></particle-group></xparticles>)"));
}

TEST(ParticleLoad, GroupsThatContainThemselvesEnd) {
    Rig rig;
    // self.xml names itself, and x.xml and data\Y.xml name each other. The raw literal and the
    // escaped key both hold a single backslash, so the map lookup finds data\Y.xml.
    rig.files["self.xml"] =
        R"(<xparticles><particle-group><particles source="self.xml"/></particle-group>)" + Named("self") +
        "</xparticles>";
    rig.files["x.xml"] =
        R"(<xparticles><particle-group><particles source="data\Y.xml"/></particle-group>)" + Named("x") +
        "</xparticles>";
    rig.files["data\\Y.xml"] =
        R"(<xparticles><particle-group><particles source="x.xml"/></particle-group>)" + Named("y") +
        "</xparticles>";
    EXPECT_TRUE(rig.manager.LoadFile("self.xml"));
    EXPECT_TRUE(rig.manager.LoadFile("x.xml"));
    // y comes before x because x.xml's group precedes its own effect. The ring ends when Y's group
    // names x.xml again, and self.xml is read once despite naming itself.
    EXPECT_EQ(Uids(rig.manager), (std::vector<std::string>{"self", "y", "x"}));
}

TEST(ParticleLoad, LongGroupChainsStopAtTheDepthLimit) {
    Rig rig;
    // f0 -> f1 -> ... -> f39, each with one effect: distinct names, no ring.
    for (int i = 0; i < 40; ++i)
        rig.files["f" + std::to_string(i) + ".xml"] =
            R"(<xparticles><particle-group><particles source="f)" + std::to_string(i + 1) +
            R"(.xml"/></particle-group>)" + Named("e" + std::to_string(i)) + "</xparticles>";
    EXPECT_TRUE(rig.manager.LoadFile("f0.xml"));
    // Exactly kMaxGroupDepth effects load even though 40 linked files exist. The chain is
    // therefore cut by the depth limit, which this test needs to be below 40.
    EXPECT_EQ(rig.manager.SettingsCount(), TXParticleManager::kMaxGroupDepth);
}

TEST(ParticleLoad, ImagesAreLookedUpWhenTheEffectLoads) {
    Rig rig;
    // An unknown image name does not refuse the effect: the load still returns true.
    ASSERT_TRUE(rig.Load("<xparticles>" + Named("with") +
                         Named("without", {{"texture", R"(<texture image="nosuch"/>)"}}) + "</xparticles>"));
    // The image is resolved by name against rig.images at load time. The unknown name is left as
    // null.
    EXPECT_EQ(rig.manager.Settings(0).image, rig.images.Find("particles"));
    EXPECT_EQ(rig.manager.Settings(1).image, nullptr);
}

TEST(ParticleLoad, ArchiveSourceReadsRecordsByFileName) {
    // The process id in the file name keeps parallel test runs from writing the same archive.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zelgara_particles_" + std::to_string(::getpid()) + ".dat"))
            .string();
    {
        ArchiveWriter writer;
        writer.Add("ground.xml", RecordType::Effect, Bytes("<xparticles>" + Named("ground") + "</xparticles>"));
        writer.Add("ring.xml", RecordType::Effect,
                   Bytes(R"(<xparticles><emitters><point x="4" y="5"/></emitters></xparticles>)"));
        // The writer's scope closes before the reader opens the same path.
        writer.Save(path);
    }
    {
        // Declared before rig, so the archive is destroyed after the manager that reads through
        // it.
        ArchiveReader archive(path);
        Rig rig;
        rig.manager.SetFileSource(TXParticleManager::ArchiveSource(archive));
        // Archive lookups ignore a leading directory and letter case: "data\ground.xml" and
        // "GROUND.XML" both find ground.xml.
        EXPECT_TRUE(rig.manager.LoadFile("data\\ground.xml"));
        EXPECT_TRUE(rig.manager.LoadFile("GROUND.XML"));
        EXPECT_FALSE(rig.manager.LoadFile("missing.xml"));
        // An emitter source goes through the same file source, here with a forward-slash
        // directory. ring.xml has no settings of its own and only supplies points.
        EXPECT_TRUE(rig.Load(EffectFile({{"emitters", R"(<emitters source="data/ring.xml"/>)"}})));
        // Index 2 because ground.xml was loaded twice above, adding two effects.
        EXPECT_EQ(rig.manager.Settings(2).emitters, (std::vector<EmitterPoint>{{4, 5}}));
    }
    // Removes the temporary archive once the reader's scope has closed it.
    std::remove(path.c_str());
}

TEST(ParticleSpawn, NamesAreMatchedIgnoringCase) {
    Rig rig;
    // "ground" and "Ground" both lower to the same uid. The second one is marked by pattern 5 so
    // the tests can tell which effect was picked.
    ASSERT_TRUE(rig.Load("<xparticles>" + Named("ground") + Named("Ground", {{"texture", R"(<texture pattern="5"/>)"}}) +
                         Named("reward") + "</xparticles>"));
    for (const char* name : {"ground", "Ground", "GROUND"}) {
        TXParticleSystem* s = rig.manager.Spawn(name, {1, 2});
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->Settings().firstPattern, 0) << "the first effect of that name wins";
    }
    // Matching is by the whole name: a longer name and the empty name find nothing.
    EXPECT_EQ(rig.manager.Spawn("grounds", {0, 0}), nullptr);
    EXPECT_EQ(rig.manager.Spawn("", {0, 0}), nullptr);
    // Three systems, one from each successful spawn above.
    EXPECT_EQ(rig.manager.Count(), 3);
}

TEST(ParticleSpawn, SpawnPlacesStartsAndResolvesTheClipRectangle) {
    struct Case {
        const char* cliprect;
        RectI clip;
    } cases[] = {
        {"", {0, 0, 1024, 768}},
        {R"(<cliprect left="0" top="0" right="0" bottom="0"/>)", {0, 0, 1024, 768}},
        {R"(<cliprect left="100" top="100" right="200" bottom="200"/>)", {100, 100, 200, 200}},
        {R"(<cliprect left="300" top="50" right="200" bottom="400"/>)", {300, 50, 1024, 400}},
        {R"(<cliprect left="10" top="500" right="90" bottom="500"/>)", {10, 500, 90, 768}},
    };
    for (const Case& c : cases) {
        Rig rig;
        // Effect elements not listed in the case keep the kit's defaults; only the cliprect
        // varies.
        TXParticleSystem* s = rig.Start({{"cliprect", c.cliprect}}, {300, 200});
        ASSERT_NE(s, nullptr);
        // A zero edge, or a right or bottom not beyond its opposite edge, falls back to the screen
        // size. For example, left 300 with right 200 gives right 1024, and top 500 with bottom 500
        // gives bottom 768.
        EXPECT_EQ(s->ClipRect(), c.clip) << c.cliprect;
        EXPECT_EQ(s->Age(), 0.0f);
        EXPECT_EQ(s->Capacity(), TXParticleManager::kSystemCapacity);
        EXPECT_FLOAT_EQ(s->Position().x, 300);
        // The previous position starts at the spawn point, not at the origin, so the first
        // movement leaves no streak.
        EXPECT_FLOAT_EQ(s->PreviousPosition().y, 200);  // no trail from the corner
    }
    Rig small;
    // The fallback follows the screen size set on the manager, not a fixed 1024 x 768.
    small.manager.SetScreenSize(640, 480);
    EXPECT_EQ(small.Start()->ClipRect(), (RectI{0, 0, 640, 480}));
}

TEST(ParticleSpawn, AtMost500SystemsRun) {
    Rig rig;
    ASSERT_TRUE(rig.Load(EffectFile()));
    for (int i = 0; i < TXParticleManager::kMaxSystems; ++i)
        ASSERT_NE(rig.manager.Spawn("fx", {float(i), 0}), nullptr) << i;
    // The table is full, so one more spawn is refused with null instead of replacing a running
    // system.
    EXPECT_EQ(rig.manager.Spawn("fx", {0, 0}), nullptr);
    EXPECT_EQ(rig.manager.Count(), TXParticleManager::kMaxSystems);
    // Clear empties the table, so spawning works again.
    rig.manager.Clear();
    EXPECT_EQ(rig.manager.Count(), 0);
    EXPECT_NE(rig.manager.Spawn("fx", {0, 0}), nullptr);
}

TEST(ParticleManager, AFreedSystemsSlotGoesToTheLastAndEveryoneStillAdvances) {
    Rig rig;
    ASSERT_TRUE(rig.Load("<xparticles>" + Named("long") +
                         Settings({{"system", R"(<system uid="none" lifetime="0"/>)"}}) + "</xparticles>"));
    // Systems at x = 1..5; 2 and 3 have nothing to do and go at once.
    const char* names[] = {"long", "none", "none", "long", "long"};
    std::vector<std::uint64_t> ids;
    // Spawn results are used directly because every name here exists and the table is far from
    // full.
    for (int i = 0; i < 5; ++i) ids.push_back(rig.manager.Spawn(names[i], {float(i + 1), 0})->Id());
    rig.manager.Update(kTick);
    ASSERT_EQ(rig.manager.Count(), 3);
    std::vector<float> order;
    for (int i = 0; i < 3; ++i) {
        const TXParticleSystem& s = rig.manager.System(i);
        order.push_back(s.Position().x);
        // Every survivor aged exactly one tick, including those moved into freed slots. A moved
        // system is neither skipped nor advanced twice.
        EXPECT_FLOAT_EQ(s.Age(), float(kTick)) << "system at " << s.Position().x << " advanced once";
        EXPECT_EQ(s.LiveCount(), 1);
    }
    // Slot 1 took the last (5); slot 2 then took the new last (4).
    EXPECT_EQ(order, (std::vector<float>{1, 5, 4}));
    // Ids stay with their systems after moves: a removed id finds nothing, and a moved one still
    // finds its own system.
    EXPECT_EQ(rig.manager.Find(ids[1]), nullptr);
    ASSERT_NE(rig.manager.Find(ids[4]), nullptr);
    EXPECT_FLOAT_EQ(rig.manager.Find(ids[4])->Position().x, 5);
}

TEST(ParticleManager, StopAllEndsEmissionButParticlesLiveOn) {
    Rig rig;
    ASSERT_TRUE(rig.Load(EffectFile({{"particle", R"(<particle lifemin="0.1" lifemax="0.1"/>)"}})));
    rig.manager.Spawn("fx", {0, 0});
    rig.manager.Spawn("fx", {50, 0});
    for (int i = 0; i < 3; ++i) rig.manager.Update(kTick);
    const int live = rig.manager.LiveCount();
    // Six live particles across the two systems after three ticks.
    ASSERT_EQ(live, 6);
    rig.manager.StopAll();
    rig.manager.Update(kTick);
    // Both systems remain after StopAll while they still have live particles.
    EXPECT_EQ(rig.manager.Count(), 2);
    EXPECT_EQ(rig.manager.LiveCount(), live);  // none made, none dead yet
    for (int i = 0; i < 10; ++i) rig.manager.Update(kTick);
    // Once every particle has outlived its 0.1 lifetime, the stopped systems are removed.
    EXPECT_EQ(rig.manager.Count(), 0);
}

TEST(ParticleManager, AKeptIdStopsAndClearsItsOwnSystemOnly) {
    Rig rig;
    ASSERT_TRUE(rig.Load(EffectFile()));
    const std::uint64_t a = rig.manager.Spawn("fx", {0, 0})->Id();
    const std::uint64_t b = rig.manager.Spawn("fx", {0, 0})->Id();
    // Two spawns of the same effect at the same place still get distinct ids.
    EXPECT_NE(a, b);
    for (int i = 0; i < 3; ++i) rig.manager.Update(kTick);
    TXParticleSystem* sa = rig.manager.Find(a);
    ASSERT_NE(sa, nullptr);
    sa->Stop();
    sa->ClearParticles();
    // Only a's particles were cleared; b's three remain.
    EXPECT_EQ(rig.manager.LiveCount(), 3);
    rig.manager.Update(kTick);
    // A stopped system with no particles is removed on the next Update, while b stays untouched.
    EXPECT_EQ(rig.manager.Find(a), nullptr);
    EXPECT_NE(rig.manager.Find(b), nullptr);
    EXPECT_EQ(rig.manager.Count(), 1);
}

}  // namespace
