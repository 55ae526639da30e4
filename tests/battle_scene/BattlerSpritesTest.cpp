/*
 * Checks which sprites DrawBattleScene queues for members, enemies, weapons, sparks and target
 * cursors, and in what order. Tests set the control block, battle variables and battlers by hand,
 * call Draw for a fresh sprite list, and pick sprites out of it by texture slot. Position in the
 * list matters as much as content, since later sprites cover earlier ones: shadows come before
 * bodies, and a cursor directly follows the body it marks. Screen sizes are three times the source
 * sizes throughout the expected values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle_scene/CObjectVqDXBtl30.h"

namespace {

using battletest::BattleFixture;
using menutest::Drawn;
using testsupport::kBlendTranslucent;

constexpr int kSystem = 120;
constexpr int kWeapon = 121;
constexpr int kSpark = 125;
constexpr int kHumanoid = 301;
constexpr int kMonsterSheet = 250;

class BattlerSpritesTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        for (int e = 0; e < 6; ++e) vars().formationSheetSlot[0][e] = kMonsterSheet;
        CObjectVqDXBtl().SetupBattle();
        // Set after SetupBattle, giving every battler the normal cell width of 64, which is 192 on
        // screen.
        for (int b = 0; b < kBattlerCount; ++b) control().poseWidth[b] = 64;
    }
    std::vector<Drawn> Draw() {
        ClearSprites();
        CObjectVqDXBtl30().DrawBattleScene();
        return Sprites();
    }
    static std::vector<Drawn> OfSlot(const std::vector<Drawn>& all, int slot) {
        std::vector<Drawn> out;
        std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                     [slot](const Drawn& d) { return d.slot == slot; });
        return out;
    }
    // Finds the first sprite of a slot in draw order, so comparing two indices tells which one
    // lies on top. A slot that was not drawn gives -1, which would pass a less-than check, so the
    // tests first assert that the sprite exists.
    static int IndexOf(const std::vector<Drawn>& all, int slot) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].slot == slot) return static_cast<int>(i);
        return -1;
    }
    // Member 0 attacking enemy 1 in a running round.
    void MemberAttacks(int weaponKind, int phase) {
        vars().battleRoundRunning = 1;
        for (int k = 0; k < kBattlerCount; ++k) control().turnOrder[k].battlerId = k;
        control().actorId = 0;
        vars().memberCommand[0] = kCommandAttack;
        member(0).weaponId = 9;
        world().tables.items[9].weaponKind = weaponKind;
        member(0).foeTarget[0] = 1;
        control().phase = phase;
        control().phaseFrame = 2;
    }
};

TEST_F(BattlerSpritesTest, MemberShadowAndBodyByCellWidthRowAndKnockOut) {
    PartyBattler& m = member(1);
    const int x = m.screenX, y = m.screenY;
    std::vector<Drawn> all = Draw();
    // Index 1 belongs to member 1 because the member shadows are queued first, in party order.
    EXPECT_EQ(all[1],
              (Drawn{kSystem, x, y + 204, 192, 48, 0, 32, 64, 16, 0x7FFFFFFF, kBlendTranslucent}));
    const int body = 72 + vars().partyOrder[1];
    EXPECT_EQ(OfSlot(all, body)[0], (Drawn{body, x, y, 192, 240, 0, 0, 64, 80, 0xFFFFFFFF}));

    control().poseWidth[1] = 32;
    control().poseCellX[1] = 320;
    control().poseCellY[1] = 256;
    // A 32-wide cell is 96 on screen, half the normal 192, and moves right by (192 - 96) / 2 = 48
    // to stay centred.
    EXPECT_EQ(OfSlot(Draw(), body)[0],
              (Drawn{body, x + 48, y, 96, 240, 320, 256, 32, 80, 0xFFFFFFFF}));

    control().poseWidth[1] = 64;
    control().poseCellX[1] = control().poseCellY[1] = 0;
    m.rowOffsetX = 16;  // the back row
    all = Draw();
    // The row offset counts in source pixels, so 16 becomes 16 * 3 = 48 on screen, for shadow and
    // body alike.
    EXPECT_EQ(all[1].x, x + 48);
    EXPECT_EQ(OfSlot(all, body)[0].x, x + 48);

    // poseWidth is still 64 here, yet a knocked-out member is drawn from an 80-wide cell, 240 on
    // screen, and takes a wider shadow from another row of the system sheet.
    m.knockedOut = 1;
    control().poseCellX[1] = 128;
    all = Draw();
    EXPECT_EQ(all[1], (Drawn{kSystem, x + 48, y + 204, 240, 48, 0, 48, 80, 16, 0x7FFFFFFF,
                             kBlendTranslucent}));
    EXPECT_EQ(OfSlot(all, body)[0].w, 240);
    EXPECT_EQ(OfSlot(all, body)[0].srcW, 80);
}

TEST_F(BattlerSpritesTest, AbsentMemberDrawsNothing) {
    member(4).absent = 1;
    const std::vector<Drawn> all = Draw();
    EXPECT_TRUE(OfSlot(all, 72 + vars().partyOrder[4]).empty());
    // Four member shadows, then the enemies' six.
    EXPECT_EQ(OfSlot(all, kSystem).size(), 4u + 6u);
}

TEST_F(BattlerSpritesTest, EnemyShadowFadesWithItsColourAndFollowsItsSizeClass) {
    vars().formationSizeClass[0][1] = 1;
    enemy(1).colour = 0x88FFFFFF;
    const std::vector<Drawn> all = Draw();
    const std::vector<Drawn> shadows = OfSlot(all, kSystem);
    ASSERT_EQ(shadows.size(), 5u + 6u);
    const EnemyBattler& e = enemy(1);
    // The five member shadows fill indices 0 to 4, so enemy 1 is at 5 + 1. The expected colour is
    // the enemy's whole colour word shifted right by one: 0x88FFFFFF becomes 0x447FFFFF, which
    // halves the alpha.
    EXPECT_EQ(shadows[5 + 1], (Drawn{kSystem, e.screenX, e.screenY + 3 * 60, 384, 96, 0, 80, 128,
                                     32, 0x447FFFFF, kBlendTranslucent}));
    EXPECT_EQ(shadows[5 + 0].colour, 0x7FFFFFFFu);
    EXPECT_EQ(shadows[5 + 4].colour, 0x007FFFFFu);  // an absent slot, invisible
}

TEST_F(BattlerSpritesTest, FormationEnemySourceBySizeClassQuarterAndVariant) {
    struct Case {
        int sizeClass, quarter, variant;
        int srcX, srcY, srcW, srcH;
    };
    // The quarters start at (0, 0), (256, 0), (0, 256) and (256, 256), and the variant adds an
    // offset inside the quarter: size class 1, quarter 3, variant 2 reads at (256, 256 + 160).
    // Size class 7 gets a 64 by 80 cell at the origin, with quarter and variant ignored.
    const Case cases[] = {
        {0, 1, 3, 256 + 128, 160, 64, 80},  {0, 2, 2, 0, 256 + 80, 64, 80},
        {1, 3, 2, 256, 256 + 160, 128, 80}, {2, 0, 1, 128, 0, 64, 160},
        {3, 1, 1, 256, 0, 128, 160},        {7, 3, 3, 0, 0, 64, 80},
    };
    for (const Case& c : cases) {
        vars().formationSizeClass[0][2] = c.sizeClass;
        vars().formationCellIndex[0][2] = c.quarter;
        vars().formationVariant[0][2] = c.variant;
        // Bodies are queued in slot order, so index 2 is the enemy whose formation entries were
        // just changed.
        const Drawn body = OfSlot(Draw(), kMonsterSheet)[2];
        EXPECT_EQ(body.srcX, c.srcX) << c.sizeClass << " " << c.variant;
        EXPECT_EQ(body.srcY, c.srcY) << c.sizeClass << " " << c.variant;
        EXPECT_EQ(body.w, 3 * c.srcW);
        EXPECT_EQ(body.h, 3 * c.srcH);
    }
}

TEST_F(BattlerSpritesTest, WeaponUnderTheBodyForFixedAngleAndOverItForASwing) {
    const int body = 72 + vars().partyOrder[0];
    MemberAttacks(33, 2);  // fixed angle
    std::vector<Drawn> all = Draw();
    ASSERT_EQ(OfSlot(all, kWeapon).size(), 1u);
    EXPECT_LT(IndexOf(all, kWeapon), IndexOf(all, body));

    MemberAttacks(5, 2);  // swung
    all = Draw();
    ASSERT_EQ(OfSlot(all, kWeapon).size(), 1u);
    EXPECT_GT(IndexOf(all, kWeapon), IndexOf(all, body));
    EXPECT_EQ(OfSlot(all, body).size(), 1u);  // the actor is drawn once

    member(0).weaponId = 0;  // bare hands
    world().tables.items[0].weaponKind = 0;
    all = Draw();
    EXPECT_TRUE(OfSlot(all, kWeapon).empty());
}

TEST_F(BattlerSpritesTest, SparkFromTheAttackersStripOnTheTarget) {
    MemberAttacks(5, 5);
    world().tables.items[9].weaponSubType = 7;  // column 1, row 3: second quarter, row 0
    control().sparkFrame = 1;
    control().sparkTick = 0;
    const std::vector<Drawn> sparks = OfSlot(Draw(), kSpark);
    ASSERT_EQ(sparks.size(), 1u);
    // For frame 1 in column 1 this is 32 * 5 - 32 = 128, and the second quarter adds 256, giving
    // 384. A column is therefore four cells of 32 wide.
    EXPECT_EQ(sparks[0].srcX, 32 * (1 + 4) - 32 + 256);
    EXPECT_EQ(sparks[0].srcY, 0);
    EXPECT_EQ(sparks[0].srcW, 32);
    EXPECT_EQ(control().sparkTick, 1);
}

TEST_F(BattlerSpritesTest, SparkTakesNoPoseOffsetInHumanoidFormations) {
    vars().formationFlag[0] = 1;
    MemberAttacks(5, 4);
    // If the target's pose counted, it would move the source by (192, 80); the expected (32, 0)
    // shows that it does not.
    control().poseCellX[kFirstEnemyId + 1] = 192;
    control().poseCellY[kFirstEnemyId + 1] = 80;
    control().sparkFrame = 2;
    const std::vector<Drawn> sparks = OfSlot(Draw(), kSpark);
    ASSERT_EQ(sparks.size(), 1u);
    // Sub-type 0: column 0 of the first strip, whatever the target's pose.
    EXPECT_EQ(sparks[0].srcX, 32 * 2 - 32);
    EXPECT_EQ(sparks[0].srcY, 0);
}

TEST_F(BattlerSpritesTest, OnlyAFormationEnemysTargetCursorTakesTheEnemysFlip) {
    battlemenu::CommandOpenCounter(menu()) = 8;
    vars().battleTargeting = 1;
    enemy(0).targetMarked = 1;
    enemy(0).flip = 1;
    control().targetMarkerColour = 0xC0FFFFFF;
    const EnemyBattler& e = enemy(0);
    // Returns the sprite queued right after the first one of the slot. When there is none it
    // returns an empty Drawn, so a missing cursor fails on its fields instead of reading past the
    // end of the list.
    const auto after = [](const std::vector<Drawn>& all, int slot) {
        const int i = IndexOf(all, slot);
        return i >= 0 && i + 1 < static_cast<int>(all.size()) ? all[i + 1] : Drawn{};
    };

    std::vector<Drawn> all = Draw();
    EXPECT_EQ(OfSlot(all, kMonsterSheet)[0].flip, 1);
    Drawn cursor = after(all, kMonsterSheet);
    EXPECT_EQ(cursor.slot, kSystem);
    EXPECT_EQ(cursor.srcX, 64);
    EXPECT_EQ(cursor.flip, 1);

    vars().formationFlag[0] = 1;  // humanoid: its cursor follows its body, unflipped
    control().actorId = kFirstEnemyId;
    all = Draw();
    ASSERT_EQ(OfSlot(all, kHumanoid).size(), 1u);
    EXPECT_EQ(OfSlot(all, kHumanoid)[0].flip, 1);
    cursor = after(all, kHumanoid);
    // The 72 centres the 48-wide cursor over a 192-wide body: (192 - 48) / 2.
    EXPECT_EQ(cursor, (Drawn{kSystem, e.screenX + e.shake + 72, e.screenY + 48, 48, 48, 64, 0, 16,
                             16, 0xC0FFFFFF, kBlendTranslucent}));
    EXPECT_EQ(after(all, kMonsterSheet).flip, 1);  // the formation sprite keeps its flip
}

TEST_F(BattlerSpritesTest, HumanoidsStayAfterAnEnemysLastTurnEndsTheRound) {
    vars().formationFlag[0] = 1;
    vars().battleRoundRunning = 1;
    // The round is over but still flagged as running, and in that state the three standing enemies
    // are all drawn as humanoids, not just the one that acted last.
    control().roundOver = 1;
    control().actorId = kFirstEnemyId;  // slot 0 acted last; slots 1 and 2 stand too
    EXPECT_EQ(OfSlot(Draw(), kHumanoid).size(), 3u);
    control().roundOver = 0;
    vars().battleRoundRunning = 0;  // the menu: the Part's own rule, slot 0 only
    EXPECT_EQ(OfSlot(Draw(), kHumanoid).size(), 1u);
}

}  // namespace
