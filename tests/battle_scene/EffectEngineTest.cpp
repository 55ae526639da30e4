/*
 * Drives the effect engine on a bare battle entity, with no drawing. A cast helper puts the clock
 * at phase 0, frame 1; Frame runs one update, Tick moves the clock, and the tests compare heads,
 * trails, angles and colours in BattleControl and BattleStatics with worked numbers. A new engine
 * is built for each frame, so what carries over lies in those two objects. Updates must come once
 * per tick and in order, because trails, spins and fades build on the frame before.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "battle_scene/BattleStatics.h"
#include "battle_scene/EffectEngine.h"
#include "battle_scene/EffectSelector.h"
#include "data/BattleSceneEntity.h"

namespace {

// One action on the effect engine alone: a caster, its target, the action
// clock stepped as the round controller steps it.
class EffectEngineTest : public ::testing::Test {
  protected:
    EffectEngineTest() {
        // 256 steps make a full turn, with cosines in the first half of the table and sines in the
        // second. A quarter turn is k = 64, where trig[64] is about 0 and trig[320] is 1.
        for (int k = 0; k < 256; ++k) {
            trig[k] = std::cos(k * std::numbers::pi / 128);
            trig[256 + k] = std::sin(k * std::numbers::pi / 128);
        }
        PartyBattler& m = battle->partyBattlers[0];
        // Caster and target lie 600 pixels apart in x and level in y, so a flight from one to the
        // other runs straight left.
        m.screenX = 900;
        m.screenY = 300;
        EnemyBattler& e = battle->enemyBattlers[1];
        e.screenX = 300;
        e.screenY = 300;
    }
    BattleControl& bc() { return battle->control; }
    PartyBattler& member(int m) { return battle->partyBattlers[m]; }
    EnemyBattler& enemy(int e) { return battle->enemyBattlers[e]; }

    // Member 0 on enemy 1, to its left: the first frame of the action is next.
    void MemberCasts(int magicId, int itemId = 0) {
        member(0).magicId[0] = magicId;
        member(0).itemId[0] = itemId;
        member(0).foeTarget[0] = 1;
        bc().actorId = 0;
        bc().phase = 0;
        bc().phaseFrame = 1;
    }
    // Enemy 2 on every member.
    void EnemyCastsOnParty(int magicId) {
        EnemyBattler& e = enemy(2);
        e.magicId[0] = magicId;
        e.actMagic[0] = 1;
        e.allTargets[0] = 1;
        // Enemy ids follow those of the five members, so enemy 2 acts as id 7.
        bc().actorId = 5 + 2;
        bc().actorEnemyIndex = 2;
        bc().phase = 0;
        bc().phaseFrame = 1;
    }
    EffectParams Frame() { return EffectEngine(*battle, trig, statics).Update(); }
    void Tick() {
        if (++bc().phaseFrame == 8) {
            ++bc().phase;
            bc().phaseFrame = 0;
        }
    }
    // Every frame of the action from the current one up to (phase, frame).
    EffectParams RunTo(int phase, int frame) {
        // Updates the current frame before the first tick, which suits an action that has not run
        // yet. After an earlier Frame() it would update the same frame twice; ContinueTo ticks
        // first for that case.
        EffectParams p = Frame();
        while (bc().phase != phase || bc().phaseFrame != frame) {
            Tick();
            p = Frame();
        }
        return p;
    }
    // The frames after the current one, up to (phase, frame).
    EffectParams ContinueTo(int phase, int frame) {
        EffectParams p;
        do {
            Tick();
            p = Frame();
        } while (bc().phase != phase || bc().phaseFrame != frame);
        return p;
    }
    std::array<int, 3> Newest(int k, const EffectParams& p) {
        const int j = p.trailLength - 1;
        return {bc().effectTrailX[k][j], bc().effectTrailY[k][j], bc().effectTrailZ[k][j]};
    }

    std::unique_ptr<BattleSceneEntity> battle = std::make_unique<BattleSceneEntity>();
    double trig[512];
    BattleStatics statics;
};

enum class Cast { OnEnemyLeft, OnEnemyBelowLeft, EnemyOnParty };

struct MotionCase {
    const char* what;
    int magicId;
    Cast cast;
    int phase, frame;  // the last frame run
    int headX, headY;
    std::array<int, 3> newest;  // particle 0's newest point
    int orbitStep;
};

TEST_F(EffectEngineTest, HeadNewestPointAndOrbitStepOfTheWorkedExamples) {
    // Id 1 starts its head at x 36; a turn by 65 of 256 steps, about 91 degrees, gives x -0.9 and
    // y just under 36, cut to (0, 35). Id 80 moves its head by its row's stepX of -2 and liftStep
    // of 2, from (480, 0) to (478, 2). A seek covers 32 pixels a frame: (-32, 0) straight left,
    // and at 45 degrees 32 * 0.707 = 22.6, cut to 22 on each axis.
    const MotionCase cases[] = {
        {"orbit start", 1, Cast::OnEnemyLeft, 0, 1, 36, 0, {kParkedX, kParkedY, 0}, 65},
        {"orbit turned by 65", 1, Cast::OnEnemyLeft, 0, 2, 0, 35, {0, 30, 16}, 23},
        {"drift start", 80, Cast::OnEnemyLeft, 0, 1, 480, 0, {kParkedX, kParkedY, 0}, 65},
        {"drift one step", 80, Cast::OnEnemyLeft, 0, 2, 478, 2, {462, 143, -67}, 23},
        {"seek waits for phase 5", 89, Cast::OnEnemyLeft, 4, 7, 144, 0, {kParkedX, kParkedY, 0}, 2},
        {"seek takes off", 89, Cast::OnEnemyLeft, 5, 0, -32, 0, {-32, 0, 0}, 2},
        {"seek flies on", 89, Cast::OnEnemyLeft, 5, 1, -64, 0, {-64, 0, 0}, 2},
        {"seek down and left", 89, Cast::OnEnemyBelowLeft, 5, 0, -22, 22, {-22, 22, 0}, 2},
        {"seek wobbles", 93, Cast::OnEnemyLeft, 5, 1, -64, 39, {-64, 39, 0}, 2},
        {"wobble does not build up", 93, Cast::OnEnemyLeft, 5, 2, -96, 74, {-96, 74, 0}, 2},
        {"sweep of a member on one enemy", 94, Cast::OnEnemyLeft, 5, 0, -32, 0, {-32, 0, 0}, 2},
        {"sweep of an enemy on the party", 94, Cast::EnemyOnParty, 5, 0, 32, 0, {32, 0, 0}, 2},
        {"late ids fly from the start", 104, Cast::OnEnemyLeft, 0, 2, -64, 0, {-64, 0, 0}, 23},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.what);
        battle->Reset();
        statics = {};
        member(0).screenX = 900;
        member(0).screenY = 300;
        enemy(1).screenX = 300;
        // At y 900 the target is 600 down as well as 600 left, which makes the 45 degree flight.
        enemy(1).screenY = c.cast == Cast::OnEnemyBelowLeft ? 900 : 300;
        if (c.cast == Cast::EnemyOnParty)
            EnemyCastsOnParty(c.magicId);
        else
            MemberCasts(c.magicId);
        const EffectParams p = RunTo(c.phase, c.frame);
        EXPECT_EQ(bc().effectHeadX, c.headX);
        EXPECT_EQ(bc().effectHeadY, c.headY);
        EXPECT_EQ(Newest(0, p), c.newest);
        EXPECT_EQ(bc().effectOrbitStep, c.orbitStep);
        EXPECT_EQ(bc().effectHeadZ, 0);
    }
}

TEST_F(EffectEngineTest, OrbitStepWhipsRoundThenSettles) {
    MemberCasts(3);
    std::vector<int> steps;
    for (int i = 0; i < 8; ++i) {
        Frame();
        steps.push_back(bc().effectOrbitStep);
        Tick();
    }
    // Each value is 2 plus a third, rounded down, of the previous one's excess over 2: 65 gives 63
    // / 3 + 2 = 23, then 21 / 3 + 2 = 9 and 7 / 3 + 2 = 4. At 2 the excess is gone, so the orbit
    // goes on turning by 2 a frame.
    EXPECT_EQ(steps, (std::vector<int>{65, 23, 9, 4, 2, 2, 2, 2}));
}

TEST_F(EffectEngineTest, ParticlesAndShimmerFadeToTransparentOverTwentyOneFramesFromPhase9) {
    MemberCasts(45);
    RunTo(8, 7);
    EXPECT_EQ(statics.effectColour, 0x7EFFFFFFu);
    EXPECT_EQ(statics.shimmerColour, 0x7EFFFFFFu);
    // Enters (9, 0), the first fading frame. The alpha falls by 6, from 0x7E = 126 to 0x78 = 120,
    // and so reaches 0 after 126 / 6 = 21 frames.
    Tick();
    Frame();
    EXPECT_EQ(statics.effectColour, 0x78FFFFFFu);
    for (int i = 1; i < 21; ++i) {
        Tick();
        Frame();
    }
    EXPECT_EQ(statics.effectColour, 0x00FFFFFFu);
    // Three more frames, to show that the alpha stays at 0 and does not wrap round to a high
    // value.
    ContinueTo(11, 7);
    EXPECT_EQ(statics.effectColour, 0x00FFFFFFu);
    EXPECT_EQ(statics.shimmerColour, 0x00FFFFFFu);
    // The next action starts opaque again.
    MemberCasts(45);
    Frame();
    EXPECT_EQ(statics.effectColour, 0x7EFFFFFFu);
    EXPECT_EQ(statics.shimmerColour, 0x7EFFFFFFu);
}

TEST_F(EffectEngineTest, AnglesWrapOnceIntoRangeAndNegativesStandAtZero) {
    struct WrapCase {
        // Points into the live BattleControl, so a value can be planted before the frame and read
        // after it.
        int* angle;
        int before, after;  // id 45 steps spin XZ and quad Y by 16
    };
    MemberCasts(45);
    RunTo(1, 3);
    // 250 + 16 = 266 becomes 10. Just one turn is taken off, so 511 + 16 = 527 becomes 271 and not
    // 15. Angles that take no step are brought into range as well: 300 becomes 44 and -7 becomes
    // 0.
    const WrapCase cases[] = {
        {&bc().effectSpinXZ[0], 250, 10},      {&bc().effectQuadAngleY[1], 240, 0},
        {&bc().effectQuadAngleY[2], 511, 271}, {&bc().effectSpinXY[3], -7, 0},
        {&bc().effectQuadAngleZ[0], 300, 44},  {&bc().effectQuadAngleZ[1], 255, 255},
    };
    for (const WrapCase& c : cases) *c.angle = c.before;
    Tick();
    Frame();
    for (const WrapCase& c : cases) EXPECT_EQ(*c.angle, c.after) << c.before;
}

TEST_F(EffectEngineTest, TrailsShiftWithTheirTwoNewestPointsEqual) {
    for (int id : {11, 116, 18}) {  // trails of 1, 2 and 10 points
        SCOPED_TRACE(id);
        battle->Reset();
        MemberCasts(id);
        EffectParams p = Frame();
        for (int i = 0; i < 30; ++i) {
            Tick();
            p = Frame();
            const int last = p.trailLength - 1;
            for (int k = 0; k < p.particleCount; ++k) {
                EXPECT_NE(bc().effectTrailX[k][last], kParkedX);
                // A one-point trail has no second newest point, and last - 1 would fall outside
                // the array.
                if (last == 0) continue;
                EXPECT_EQ(bc().effectTrailX[k][last - 1], bc().effectTrailX[k][last]);
                EXPECT_EQ(bc().effectTrailY[k][last - 1], bc().effectTrailY[k][last]);
            }
        }
        // Older points are the earlier newest ones, oldest first.
        if (p.trailLength == 10) {
            // Slots 8 and 9 hold the same point now. The next update moves it to slot 7 and puts
            // the new point into both 8 and 9.
            const int before = bc().effectTrailY[0][8];
            Tick();
            Frame();
            EXPECT_EQ(bc().effectTrailY[0][7], before);
        }
    }
}

// Adds nothing to the fixture; it gives the tests of the row choice a suite name of their own.
class EffectSelectorTest : public EffectEngineTest {};

TEST_F(EffectSelectorTest, ItemRowUnlessTheItemRanOutOrThePowerFailed) {
    // Starts at 1, so that the 0 found afterwards must have been written by the item's update.
    statics.effectBlendMode = 1;
    MemberCasts(0, 7);
    EffectParams p = Frame();
    EXPECT_EQ(p.particleCount, 4);
    EXPECT_EQ(p.trailLength, 15);
    EXPECT_EQ(p.motion, EffectMotion::Orbit);
    EXPECT_EQ(p.cellColumn, 6);
    EXPECT_EQ(statics.effectBlendMode, 0);

    statics.effectBlendMode = 1;
    // An item that ran out shows no particles, yet the blend mode is still set back to 0.
    bc().itemOutOfStock = 1;
    MemberCasts(0, 7);
    p = Frame();
    EXPECT_EQ(p.particleCount, 0);
    EXPECT_EQ(statics.effectBlendMode, 0);

    bc().itemOutOfStock = 0;
    bc().noPowerWord = 1;
    MemberCasts(51);
    EXPECT_EQ(Frame().particleCount, 0);
}

TEST_F(EffectSelectorTest, IdsWithoutARowRunTheDefaultsAndKeepTheBlendMode) {
    MemberCasts(51);
    Frame();
    EXPECT_EQ(statics.effectBlendMode, 1);
    // Id 8 has no table row, so the blend mode of 1 left by id 51 stays, while size, motion and
    // scale come from the defaults. A scale of 4 quarters is the plain size.
    MemberCasts(8);
    const EffectParams p = Frame();
    EXPECT_EQ(statics.effectBlendMode, 1);
    EXPECT_EQ(p.particleCount, 4);
    EXPECT_EQ(p.trailLength, 96);
    EXPECT_EQ(p.motion, EffectMotion::Drift);
    EXPECT_EQ(p.startX, 144);
    EXPECT_EQ(p.driftY, 48);
    EXPECT_EQ(p.scaleXQuarters, 4);
    MemberCasts(0, 3);
    Frame();
    EXPECT_EQ(statics.effectBlendMode, 0);
}

TEST_F(EffectSelectorTest, Id75TurnsFromOrbitToDriftAndLaysItsTrailsAfresh) {
    MemberCasts(75);
    EXPECT_EQ(RunTo(4, 7).motion, EffectMotion::Orbit);
    const int headX = bc().effectHeadX;
    Tick();
    // Entering phase 5 starts the trails over: points 0 to 93 are parked again and the last two
    // hold the new point. The spins return to quarter turns, 64 * k, and the orbit step to 192,
    // but the head stays where it was instead of jumping to the new row's startX.
    const EffectParams p = Frame();
    EXPECT_EQ(p.motion, EffectMotion::Drift);
    EXPECT_EQ(p.trailLength, 96);
    // The drift starts where the orbit left the head.
    EXPECT_EQ(bc().effectTrailX[0][95], headX);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(bc().effectSpinXY[k], 0);
        EXPECT_EQ(bc().effectSpinXZ[k], 64 * k);
        for (int j = 0; j < 94; ++j) {
            ASSERT_EQ(bc().effectTrailX[k][j], kParkedX) << k << " " << j;
            ASSERT_EQ(bc().effectTrailY[k][j], kParkedY) << k << " " << j;
        }
    }
    EXPECT_EQ(bc().effectOrbitStep, 65);  // 192 decayed once
    // One frame later the trail is not laid afresh again.
    Tick();
    Frame();
    EXPECT_NE(bc().effectTrailX[0][93], kParkedX);
}

TEST_F(EffectSelectorTest, PulseEntriesGrowOrShrinkOverTheWholeAction) {
    struct Sample {
        int phase, frame, pulse;
    };
    const Sample samples[] = {{0, 1, 0}, {5, 7, 0},   {6, 1, 1},   {6, 7, 2},
                              {7, 1, 3}, {11, 1, 11}, {11, 5, 12}, {12, 0, 12}};
    for (int id : {95, 104}) {
        SCOPED_TRACE(id);
        statics.effectPulse = 9;  // left from an earlier action
        MemberCasts(id);
        EffectParams p = Frame();
        // The samples fit a pulse that stays 0 until (6, 1) and then gains 1 every four frames up
        // to 12. Id 95 shrinks with it from 12 quarters to 0, and id 104 grows from 6 to 18.
        for (const Sample& s : samples) {
            // The first sample is the frame already run above. ContinueTo ticks before it
            // compares, so asking it for (0, 1) would never end.
            if (s.phase != 0) p = ContinueTo(s.phase, s.frame);
            EXPECT_EQ(statics.effectPulse, s.pulse) << s.phase << "," << s.frame;
            const int quarters = id == 95 ? 12 - s.pulse : 6 + s.pulse;
            EXPECT_EQ(p.scaleXQuarters, quarters);
            EXPECT_EQ(p.scaleYQuarters, quarters);
        }
    }
}

TEST_F(EffectSelectorTest, TwoParticleEntriesLeaveTheOtherAnglesAloneAndFlipForEnemies) {
    MemberCasts(89);
    EffectParams p = RunTo(2, 0);
    EXPECT_EQ(p.flip, 0);
    // Fifteen frames after the start, particles 0 and 1 have tilted by 11 a frame.
    EXPECT_EQ(bc().effectQuadAngleX[1], 20 + 15 * 11);
    EXPECT_EQ(bc().effectSpinYZ[1], 11);
    for (int k = 2; k < 4; ++k) {
        EXPECT_EQ(bc().effectSpinYZ[k], 20);
        EXPECT_EQ(bc().effectQuadAngleX[k], 20);
        EXPECT_EQ(bc().effectQuadAngleY[k], 64 * k);
    }
    EnemyCastsOnParty(89);
    p = Frame();
    // The row leaves the flip to the caster's side: 0 for the member above, 1 for an enemy.
    EXPECT_EQ(p.flip, 1);
}

}  // namespace
