/*
 * Plays a full battle round through RunBattleFrame, with each party member casting a different
 * spell at monsters kept asleep. On one fixed frame of a member's turn the test reads the drawn
 * quads back from the recording device and compares their number with the figure's size and one of
 * them with an anchor worked out from battler positions. The trail offsets come from the live
 * BattleControl, so placement and count are tested here, not the motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle_scene/RunBattleFrame.h"
#include "data/SceneTables.h"
#include "render/TextureSlots.h"

namespace {

using battletest::BattleFixture;

// A whole battle round through the battle frame: four heroes cast one spell
// of each motion kind at monsters that sleep throughout, the fifth defends.
class EffectBattleTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        BuildTrigTables(world().GetSceneTables());
        // Monsters 1 and 2 get different size classes, so their anchors use different dx and dy
        // pairs.
        vars().formationSizeClass[0][1] = 1;
        vars().formationSizeClass[0][2] = 2;
    }
    void Frame() {
        // Set again before every frame, so a monster woken during one frame sleeps again by the
        // next.
        for (int e = 0; e < kEnemyCount; ++e) enemy(e).asleep = 1;
        RunBattleFrame();
    }
    void Casts(int m, int magicId, int target) {
        vars().memberCommand[m] = kCommandMagic;
        member(m).magicId[0] = magicId;
        member(m).foeTarget[0] = target;
    }
    // Centres of the effect sheet's quads in the frame just drawn.
    std::vector<std::pair<int, int>> EffectQuads() {
        rec.draws.clear();
        game->graphics->RenderFrame();
        const gpu::Vertex* v = game->graphics->GetVertices();
        std::vector<std::pair<int, int>> out;
        for (const gpu::RecordedDraw& d : rec.draws) {
            if (d.slot != texslot::kEffectSheetSlot) continue;
            const gpu::Vertex& a = v[d.firstIndex + 1];
            const gpu::Vertex& b = v[d.firstIndex + 2];
            // Undoes the screen-to-clip mapping of a 1280 by 720 view: clip position (0, 0) gives
            // (1280 / 2, 720 / 2) = (640, 360).
            out.emplace_back(std::lround(((a.x + b.x) / 2.0 / 0.00078125 + 1280.0) / 2.0),
                             std::lround((720.0 - (a.y + b.y) / 2.0 / 0.00138888) / 2.0));
        }
        return out;
    }
    bool Has(const std::vector<std::pair<int, int>>& quads, int x, int y) {
        for (const auto& [qx, qy] : quads)
            if (std::abs(qx - x) <= 1 && std::abs(qy - y) <= 1) return true;
        return false;
    }
};

TEST_F(EffectBattleTest, EachSpellOfARoundShowsItsFigureAtItsAnchor) {
    Frame();  // the set-up
    ASSERT_EQ(vars().battleSetUpDone, 1);
    enum class At { Target, Caster, ViewBottom };
    struct Spell {
        int magicId, target;
        At at;
        int n, length;
    };
    const Spell spells[kPartyCount] = {
        {1, 0, At::Target, 4, 5},       // orbit
        {46, 1, At::Target, 4, 96},     // drift
        {89, 2, At::Caster, 2, 10},     // seek: flies from its caster
        {94, 2, At::Target, 2, 96},     // sweep
        {80, 1, At::ViewBottom, 4, 96}  // drift, played once at the view's bottom
    };
    for (int m = 0; m < kPartyCount; ++m) Casts(m, spells[m].magicId, spells[m].target);
    vars().battleRoundRunning = 1;

    bool seen[kPartyCount] = {};
    bool started = false;
    // The bound ends a round that never finishes; the check on battleRoundRunning after the loop
    // then fails.
    for (int i = 0; i < 3000; ++i) {
        Frame();
        started |= vars().battleRoundRunning == 1;
        if (started && vars().battleRoundRunning == 0) break;
        const BattleControl& bc = control();
        if (bc.actorId >= kPartyCount) {
            EXPECT_TRUE(EffectQuads().empty());  // sleeping monsters cast nothing
            continue;
        }
        // Seek entries leave their parked place in phase 5, so an earlier frame would show no
        // flight for them.
        if (bc.phase != 5 || bc.phaseFrame != 2) continue;
        const int m = bc.actorId;
        SCOPED_TRACE(m);
        seen[m] = true;
        const Spell& s = spells[m];
        const std::vector<std::pair<int, int>> quads = EffectQuads();
        // Parked trail points count too: the seek entry gives 2 * 10 = 20 quads although it took
        // off only two frames ago.
        EXPECT_EQ(static_cast<int>(quads.size()), s.n * s.length);
        int ax = 560, ay = 672;
        if (s.at == At::Caster) {
            ax = member(m).screenX + 3 * member(m).rowOffsetX + 48;
            ay = member(m).screenY + 96;
        } else if (s.at == At::Target) {
            // For size class 1 the anchor lies 3 * 48 = 144 right of and 3 * 32 = 96 below the
            // monster's screen position.
            const int dx[4] = {16, 48, 16, 48}, dy[4] = {32, 32, 72, 72};
            const int c = vars().formationSizeClass[0][s.target];
            ax = enemy(s.target).screenX + 3 * dx[c];
            ay = enemy(s.target).screenY + 3 * dy[c];
        }
        // Particle 0's newest point lies at the anchor plus its offset.
        EXPECT_TRUE(Has(quads, ax + 48 + bc.effectTrailX[0][s.length - 1],
                        ay + 48 + bc.effectTrailY[0][s.length - 1]));
    }
    // A member whose turn never reached the sampled frame would otherwise pass unchecked.
    for (int m = 0; m < kPartyCount; ++m) EXPECT_TRUE(seen[m]) << m;
    EXPECT_EQ(vars().battleRoundRunning, 0);
}

}  // namespace
