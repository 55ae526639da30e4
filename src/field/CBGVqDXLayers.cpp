// The tile planes of the map window around the player: 28 x 17 cells, one
// more than the view on every side, drawn 48 pixels to a 16-texel cell.
#include <cstdint>

#include "app/Game.h"
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "data/WorldSizes.h"
#include "field/CBGVqDX.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

constexpr int kCellTexels = 16;
constexpr int kViewLeft = 16;                    // the view starts right of the left mask band
constexpr int kWindowMargin = 2 * kCellPixels;   // the window reaches one cell past each side
constexpr int kDrawnPlanes = 17;                 // 17 and 18 are never drawn
constexpr uint16_t kFastAnimationCodes = 0x800;  // sheet rows 8 and below animate fast
constexpr int kAnimationSteps = 48;
constexpr int kFramesPerAnimationCell = 12;
constexpr int kSlowStep = 1;
constexpr int kFastStep = 4;

struct PlaneLook {
    int slot;
    uint32_t alpha;
    bool animated;
};

constexpr int kOpaque = 255;
constexpr int kHalf = 127;

// Sheet, opacity and animation of planes 0..16.
constexpr PlaneLook kPlanes[kDrawnPlanes] = {
    {texslot::kMapTileSlots + 0, kOpaque, false},  // 0
    {texslot::kMapTileSlots + 1, kOpaque, true},   // 1
    {texslot::kMapTileSlots + 3, kHalf, false},    // 2
    {texslot::kMapTileSlots + 2, kOpaque, false},  // 3
    {texslot::kMapTileSlots + 0, kOpaque, false},  // 4
    {texslot::kMapTileSlots + 1, kOpaque, true},   // 5
    {texslot::kMapTileSlots + 3, kHalf, false},    // 6
    {texslot::kMapTileSlots + 2, kOpaque, false},  // 7
    {texslot::kMapTileSlots + 3, kHalf, false},    // 8
    {texslot::kMapTileSlots + 3, kHalf, false},    // 9
    {texslot::kMapTileSlots + 4, kOpaque, false},  // 10
    {texslot::kMapTileSlots + 5, kOpaque, true},   // 11
    {texslot::kMapTileSlots + 7, kHalf, false},    // 12
    {texslot::kMapTileSlots + 6, kOpaque, false},  // 13
    {texslot::kMapTileSlots + 7, kHalf, false},    // 14
    {texslot::kMapTileSlots + 7, kHalf, false},    // 15
    {texslot::kMapTileSlots + 7, kHalf, false},    // 16
};

struct PassPlanes {
    int first, last;
};
constexpr PassPlanes kPasses[] = {{0, 9}, {10, 16}};

}  // namespace

int CBGVqDX::DrawMapLayers(int pass) {
    if (pass < 0 || pass > 1) return 1;
    const ScreenMetrics& m = system->GetScreenMetrics();
    const MapPlanes& map = mapScene->GetVariables().mapPlanes;
    const MapActor& p = mapScene->actors[0];
    CDx_Gr& graphics = *theGame->graphics;
    if (map.planes != nullptr) {
        // While the map scrolls the tiles slide by the part of the step walked.
        const int shiftX = p.dirX * p.scrollsX * p.stepProgress + kCellPixels;
        const int shiftY = p.dirY * p.scrollsY * p.stepProgress + kCellPixels;
        const int firstRow = p.scrollY / kCellPixels;
        const int firstColumn = p.scrollX / kCellPixels;
        const size_t planeCells = static_cast<size_t>(map.width) * map.height;
        const int slowStep = tileAnimation.slow / kFramesPerAnimationCell;
        const int fastStep = tileAnimation.fast / kFramesPerAnimationCell;
        for (int plane = kPasses[pass].first; plane <= kPasses[pass].last; ++plane) {
            const PlaneLook& look = kPlanes[plane];
            const uint16_t* cells = map.planes + planeCells * plane;
            const uint32_t colour = look.alpha << 24 | 0x00FFFFFF;
            for (int rowOffset = 0; rowOffset < m.viewHeight + kWindowMargin;
                 rowOffset += kCellPixels) {
                const int row = firstRow + rowOffset / kCellPixels;
                // A map smaller than the window leaves the cells past its edges empty.
                if (row < 0 || row >= map.height) continue;
                for (int columnOffset = 0; columnOffset < m.viewWidth + kWindowMargin;
                     columnOffset += kCellPixels) {
                    const int column = firstColumn + columnOffset / kCellPixels;
                    if (column < 0 || column >= map.width) continue;
                    const int code = cells[static_cast<size_t>(row) * map.width + column];
                    if (code == 0) continue;
                    int k = 0;
                    if (look.animated) k = code < kFastAnimationCodes ? slowStep : fastStep;
                    const int shown = code + k;
                    SpriteRecord s = PlainSprite(
                        columnOffset - shiftX + kViewLeft, rowOffset - shiftY, kCellPixels,
                        kCellPixels, shown % 256 * kCellTexels, shown / 256 % 256 * kCellTexels,
                        kCellTexels, kCellTexels, look.slot, colour);
                    graphics.AddSprite(&s);
                }
            }
        }
    }
    if (pass == 0) {
        tileAnimation.slow = (tileAnimation.slow + kSlowStep) % kAnimationSteps;
        tileAnimation.fast = (tileAnimation.fast + kFastStep) % kAnimationSteps;
    }
    return 1;
}
