// The fixed texture slot map shared by all drawing code. Slots 0..543 mirror
// the rows of the graphics list; the text textures have slots of their own.
#pragma once
#include "platform/Gpu.h"

namespace texslot {

constexpr int kTitleBackgroundSlot = 0;
constexpr int kTitleSheetSlot = 2;
constexpr int kEndingPictureSlot = 3;
constexpr int kWindowSkinSlot = 5;
constexpr int kAsciiPlainSlot = 6;
constexpr int kAsciiOutlinedSlot = 7;
constexpr int kCharacterMapSheetFirst = 24;  // + character id; copied into slot 184 for the leader
constexpr int kBattleCharacterSlots = 72;    // + character id
constexpr int kSystemSheetSlot = 120;
constexpr int kWeaponSheetSlots = 121;
constexpr int kHitSparkSlots = 125;
constexpr int kEffectSheetSlot = 129;
constexpr int kFaceSheetSlot = 131;
constexpr int kMapTileSlots = 160;
constexpr int kMapTileSlotCount = 8;
constexpr int kActorSheetSlots = 184;  // 184 holds the leader's sheet
constexpr int kLeaderSheetSlot = kActorSheetSlots;
constexpr int kBattleBackdropSlots = 280;
constexpr int kBattleBackdropCount = 16;
constexpr int kMonsterSheetSlots = 296;
constexpr int kHumanoidEnemySlot = 301;
constexpr int kGlyphAtlas = 424;
constexpr int kGlyphAtlasPages = 96;
constexpr int kAlwaysEmptyFirst = 520;  // 520..527
constexpr int kMessageGlyphSlots = 528;
constexpr int kMessageGlyphSlotCount = 800;
constexpr int kSlotCount = gpu::kSlotCount;  // 1,568
constexpr int kLargeTextureSlots = 528;      // 0..527 are 512 x 512, the rest 128 x 128

// Rows of the graphics list and where their names come from.
constexpr int kGraphicsRows = 544;
constexpr int kBaseRowsFirst = 0;  // "grp\grp_0003.txt"
constexpr int kBaseRowsLast = 159;
constexpr int kScenarioRowsFirst = 160;  // the scenario graphics list
constexpr int kScenarioRowsLast = 183;
constexpr int kSharedRowsFirst = 184;  // "scn\scn000_2.txt"
constexpr int kSharedRowsLast = 543;
// Rows 424..543 stay empty: their slots belong to the atlas.
constexpr int kLoadableRowsLast = kGlyphAtlas - 1;

// The fade and mask tile of the system sheet.
struct TileSource {
    int x, y, w, h;
};
constexpr TileSource kFadeTileSource{32, 0, 16, 16};
// A map actor's shadow on the system sheet.
constexpr TileSource kShadowSource{0, 0, 32, 16};

}  // namespace texslot
