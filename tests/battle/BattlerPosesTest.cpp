/*
 * Sets battler states, runs one frame of the round controller and reads back the picture cell it
 * chose, along with row offsets, tints and the marker colour. A cell is a width with its x and y
 * on the sheet, kept per battler id in the control block. Standing poses depend on state alone,
 * while acting poses also need a running round with the battler at the turn cursor, which Acting
 * arranges. Tests that step through phases set phaseFrame to -1 right before the frame so that the
 * update does not leave the phase under test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"

namespace {

using battletest::BattleFixture;

struct Cell {
    int w, x, y;
};
bool operator==(const Cell& a, const Cell& b) {
    return a.w == b.w && a.x == b.x && a.y == b.y;
}
// Lets a failed EXPECT_EQ print the cell as numbers; it has to share Cell's namespace for the test
// library to find it.
std::ostream& operator<<(std::ostream& os, const Cell& c) {
    return os << "(" << c.w << ", " << c.x << ", " << c.y << ")";
}

class BattlerPosesTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        CObjectVqDXBtl().SetupBattle();
        control().turnStarted = 1;
    }
    void Frame() { CObjectVqDXBtl().UpdateBattleRound(); }
    Cell CellOf(int b) {
        return {control().poseWidth[b], control().poseCellX[b], control().poseCellY[b]};
    }
    // The turn of member 0 in a running round, at a phase.
    void Acting(int command, int phase) {
        vars().battleRoundRunning = 1;
        control().roundStarted = 1;
        for (int k = 0; k < kBattlerCount; ++k) control().turnOrder[k].battlerId = k;
        control().turnIndex = control().turnCursor = 0;
        vars().memberCommand[0] = command;
        control().phase = phase;
        control().phaseFrame = 0;
    }
};

struct StateCase {
    const char* name;
    int wasHit, stance, inPinch, poisoned, asleep, paralysed, stoned, knockedOut;
    Cell cell;
};

TEST_F(BattlerPosesTest, StandingPoseFollowsTheStateLaterRulesWinning) {
    // The rules are applied in order and the last match stays. In "stoned", pinch and sleep first
    // give (0, 80), then stone replaces it with (128, 160). In "poisoned with stance 1", poison
    // replaces the stance's (192, 80) with (64, 80).
    const std::vector<StateCase> cases = {
        {"idle", 0, 0, 0, 0, 0, 0, 0, 0, {64, 0, 0}},
        {"ready to strike", 0, 1, 0, 0, 0, 0, 0, 0, {64, 192, 80}},
        {"ready to cast", 0, 2, 0, 0, 0, 0, 0, 0, {64, 0, 160}},
        {"hit outranks the stance", 1, 2, 0, 0, 0, 0, 0, 0, {64, 128, 80}},
        {"poisoned with stance 1", 0, 1, 0, 1, 0, 0, 0, 0, {64, 64, 80}},
        {"pinch and asleep", 0, 0, 1, 0, 1, 0, 0, 0, {64, 0, 80}},
        {"paralysed", 0, 0, 0, 0, 0, 1, 0, 0, {64, 64, 80}},
        {"stoned", 0, 0, 1, 0, 1, 0, 1, 0, {64, 128, 160}},
        {"knocked out over everything", 1, 1, 1, 1, 1, 1, 1, 1, {64, 128, 0}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one battle, so each writes every state, zeros included, to leave nothing
        // from the case before.
        PartyBattler& m = member(2);
        m.wasHit = c.wasHit;
        vars().Stance()[2] = c.stance;
        m.poisoned = c.poisoned;
        m.asleep = c.asleep;
        m.paralysed = c.paralysed;
        m.stoned = c.stoned;
        m.knockedOut = c.knockedOut;
        m.inPinch = c.inPinch;
        Frame();
        EXPECT_EQ(CellOf(2), c.cell);
    }
}

TEST_F(BattlerPosesTest, VictoryDanceThenStaggeredCheering) {
    // Counts 5 and 24 fall in the dance, which uses cells 32 wide; from 25 on each member cheers
    // by its own idle counter.
    control().battleEndCounter = 5;
    Frame();
    EXPECT_EQ(CellOf(0), (Cell{32, 416, 256}));
    control().battleEndCounter = 24;
    Frame();
    EXPECT_EQ(CellOf(0), (Cell{32, 352, 336}));
    control().battleEndCounter = 25;
    // The frame adds one to each counter: member 0 reaches 48 and shows the cheering cell, while
    // member 1 reaches 24 and stays in the idle cell. Different counters are what staggers the
    // party.
    member(0).idleCounter = 47;
    member(1).idleCounter = 23;
    Frame();
    EXPECT_EQ(member(0).idleCounter, 48);
    EXPECT_EQ(CellOf(0), (Cell{64, 448, 416}));
    EXPECT_EQ(control().poseCellX[1], 0);
    EXPECT_EQ(control().poseCellY[1], 0);
}

struct ActingCase {
    const char* name;
    int weaponId, weaponKind;  // the kind is that of item weaponId
    int phase;
    Cell cell;
};

// Item 0 is looked up like any weapon: its kind can make bare hands strike as
// class A or B.
TEST_F(BattlerPosesTest, AttackCellsByWeaponClassAndPhase) {
    // The weapon class picks the row, y = 80 for A, 160 for B and 0 for C. The phase picks the
    // column: 448 before phase 4, then 384, 320 and 256 from phase 6. Bare hands use row 336 with
    // just two columns, 384 before phase 4 and 448 from it on.
    const std::vector<ActingCase> cases = {
        {"class A early", 7, 33, 2, {64, 448, 80}},
        {"class A phase 5", 7, 39, 5, {64, 320, 80}},
        {"class B phase 4", 7, 48, 4, {64, 384, 160}},
        {"class B phase 7", 7, 68, 7, {64, 256, 160}},
        {"class C phase 0", 7, 35, 0, {64, 448, 0}},
        {"class C phase 6", 7, 10, 6, {64, 256, 0}},
        {"bare hands early", 0, 0, 3, {64, 384, 336}},
        {"bare hands phase 5", 0, 0, 5, {64, 448, 336}},
        {"bare hands of another kind", 0, 35, 4, {64, 448, 336}},
        {"item 0 of a class A kind", 0, 34, 6, {64, 256, 80}},
        {"item 0 of a class B kind", 0, 50, 0, {64, 448, 160}},
    };
    for (const ActingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Item 0 is reset before the case's own kind is written, because a case with weaponId 0
        // writes to the same record and would lose its kind in the opposite order.
        world().tables.items[0].weaponKind = 0;
        world().tables.items[c.weaponId].weaponKind = c.weaponKind;
        member(0).weaponId = c.weaponId;
        Acting(kCommandAttack, c.phase);
        control().phaseFrame = -1;  // stays within the phase this frame
        Frame();
        EXPECT_EQ(CellOf(0), c.cell);
    }
}

TEST_F(BattlerPosesTest, CastAndItemClearTheOtherActionId) {
    member(0).magicId[0] = 12;
    member(0).itemId[0] = 40;
    Acting(kCommandMagic, 1);
    control().phaseFrame = -1;
    Frame();
    EXPECT_EQ(CellOf(0), (Cell{64, 64, 160}));
    EXPECT_EQ(member(0).itemId[0], 0);
    EXPECT_EQ(member(0).magicId[0], 12);

    // The cast above cleared the item id, so it is set again before the item command is tried; the
    // spell id left from the cast is the one that must now go.
    member(0).itemId[0] = 40;
    Acting(kCommandItem, 5);
    control().phaseFrame = -1;
    Frame();
    EXPECT_EQ(CellOf(0), (Cell{64, 448, 416}));
    EXPECT_EQ(member(0).magicId[0], 0);
}

TEST_F(BattlerPosesTest, RowChangeWalksBetweenTheRows) {
    // Two pixels for each count, held at 16 from count 8. A member starting in the back row
    // mirrors this: at count 3 the front row stands at 6 and the back row at 16 - 6 = 10.
    const int frontOffsets[] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 16};
    for (int back = 0; back < 2; ++back) {
        for (int k = 0; k < 10; ++k) {
            member(0).backRow = back;
            Acting(kCommandRowChange, 0);
            control().rowChangeCounter = k;
            control().phaseFrame = -1;
            Frame();
            EXPECT_EQ(member(0).rowOffsetX, back ? 16 - frontOffsets[k] : frontOffsets[k]) << k;
            EXPECT_EQ(control().poseWidth[0], 32);
        }
    }
}

TEST_F(BattlerPosesTest, EscapeRunsOffToTheRight) {
    member(0).escaped = 1;
    Acting(kCommandEscape, 0);
    // Marks the escape as already rolled, so the frame keeps the success set above and only plays
    // the run.
    control().escapeRolled = 1;
    control().escapeCounter = 0;
    control().phaseFrame = -1;
    Frame();
    EXPECT_EQ(member(0).flip, 1);
    EXPECT_EQ(member(0).rowOffsetX, 0);
    control().escapeCounter = 43;
    control().phaseFrame = -1;
    Frame();
    // Four pixels for each count: 43 * 4 = 172.
    EXPECT_EQ(member(0).rowOffsetX, 172);
    EXPECT_EQ(CellOf(0), (Cell{32, 352, 256}));
}

TEST_F(BattlerPosesTest, ChooserPulsesAndTheCursorColourFollowsThePulse) {
    vars().menuPulse = 40;
    control().choosingMember = 3;
    member(3).choosing = 1;
    // The chooser's tint depends on how far the command window has opened: at 8 it shows, and at
    // 7, tried below, the member stays white.
    battlemenu::CommandOpenCounter(menu()) = 8;
    Frame();
    EXPECT_EQ(control().targetMarkerColour, 0x68FFFFFFu);
    EXPECT_EQ(member(3).tint, 0xFFFF88FFu);
    EXPECT_EQ(member(2).tint, 0xFFFFFFFFu);
    battlemenu::CommandOpenCounter(menu()) = 7;
    Frame();
    EXPECT_EQ(member(3).tint, 0xFFFFFFFFu);
}

TEST_F(BattlerPosesTest, ActingEnemyAlternatesItsCellOffsetBySizeClass) {
    // The size class is looked up by formation and enemy slot, here formation 0 and enemy 1, and
    // sets how far the cell moves: 128 on even phases and 0 on odd ones.
    vars().formationSizeClass[0][1] = 1;
    enemy(1).actItem[0] = 1;
    vars().battleRoundRunning = 1;
    control().roundStarted = 1;
    for (int k = 0; k < kBattlerCount; ++k) control().turnOrder[k].battlerId = k;
    control().turnOrder[0].battlerId = kFirstEnemyId + 1;
    const int want[4] = {128, 0, 128, 0};
    for (int phase = 0; phase < 4; ++phase) {
        control().phase = phase;
        control().phaseFrame = -1;
        Frame();
        EXPECT_EQ(control().poseCellX[kFirstEnemyId + 1], want[phase]) << phase;
    }
}

}  // namespace
