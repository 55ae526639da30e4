/*
 * Turns the acting battler's spell or item into one frame's EffectParams and moves the particles'
 * angles in the control block on the way. SelectEffect tests for a fizzle, finds the table row,
 * restarts the trails if that row has just taken over, and then lets Apply copy the row. Angles
 * and pulse build up from call to call in BattleControl and BattleStatics, so a second call within
 * one frame can move them twice. An id without a row gets the defaults and changes neither.
 */
#include "battle_scene/EffectSelector.h"

#include "battle_scene/BattleStatics.h"
#include "battle_scene/EffectActor.h"
#include "battle_scene/EffectTable.h"
#include "data/BattleControl.h"

namespace {

constexpr int kShrinkFrom = 12;  // quarters of a shrinking pulse at p = 0
constexpr int kGrowFrom = 6;
constexpr int kFirstPulsePhase = 6;
constexpr int kLastPulsePhase = 11;

bool FirstFrameOfAction(const BattleControl& bc) {
    return bc.phase == 0 && bc.phaseFrame == 1;
}

int* AngleOf(BattleControl& bc, int angle) {
    switch (angle) {
        case kSpinXY:
            return bc.effectSpinXY;
        case kSpinXZ:
            return bc.effectSpinXZ;
        case kSpinYZ:
            return bc.effectSpinYZ;
        case kQuadAngleZ:
            return bc.effectQuadAngleZ;
        case kQuadAngleY:
            return bc.effectQuadAngleY;
        default:
            return bc.effectQuadAngleX;
    }
}

// Nothing is wrapped here: a lookup such as EffectEngine's Cos masks with 255, so 250 + 11 = 261
// reads entry 5. Particles at or beyond the count keep their old angles.
void UpdateAngles(BattleControl& bc, const AngleSet& set, int particles) {
    for (int a = 0; a < kEffectAngleCount; ++a) {
        const AngleUpdate& u = set.angles[a];
        int* values = AngleOf(bc, a);
        for (int k = 0; k < particles; ++k) {
            if (u.op == AngleOp::Add) values[k] += u.value;
            if (u.op == AngleOp::Set) values[k] = u.value;
        }
    }
}

// A row taking over mid-action lays its trails afresh from the head as it is.
void Restart(BattleControl& bc) {
    for (int k = 0; k < kEffectParticles; ++k) {
        bc.effectSpinXY[k] = 0;
        // Quarter turns of the 256-step circle: 0, 64, 128 and 192.
        bc.effectSpinXZ[k] = k * 64;
        for (int j = 0; j < kEffectTrailPoints; ++j) {
            bc.effectTrailX[k][j] = kParkedX;
            bc.effectTrailY[k][j] = kParkedY;
            bc.effectTrailZ[k][j] = 0;
        }
    }
    bc.effectOrbitStep = kOrbitStepAtStart;
}

// Twelve steps over phases 6 to 11: the pulse ends every action at 12.
void StepPulse(const BattleControl& bc, int& pulse) {
    if (FirstFrameOfAction(bc)) pulse = 0;
    // Two steps in each of six phases take a shrinking scale from 12 down to 0 quarters and a
    // growing one from 6 up to 18.
    if (bc.phase >= kFirstPulsePhase && bc.phase <= kLastPulsePhase &&
        (bc.phaseFrame == 1 || bc.phaseFrame == 5))
        pulse += 1;
}

void Apply(const EffectRow& row, const EffectActor& actor, BattleControl& bc, BattleStatics& st,
           EffectParams& p) {
    p.particleCount = row.particleCount;
    p.trailLength = row.trailLength;
    p.motion = row.motion;
    p.startX = row.startX;
    p.driftY = row.driftY;
    p.stepX = row.stepX;
    p.liftStep = row.liftStep;
    p.wobble = row.wobble;
    p.skipSpinYZ = row.skipSpinYZ;
    p.cellColumn = row.cellColumn;
    p.cellRow = row.cellRow;
    p.flip = row.flip == kFlipByCaster ? (actor.isMember ? 0 : 1) : row.flip;
    if (row.blendMode != kBlendKept) st.effectBlendMode = row.blendMode;
    if (row.scale == EffectScale::Fixed) {
        p.scaleXQuarters = row.scaleXQuarters;
        p.scaleYQuarters = row.scaleYQuarters;
    } else {
        // Stepped before q is taken, so the new size shows on the same frame: pulse 4 gives 8
        // quarters shrinking or 10 growing.
        StepPulse(bc, st.effectPulse);
        const int q = row.scale == EffectScale::Shrinking ? kShrinkFrom - st.effectPulse
                                                          : kGrowFrom + st.effectPulse;
        p.scaleXQuarters = p.scaleYQuarters = q;
    }
    UpdateAngles(bc, EffectAngleSet(row.angleSet), p.particleCount);
}

}  // namespace

EffectParams SelectEffect(const EffectActor& actor, BattleControl& bc, BattleStatics& st) {
    EffectParams p = kDefaultEffect;
    // A spell id wins when both ids are set.
    const bool itemUse = actor.itemId != 0 && actor.magicId == 0;
    // A fizzle returns before Apply, so angles and pulse stand still.
    if ((itemUse && bc.itemOutOfStock == 1) || bc.noPowerWord == 1) {
        p.particleCount = 0;
        p.trailLength = 0;
        st.effectBlendMode = 0;
        return p;
    }
    const EffectRow* row = itemUse ? &ItemEffectRow() : FindEffectRow(actor.magicId, bc.phase);
    if (row == nullptr) return p;
    // Must come before Apply, whose angle updates then work on the fresh spins.
    if (row->restartOnEntry && bc.phase == row->firstPhase && bc.phaseFrame == 0) Restart(bc);
    Apply(*row, actor, bc, st, p);
    return p;
}
