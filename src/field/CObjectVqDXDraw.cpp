// Queues a map actor: its shadow and its 96 x 240 body, the pose chosen by
// facing and walk cycle from one half of an actor sheet.
#include <cstdint>

#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "data/WorldSizes.h"
#include "field/CObjectVqDX.h"
#include "field/SharedWalkFrame.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

constexpr int kHalfCell = 24;
constexpr int kFootprintLeft = 32;  // the figure stands centred on its two cells

constexpr int kShadowW = 96;
constexpr int kShadowH = 48;
constexpr int kShadowLift = 45;
constexpr float kShadowPivotX = 16.0f;
constexpr float kShadowPivotY = 28.0f;
constexpr uint32_t kShadowColour = 0x7FFFFFFF;

constexpr int kBodyW = 96;
constexpr int kBodyH = 240;
constexpr int kBodyLift = 255;
constexpr int kBodyLiftNoShadow = 240;  // without a shadow the figure stands 15 pixels lower
constexpr int kBodyReach = 288;         // how far above or below the view a body may still show
constexpr float kBodyPivotX = 48.0f;
constexpr float kBodyPivotY = 52.0f;
// A sheet half is 16 units of 16 texels across and rows of 80 texels; a pose
// is two units wide.
constexpr int kUnitTexels = 16;
constexpr int kUnitsPerHalf = 16;
constexpr int kPoseRowTexels = 80;
constexpr int kPoseSrcW = 32;

// The walk-cycle entry each AnimMode shows.
int PoseEntry(int animMode, int walkFrame) {
    switch (animMode) {
        case kAnimPose0:
            return 18;
        case kAnimPose2:
            return 15;
        case kAnimPose6:
            return 3;
        case kAnimPose8:
            return 6;
        case kAnimSharedWalk:
            return sharedWalkFrame;
        default:
            return walkFrame;
    }
}

}  // namespace

void CObjectVqDX::DrawMapActor(int drawPosition) {
    const ScreenMetrics& m = system->metrics;
    const int a = mapScene->actors[drawPosition].drawActor;
    if (a < 0 || a >= kMapActorCount) return;
    const MapActor& actor = mapScene->actors[a];
    const MapActorPage& page = PageInForce(actor, mapScene->vars.actorPage);
    // With an odd number of rows in the view the cells sit half a cell lower.
    const int d = (m.viewHeight / kCellPixels) % 2 == 1 ? kHalfCell : 0;

    const int pose =
        mapScene->sceneTables.WalkCycleTable[PoseEntry(page.animMode, actor.walkFrame)];
    const int pattern = actor.facing + pose;
    const int x = actor.screenX;
    const int y = actor.screenY;
    if (x < -kCellPixels || x > m.viewWidth + kCellPixels) return;

    if (page.noShadow == 0 && y >= -kHalfCell && y <= m.viewHeight + kHalfCell) {
        const auto& src = texslot::kShadowSource;
        SpriteRecord s =
            PlainSprite(x - kFootprintLeft, y - kShadowLift + d, kShadowW, kShadowH, src.x, src.y,
                        src.w, src.h, texslot::kSystemSheetSlot, kShadowColour);
        s.pivotX = kShadowPivotX;
        s.pivotY = kShadowPivotY;
        graphics->AddSprite(&s);
    }
    if (y >= -kBodyReach && y <= m.viewHeight + kBodyReach) {
        const int lift = page.noShadow == 1 ? kBodyLiftNoShadow : kBodyLift;
        const int srcX = (kUnitsPerHalf * (page.sheet % 2) + pattern % kUnitsPerHalf) * kUnitTexels;
        const int srcY = pattern / kUnitsPerHalf * kPoseRowTexels;
        SpriteRecord s =
            PlainSprite(x - kFootprintLeft, y - lift + d, kBodyW, kBodyH, srcX, srcY, kPoseSrcW,
                        kPoseRowTexels, texslot::kActorSheetSlots + page.sheet / 2);
        s.pivotX = kBodyPivotX;
        s.pivotY = kBodyPivotY;
        graphics->AddSprite(&s);
    }
}
