#include "scene/SpriteRef.h"
#include "scene/TAnimatedSprite.h"
#include "scene/TSpriteEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <string>
#include <vector>

using namespace zelgara;

namespace {

// Records what happens to it in a shared log.
class Probe : public TSpriteEx {
public:
    Probe(TSprite* parent, std::string name, std::vector<std::string>& log)
        : TSpriteEx(parent), name_(std::move(name)), log_(log) {}
    void DoDraw() override { log_.push_back("draw " + name_); }
    void DoMove(double) override {
        log_.push_back("move " + name_);
        PublishHitRect();
    }
    void OnMouseEnter() override { log_.push_back("enter " + name_); }
    void OnMouseLeave() override { log_.push_back("leave " + name_); }
    void OnLMouseDown() override {
        log_.push_back("down " + name_);
        if (onDown) onDown();
    }
    void OnLMouseUp() override { log_.push_back("up " + name_); }
    void OnMouseDrag() override { log_.push_back("drag " + name_); }
    std::function<void()> onDown;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class SceneTest : public ::testing::Test {
protected:
    TSpriteEngine engine{nullptr, nullptr};
    std::vector<std::string> log;

    Probe* Make(const std::string& name, float x = 0, float y = 0, int w = 100, int h = 100) {
        auto* p = &engine.Create<Probe>(name, log);
        p->X = x;
        p->Y = y;
        p->Width = w;
        p->Height = h;
        return p;
    }
    void Mouse(InputType type, int x, int y) {
        InputEvent ev;
        ev.type = type;
        ev.x = x;
        ev.y = y;
        engine.DispatchMouse(ev);
    }
};

TEST_F(SceneTest, DefaultsOfANewObject) {
    Probe* p = Make("p", 200, 200, 64, 64);
    EXPECT_EQ(p->Z(), 1);
    EXPECT_TRUE(p->Visible);
    EXPECT_EQ(p->BlendMode, 1);
    EXPECT_EQ(p->Alpha, 255);
    EXPECT_FLOAT_EQ(p->ScaleX, 1.0f);
    EXPECT_TRUE(p->HitRect.Empty());
    p->SetDrawMode(7);
    EXPECT_EQ(p->DrawMode(), 0);  // modes above 4 are stored as 0
    p->SetDrawMode(1);
    EXPECT_EQ(p->DrawMode(), 1);
}

TEST_F(SceneTest, EqualDepthDrawsTheLastPlacedFirst) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    Make("c");
    engine.Draw();
    // Created at the default depth: the newest goes under the others.
    EXPECT_EQ(log, (std::vector<std::string>{"draw c", "draw b", "draw a"}));
    log.clear();
    a->SetZ(5);
    b->SetZ(5);
    engine.Draw();
    EXPECT_EQ(log, (std::vector<std::string>{"draw c", "draw b", "draw a"}));
    log.clear();
    b->SetZ(2);  // below a now
    engine.Draw();
    EXPECT_EQ(log, (std::vector<std::string>{"draw c", "draw b", "draw a"}));
    log.clear();
    a->SetZ(2);  // placed last among the 2s: drawn first of them
    engine.Draw();
    EXPECT_EQ(log, (std::vector<std::string>{"draw c", "draw a", "draw b"}));
}

TEST_F(SceneTest, ObjectsOutsideTheScreenAreNotDrawn) {
    Make("in", 1000, 700, 64, 64);
    Make("left", -64, 10, 64, 64);  // X must be above -Width
    Make("below", 10, 768, 64, 64);
    Make("edge", -63, -63, 64, 64);
    engine.Draw();
    EXPECT_EQ(engine.DrawCount(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"draw edge", "draw in"}));
}

TEST_F(SceneTest, DeathWaitsForTheNextFree) {
    Probe* parent = Make("parent", 0, 0);
    auto* child = &engine.CreateUnder<Probe>(parent, "child", log);
    Probe* other = Make("other", 0, 0);
    SpriteRef<Probe> ref = parent;
    SpriteRef<Probe> childRef = child;
    engine.Move(1.0);  // publishes hit rectangles
    parent->Die();
    parent->Die();  // twice is once
    EXPECT_TRUE(parent->Dead());
    // Still moving and still clickable until freed.
    log.clear();
    engine.Move(1.0);
    Mouse(InputType::LeftDown, 10, 10);
    EXPECT_NE(std::find(log.begin(), log.end(), "move parent"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "down parent"), log.end());
    EXPECT_EQ(engine.Count(), 3);
    engine.FreeDead();
    EXPECT_EQ(engine.Count(), 1);  // the child went with its parent
    EXPECT_EQ(engine.Object(0), other);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    log.clear();
    engine.Draw();
    EXPECT_EQ(log, (std::vector<std::string>{"draw other"}));
}

TEST_F(SceneTest, OverlappingObjectsAllGetTheClickInCreationOrder) {
    Make("first", 0, 0, 100, 100);
    Make("second", 50, 50, 100, 100);
    Make("elsewhere", 500, 500, 10, 10);
    engine.Move(1.0);
    log.clear();
    Mouse(InputType::LeftDown, 60, 60);
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "down first", "enter second", "down second"}));
}

TEST_F(SceneTest, HiddenObjectKeepsItsHitRectUntilItsNextMove) {
    Probe* p = Make("p", 0, 0, 50, 50);
    engine.Move(1.0);
    p->Visible = false;
    log.clear();
    Mouse(InputType::LeftDown, 10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"enter p", "down p"}));
    engine.Move(1.0);
    log.clear();
    Mouse(InputType::LeftUp, 10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"leave p"}));
}

TEST_F(SceneTest, PressedClearsOnEveryLeftReleaseAndDragNeedsIt) {
    Probe* p = Make("p", 0, 0, 50, 50);
    engine.Move(1.0);
    Mouse(InputType::LeftDown, 10, 10);
    EXPECT_TRUE(p->Pressed);
    log.clear();
    Mouse(InputType::MouseMove, 20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"drag p"}));
    Mouse(InputType::LeftUp, 300, 300);  // released outside
    EXPECT_FALSE(p->Pressed);
    EXPECT_FALSE(p->Hovered);
}

TEST_F(SceneTest, ObjectsMadeDuringAClickSeeTheNextEventOnly) {
    Probe* maker = Make("maker", 0, 0, 100, 100);
    Probe* made = nullptr;
    maker->onDown = [&] {
        if (!made) {
            made = Make("made", 0, 0, 100, 100);
            made->HitRect = {0, 0, 100, 100};
        }
    };
    engine.Move(1.0);
    log.clear();
    Mouse(InputType::LeftDown, 5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"enter maker", "down maker"}));
    log.clear();
    Mouse(InputType::LeftDown, 5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"down maker", "enter made", "down made"}));
}

TEST_F(SceneTest, MouseDispatchCanBeSwitchedOff) {
    Make("p", 0, 0, 50, 50);
    engine.Move(1.0);
    engine.MouseDispatch = false;
    log.clear();
    Mouse(InputType::LeftDown, 10, 10);
    EXPECT_TRUE(log.empty());
}

// A constructor that makes a child of its own and then fails.
class Faulty : public TSpriteEx {
public:
    Faulty(TSprite* parent, bool fail) : TSpriteEx(parent) {
        Engine().CreateUnder<TSpriteEx>(this);
        SetZ(5);
        if (fail) throw std::runtime_error("no picture");
    }
};

TEST_F(SceneTest, AThrowingConstructorLeavesNothingBehind) {
    Probe* before = Make("before");
    EXPECT_THROW(engine.Create<Faulty>(true), std::runtime_error);
    // Neither the object nor the child it made entered the scene.
    ASSERT_EQ(engine.Count(), 1);
    EXPECT_EQ(engine.Object(0), before);
    EXPECT_TRUE(engine.All<Faulty>().empty());
    // The scene goes on working: moving, drawing, clicking and freeing.
    engine.Move(1.0);
    engine.Draw();
    Mouse(InputType::LeftDown, 10, 10);
    before->Die();
    engine.FreeDead();
    EXPECT_EQ(engine.Count(), 0);
}

TEST_F(SceneTest, ChildrenMadeInAConstructorFollowTheirParent) {
    Make("first");
    Faulty& ok = engine.Create<Faulty>(false);
    ASSERT_EQ(engine.Count(), 3);
    EXPECT_EQ(engine.Object(1), &ok);
    EXPECT_EQ(engine.Object(2)->Parent(), &ok);
    ASSERT_EQ(ok.Children().size(), 1u);
    // Z set during construction places the object once, by that depth.
    EXPECT_EQ(ok.Z(), 5);
    EXPECT_EQ(engine.DrawList().size(), 2u);
}

TEST_F(SceneTest, TheIndexByClassFindsDerivedClassesInCreationOrder) {
    Probe* a = Make("a");
    auto& plain = engine.Create<TSpriteEx>();
    Probe* b = Make("b");
    auto& anim = engine.Create<TAnimatedSprite>();
    EXPECT_EQ(engine.All<Probe>(), (std::vector<Probe*>{a, b}));
    EXPECT_EQ(engine.All<TSpriteEx>(), (std::vector<TSpriteEx*>{a, &plain, b, &anim}));
    EXPECT_EQ(engine.First<TAnimatedSprite>(), &anim);
    a->Die();
    engine.FreeDead();
    EXPECT_EQ(engine.All<Probe>(), (std::vector<Probe*>{b}));
}

// Many objects coming and going, moving between depths, some with children
// of their own: after every step the depth order must be the one the rule
// gives when each placement is made one at a time (before the first object of
// equal or greater depth), and freed objects must be gone from it.
TEST_F(SceneTest, DrawOrderHoldsUnderChurn) {
    struct Placed {
        TSprite* sprite;
        TSprite* parent;
    };
    std::vector<Placed> model;  // the naive order: one list per parent, kept together
    auto place = [&](TSprite* s) {
        std::erase_if(model, [&](const Placed& p) { return p.sprite == s; });
        auto it = std::find_if(model.begin(), model.end(), [&](const Placed& p) {
            return p.parent == s->Parent() && p.sprite->Z() >= s->Z();
        });
        model.insert(it, {s, s->Parent()});
    };
    auto expected = [&](TSprite* parent) {
        std::vector<TSprite*> order;
        for (const Placed& p : model)
            if (p.parent == parent) order.push_back(p.sprite);
        return order;
    };
    std::vector<TSprite*> live;
    unsigned seed = 12345;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 400; ++step) {
        for (int k = 0; k < 6; ++k) {
            const unsigned what = next(10);
            if (what < 4 || live.size() < 4) {
                // A new object, sometimes under a live one, with a depth set
                // before or after it enters the scene.
                TSprite* parent = !live.empty() && what == 0 ? live[next(unsigned(live.size()))] : &engine;
                TSprite& s = engine.CreateUnder<TSpriteEx>(parent);
                place(&s);
                if (next(2)) {
                    s.SetZ(int(next(4)));
                    if (s.Z() != 1) place(&s);
                }
                live.push_back(&s);
            } else if (what < 7) {
                TSprite* s = live[next(unsigned(live.size()))];
                const int z = int(next(4));
                if (z != s->Z()) {
                    s->SetZ(z);
                    place(s);
                }
            } else {
                live[next(unsigned(live.size()))]->Die();
            }
        }
        // The order is read between changes too, not only after a free.
        if (step % 3 == 0) {
            ASSERT_EQ(engine.DrawList(), expected(&engine)) << "step " << step;
        }
        engine.FreeDead();
        live.clear();
        for (int i = 0; i < engine.Count(); ++i) live.push_back(engine.Object(i));
        std::erase_if(model, [&](const Placed& p) {
            return std::find(live.begin(), live.end(), p.sprite) == live.end();
        });
        ASSERT_EQ(engine.DrawList(), expected(&engine)) << "step " << step;
        for (TSprite* s : live) ASSERT_EQ(s->DrawList(), expected(s)) << "step " << step;
    }
    EXPECT_GT(engine.Count(), 50);
}

TEST(AnimatedSprite, EndStatesPerPlayMode) {
    struct Case {
        const char* what;
        int mode;
        bool looped;
        float speed;
        int ticks;
        bool animating;
        int frame;
    };
    const Case cases[] = {
        {"forward, unlooped: stops on the last frame", TAnimatedSprite::Forward, false, 1, 10, false, 6},
        {"forward, looped: restarts", TAnimatedSprite::Forward, true, 1, 5, true, 2},
        {"forward, half speed", TAnimatedSprite::Forward, false, 0.5f, 4, true, 4},
        {"backward, unlooped: stops at the start", TAnimatedSprite::Backward, false, 1, 10, false, 2},
        {"backward, looped: wraps to the last frame", TAnimatedSprite::Backward, true, 1, 3, true, 6},
        {"ping-pong, unlooped: there and back", TAnimatedSprite::PingPong, false, 1, 8, false, 2},
        {"ping-pong, looped: keeps going", TAnimatedSprite::PingPong, true, 1, 9, true, 3},
    };
    for (const Case& c : cases) {
        TSpriteEngine engine(nullptr, nullptr);
        auto* a = &engine.Create<TAnimatedSprite>();
        // Frames 2..6.
        a->SetAnim("x.image", 2, 5, c.speed, c.looped, false, true, c.mode);
        if (c.mode == TAnimatedSprite::Backward) a->AnimPos = 4;
        for (int i = 0; i < c.ticks; ++i) engine.Move(1.0);
        EXPECT_EQ(a->DoAnimate, c.animating) << c.what;
        EXPECT_EQ(a->PatternIndex, c.frame) << c.what;
    }
}

TEST(AnimatedSprite, SetAnimKeepsAFrameInsideTheRange) {
    TSpriteEngine engine(nullptr, nullptr);
    auto* a = &engine.Create<TAnimatedSprite>();
    a->PatternIndex = 3;
    a->SetAnim("x.image", 0, 23, 0.3f, false, 0);
    EXPECT_EQ(a->PatternIndex, 3);  // inside: kept
    a->SetAnim("x.image", 10, 4, 0.3f, false, 0);
    EXPECT_EQ(a->PatternIndex, 2);  // 10 mod 4
    EXPECT_FLOAT_EQ(a->AnimPos, 10);
    a->SetAnimStart(10);
    a->AnimPos = 12;
    a->SetAnimStart(10);  // same start: AnimPos untouched
    EXPECT_FLOAT_EQ(a->AnimPos, 12);
    a->SetAnimStart(0);
    EXPECT_FLOAT_EQ(a->AnimPos, 0);
}

TEST(SpriteMovement, MoveTowardsStopsWithinSpeedPlusOne) {
    TSpriteEngine engine(nullptr, nullptr);
    auto* s = &engine.Create<TSpriteEx>();
    s->X = 0;
    s->Y = 0;
    s->MoveTowards(100, 0, false, 4);
    EXPECT_FLOAT_EQ(s->X, 4);
    EXPECT_NEAR(s->Y, 0, 1e-4);
    s->X = 95;
    s->MoveTowards(100, 0, false, 4);  // 5 = speed + 1 away: stays
    EXPECT_FLOAT_EQ(s->X, 95);
    s->X = 94;
    s->MoveTowards(100, 0, false, 4);
    EXPECT_FLOAT_EQ(s->X, 98);
    // Diagonal: both axes must be within reach before it stops.
    s->X = 0;
    s->Y = 0;
    s->MoveTowards(3, 50, true, 2);
    EXPECT_GT(s->Y, 1.9f);
    EXPECT_GT(s->Angle, 1.0f);  // turned to face down the screen
}

TEST(SpriteMovement, TurnTowardsTakesTheShorterWay) {
    TSpriteEngine engine(nullptr, nullptr);
    auto* s = &engine.Create<TSpriteEx>();
    s->X = 0;
    s->Y = 0;
    s->Heading = 250;  // nearly up
    s->TurnTowards(100, 0, 0, 10);  // target to the right: heading 64
    EXPECT_FLOAT_EQ(s->Heading, 4);  // 250 + 10 wraps to 4
    EXPECT_FLOAT_EQ(s->Angle, 4.0f / 40.0f);
    s->Heading = 60;
    s->TurnTowards(100, 0, 0, 10);  // within turn + 1: stays
    EXPECT_FLOAT_EQ(s->Heading, 60);
    // A new object heads up; a step changes x by speed x sin h, y by -speed x cos h.
    auto* bee = &engine.Create<TSpriteEx>();
    bee->X = 500;
    bee->Y = 655;
    for (int tick = 1; tick <= 300; ++tick) bee->TurnTowards(500, 55, 2, 0.3f);
    EXPECT_NEAR(bee->X, 500, 1e-3);
    EXPECT_NEAR(bee->Y, 55, 1e-2);
}

}  // namespace
