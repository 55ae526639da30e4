// The battler sprites of a battle frame, in their layering order: member
// shadows and bodies with the acting member's weapon, the menu's cursors and
// marker, enemy shadows, humanoid enemies with the acting one's weapon,
// formation enemies and the hit spark; then the effect animation of the
// action in flight over all of them.
#include "app/Game.h"
#include "app/System.h"
#include "battle/BattleTerms.h"
#include "battle_scene/BattleStatics.h"
#include "battle_scene/CObjectVqDXBtl30.h"
#include "battle_scene/EffectDraw.h"
#include "battle_scene/EffectEngine.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "render/CDx_Gr.h"
#include "render/CSetVerTex.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

using namespace texslot;

namespace {

constexpr int kScale = 3;  // battle art is drawn three times its source size
constexpr int kCellW = 64;
constexpr int kCellH = 80;
constexpr int kNarrowCell = 32;
constexpr int kNarrowShift = 48;      // a 32-wide cell stands where a 64-wide one's middle is
constexpr int kKnockedOutExtra = 16;  // a lying body is wider
// The middle of a full cell on screen: 64 by 80 at three times is 192 by 240.
constexpr float kBodyPivotX = 96.0f;
constexpr float kBodyPivotY = 120.0f;
constexpr int kCommandOpen = 8;

constexpr uint32_t kShadowColour = 0x7FFFFFFF;
constexpr int kMemberShadowY = 204;
constexpr int kCursorSize = 48;
constexpr int kCursorSrcX = 64;
constexpr int kMarkerSrcX = 80;
constexpr int kIconSrc = 16;
constexpr int kMemberCursorX = 72;
constexpr int kMarkerX = 66;
constexpr int kEnemyCursorY = 48;

constexpr int kWeaponCellW = 32;
constexpr int kWeaponFirstPhase = 0;
constexpr int kLastSwingPhase = 7;
constexpr int kSparkTicks = 4;
constexpr int kSparkX = 39;
constexpr int kSparkY = 39;
constexpr int kSparkMemberX = 13;

constexpr int kFixedAngleMember = 192;
constexpr int kFixedAngleEnemy = 64;
constexpr int kSparkAngleOnEnemyStraight = 64;
constexpr int kSparkAngleOnEnemySwung = 32;
constexpr int kSparkAngleOnMemberStraight = 192;
constexpr int kSparkAngleOnMemberSwung = 224;

constexpr int kHumanoidFlag = 1;

// Swung takes its angle from the phase and lies over the body; FixedAngle keeps one angle and
// Animated steps through source cells, and both lie behind the body.
enum class WeaponStyle { Swung, FixedAngle, Animated };

// Kinds outside the listed ranges are Swung, among them 35, which sits between the two fixed-angle
// ranges.
WeaponStyle StyleOf(int kind) {
    if ((kind >= 32 && kind <= 34) || (kind >= 36 && kind <= 39)) return WeaponStyle::FixedAngle;
    if (kind >= 48 && kind <= 68) return WeaponStyle::Animated;
    return WeaponStyle::Swung;
}

// The animated weapon's column of the phase.
int PhaseColumn(int phase) {
    if (phase == 4) return 1;
    if (phase == 5) return 2;
    if (phase == 6 || phase == 7) return 3;
    return 0;
}

struct Point {
    int x, y;
};
// Corner of one 256-pixel quarter of a sheet, numbered left to right and then down; a value
// outside 1..3 gives the first quarter.
Point QuarterOrigin(int q) {
    switch (q) {
        case 1:
            return {256, 0};
        case 2:
            return {0, 256};
        case 3:
            return {256, 256};
        default:
            return {0, 0};
    }
}

// Measured in source pixels; the users multiply by kScale. The spark offsets are half of what a
// class exceeds 64 by 80: 128 wide gives 32, 160 high gives 40.
struct SizeClass {
    int w, h;
    int shadowX, shadowY, shadowW, shadowH;
    int shadowOffsetY;
    int cursorX;
    int sparkDx, sparkDy;
};
constexpr SizeClass kSizeClasses[4] = {
    {64, 80, 0, 32, 64, 16, 64, 32, 0, 0},
    {128, 80, 0, 80, 128, 32, 56, 64, 32, 0},
    {64, 160, 0, 32, 64, 16, 144, 32, 0, 40},
    {128, 160, 0, 80, 128, 32, 136, 64, 32, 40},
};
constexpr SizeClass kOtherSizeClass{64, 80, 0, 0, 0, 0, 0, 32, 0, 0};

const SizeClass& SizeOf(int c) {
    return c >= 0 && c < 4 ? kSizeClasses[c] : kOtherSizeClass;
}

// Turns the weapon's kind and subtype into column, row and quarter of the weapon and spark sheets.
// A quarter holds 8 weapon columns of 32 and 3 rows of 80, so kind 29 is column 5, row 0 of
// quarter 1.
template <class Battler>
void SetCellFields(Battler& b, const GameTables& tables) {
    const ItemRecord& w = ItemRecordOf(tables, b.weaponId);
    const int k = w.weaponKind;
    b.weaponColumn = k % 8;
    b.weaponRow = k / 8;
    // Kinds from 48 also have a row of at least 3, so this test comes first: kind 50 is row 6,
    // which becomes row 0 of quarter 2.
    if (k >= 48) {
        b.weaponQuarter = 2;
        b.weaponRow -= 6;
    } else if (k / 8 >= 3) {
        b.weaponQuarter = 1;
        b.weaponRow -= 3;
    } else {
        b.weaponQuarter = 0;
    }
    // Without a weapon the record's subtype is not used; the spark is the cell that subtype 12
    // would also give.
    if (b.weaponId == 0) {
        b.sparkColumn = 0;
        b.sparkRow = 0;
        b.sparkQuarter = 2;
        return;
    }
    const int t = w.weaponSubType;
    // Four frames of 32 fill half the width of a quarter, which leaves two sparks to a row.
    // Subtype 9 is column 1, row 4, which becomes row 1 of quarter 1.
    b.sparkColumn = t % 2;
    b.sparkRow = t / 2;
    if (b.sparkRow >= 3 && b.sparkRow <= 5) {
        b.sparkQuarter = 1;
        b.sparkRow -= 3;
    } else if (b.sparkRow >= 6) {
        b.sparkQuarter = 2;
        b.sparkRow -= 6;
    } else {
        b.sparkQuarter = 0;
    }
}

// Takes the source size alone and derives the screen size from it, so a 64 by 80 cell covers 192
// by 240.
SpriteRecord Sprite(int x, int y, int srcX, int srcY, int srcW, int srcH, int slot,
                    uint32_t colour) {
    return PlainSprite(x, y, kScale * srcW, kScale * srcH, srcX, srcY, srcW, srcH, slot, colour);
}

SpriteRecord Pivoted(SpriteRecord s, float px, float py, int flip = 0) {
    s.pivotX = px;
    s.pivotY = py;
    s.flip = flip;
    return s;
}

// In phases 1..7, and in phase 0 from its first frame on, a swing shows its
// weapon.
bool WeaponShown(const BattleControl& bc) {
    return (bc.phase >= 1 && bc.phase <= kLastSwingPhase) ||
           (bc.phase == kWeaponFirstPhase && bc.phaseFrame >= 1);
}

// Phases 4..7 step the spark every four frames; it is back at 0 from phase 6.
void StepSparkClock(BattleControl& bc) {
    if (bc.phase < 4 || bc.phase > 7) return;
    // Each call is one tick, so the frame moves on at every fourth call in phases 4 and 5; from
    // phase 6 the progress is wiped in the same call.
    bc.sparkTick += 1;
    if (bc.sparkTick >= kSparkTicks) {
        bc.sparkFrame += 1;
        bc.sparkTick = 0;
    }
    if (bc.phase >= 6) bc.sparkFrame = bc.sparkTick = 0;
}

}  // namespace

// Battler state is updated before anything is emitted, so the sprites show this frame's state.
// Effects go into the same batch, out, after the battlers, and that order gives the layering.
void CObjectVqDXBtl30::DrawBattleScene() {
    UpdateBattlers();
    CSetVerTex out;
    EmitBattlers(out);
    // The effects lie over every battler.
    BattleStatics& statics = Battle();
    const EffectParams effect =
        EffectEngine(*battleScene, mapScene->GetCosTable(), statics).Update();
    EffectDraw(*battleScene, mapScene->GetVariables(), mapScene->GetTables(),
               system->GetScreenMetrics(), statics, out)
        .Emit(effect);
}

void CObjectVqDXBtl30::ComputeCellFields() {
    const GameTables& tables = mapScene->GetTables();
    for (PartyBattler& m : battleScene->partyBattlers) SetCellFields(m, tables);
}

// Draws the pose cell set for the member. knockedOut is used as a factor and has to be 0 or 1: a
// lying body takes 16 more source pixels, so a 64-wide cell becomes 80, or 240 on screen like its
// shadow.
void CObjectVqDXBtl30::EmitMemberBody(CSetVerTex& out, int m) {
    const GameVariables& v = mapScene->GetVariables();
    const BattleControl& bc = *battleScene->GetControl();
    const PartyBattler& b = battleScene->partyBattlers[m];
    if (b.absent != 0) return;
    const int x = b.screenX + kScale * b.rowOffsetX + b.shake +
                  (bc.poseWidth[m] == kNarrowCell ? kNarrowShift : 0);
    const SpriteRecord s = Pivoted(Sprite(x, b.screenY, bc.poseCellX[m], bc.poseCellY[m],
                                          bc.poseWidth[m] + kKnockedOutExtra * b.knockedOut, kCellH,
                                          kBattleCharacterSlots + v.partyOrder[m], b.tint),
                                   kBodyPivotX, kBodyPivotY, b.flip);
    out.Submit(&s);
}

// Shows only once the open counter has reached 8, during targeting, and on a member MarkTargets
// has marked. The offset of 72 centres the 48-wide icon on the 192-wide body.
void CObjectVqDXBtl30::EmitMemberCursor(CSetVerTex& out, int m) {
    const GameVariables& v = mapScene->GetVariables();
    const BattleControl& bc = *battleScene->GetControl();
    const PartyBattler& b = battleScene->partyBattlers[m];
    if (battlemenu::CommandOpenCounter(mapScene->GetMenuState()) < kCommandOpen ||
        v.battleTargeting == 0 || b.targetMarked != 1)
        return;
    SpriteRecord s = PlainSprite(b.screenX + kScale * b.rowOffsetX + b.shake + kMemberCursorX,
                                 b.screenY, kCursorSize, kCursorSize, kCursorSrcX, 0, kIconSrc,
                                 kIconSrc, kSystemSheetSlot, bc.targetMarkerColour);
    s = Pivoted(s, kBodyPivotX, kBodyPivotY);
    out.Submit(&s);
}

// Goes straight to theGame->graphics instead of the batch and uses a full 64-wide cell, with no
// narrow shift and no wider lying body; EmitActingMember turns knocked-out members away before
// calling it.
void CObjectVqDXBtl30::DrawActingMemberBody() {
    const GameVariables& v = mapScene->GetVariables();
    const BattleControl& bc = *battleScene->GetControl();
    const int m = bc.actorId;
    if (m < 0 || m >= kPartyCount) return;
    const PartyBattler& b = battleScene->partyBattlers[m];
    const SpriteRecord s = Pivoted(
        Sprite(b.screenX + kScale * b.rowOffsetX + b.shake, b.screenY, bc.poseCellX[m],
               bc.poseCellY[m], kCellW, kCellH, kBattleCharacterSlots + v.partyOrder[m], b.tint),
        kBodyPivotX, kBodyPivotY, b.flip);
    theGame->graphics->AddSprite(&s);
}

// Returns true when the body has been drawn here, with or without a weapon, and false when nothing
// was, so that EmitBattlers draws the member the normal way. actorId must be a party index;
// EmitBattlers checks that beforehand.
bool CObjectVqDXBtl30::EmitActingMember(CSetVerTex& out) {
    const GameVariables& v = mapScene->GetVariables();
    const SceneTables& scene = mapScene->GetSceneTables();
    BattleControl& bc = *battleScene->GetControl();
    const int m = bc.actorId;
    const PartyBattler& b = battleScene->partyBattlers[m];
    const int s = bc.memberActionSlot >= 0 && bc.memberActionSlot < kActionSlotCount
                      ? bc.memberActionSlot
                      : 0;
    const int command = v.memberCommand[m];
    const bool swing = command == kCommandAttack ||
                       (command == kCommandMagic && b.magicId[s] >= kFirstWeaponMagic);
    if (b.knockedOut != 0 || bc.battleEndCounter != 0 || !swing) return false;

    StepSparkClock(bc);
    if (!WeaponShown(bc)) {
        DrawActingMemberBody();
        return true;
    }
    const WeaponStyle style = StyleOf(ItemRecordOf(mapScene->GetTables(), b.weaponId).weaponKind);
    // With weapon id 0 and a swung style there is no weapon to draw, yet the clock above has
    // already stepped, as the hit spark needs it.
    if (b.weaponId == 0 && style == WeaponStyle::Swung) {
        DrawActingMemberBody();
        return true;
    }
    const WeaponPoseSet& poses = scene.WeaponPoseTables[0];
    const int c = v.partyOrder[m];
    const int row = c >= 0 && c < kWeaponPoseRows ? c : 0;
    // Offset tables come in pairs, x and then y: 0 and 1 for swung, 2 and 3 for fixed-angle, 4 and
    // 5 for animated weapons. Set 0 serves members by character, set 1 enemies by slot.
    const int table = style == WeaponStyle::Swung ? 0 : (style == WeaponStyle::FixedAngle ? 2 : 4);
    const int phase = bc.phase;
    const Point q = QuarterOrigin(b.weaponQuarter);
    // Animated weapons take their next cells to the right: a weapon at column 0 shows column 2 in
    // phase 5.
    const int column = b.weaponColumn + (style == WeaponStyle::Animated ? PhaseColumn(phase) : 0);
    SpriteRecord w = Sprite(b.screenX + kScale * (b.rowOffsetX + poses.tables[table][row][phase]),
                            b.screenY + kScale * poses.tables[table + 1][row][phase],
                            kWeaponCellW * column + q.x, kCellH * b.weaponRow + q.y, kWeaponCellW,
                            kCellH, kWeaponSheetSlots, kSpriteOpaqueWhite);
    w = Pivoted(w, 48.0f, kBodyPivotY);
    w.angleZ = style == WeaponStyle::Swung
                   ? poses.extraRow[phase]
                   : (style == WeaponStyle::FixedAngle ? kFixedAngleMember : 0);
    // Order decides which covers which: a swung weapon goes over the body, the other styles behind
    // it.
    if (style == WeaponStyle::Swung) {
        DrawActingMemberBody();
        out.Submit(&w);
    } else {
        out.Submit(&w);
        DrawActingMemberBody();
    }
    return true;
}

// Body first, then the target cursor if the caller allows one; EmitBattlers forbids it while an
// enemy acts.
void CObjectVqDXBtl30::EmitHumanoid(CSetVerTex& out, int e, bool cursor) {
    const BattleControl& bc = *battleScene->GetControl();
    const EnemyBattler& en = battleScene->enemyBattlers[e];
    if (en.absent != 0) return;
    const int b = kFirstEnemyId + e;
    const int x =
        en.screenX + kScale * en.offsetX + (bc.poseWidth[b] == kNarrowCell ? kNarrowShift : 0);
    const SpriteRecord s = Pivoted(Sprite(x, en.screenY, bc.poseCellX[b], bc.poseCellY[b],
                                          bc.poseWidth[b] + kKnockedOutExtra * en.knockedOut,
                                          kCellH, kHumanoidEnemySlot, en.colour),
                                   kBodyPivotX, kBodyPivotY, en.flip);
    out.Submit(&s);
    if (!cursor) return;
    const GameVariables& v = mapScene->GetVariables();
    if (battlemenu::CommandOpenCounter(mapScene->GetMenuState()) < kCommandOpen ||
        v.battleTargeting == 0 || en.targetMarked != 1)
        return;
    SpriteRecord c = PlainSprite(en.screenX + en.shake + kMemberCursorX, en.screenY + kEnemyCursorY,
                                 kCursorSize, kCursorSize, kCursorSrcX, 0, kIconSrc, kIconSrc,
                                 kSystemSheetSlot, bc.targetMarkerColour);
    c = Pivoted(c, 48.0f, 24.0f);
    out.Submit(&c);
}

// The enemy counterpart of DrawActingMemberBody, also outside the batch; an actorId that is not an
// enemy's draws nothing.
void CObjectVqDXBtl30::DrawActingEnemyBody() {
    const BattleControl& bc = *battleScene->GetControl();
    const int b = bc.actorId;
    if (b < kFirstEnemyId || b >= kBattlerCount) return;
    const EnemyBattler& en = battleScene->enemyBattlers[b - kFirstEnemyId];
    if (en.absent != 0) return;
    const SpriteRecord s =
        Pivoted(Sprite(en.screenX + kScale * en.offsetX, en.screenY, bc.poseCellX[b],
                       bc.poseCellY[b], kCellW, kCellH, kHumanoidEnemySlot, en.colour),
                kBodyPivotX, kBodyPivotY, en.flip);
    theGame->graphics->AddSprite(&s);
}

// Follows EmitActingMember, with the same meaning of the result, but finds its actor through
// actorEnemyIndex and keys the pose rows by enemy slot.
bool CObjectVqDXBtl30::EmitActingEnemy(CSetVerTex& out) {
    const SceneTables& scene = mapScene->GetSceneTables();
    BattleControl& bc = *battleScene->GetControl();
    const int e = bc.actorEnemyIndex;
    if (e < 0 || e >= kEnemyCount) return false;
    const EnemyBattler& en = battleScene->enemyBattlers[e];
    const int s =
        bc.enemyActionSlot >= 0 && bc.enemyActionSlot < kActionSlotCount ? bc.enemyActionSlot : 0;
    // Unlike a member's, an enemy's weapon spell swings only with ownSide 0.
    const bool swing =
        en.actAttack[s] == 1 ||
        (en.actMagic[s] == 1 && en.magicId[s] >= kFirstWeaponMagic && en.ownSide[s] == 0);
    if (en.knockedOut != 0 || bc.battleEndCounter != 0 || !swing) return false;

    StepSparkClock(bc);
    if (!WeaponShown(bc) || en.weaponId == 0) {
        DrawActingEnemyBody();
        return true;
    }
    const WeaponStyle style = StyleOf(ItemRecordOf(mapScene->GetTables(), en.weaponId).weaponKind);
    const WeaponPoseSet& poses = scene.WeaponPoseTables[1];
    const int table = style == WeaponStyle::Swung ? 0 : (style == WeaponStyle::FixedAngle ? 2 : 4);
    const int phase = bc.phase;
    const Point q = QuarterOrigin(en.weaponQuarter);
    const int column = en.weaponColumn + (style == WeaponStyle::Animated ? PhaseColumn(phase) : 0);
    SpriteRecord w = Sprite(en.screenX + kScale * (en.offsetX + poses.tables[table][e][phase]),
                            en.screenY + kScale * poses.tables[table + 1][e][phase],
                            kWeaponCellW * column + q.x, kCellH * en.weaponRow + q.y, kWeaponCellW,
                            kCellH, kWeaponSheetSlots, kSpriteOpaqueWhite);
    // The weapon flips with the enemy's body; a member's weapon is drawn unflipped whatever the
    // body does.
    w = Pivoted(w, 48.0f, kBodyPivotY, en.flip);
    w.angleZ = style == WeaponStyle::Swung
                   ? poses.extraRow[phase]
                   : (style == WeaponStyle::FixedAngle ? kFixedAngleEnemy : 0);
    if (style == WeaponStyle::Swung) {
        DrawActingEnemyBody();
        out.Submit(&w);
    } else {
        out.Submit(&w);
        DrawActingEnemyBody();
    }
    return true;
}

// Finds each source cell in three steps: the quarter of the sheet, the variant's place inside it,
// and the pose cell on top. Size and sheet come from the formation, so slots can differ.
void CObjectVqDXBtl30::EmitFormationEnemies(CSetVerTex& out) {
    const GameVariables& v = mapScene->GetVariables();
    const BattleControl& bc = *battleScene->GetControl();
    const int f =
        v.battleFormation >= 0 && v.battleFormation < kFormationCount ? v.battleFormation : 0;
    const bool humanoid = v.formationFlag[f] == kHumanoidFlag;
    const bool cursors = battlemenu::CommandOpenCounter(mapScene->GetMenuState()) >= kCommandOpen &&
                         v.battleTargeting != 0;
    for (int e = 0; e < kEnemyCount; ++e) {
        const EnemyBattler& en = battleScene->enemyBattlers[e];
        const int sizeClass = v.formationSizeClass[f][e];
        const SizeClass& size = SizeOf(sizeClass);
        Point corner{0, 0};
        if (!humanoid && sizeClass >= 0 && sizeClass < 4) {
            corner = QuarterOrigin(v.formationCellIndex[f][e]);
            const int variant = v.formationVariant[f][e];
            // Variant 3 moves by 128 and 160, so in quarter 2 it starts at 128, 416.
            if (sizeClass == 0) {
                if (variant == 1 || variant == 3) corner.x += 128;
                if (variant == 2) corner.y += 80;
                if (variant == 3) corner.y += 160;
            } else if (sizeClass == 1) {
                // Cells of 128 by 80 stack downward, at 0, 80 and 160, while those of the 64 by
                // 160 class below sit side by side. Class 3 uses its quarter's corner as it is.
                if (variant == 1) corner.y += 80;
                if (variant == 2) corner.y += 160;
            } else if (sizeClass == 2) {
                if (variant == 1) corner.x += 128;
            }
        }
        const int b = kFirstEnemyId + e;
        const SpriteRecord s =
            Pivoted(Sprite(en.screenX + en.shake, en.screenY, corner.x + bc.poseCellX[b],
                           corner.y + bc.poseCellY[b], size.w, size.h, v.formationSheetSlot[f][e],
                           en.colour),
                    kBodyPivotX, kBodyPivotY, en.flip);
        out.Submit(&s);
        if (!cursors || en.targetMarked != 1) continue;
        // cursorX is the middle of the body and 8 is half the icon, both in source pixels: class 1
        // gives 3 * (64 - 8) = 168, which centres 48 on 384.
        SpriteRecord c =
            PlainSprite(en.screenX + en.shake + kScale * (size.cursorX - 8),
                        en.screenY + kEnemyCursorY, kCursorSize, kCursorSize, kCursorSrcX, 0,
                        kIconSrc, kIconSrc, kSystemSheetSlot, bc.targetMarkerColour);
        c = Pivoted(c, 48.0f, 24.0f, en.flip);
        out.Submit(&c);
    }
}

// Draws only for a member's plain attack, not for spells. EmitActingMember steps the spark clock
// earlier in the same frame, and being submitted after the battlers puts the spark on top.
void CObjectVqDXBtl30::EmitHitSpark(CSetVerTex& out) {
    const GameVariables& v = mapScene->GetVariables();
    const BattleControl& bc = *battleScene->GetControl();
    const int m = bc.actorId;
    const PartyBattler& a = battleScene->partyBattlers[m];
    if (a.knockedOut != 0 || bc.battleEndCounter != 0 || v.memberCommand[m] != kCommandAttack)
        return;
    const int s = bc.memberActionSlot >= 0 && bc.memberActionSlot < kActionSlotCount
                      ? bc.memberActionSlot
                      : 0;
    // Frames count from 1 in the source: frame 1 of column 0 is at x 0 and frame 4 at 96, and the
    // frames of column 1 begin at 128, each plus the quarter's corner.
    const Point q = QuarterOrigin(a.sparkQuarter);
    // The spark takes no pose offset: a humanoid target's pose is a cell of
    // another sheet.
    SpriteRecord spark =
        Sprite(0, 0, kWeaponCellW * (bc.sparkFrame + 4 * a.sparkColumn) - kWeaponCellW + q.x,
               kCellH * a.sparkRow + q.y, kWeaponCellW, kCellH, kHitSparkSlots, kSpriteOpaqueWhite);
    spark = Pivoted(spark, 48.0f, kBodyPivotY);
    const bool swung =
        StyleOf(ItemRecordOf(mapScene->GetTables(), a.weaponId).weaponKind) == WeaponStyle::Swung;
    if (a.ownSide[s] == 0) {
        const int e = a.foeTarget[s] >= 0 && a.foeTarget[s] < kEnemyCount ? a.foeTarget[s] : 0;
        const EnemyBattler& t = battleScene->enemyBattlers[e];
        const int f =
            v.battleFormation >= 0 && v.battleFormation < kFormationCount ? v.battleFormation : 0;
        const SizeClass& size = SizeOf(v.formationSizeClass[f][e]);
        // The class offset moves the spark to the middle of larger bodies: class 1 adds 96 to the
        // 39 of a plain cell, 135 in all.
        spark.x = t.screenX + kScale * size.sparkDx + kSparkX;
        spark.y = t.screenY + kScale * size.sparkDy + kSparkY;
        spark.angleZ = swung ? kSparkAngleOnEnemySwung : kSparkAngleOnEnemyStraight;
    } else {
        const int t = a.allyTarget[s] >= 0 && a.allyTarget[s] < kPartyCount ? a.allyTarget[s] : 0;
        const PartyBattler& target = battleScene->partyBattlers[t];
        spark.x = target.screenX + kScale * (target.rowOffsetX + kSparkMemberX);
        spark.y = target.screenY + kSparkY;
        spark.flip = 1;
        spark.angleZ = swung ? kSparkAngleOnMemberSwung : kSparkAngleOnMemberStraight;
    }
    out.Submit(&spark);
}

// Splits by whose turn it is. Outside a running round, or once roundOver is set, neither
// memberActs nor enemyActs holds, and the members are drawn in plain order with their cursors.
void CObjectVqDXBtl30::EmitBattlers(CSetVerTex& out) {
    const GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    const bool running = v.battleRoundRunning == 1;
    const bool memberActs =
        running && bc.actorId >= 0 && bc.actorId < kPartyCount && bc.roundOver == 0;
    const bool enemyActs =
        running && bc.actorId >= kFirstEnemyId && bc.actorId < kBattlerCount && bc.roundOver == 0;
    const bool commandOpen =
        battlemenu::CommandOpenCounter(mapScene->GetMenuState()) >= kCommandOpen;

    // The member shadows go out before the first member body, so none covers a neighbour; they
    // ignore shake and stay still under a shaken body.
    for (const PartyBattler& b : battleScene->partyBattlers) {
        if (b.absent != 0) continue;
        const bool lying = b.knockedOut != 0;
        const SpriteRecord s = PlainSprite(
            b.screenX + kScale * b.rowOffsetX, b.screenY + kMemberShadowY, lying ? 240 : 192, 48, 0,
            lying ? 48 : 32, lying ? 80 : 64, 16, kSystemSheetSlot, kShadowColour);
        out.Submit(&s);
    }
    // Has to precede EmitActingMember and EmitHitSpark, which read the weapon and spark cells set
    // here.
    ComputeCellFields();
    if (memberActs) {
        for (int m = 0; m < bc.actorId; ++m) EmitMemberBody(out, m);
        // The actor keeps its place in the drawing order. With actor 1 and true the loop goes on
        // at 2; with false it starts at 1 and draws the actor as an ordinary body.
        const int next = EmitActingMember(out) ? bc.actorId + 1 : bc.actorId;
        for (int m = next; m < kPartyCount; ++m) EmitMemberBody(out, m);
    } else {
        for (int m = 0; m < kPartyCount; ++m) {
            EmitMemberBody(out, m);
            EmitMemberCursor(out, m);
        }
    }
    if (!running && commandOpen && bc.choosingMember >= 0 && bc.choosingMember < kPartyCount) {
        const PartyBattler& b = battleScene->partyBattlers[bc.choosingMember];
        SpriteRecord s = PlainSprite(b.screenX + kScale * b.rowOffsetX + b.shake + kMarkerX,
                                     b.screenY, kCursorSize, kCursorSize, kMarkerSrcX, 0, kIconSrc,
                                     kIconSrc, kSystemSheetSlot, bc.targetMarkerColour);
        s = Pivoted(s, kBodyPivotX, kBodyPivotY);
        out.Submit(&s);
    }

    const GameTables& tables = mapScene->GetTables();
    for (EnemyBattler& en : battleScene->enemyBattlers) SetCellFields(en, tables);
    const int f =
        v.battleFormation >= 0 && v.battleFormation < kFormationCount ? v.battleFormation : 0;
    for (int e = 0; e < kEnemyCount; ++e) {
        const EnemyBattler& en = battleScene->enemyBattlers[e];
        const SizeClass& size = SizeOf(v.formationSizeClass[f][e]);
        // For class 0 the drop is 3 * (64 + 4) = 204, the same as kMemberShadowY. The shift turns
        // 0xFFFFFFFF into 0x7FFFFFFF, the members' shadow colour, and lets the shadow follow the
        // enemy's colour as it changes.
        const SpriteRecord s =
            PlainSprite(en.screenX, en.screenY + kScale * (size.shadowOffsetY + 4),
                        kScale * size.shadowW, kScale * size.shadowH, size.shadowX, size.shadowY,
                        size.shadowW, size.shadowH, kSystemSheetSlot, en.colour >> 1);
        out.Submit(&s);
    }

    const bool humanoid = v.formationFlag[f] == kHumanoidFlag;
    if (humanoid) {
        if (enemyActs) {
            const int actor = bc.actorId - kFirstEnemyId;
            for (int e = 0; e < actor; ++e) EmitHumanoid(out, e, false);
            const int next = EmitActingEnemy(out) ? actor + 1 : actor;
            for (int e = next; e < kEnemyCount; ++e) EmitHumanoid(out, e, false);
        } else if (running && bc.roundOver == 1 && bc.actorId >= kFirstEnemyId) {
            // After an enemy's last turn nothing else shows the enemies: all
            // of them stand here.
            for (int e = 0; e < kEnemyCount; ++e) EmitHumanoid(out, e, true);
        } else {
            // Stops at the enemy whose id is actorId: with actorId one past kFirstEnemyId, slots 0
            // and 1 are drawn. With a member's id it draws none, and EmitFormationEnemies below
            // takes over.
            for (int e = 0; e < kEnemyCount && kFirstEnemyId + e <= bc.actorId; ++e)
                EmitHumanoid(out, e, true);
        }
    }
    // Other formations are drawn here every frame; a humanoid one only outside a running round or
    // with an actorId below kPartyCount.
    if (!humanoid || bc.actorId < kPartyCount || !running) EmitFormationEnemies(out);
    if (memberActs) EmitHitSpark(out);
}
