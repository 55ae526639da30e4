/*
 * Queues the quads of the running action's effect. Emit checks that a round is running and that
 * the actor's command has something to show, then DrawAction picks the places by target mode,
 * anchor and motion. Each place becomes a screen point through Anchor, and Figure or Shimmer adds
 * the offsets and angles that the effect engine keeps in the battle control. Nothing here advances
 * the animation, so the engine has to update that state for each frame drawn.
 */
#include "battle_scene/EffectDraw.h"

#include "app/System.h"
#include "battle/BattleTerms.h"
#include "battle/MagicKind.h"
#include "battle_scene/BattleStatics.h"
#include "battle_scene/EffectActor.h"
#include "data/BattleSceneEntity.h"
#include "data/GameTables.h"
#include "data/GameVariables.h"
#include "render/CSetVerTex.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

constexpr int kScale = 3;  // battle art is drawn three times its source size
constexpr int kAnchorViewCentre = 1;
constexpr int kAnchorViewBottom = 2;
constexpr int kViewAnchorDx = -64;
constexpr int kViewAnchorDy = -48;
constexpr int kMemberAnchorX = 48;
constexpr int kMemberAnchorY = 96;
// Half of the 96-pixel quad, so the pivot is its middle.
constexpr float kQuadPivot = 48.0f;
constexpr float kQuarter = 0.25f;
constexpr float kShimmerScaleY = 2.5f;
constexpr int kMarkOtherSide = 1;
constexpr int kMarkOwnSide = 2;

struct Offset {
    int dx, dy;
};
// The enemy anchor by the monster's size class, in source pixels.
constexpr Offset kEnemyAnchor[4] = {{16, 32}, {48, 32}, {16, 72}, {48, 72}};

int InRange(int v, int count) {
    return v >= 0 && v < count ? v : 0;
}

SpriteRecord Quad(int x, int y, int srcX, int srcY) {
    SpriteRecord s = PlainSprite(x, y, kEffectQuadSize, kEffectQuadSize, srcX, srcY,
                                 kEffectCellSize, kEffectCellSize, texslot::kEffectSheetSlot);
    s.pivotX = s.pivotY = kQuadPivot;
    return s;
}

}  // namespace

void EffectDraw::Emit(const EffectParams& p) {
    const BattleControl& bc = battle_.control;
    if (vars_.battleRoundRunning != 1 || bc.roundOver != 0 || bc.battleEndCounter != 0) return;
    // The engine resets trails, angles and colour when phaseFrame is 1. On frame 0 they can still
    // hold the previous action's values, so nothing is drawn yet.
    if (bc.phase == 0 && bc.phaseFrame == 0) return;
    // A negative actorId draws nothing, although ActingBattler would resolve it to an enemy.
    if (bc.actorId >= 0 && bc.actorId < kPartyCount) {
        if (MemberActs(bc.actorId)) DrawAction(p, Side::Party, bc.actorId);
    } else if (bc.actorId >= kPartyCount) {
        const int e = bc.actorEnemyIndex;
        if (e >= 0 && e < kEnemyCount && EnemyActs(e)) DrawAction(p, Side::Enemies, e);
    }
}

// Silence stops a spell's effect but not an item's. While silenceInflicted is 1, even a silenced
// caster's spell is drawn.
bool EffectDraw::MemberActs(int m) const {
    const PartyBattler& b = battle_.partyBattlers[m];
    if (b.knockedOut != 0) return false;
    const int command = vars_.memberCommand[m];
    return command == kCommandItem ||
           (command == kCommandMagic && (b.silenced == 0 || battle_.control.silenceInflicted == 1));
}

// Reads the command from the enemy's current action slot, since an enemy keeps its magic and item
// flags per slot; members have a single command instead.
bool EffectDraw::EnemyActs(int e) const {
    const BattleControl& bc = battle_.control;
    const EnemyBattler& b = battle_.enemyBattlers[e];
    if (b.knockedOut != 0) return false;
    const int s = InRange(bc.enemyActionSlot, kActionSlotCount);
    return (b.actMagic[s] == 1 && (b.silenced == 0 || bc.silenceInflicted == 1)) ||
           b.actItem[s] == 1;
}

void EffectDraw::DrawAction(const EffectParams& p, Side side, int caster) {
    const BattleControl& bc = battle_.control;
    const EffectActor a = ActingBattler(battle_);
    const Side other = side == Side::Party ? Side::Enemies : Side::Party;
    const bool anchored =
        bc.effectAnchor == kAnchorViewCentre || bc.effectAnchor == kAnchorViewBottom;
    // The fixed point for effects that belong to the view and not to a battler. In a view of 640
    // by 480 the centre anchor gives (256, 192) and the bottom anchor (256, 432).
    const Point view{
        screen_.viewWidth / 2 + kViewAnchorDx,
        (bc.effectAnchor == kAnchorViewCentre ? screen_.viewHeight / 2 : screen_.viewHeight) +
            kViewAnchorDy};
    // Values of allTargets or ownSide other than 0 and 1 match neither branch and draw nothing.
    if (a.allTargets == 0 && (a.ownSide == 0 || a.ownSide == 1)) {
        if (a.ownSide == 1) {
            // A spell turned back onto its caster's side: the reflector shimmers.
            const int r = bc.reflected;
            // The mark tells which side the index in reflected belongs to, seen from the caster;
            // with any other mark there is no shimmer.
            if (bc.reflectMark[0] == kMarkOtherSide) Shimmer(Anchor(other, r));
            if (bc.reflectMark[0] == kMarkOwnSide) Shimmer(Anchor(side, r));
        }
        // The order of these tests matters. A view anchor overrides every motion, and a seeking
        // figure is placed at its caster because its trail holds distances flown from there;
        // placing it at the target would count the way twice.
        if (anchored)
            Figure(p, view);
        else if (p.motion == EffectMotion::Seek)
            Figure(p, Anchor(side, caster));
        else if (a.ownSide == 1)
            Figure(p, Anchor(side, a.allyTarget));
        else
            Figure(p, Anchor(other, a.foeTarget));
    } else if (a.allTargets == 1 && (a.ownSide == 0 || a.ownSide == 1)) {
        if (anchored)
            Figure(p, view);
        else
            DrawAllTargets(p, side, caster, a.magicId, a.ownSide == 1 ? side : other);
    }
}

void EffectDraw::DrawAllTargets(const EffectParams& p, Side casterSide, int caster, int magicId,
                                Side targets) {
    const BattleControl& bc = battle_.control;
    const Side others = targets == Side::Party ? Side::Enemies : Side::Party;
    const int targetCount = targets == Side::Party ? kPartyCount : kEnemyCount;
    const int otherCount = others == Side::Party ? kPartyCount : kEnemyCount;
    for (int t = 0; t < targetCount; ++t) {
        // A reflecting target gets the shimmer in place of the figure.
        if (!Standing(targets, t)) continue;
        if (Reflecting(targets, t))
            Shimmer(Anchor(targets, t));
        else
            Figure(p, Anchor(targets, t));
    }
    const int kind = tables_.magic[InRange(magicId, kMagicRecordCapacity)].kind;
    // This kind also shows on the standing battlers of the opposite side, without the reflect test
    // used above.
    if (kind == kMagicRelease) {
        for (int t = 0; t < otherCount; ++t)
            if (Standing(others, t)) Figure(p, Anchor(others, t));
    }
    const bool memberCaster = casterSide == Side::Party;
    const bool onParty = targets == Side::Party;
    // One of four flags applies, chosen by the caster's side and the targets' side: a member
    // casting on the enemies reads memberAllReflectedByEnemy. When it is set, the figure also
    // appears on the caster, provided the caster still stands.
    const int reflectedBack =
        memberCaster ? (onParty ? bc.memberAllReflectedByMember : bc.memberAllReflectedByEnemy)
                     : (onParty ? bc.enemyAllReflectedByMember : bc.enemyAllReflectedByEnemy);
    if (reflectedBack == 1 && Standing(casterSide, caster)) Figure(p, Anchor(casterSide, caster));
}

// Offsets in source pixels are multiplied by the drawing scale, while the member constants are
// already screen pixels. An enemy of size class 0 is anchored 48 right and 96 down from its screen
// position, one of class 3 at 144 and 216. An unknown class uses class 0.
EffectDraw::Point EffectDraw::Anchor(Side side, int index) const {
    if (side == Side::Party) {
        const PartyBattler& b = battle_.partyBattlers[InRange(index, kPartyCount)];
        return {b.screenX + kScale * b.rowOffsetX + kMemberAnchorX, b.screenY + kMemberAnchorY};
    }
    const int e = InRange(index, kEnemyCount);
    const EnemyBattler& b = battle_.enemyBattlers[e];
    const int f = InRange(vars_.battleFormation, kFormationCount);
    const int sizeClass = vars_.formationSizeClass[f][e];
    const Offset o = kEnemyAnchor[sizeClass >= 0 && sizeClass < 4 ? sizeClass : 0];
    return {b.screenX + kScale * o.dx, b.screenY + kScale * o.dy};
}

bool EffectDraw::Standing(Side side, int index) const {
    return side == Side::Party ? IsStanding(battle_.partyBattlers[InRange(index, kPartyCount)])
                               : IsStanding(battle_.enemyBattlers[InRange(index, kEnemyCount)]);
}

bool EffectDraw::Reflecting(Side side, int index) const {
    return side == Side::Party ? battle_.partyBattlers[InRange(index, kPartyCount)].reflect == 1
                               : battle_.enemyBattlers[InRange(index, kEnemyCount)].reflect == 1;
}

// Trail points are offsets from the given place, which lets one set of trails be drawn at several
// targets in the same frame. Within a particle the oldest point is submitted first and the newest
// last. Scales come in quarters: 4 is natural size and 6 is one and a half.
void EffectDraw::Figure(const EffectParams& p, Point at) {
    const BattleControl& bc = battle_.control;
    for (int k = 0; k < p.particleCount; ++k) {
        for (int j = 0; j < p.trailLength; ++j) {
            SpriteRecord s = Quad(at.x + bc.effectTrailX[k][j], at.y + bc.effectTrailY[k][j],
                                  kEffectCellSize * p.cellColumn, kEffectCellSize * p.cellRow);
            s.scaleX = static_cast<float>(p.scaleXQuarters) * kQuarter;
            s.scaleY = static_cast<float>(p.scaleYQuarters) * kQuarter;
            s.flip = p.flip;
            s.angleX = bc.effectQuadAngleX[k];
            s.angleY = bc.effectQuadAngleY[k];
            s.angleZ = bc.effectQuadAngleZ[k];
            s.blendMode = statics_.effectBlendMode;
            s.colour = statics_.effectColour;
            out_.Submit(&s);
        }
    }
}

// Takes its count from kEffectParticles and not from the effect's parameters, and uses only point
// 0 of each particle, because the shimmer has no trail.
void EffectDraw::Shimmer(Point at) {
    const BattleControl& bc = battle_.control;
    for (int k = 0; k < kEffectParticles; ++k) {
        SpriteRecord s = Quad(at.x + bc.shimmerPointX[k][0], at.y + bc.shimmerPointY[k][0],
                              kShimmerCellX, kShimmerCellY);
        s.scaleY = kShimmerScaleY;
        s.angleX = bc.shimmerQuadAngleX[k];
        s.angleY = bc.shimmerQuadAngleY[k];
        s.angleZ = bc.shimmerQuadAngleZ[k];
        s.blendMode = statics_.shimmerBlendMode;
        s.colour = statics_.shimmerColour;
        out_.Submit(&s);
    }
}
