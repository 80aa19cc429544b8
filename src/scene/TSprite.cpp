/*
 * Implements the base scene object: a lifetime cell for non-owning references, the lazily sorted
 * draw order of its children, a cached image lookup, drawing culled against the visible area,
 * field exposure, and two movement helpers on 256-unit headings. Children that are placed or given
 * a new depth are queued, then merged into the depth-sorted list only when that list is next read.
 * Draw recurses through that list.
 */
#include "scene/TSprite.h"

#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "scene/TSpriteEngine.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace zelgara {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The heading (0-255) from one point to another: 0 points up, 64 right,
// 128 down, 192 left.
double HeadingTo(double fromX, double fromY, double toX, double toY) {
    // Screen Y grows downward, so atan2(dx, -dy) measures clockwise from up. For example, a target
    // straight right gives pi/2, a quarter of 256, which is 64; negative results are shifted into
    // 0-256.
    double h = std::atan2(toX - fromX, fromY - toY) / kTwoPi * 256.0;
    return h < 0 ? h + 256.0 : h;
}

}  // namespace

TSprite::TSprite(RootTag) {}

// The parent must not be null. A child of the scene takes the scene as its engine, and deeper
// objects inherit their parent's.
TSprite::TSprite(TSprite* parent) : parent_(parent) {
    engine_ = parent->engine_ ? parent->engine_ : static_cast<TSpriteEngine*>(parent);
}

// Empties the shared cell so every SpriteRef holding it reads null once the object is gone.
TSprite::~TSprite() {
    if (lifeCell_) *lifeCell_ = nullptr;
}

std::shared_ptr<TSprite*> TSprite::LifeCell() {
    // The cell is made on first request and shared by every later holder.
    if (!lifeCell_) lifeCell_ = std::make_shared<TSprite*>(this);
    return lifeCell_;
}

void TSprite::InsertInDrawList(TSprite* child) {
    // Each placement takes a fresh number from the engine (the root uses its own), which orders
    // equal depths. An object already queued only gets the new number, while a listed one is
    // flagged Moved so the next sync drops its old entry.
    child->placed_ = engine_ ? engine_->NextPlacement() : static_cast<TSpriteEngine*>(this)->NextPlacement();
    switch (child->drawSlot_) {
        case DrawSlot::Pending:
        case DrawSlot::Moved:
            return;  // already waiting; sorted by its latest depth and placing
        case DrawSlot::Listed:
            child->drawSlot_ = DrawSlot::Moved;
            drawMoved_ = true;
            break;
        case DrawSlot::None:
            child->drawSlot_ = DrawSlot::Pending;
            break;
    }
    drawPending_.push_back(child);
}

void TSprite::SyncDrawList() const {
    if (drawPending_.empty()) return;
    if (drawMoved_) {
        drawList_.erase(std::remove_if(drawList_.begin(), drawList_.end(),
                                       [](const TSprite* s) { return s->drawSlot_ == DrawSlot::Moved; }),
                        drawList_.end());
        drawMoved_ = false;
    }
    // Lower depth first; among equal depth the one placed last first.
    auto before = [](const TSprite* a, const TSprite* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->placed_ > b->placed_;
    };
    // drawList_ is always kept sorted by the same rule, so only the queue is sorted before one
    // linear merge. For example, 1000 listed and 5 queued cost a sort of 5.
    std::sort(drawPending_.begin(), drawPending_.end(), before);
    drawMerge_.resize(drawList_.size() + drawPending_.size());
    std::merge(drawList_.begin(), drawList_.end(), drawPending_.begin(), drawPending_.end(), drawMerge_.begin(),
               before);
    for (TSprite* s : drawPending_) s->drawSlot_ = DrawSlot::Listed;
    drawPending_.clear();
    // The swap leaves the old list's storage as the next merge buffer.
    drawList_.swap(drawMerge_);
}

const std::vector<TSprite*>& TSprite::DrawList() const {
    SyncDrawList();
    return drawList_;
}

// Removes every doomed child from all three lists in one pass each.
void TSprite::DropDoomedChildren() {
    auto doomed = [](const TSprite* s) { return s->doomed_; };
    children_.erase(std::remove_if(children_.begin(), children_.end(), doomed), children_.end());
    drawList_.erase(std::remove_if(drawList_.begin(), drawList_.end(), doomed), drawList_.end());
    drawPending_.erase(std::remove_if(drawPending_.begin(), drawPending_.end(), doomed), drawPending_.end());
}

void TSprite::SetZ(int z) {
    if (z == z_) return;
    z_ = z;
    // Before registration nothing is queued; Register places the object at whatever depth it has
    // by then.
    if (!parent_ || !registered_) return;
    parent_->InsertInDrawList(this);
}

void TSprite::SetImageName(std::string_view name) {
    // Most callers set the picture they already show, every tick: the
    // exact compare settles that before the case-insensitive one (and no
    // string is made for it).
    if (name == std::string_view(imageName_)) return;
    if (name.size() == imageName_.size() &&
        std::equal(name.begin(), name.end(), imageName_.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
        return;
    imageName_.assign(name);
    imageGeneration_ = ~std::uint64_t(0);  // look it up again
}

const Image* TSprite::CurrentImage() const {
    ImageList* images = engine_ ? engine_->Images() : nullptr;
    if (!images) return nullptr;
    // The lookup is made once per name; only a removal from the image list
    // (which may invalidate the picture) makes it look again.
    if (imageGeneration_ != images->Generation()) {
        image_ = imageName_.empty() ? nullptr : images->Find(imageName_);
        imageGeneration_ = images->Generation();
    }
    return image_;
}

void TSprite::Die() {
    if (dead_) return;
    dead_ = true;
    if (engine_) engine_->MarkDead(this);
}

void TSprite::DoMove(double) {}

// Z and ImageName go through copies, so a writer's change passes through SetZ and SetImageName,
// which keep the draw order and image cache in step; Dead is offered read-only.
void TSprite::Fields(FieldVisitor& out) {
    out.Field("Kind", Kind);
    out.Field("X", X);
    out.Field("Y", Y);
    int z = z_;
    out.Field("Z", z);
    if (z != z_) SetZ(z);
    out.Field("Width", Width);
    out.Field("Height", Height);
    out.Field("Visible", Visible);
    out.Field("Group", Group);
    std::string image = imageName_;
    out.Field("ImageName", image);
    if (image != imageName_) SetImageName(image);
    out.Constant("Dead", dead_);
    out.Field("PatternIndex", PatternIndex);
}

void TSprite::Draw() {
    // An invisible object also hides its children, while one that is merely off-screen still draws
    // them. With Width 64, X must lie above -64 and below kVisibleWidth.
    if (!Visible) return;
    if (X > -float(Width) && Y > -float(Height) && X < float(TSpriteEngine::kVisibleWidth) &&
        Y < float(TSpriteEngine::kVisibleHeight)) {
        DoDraw();
        if (engine_) engine_->CountDraw();
    }
    if (drawList_.empty() && drawPending_.empty()) return;
    for (TSprite* child : DrawList()) child->Draw();
}

void TSprite::DoDraw() {
    const Image* image = CurrentImage();
    Canvas* canvas = engine_ ? engine_->GetCanvas() : nullptr;
    if (!image || !canvas) return;
    DrawParams p;
    p.color = {Red, Green, Blue, Alpha};
    // Only BlendMode 3 is additive; any other value draws normally.
    p.blend = BlendMode == 3 ? zelgara::BlendMode::Additive : zelgara::BlendMode::Normal;
    p.scaleX = ScaleX;
    p.scaleY = ScaleY;
    p.mirror = MirrorX;
    p.flip = FlipY;
    p.rotate = drawMode_ == 1;
    p.angle = Angle;
    if (drawMode_ == 1) {
        // Rotated drawing is placed by the picture's centre.
        const float w = float(image->patternWidth) * ScaleX, h = float(image->patternHeight) * ScaleY;
        canvas->DrawImage(*image, PatternIndex, X - w / 2, Y - h / 2, p);
    } else {
        canvas->DrawImage(*image, PatternIndex, X, Y, p);
    }
}

void TSprite::MoveTowards(float tx, float ty, bool face, float speed) {
    // The rounded start and heading restrict movement to 256 directions; a heading that rounds to
    // 256 wraps to 0. With face set, a heading of 64 gives Angle 1.6.
    double fromX = RoundEven(X), fromY = RoundEven(Y);
    double heading = RoundEven(HeadingTo(fromX, fromY, tx, ty));
    if (heading >= 256) heading -= 256;
    if (face) Angle = float(heading / 40.0);
    // The stop test uses the unrounded position; with speed 3 the object stops once both offsets
    // are within 4 pixels.
    if (std::fabs(double(tx) - X) <= speed + 1 && std::fabs(double(ty) - Y) <= speed + 1) return;
    double radians = heading / 256.0 * kTwoPi;
    X += float(std::sin(radians) * speed);
    Y -= float(std::cos(radians) * speed);
}

void TSprite::TurnTowards(float tx, float ty, float speed, float turn) {
    double target = HeadingTo(X, Y, tx, ty);
    // Adding 384 keeps the fmod argument positive and centres the result. For example, target 10
    // and Heading 250 give fmod(144, 256) - 128 = 16, a right turn through 0; within turn + 1 the
    // heading is left as is.
    double diff = std::fmod(target - Heading + 384.0, 256.0) - 128.0;  // -128..128, shorter way
    if (std::fabs(diff) > turn + 1) Heading += float(diff > 0 ? turn : -turn);
    // The double fmod maps any heading, negative included, into 0-256; for example, -3 gives 253.
    Heading = float(std::fmod(std::fmod(double(Heading), 256.0) + 256.0, 256.0));
    Angle = Heading / 40.0f;
    double radians = Heading / 256.0 * kTwoPi;
    X += float(std::sin(radians) * speed);
    Y -= float(std::cos(radians) * speed);
}

}  // namespace zelgara
