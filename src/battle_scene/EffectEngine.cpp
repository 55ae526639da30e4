/*
 * Advances the effect animation by one frame per Update and returns the parameters the drawing
 * needs. The selector chooses a motion, MoveHead lays the newest trail point of each particle, and
 * SpinAndShift turns that point and moves the trail along. Start then resets everything on an
 * action's first frame, after which the orbit slows, the colours fade and the shimmer turns. The
 * state lives in the battle control and the battle statics, so it carries over between calls, and
 * the order inside Update is part of the result.
 */
#include "battle_scene/EffectEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle_scene/BattleStatics.h"
#include "battle_scene/EffectActor.h"
#include "battle_scene/EffectSelector.h"
#include "data/BattleSceneEntity.h"

namespace {

// Angles are whole numbers with 256 to the full circle, so 64 is a quarter turn and 128 points
// left.
constexpr int kTurn = 256;
constexpr double kFlightStep = 32.0;  // pixels a frame
constexpr int kDirectionRight = 0;
constexpr int kDirectionLeft = 128;
constexpr float kWobbleHeight = 120.0f;
constexpr float kWobblePeriod = 3.0f;
constexpr int kLastLateFlightId = 102;  // these fly from phase 5, later ids at once
constexpr int kFlightPhase = 5;
constexpr uint32_t kFadeStep = 0x06000000;
constexpr uint32_t kTransparentWhite = 0x00FFFFFF;
constexpr int kShimmerSpin = 16;
constexpr int kTiltX = 20;

int Truncate(double v) {
    return static_cast<int>(v);
}

bool FirstFrameOfAction(const BattleControl& bc) {
    return bc.phase == 0 && bc.phaseFrame == 1;
}

// The one wrap the angle steps need: a value of 256..511 comes back into range,
// a negative one stands at 0.
void Wrap(int& angle) {
    if (angle >= kTurn) angle -= kTurn;
    if (angle < 0) angle = 0;
}

// The comparison is on the whole colour word: anything above 0x00FFFFFF still has some alpha. Each
// call in the fading phases takes 6 off the alpha and leaves the colour bits alone.
void Fade(uint32_t& colour, int phase) {
    if (phase >= kFirstFadePhase && colour > kTransparentWhite) colour -= kFadeStep;
}

}  // namespace

EffectParams EffectEngine::Update() {
    BattleControl& bc = battle_.control;
    const EffectActor actor = ActingBattler(battle_);
    EffectParams p = SelectEffect(actor, bc, statics_);
    // The counts index fixed arrays in the battle control, here and later in EffectDraw, so they
    // are limited once before anyone uses them.
    p.particleCount = std::clamp(p.particleCount, 0, kEffectParticles);
    p.trailLength = std::clamp(p.trailLength, 0, kEffectTrailPoints);
    if (p.trailLength == 0) p.particleCount = 0;  // no newest point to lay

    // Brings the angles into range before SpinAndShift uses them.
    for (int k = 0; k < p.particleCount; ++k) {
        for (int* angles : {bc.effectSpinXY, bc.effectSpinXZ, bc.effectSpinYZ, bc.effectQuadAngleZ,
                            bc.effectQuadAngleY, bc.effectQuadAngleX})
            Wrap(angles[k]);
    }
    MoveHead(p, actor);
    SpinAndShift(p);
    // Has to follow the motion: what MoveHead and SpinAndShift just did with the previous action's
    // state is overwritten, and the first frame shows parked points.
    if (FirstFrameOfAction(bc)) Start(p);

    // The orbit slows quickly and then keeps creeping: 100 goes to 34, 12, 5, 3 and 2, where (2 +
    // 4) / 3 gives 2 again.
    bc.effectOrbitStep = (bc.effectOrbitStep + 4) / 3;
    if (bc.effectOrbitStep >= kTurn) bc.effectOrbitStep -= kTurn;
    if (bc.effectOrbitStep < 0) bc.effectOrbitStep += kTurn;

    Fade(statics_.effectColour, bc.phase);
    StepShimmer();
    return p;
}

void EffectEngine::MoveHead(const EffectParams& p, const EffectActor& actor) {
    BattleControl& bc = battle_.control;
    const int newest = p.trailLength - 1;
    switch (p.motion) {
        case EffectMotion::Orbit: {
            const int a = bc.effectOrbitStep;
            // Both old coordinates are kept, because the second formula needs the x from before
            // the turn.
            const int x = bc.effectHeadX, y = bc.effectHeadY;
            bc.effectHeadX = Truncate(Cos(a) * x - Sin(a) * y);
            bc.effectHeadY = Truncate(Cos(a) * y + Sin(a) * x);
            for (int k = 0; k < p.particleCount; ++k) {
                bc.effectTrailX[k][newest] = bc.effectHeadX;
                bc.effectTrailY[k][newest] = bc.effectHeadY;
                bc.effectTrailZ[k][newest] = bc.effectHeadZ;
            }
            break;
        }
        case EffectMotion::Drift:
            // The point takes the head's x before this frame's step. The head's y is not laid
            // here; SpinAndShift subtracts it later as the lift.
            for (int k = 0; k < p.particleCount; ++k) {
                bc.effectTrailX[k][newest] = bc.effectHeadX;
                bc.effectTrailY[k][newest] = p.driftY;
                bc.effectTrailZ[k][newest] = 0;
            }
            bc.effectHeadX += p.stepX;
            bc.effectHeadY += p.liftStep;
            break;
        case EffectMotion::Seek:
        case EffectMotion::Sweep:
            FlySeekHead(p, actor);
            break;
    }
}

void EffectEngine::FlySeekHead(const EffectParams& p, const EffectActor& actor) {
    BattleControl& bc = battle_.control;
    const bool late = actor.magicId <= kLastLateFlightId;
    // Until the flight phase the head stands still, while SpinAndShift goes on shifting the trail.
    if (late && bc.phase < kFlightPhase) return;
    // For ids up to 102 the flight starts on frame 0 of phase 5, for later ids on the action's
    // first frame. Start then overwrites the integer head but not seekHeadX and seekHeadY, so the
    // next frame continues from the step already made.
    const bool takeOff =
        late ? bc.phase == kFlightPhase && bc.phaseFrame == 0 : FirstFrameOfAction(bc);
    if (takeOff) {
        statics_.seekHeadX = statics_.seekHeadY = 0.0;
        statics_.seekWobble = 0;
    }
    int d = kDirectionLeft;
    if (p.motion == EffectMotion::Sweep) {
        d = actor.HitsWholeParty() ? kDirectionRight : kDirectionLeft;
    } else if (actor.allTargets == 0) {
        // Screen y grows downwards, so the difference is negated here and the sine is subtracted
        // below. Adding 256 keeps the value positive before the remainder: a target up and right
        // at 45 degrees gives 288 and so 32, one straight below gives 192.
        const double angle = std::atan2(-static_cast<double>(actor.targetY - actor.casterY),
                                        static_cast<double>(actor.targetX - actor.casterX));
        d = Truncate(angle / std::numbers::pi * 128.0 + 256.0) % kTurn;
    }
    // The head is summed in doubles; summing the truncated integers would lose a fraction each
    // frame and bend slanted flights.
    statics_.seekHeadX += Cos(d) * kFlightStep;
    statics_.seekHeadY -= Sin(d) * kFlightStep;
    bc.effectHeadX = Truncate(statics_.seekHeadX);
    bc.effectHeadY = Truncate(statics_.seekHeadY);
    if (p.wobble) {
        // Added to the integer head only: the swing does not build up.
        const float swing =
            kWobbleHeight * std::sin(static_cast<float>(statics_.seekWobble) / kWobblePeriod);
        bc.effectHeadY += static_cast<int>(swing);
        statics_.seekWobble += 1;
    }
    const int newest = p.trailLength - 1;
    for (int k = 0; k < p.particleCount; ++k) {
        bc.effectTrailX[k][newest] = bc.effectHeadX;
        bc.effectTrailY[k][newest] = bc.effectHeadY;
        bc.effectTrailZ[k][newest] = 0;
    }
}

void EffectEngine::SpinAndShift(const EffectParams& p) {
    BattleControl& bc = battle_.control;
    const int newest = p.trailLength - 1;
    const bool spun = p.motion == EffectMotion::Orbit || p.motion == EffectMotion::Drift;
    for (int k = 0; k < p.particleCount; ++k) {
        int* xs = bc.effectTrailX[k];
        int* ys = bc.effectTrailY[k];
        int* zs = bc.effectTrailZ[k];
        // Seek and Sweep skip the turning, since their points already lie on the flight path.
        if (spun) {
            // The turns are chained, XY first, then XZ, then YZ, each fed by the result before it;
            // changing the order changes the figure.
            const int x = xs[newest], y = ys[newest], z = zs[newest];
            const int a = bc.effectSpinXY[k], b = bc.effectSpinXZ[k], c = bc.effectSpinYZ[k];
            const int x1 = Truncate(Cos(a) * x - Sin(a) * y);
            const int y1 = Truncate(Sin(a) * x + Cos(a) * y);
            const int x2 = Truncate(Cos(b) * x1 + Sin(b) * z);
            const int z2 = Truncate(Cos(b) * z - Sin(b) * x1);
            xs[newest] = x2;
            if (p.skipSpinYZ) {
                ys[newest] = y1;
                zs[newest] = z2;
            } else {
                ys[newest] = Truncate(Cos(c) * y1 - Sin(c) * z2);
                zs[newest] = Truncate(Cos(c) * z2 + Sin(c) * y1);
            }
            // Subtracted after the turns, so the lift goes straight up the screen whatever the
            // particle's spin.
            if (p.motion == EffectMotion::Drift) ys[newest] -= bc.effectHeadY;
        }
        // Copies from the oldest point upwards, so each value is read before it is overwritten. In
        // a trail of four, point 0 is dropped and points 2 and 3 end up equal until MoveHead lays
        // a new newest point.
        for (int j = 0; j < newest; ++j) {
            xs[j] = xs[j + 1];
            ys[j] = ys[j + 1];
            zs[j] = zs[j + 1];
        }
    }
}

void EffectEngine::Start(const EffectParams& p) {
    BattleControl& bc = battle_.control;
    for (int k = 0; k < kEffectParticles; ++k) {
        bc.effectSpinXY[k] = 0;
        // Neighbouring particles start a quarter turn apart: 0, 64, 128 and so on.
        bc.effectSpinXZ[k] = k * 64;
        bc.effectSpinYZ[k] = kTiltX;
        bc.effectQuadAngleZ[k] = 0;
        bc.effectQuadAngleY[k] = k * 64;
        bc.effectQuadAngleX[k] = kTiltX;
    }
    for (int k = 0; k < p.particleCount; ++k) {
        for (int j = 0; j < p.trailLength; ++j) {
            bc.effectTrailX[k][j] = kParkedX;
            bc.effectTrailY[k][j] = kParkedY;
            bc.effectTrailZ[k][j] = 0;
        }
    }
    bc.effectHeadX = p.startX;
    bc.effectHeadY = 0;
    bc.effectOrbitStep = kOrbitStepAtStart;
    // Undoes the fade of the previous action; without it the next effect would start as
    // transparent as the last one ended.
    statics_.effectColour = kEffectColourAtStart;
}

void EffectEngine::StepShimmer() {
    BattleControl& bc = battle_.control;
    for (int k = 0; k < kEffectParticles; ++k) {
        // Sixteen units a call make a full turn in sixteen calls; 240 becomes 256, which Wrap
        // brings back to 0.
        bc.shimmerQuadAngleY[k] += kShimmerSpin;
        bc.shimmerQuadAngleX[k] = kTiltX;
        Wrap(bc.shimmerQuadAngleZ[k]);
        Wrap(bc.shimmerQuadAngleY[k]);
        Wrap(bc.shimmerQuadAngleX[k]);
        // Zero offsets put the shimmer right on its anchor. On an action's first frame the block
        // below replaces them with the parked position, so it has to come afterwards.
        bc.shimmerPointX[k][0] = bc.shimmerPointY[k][0] = bc.shimmerPointZ[k][0] = 0;
    }
    statics_.shimmerBlendMode = 0;
    if (FirstFrameOfAction(bc)) {
        for (int k = 0; k < kEffectParticles; ++k) {
            bc.shimmerQuadAngleZ[k] = 0;
            bc.shimmerQuadAngleY[k] = k * 64;
            bc.shimmerQuadAngleX[k] = kTiltX;
            bc.shimmerPointX[k][0] = kParkedX;
            bc.shimmerPointY[k][0] = kParkedY;
            bc.shimmerPointZ[k][0] = 0;
        }
        statics_.shimmerColour = kEffectColourAtStart;
    }
    Fade(statics_.shimmerColour, bc.phase);
}
