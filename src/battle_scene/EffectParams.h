// What the effect animation of a magic or item action looks like in one frame:
// the parameters the selector hands to the motion and the drawing, and the
// shape of the table rows it takes them from.
#pragma once
#include <cstdint>

// How the head of an effect moves.
enum class EffectMotion : uint8_t {
    Orbit,  // circles about the anchor; particles are the head spun apart
    Drift,  // a straight line; the trail rises or falls
    Seek,   // flies from the caster towards its target
    Sweep,  // flies sideways from the target
};

// The six per-particle angles, in the order of the angle updates.
enum EffectAngle : uint8_t {
    kSpinXY,
    kSpinXZ,
    kSpinYZ,
    kQuadAngleZ,
    kQuadAngleY,
    kQuadAngleX,
    kEffectAngleCount,
};

enum class AngleOp : uint8_t { Keep, Add, Set };

struct AngleUpdate {
    AngleOp op = AngleOp::Keep;
    int16_t value = 0;
};

// One frame's change of each of a particle's six angles.
struct AngleSet {
    AngleUpdate angles[kEffectAngleCount];
};

struct EffectParams {
    int particleCount = 4;  // 0 draws no particles
    int trailLength = 96;   // points per particle, the newest at trailLength - 1
    EffectMotion motion = EffectMotion::Drift;
    int startX = 144;  // the head's x at the start: orbit radius or drift start
    int driftY = 48;   // the drift head's y before the spins
    int stepX = 0;     // drift: per-frame change of the head's x
    int liftStep = 0;  // drift: per-frame rise of the trail
    bool wobble = false;
    bool skipSpinYZ = false;
    int cellColumn = 0;  // source cell of the quads, in 32-texel cells
    int cellRow = 0;
    int scaleXQuarters = 4;
    int scaleYQuarters = 4;
    int flip = 0;
};

// How a row's scale is given: fixed, or following the pulse counter p.
enum class EffectScale : uint8_t {
    Fixed,
    Shrinking,  // 12 - p quarters on both axes
    Growing,    // 6 + p quarters on both axes
};

constexpr int kFlipByCaster = -1;  // 0 for a member caster, 1 for an enemy
constexpr int kBlendKept = -1;     // the row leaves the blend mode as it was

// One row of the effect table.
struct EffectRow {
    int16_t magicId;
    // The row holds from this phase on; a later row of the same id takes
    // over at its own first phase.
    int8_t firstPhase;
    EffectMotion motion;
    int8_t particleCount;
    int8_t trailLength;
    int8_t cellColumn, cellRow;
    EffectScale scale;
    int8_t scaleXQuarters, scaleYQuarters;  // Fixed scale only
    int8_t flip;                            // 0, 2 or kFlipByCaster
    int8_t blendMode;                       // 0, 1 or kBlendKept
    int16_t startX, driftY, stepX, liftStep;
    int8_t angleSet;  // 1..34
    bool wobble;
    bool skipSpinYZ;
    // On the frame the row takes over (its first phase, frame 0) the
    // particles start again from where the previous row left the head.
    bool restartOnEntry;
};
