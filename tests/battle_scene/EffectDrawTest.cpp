/*
 * Checks, quad by quad, where the battle scene draws effect figures and reflection shimmers. A
 * test starts a battle with fixed positions, sets up one action, draws while stepping the action
 * clock, and reads the last frame back from the recording device. The expected quads combine
 * hand-written anchors with the trail and shimmer points left in BattleControl, so they must be
 * worked out after drawing and before the next action starts. Further tests cover the states in
 * which nothing is drawn, the largest quad count, and colour and blend mode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <ostream>
#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/MagicKind.h"
#include "battle_scene/CObjectVqDXBtl30.h"
#include "data/SceneTables.h"
#include "render/TextureSlots.h"

namespace {

using battletest::BattleFixture;

// Equal within the pixel the vertices' single precision can lose.
struct Centre {
    int x, y;
    bool operator==(const Centre& o) const {
        return std::abs(x - o.x) <= 1 && std::abs(y - o.y) <= 1;
    }
};
std::ostream& operator<<(std::ostream& os, const Centre& c) {
    return os << "(" << c.x << "," << c.y << ")";
}

// View stands for a place on the screen instead of a battler; its index is then the effectAnchor
// value, 1 for the centre and 2 for the bottom.
enum class Side { Party, Enemies, View };
struct Placement {
    bool shimmer;
    Side side;
    int index;
};
Placement FigureAt(Side side, int i) {
    return {false, side, i};
}
Placement ShimmerAt(Side side, int i) {
    return {true, side, i};
}

// The effect stretch of the battler view, read back from the recording device
// as the centres of the effect sheet's quads: a quad turns and scales about
// its centre, so the centre is where it was placed, whatever its angles.
class EffectDrawTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        BuildTrigTables(world().GetSceneTables());
        Fresh();
    }
    // A new battle with the battlers where the anchors below expect them.
    void Fresh() {
        // Clears the battle state an earlier case left behind. The positions are written after
        // SetupBattle, so that whatever it places cannot replace them.
        Battle() = {};
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        for (int m = 0; m < kPartyCount; ++m) {
            member(m).screenX = 800 + 40 * m;
            member(m).screenY = 60 + 110 * m;
        }
        for (int e = 0; e < 3; ++e) {
            enemy(e).screenX = 100 + 150 * e;
            enemy(e).screenY = 80 + 60 * e;
        }
        vars().formationSizeClass[0][1] = 3;
        vars().battleRoundRunning = 1;
    }
    // Member m's action; its first frame is the next one drawn.
    void MemberActs(int m, int command, int magicId, int ownSide, int allTargets, int target) {
        PartyBattler& b = member(m);
        vars().memberCommand[m] = command;
        b.magicId[0] = command == kCommandMagic ? magicId : 0;
        b.itemId[0] = command == kCommandItem ? 4 : 0;
        b.ownSide[0] = ownSide;
        b.allTargets[0] = allTargets;
        // Both target fields are filled, so the index holds whichever side ownSide picks.
        b.foeTarget[0] = b.allyTarget[0] = target;
        control().actorId = m;
        Restart();
    }
    void EnemyActs(int e, int magicId, int ownSide, int allTargets, int target) {
        EnemyBattler& b = enemy(e);
        b.actMagic[0] = 1;
        b.magicId[0] = magicId;
        b.ownSide[0] = ownSide;
        b.allTargets[0] = allTargets;
        b.foeTarget[0] = b.allyTarget[0] = target;
        // The actor is given twice, as an id counted from kFirstEnemyId and as a plain enemy
        // index, and the two must agree.
        control().actorId = kFirstEnemyId + e;
        control().actorEnemyIndex = e;
        Restart();
    }
    void Restart() {
        control().phase = 0;
        // Frame 0 of phase 0 shows no effect, so an action starts at frame 1.
        control().phaseFrame = 1;
    }
    // Draws the frames up to (phase, frame), the last one read back.
    std::vector<Centre> DrawTo(int phase, int frame) {
        // Every frame on the way is drawn, because the trails are built up one update at a time. A
        // phase has frames 0 to 7, so going from (0, 1) to (5, 2) takes 7 + 4 * 8 + 3 = 42 draws.
        // The wanted frame must not lie before the current one: the loop has no other way out.
        for (;;) {
            // Drops the previous frame's sprites, so the readback holds one frame only.
            ClearSprites();
            CObjectVqDXBtl30().DrawBattleScene();
            BattleControl& bc = control();
            if (bc.phase == phase && bc.phaseFrame == frame) break;
            if (++bc.phaseFrame == 8) {
                ++bc.phase;
                bc.phaseFrame = 0;
            }
        }
        return Drawn();
    }
    std::vector<Centre> Drawn() {
        rec.draws.clear();
        game->graphics->RenderFrame();
        const gpu::Vertex* v = game->graphics->GetVertices();
        std::vector<Centre> out;
        for (const gpu::RecordedDraw& d : rec.draws) {
            if (d.slot != texslot::kEffectSheetSlot) continue;
            // Opposite corners: top left and bottom right.
            const gpu::Vertex& a = v[d.firstIndex + 1];
            const gpu::Vertex& b = v[d.firstIndex + 2];
            // Reverses the clip mapping: a clip x of 0.4 is 512 / 1280, which gives (512 + 1280) /
            // 2 = 896, the centre of a quad placed at member 0's anchor x of 848 with no trail
            // offset.
            const double x = ((a.x + b.x) / 2.0 / 0.00078125 + 1280.0) / 2.0;
            const double y = (720.0 - (a.y + b.y) / 2.0 / 0.00138888) / 2.0;
            out.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
        }
        return out;
    }
    // The quads the placements should queue this frame, given the figure's size.
    std::vector<Centre> Expected(const std::vector<Placement>& at, int n, int length) {
        const BattleControl& bc = control();
        std::vector<Centre> out;
        for (const Placement& p : at) {
            const Centre a = Anchor(p);
            if (p.shimmer) {
                // A shimmer is four single quads, whatever the size of the spell's figure.
                for (int k = 0; k < 4; ++k)
                    out.push_back(
                        {a.x + 48 + bc.shimmerPointX[k][0], a.y + 48 + bc.shimmerPointY[k][0]});
                continue;
            }
            // All figures of a frame share one set of trails and differ only by their anchor. The
            // quads are listed trail by trail, oldest point first, since the comparison with the
            // drawn ones depends on order.
            for (int k = 0; k < n; ++k)
                for (int j = 0; j < length; ++j)
                    out.push_back(
                        {a.x + 48 + bc.effectTrailX[k][j], a.y + 48 + bc.effectTrailY[k][j]});
        }
        return out;
    }
    // Anchors written out from the positions set above.
    Centre Anchor(const Placement& p) {
        // A member's anchor is 48 right of and 96 below its screen position: member 1 at (840,
        // 170) gives (888, 266). Enemies 0 and 2 use the same offsets, while enemy 1, of size
        // class 3, adds 144 and 216, so (250, 140) gives (394, 356).
        static constexpr Centre kMembers[5] = {
            {848, 156}, {888, 266}, {928, 376}, {968, 486}, {1008, 596}};
        static constexpr Centre kEnemies[3] = {{148, 176}, {394, 356}, {448, 296}};
        if (p.side == Side::View) return p.index == 1 ? Centre{560, 312} : Centre{560, 672};
        return p.side == Side::Party ? kMembers[p.index] : kEnemies[p.index];
    }
};

struct PlacementCase {
    const char* what;
    // Kept as a function so that it runs after Fresh, which would otherwise wipe the flags it
    // sets.
    std::function<void()> act;
    int phase, frame;
    int n, length;  // the entry's figure
    std::vector<Placement> at;
};

TEST_F(EffectDrawTest, EachBlockPlacesItsFiguresAndShimmers) {
    const std::vector<PlacementCase> cases = {
        {"one-target spell at its target (size class 3)",
         [this] { MemberActs(0, kCommandMagic, 1, 0, 0, 1); },
         0,
         3,
         4,
         5,
         {FigureAt(Side::Enemies, 1)}},
        {"seek entry at its caster",
         [this] { MemberActs(2, kCommandMagic, 89, 0, 0, 0); },
         5,
         2,
         2,
         10,
         {FigureAt(Side::Party, 2)}},
        {"item on an ally",
         [this] { MemberActs(1, kCommandItem, 0, 1, 0, 3); },
         1,
         0,
         4,
         15,
         {FigureAt(Side::Party, 3)}},
        {"all enemies: the reflecting one shimmers, the caster takes the recoil",
         [this] {
             // Enemy 1 gets four shimmer quads in place of a figure, and the flag on the next line
             // adds a figure at the caster: 3 * 4 * 96 + 4 = 1156 quads.
             enemy(1).reflect = 1;
             control().memberAllReflectedByEnemy = 1;
             MemberActs(0, kCommandMagic, 45, 0, 1, 0);
         },
         0,
         4,
         4,
         96,
         {FigureAt(Side::Enemies, 0), ShimmerAt(Side::Enemies, 1), FigureAt(Side::Enemies, 2),
          FigureAt(Side::Party, 0)}},
        {"all enemies at the view centre: once, no shimmer",
         [this] {
             // With effectAnchor 1 the one figure is not tied to a battler, so this flag changes
             // nothing on the screen.
             enemy(1).reflect = 1;
             control().effectAnchor = 1;
             MemberActs(0, kCommandMagic, 45, 0, 1, 0);
         },
         0,
         4,
         4,
         96,
         {FigureAt(Side::View, 1)}},
        {"one enemy at the view bottom",
         [this] {
             control().effectAnchor = 2;
             MemberActs(0, kCommandMagic, 7, 0, 0, 2);
         },
         0,
         4,
         4,
         96,
         {FigureAt(Side::View, 2)}},
        {"release on all enemies shows on the standing members too",
         [this] {
             // The kind alone brings in the caster's own side. Member 3, knocked out, is passed
             // over, which leaves seven figures of 4 * 3 quads.
             world().tables.magic[30].kind = kMagicRelease;
             member(3).knockedOut = 1;
             MemberActs(0, kCommandMagic, 30, 0, 1, 0);
         },
         0,
         4,
         4,
         3,
         {FigureAt(Side::Enemies, 0), FigureAt(Side::Enemies, 1), FigureAt(Side::Enemies, 2),
          FigureAt(Side::Party, 0), FigureAt(Side::Party, 1), FigureAt(Side::Party, 2),
          FigureAt(Side::Party, 4)}},
        {"a spell turned back: the reflector shimmers, the caster takes the figure",
         [this] {
             control().reflectMark[0] = 1;
             // An index on the side facing the caster: enemy 2 here, but member 4 in the last
             // case, where an enemy casts.
             control().reflected = 2;
             MemberActs(1, kCommandMagic, 1, 1, 0, 1);
         },
         0,
         3,
         4,
         5,
         {ShimmerAt(Side::Enemies, 2), FigureAt(Side::Party, 1)}},
        {"all members: a reflecting member shimmers",
         [this] {
             member(2).reflect = 1;
             member(4).absent = 1;
             MemberActs(0, kCommandMagic, 11, 1, 1, 0);
         },
         0,
         3,
         4,
         1,
         {FigureAt(Side::Party, 0), FigureAt(Side::Party, 1), ShimmerAt(Side::Party, 2),
          FigureAt(Side::Party, 3)}},
        {"a fizzled spell still shows its shimmer",
         [this] {
             enemy(0).reflect = 1;
             // Takes the figure down to zero particles; the shimmer does not depend on that count
             // and still gives its four quads.
             control().noPowerWord = 1;
             MemberActs(0, kCommandMagic, 45, 0, 1, 0);
         },
         0,
         4,
         0,
         0,
         {ShimmerAt(Side::Enemies, 0)}},
        {"an enemy's seek entry flies from the enemy",
         [this] { EnemyActs(2, 89, 0, 0, 3); },
         5,
         1,
         2,
         10,
         {FigureAt(Side::Enemies, 2)}},
        {"an enemy's drift entry lies on the member",
         [this] { EnemyActs(2, 80, 0, 0, 3); },
         0,
         3,
         4,
         96,
         {FigureAt(Side::Party, 3)}},
        {"an enemy on all members, reflected back at it",
         [this] {
             control().enemyAllReflectedByMember = 1;
             // A stoned member is passed over as a knocked-out one is. The figure turned back at
             // the caster comes last in the drawing order.
             member(0).stoned = 1;
             EnemyActs(1, 11, 0, 1, 0);
         },
         0,
         2,
         4,
         1,
         {FigureAt(Side::Party, 1), FigureAt(Side::Party, 2), FigureAt(Side::Party, 3),
          FigureAt(Side::Party, 4), FigureAt(Side::Enemies, 1)}},
        {"an enemy heals an ally turned back by a member",
         [this] {
             control().reflectMark[0] = 1;
             control().reflected = 4;
             EnemyActs(0, 1, 1, 0, 0);
         },
         0,
         2,
         4,
         5,
         {ShimmerAt(Side::Party, 4), FigureAt(Side::Enemies, 0)}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        c.act();
        const std::vector<Centre> drawn = DrawTo(c.phase, c.frame);
        const std::vector<Centre> want = Expected(c.at, c.n, c.length);
        ASSERT_EQ(drawn.size(), want.size());
        EXPECT_EQ(drawn, want);
    }
}

TEST_F(EffectDrawTest, ABackRowMemberIsFortyEightPixelsFurtherRight) {
    MemberActs(0, kCommandMagic, 1, 1, 0, 1);
    const std::vector<Centre> front = DrawTo(0, 3);
    member(1).rowOffsetX = 16;
    // Restarting the action lays the same trails again, so the two runs differ only by the row
    // offset, 3 * 16 = 48 pixels.
    MemberActs(0, kCommandMagic, 1, 1, 0, 1);
    const std::vector<Centre> back = DrawTo(0, 3);
    ASSERT_EQ(front.size(), 20u);
    ASSERT_EQ(back.size(), front.size());
    for (size_t i = 0; i < front.size(); ++i) EXPECT_EQ(back[i].x, front[i].x + 48) << i;
}

TEST_F(EffectDrawTest, NothingOutsideAMagicOrItemActionOfAStandingCaster) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"first frame of the turn", [this] { control().phaseFrame = 0; }},
        {"knocked-out caster", [this] { member(0).knockedOut = 1; }},
        {"round over", [this] { control().roundOver = 1; }},
        {"battle ending", [this] { control().battleEndCounter = 1; }},
        {"menu open", [this] { vars().battleRoundRunning = 0; }},
        {"an attack", [this] { vars().memberCommand[0] = kCommandAttack; }},
        {"silenced caster", [this] { member(0).silenced = 1; }},
    };
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        Fresh();
        MemberActs(0, kCommandMagic, 1, 0, 0, 1);
        // Has to follow Fresh and MemberActs, which set the clock, the command and the battler
        // flags themselves and would undo the change.
        spoil();
        ClearSprites();
        CObjectVqDXBtl30().DrawBattleScene();
        EXPECT_TRUE(Drawn().empty());
    }
    // The spell that silenced its own caster still shows.
    Fresh();
    MemberActs(0, kCommandMagic, 1, 0, 0, 1);
    member(0).silenced = 1;
    control().silenceInflicted = 1;
    // The whole 4 * 5 quads are queued on the first frame already, when the newest points are
    // still parked.
    EXPECT_EQ(DrawTo(0, 1).size(), 20u);
}

TEST_F(EffectDrawTest, TheHeaviestFrameQueuesEveryQuad) {
    // Done before Fresh, because SetupBattle has to find the larger formation. A formation entry
    // is the monster's index in monsterStats plus one.
    for (int e = 3; e < kEnemyCount; ++e) {
        MonsterStats& m = world().monsterStats[e];
        m.maxHp = m.hp = 50;
        vars().EncounterFormation[0][e] = e + 1;
    }
    Fresh();
    world().tables.magic[45].kind = kMagicRelease;
    MemberActs(0, kCommandMagic, 45, 0, 1, 0);
    // Four 96-point trails at six enemies and, for the release, at five members.
    EXPECT_EQ(DrawTo(0, 4).size(), 4224u);
}

TEST_F(EffectDrawTest, QuadsCarryTheEntrysCellScaleBlendAndColour) {
    MemberActs(0, kCommandMagic, 51, 0, 0, 0);  // cell (3, 1), scale 2/16, blend 1
    DrawTo(0, 2);
    // The sprites are still queued from DrawTo, so a second render records them anew for
    // ReadBackSprites.
    rec.draws.clear();
    game->graphics->RenderFrame();
    const std::vector<testsupport::Drawn> all =
        testsupport::ReadBackSprites(rec, game->graphics->GetVertices());
    int quads = 0;
    for (const testsupport::Drawn& d : all) {
        if (d.slot != texslot::kEffectSheetSlot) continue;
        ++quads;
        EXPECT_EQ(d.srcW, 32);
        // White with alpha 0x7E, the full value that holds until the fade begins in phase 9.
        EXPECT_EQ(d.colour, 0x7EFFFFFFu);
        EXPECT_EQ(d.blend, testsupport::kBlendDestColour);
    }
    EXPECT_EQ(quads, 4 * 96);
}

}  // namespace
