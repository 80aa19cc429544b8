#pragma once

#include "platform/Geometry.h"
#include "scene/FieldVisitor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelgara {

class TSpriteEngine;
class TSpriteEx;
struct Image;

// The plain scene object. Made by the scene (TSpriteEngine::Create) under a
// parent (the scene or another object): constructed first, then registered,
// so an object whose constructor fails never enters the scene. The scene owns
// it from then on; ended by Die(), freed at the start of the next tick.
class TSprite {
public:
    explicit TSprite(TSprite* parent);
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    // Properties, with their defaults.
    float X = 200;
    float Y = 200;
    int Width = 64;
    int Height = 64;
    bool Visible = true;
    std::string Group;
    int PatternIndex = 0;
    int Kind = 0;
    std::uint8_t Red = 255, Green = 255, Blue = 255, Alpha = 255;
    std::uint8_t BlendMode = 1;  // 1 normal, 3 additive
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    float Angle = 0;
    bool MirrorX = false;
    bool FlipY = false;

    int Z() const { return z_; }
    const std::string& ImageName() const { return imageName_; }
    // 0 plain; 1 rotated by Angle and placed by its centre at (X, Y).
    int DrawMode() const { return drawMode_; }
    bool Dead() const { return dead_; }

    // Virtual operations, in the order the game knows them.
    virtual void Draw();
    virtual void DoDraw();
    virtual void DoMove(double moveCount);
    virtual void SetGroup(const std::string& group) { Group = group; }
    virtual void SetImageName(std::string_view name);
    virtual void SetPatternIndex(int index) { PatternIndex = index; }
    virtual void SetX(float x) { X = x; }
    virtual void SetY(float y) { Y = y; }
    // Among equal Z the object placed last is drawn first (under the others).
    virtual void SetZ(int z);
    virtual void Die();

    // A straight step towards (tx, ty) along one of 256 headings; nothing
    // moves once the object is within speed + 1 pixels on both axes.
    void MoveTowards(float tx, float ty, bool face, float speed);
    // Steering: turn the kept heading by `turn` units (256 per full turn)
    // towards the target, then advance `speed` pixels along it.
    void TurnTowards(float tx, float ty, float speed, float turn);
    float Heading = 0;  // kept by TurnTowards, 0-255: 0 up, 64 right, 128 down, 192 left

    TSpriteEngine& Engine() const { return *engine_; }
    TSprite* Parent() const { return parent_; }
    const std::vector<TSprite*>& Children() const { return children_; }
    // The children in depth order (brought up to date first).
    const std::vector<TSprite*>& DrawList() const;
    // The picture ImageName names, or nullptr when there is none.
    const Image* CurrentImage() const;

    virtual TSpriteEx* AsSpriteEx() { return nullptr; }
    virtual const char* ClassName() const { return "TSprite"; }
    // Every field by its name: the common properties here, then each class
    // adds its own after its base's.
    virtual void Fields(FieldVisitor& out);
    // Whether the scene has taken the object in (its constructor finished).
    bool Registered() const { return registered_; }

    std::shared_ptr<TSprite*> LifeCell();

protected:
    // The scene itself: no parent, no registration.
    struct RootTag {};
    explicit TSprite(RootTag);

private:
    friend class TSpriteEngine;
    // Objects placed in the depth order wait in drawPending_ until the
    // order is next read; then they are sorted and merged in one pass, so
    // that many objects coming and going cost a pass, not one per object.
    void InsertInDrawList(TSprite* child);
    void SyncDrawList() const;
    // After some children were doomed: one pass drops them all.
    void DropDoomedChildren();

    TSpriteEngine* engine_ = nullptr;
    TSprite* parent_ = nullptr;
    // Made under this object while its own constructor ran; the scene takes
    // them in right after it.
    std::vector<std::unique_ptr<TSprite>> pending_;
    bool registered_ = false;
    std::uint64_t serial_ = 0;
    std::vector<TSprite*> children_;  // creation order
    mutable std::vector<TSprite*> drawList_;  // Z order
    mutable std::vector<TSprite*> drawPending_;
    mutable std::vector<TSprite*> drawMerge_;
    mutable bool drawMoved_ = false;  // some of drawList_ wait in drawPending_ at a new depth
    enum class DrawSlot : std::uint8_t { None, Listed, Pending, Moved };
    DrawSlot drawSlot_ = DrawSlot::None;
    bool dropQueued_ = false;
    // When the object last took its place in its depth: among equal Z the
    // latest is drawn first.
    std::uint64_t placed_ = 0;
    int z_ = 1;
    std::string imageName_;
    int drawMode_ = 0;
    bool dead_ = false;
    bool doomed_ = false;
    mutable const Image* image_ = nullptr;
    mutable std::uint64_t imageGeneration_ = ~std::uint64_t(0);
    std::shared_ptr<TSprite*> lifeCell_;

protected:
    void StoreDrawMode(int mode) { drawMode_ = mode > 4 || mode < 0 ? 0 : mode; }
};

}  // namespace zelgara
