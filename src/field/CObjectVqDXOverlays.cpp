// The overlays every scene queues last: the fade quad, the mask around the map
// view and the debug counters (drawn above the screen, never seen).
#include <cstdint>
#include <cstdio>

#include "app/Game.h"
#include "app/SceneTable.h"
#include "app/System.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "field/CObjectVqDX.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

constexpr uint32_t kWhiteRgb = 0x00FFFFFF;
// Alpha sits in the top byte: fade level 128 gives 0x80FFFFFF, 255 gives 0xFFFFFFFF.
constexpr int kAlphaShift = 24;

constexpr int kMaskBar = 256;        // thickness of each bar
constexpr int kMaskSideSpan = 512;   // the bars reach 256 past both ends
constexpr int kBattleRightGap = 32;  // battle: both side bars lie off the screen
constexpr int kFieldLeftX = -240;    // other scenes: 16-pixel strips at each side
constexpr int kFieldRightGap = 16;

constexpr int kCounterY = -100;
// Less than the cell width, so neighbouring characters overlap by 6 pixels.
constexpr int kCounterAdvance = 10;
constexpr int kAsciiCellW = 16;
constexpr int kAsciiCellH = 32;
constexpr int kAsciiColumns = 16;
// Four fields of a space and eight characters: 4 * 9 = 36.
constexpr int kCounterChars = 36;

SpriteRecord Tile(int x, int y, int w, int h, uint32_t colour) {
    const auto& src = texslot::kFadeTileSource;
    return PlainSprite(x, y, w, h, src.x, src.y, src.w, src.h, texslot::kSystemSheetSlot, colour);
}

}  // namespace

// Takes its pointers from theGame, which must be set up first. RunFieldFrame builds a new object
// each frame.
CObjectVqDX::CObjectVqDX()
    : system(theGame->system),
      mapScene(theGame->mapScene),
      battleScene(theGame->battleScene),
      graphics(theGame->graphics) {}

void CObjectVqDX::DrawFade() {
    const ScreenMetrics& m = system->metrics;
    const uint32_t alpha = mapScene->GetVariables().fadeLevel;
    // The level must stay within 0..255: the shift drops higher bits, so 256 would come out as
    // alpha 0.
    SpriteRecord s = Tile(0, 0, m.screenWidth, m.screenHeight, (alpha << kAlphaShift) | kWhiteRgb);
    graphics->AddSprite(&s);
}

void CObjectVqDX::DrawScreenMask() {
    const ScreenMetrics& m = system->metrics;
    const int vw = m.viewWidth;
    const int vh = m.viewHeight;
    const bool battle = mapScene->GetVariables().SceneId == kSceneBattle;
    const int leftX = battle ? -kMaskBar : kFieldLeftX;
    const int rightX = vw + (battle ? kBattleRightGap : kFieldRightGap);
    // Top, bottom, left, right. In the field the left bar ends at -240 + 256 = 16 and the right
    // one starts at vw + 16, leaving a gap exactly vw wide; in battle the gap runs from 0 to vw +
    // 32.
    const SpriteRecord bars[] = {
        Tile(-kMaskBar, -kMaskBar, vw + kMaskSideSpan, kMaskBar, kOpaqueWhite),
        Tile(-kMaskBar, vh, vw + kMaskSideSpan, kMaskBar, kOpaqueWhite),
        Tile(leftX, -kMaskBar, kMaskBar, vh + kMaskSideSpan, kOpaqueWhite),
        Tile(rightX, -kMaskBar, kMaskBar, vh + kMaskSideSpan, kOpaqueWhite),
    };
    for (const SpriteRecord& s : bars) graphics->AddSprite(&s);
}

void CObjectVqDX::DrawDebugCounters() {
    const GameVariables& v = mapScene->GetVariables();
    char line[kCounterChars + 1];
    // A value wider than eight characters pushes the later ones right, and snprintf cuts the line
    // at 36 characters plus the terminator.
    std::snprintf(line, sizeof line, " %8d %8d %8d %8d", mapScene->GetMenuState().pageWindow,
                  v.levelUpPageCharacter, v.levelUpFlag[0], battleScene->GetControl()->phase);
    for (int i = 0; i < kCounterChars && line[i] != 0; ++i) {
        // The cast keeps the code non-negative where char is signed. '5' is code 53: column 5, row
        // 3, so its source cell starts at (80, 96).
        const int code = static_cast<unsigned char>(line[i]);
        SpriteRecord s =
            PlainSprite(kCounterAdvance * i, kCounterY, kAsciiCellW, kAsciiCellH,
                        (code % kAsciiColumns) * kAsciiCellW, (code / kAsciiColumns) * kAsciiCellH,
                        kAsciiCellW, kAsciiCellH, texslot::kAsciiPlainSlot, kOpaqueWhite);
        graphics->AddSprite(&s);
    }
}
