/*
 * Checks how a battle is set up: which formation is chosen, how character and monster values reach
 * the battler slots, and where the battlers are placed. Each test writes the source data first,
 * calls RunSetup(), and reads the slots, control() and vars() afterwards. Random draws come in a
 * fixed order, formation first and then one idle value per member, so scripts must list them that
 * way. A finished set-up raises battleSetUpDone and further calls do nothing, so loops clear that
 * flag before each case.
 */
#include <gtest/gtest.h>

#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"

namespace {

using battletest::BattleFixture;

class SetupBattleTest : public BattleFixture {
  protected:
    void RunSetup() { CObjectVqDXBtl().SetupBattle(); }
    // Seven idle rolls (two formation rolls at most, then one per member).
    static ScriptedRolls::Call IdleRolls(int value = 0) {
        return ScriptedRolls::Call(5, ScriptedDraw{0, 22, value});
    }
};

TEST_F(SetupBattleTest, MembersTakeTheirCharactersValues) {
    struct Case {
        const char* what;
        int maxHp, hp, speed, backRow, absent, knockedOut;
        int wantSpeed, wantPinch, wantKo, wantRowOffset;
    };
    // The pinch limit is a quarter of maxHp: for 10 that is 2.5, so 2 hp counts as a pinch and 3
    // does not. A speed of 0 is raised to 1, in both the current and the base value. The back row
    // shifts the member by 16.
    const Case cases[] = {
        {"healthy", 100, 80, 25, 0, 0, 0, 25, 0, 0, 0},
        {"speed 0 enters at 1", 100, 80, 0, 0, 0, 0, 1, 0, 0, 0},
        {"hp at a quarter is a pinch", 10, 2, 5, 0, 0, 0, 5, 1, 0, 0},
        {"hp just above a quarter", 10, 3, 5, 0, 0, 0, 5, 0, 0, 0},
        {"hp 0 starts knocked out", 100, 0, 5, 0, 0, 1, 5, 1, 1, 0},
        {"back row", 100, 80, 5, 1, 0, 0, 5, 0, 0, 16},
        {"absent character", 100, 80, 5, 0, 1, 0, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vars().battleSetUpDone = 0;
        CharacterRecord& ch = Character(2);
        ch.maxHp = c.maxHp;
        ch.hp = c.hp;
        ch.battleSpeed = c.speed;
        ch.backRow = c.backRow;
        ch.status[kKnockedOut] = c.knockedOut;
        ch.status[kPoison] = 1;
        ch.status[kSilence] = 1;
        ch.attack = 31;
        ch.magicDefence = 17;
        ch.weapon = 7;
        ch.armour[3] = 9;
        ch.spare26[0] = 0x101;
        ch.spare26[12] = 0x202;
        // Absence is stored per character, not per party slot, so the slot number goes through
        // partyOrder first.
        vars().absent[vars().partyOrder[2]] = c.absent;
        // Five draws, one per member in slot order. Only the third differs, so finding 11 in
        // member 2's idleCounter proves that the draws are matched to the right slots. An absent
        // member takes its draw as well.
        ScriptedRolls rolls({{{0, 22, 0}, {0, 22, 0}, {0, 22, 11}, {0, 22, 0}, {0, 22, 0}}});
        Script(rolls);
        RunSetup();
        const PartyBattler& b = member(2);
        EXPECT_EQ(b.maxHp, c.maxHp);
        EXPECT_EQ(b.hp, c.hp);
        EXPECT_EQ(b.speed, c.wantSpeed);
        EXPECT_EQ(b.baseSpeed, c.wantSpeed);
        EXPECT_EQ(b.inPinch, c.wantPinch);
        EXPECT_EQ(b.knockedOut, c.wantKo);
        EXPECT_EQ(b.down, c.knockedOut);
        EXPECT_EQ(b.rowOffsetX, c.wantRowOffset);
        EXPECT_EQ(b.absent, c.absent);
        EXPECT_EQ(b.idleCounter, 11);
        EXPECT_EQ(b.power, 31);
        EXPECT_EQ(b.basePower, 31);
        EXPECT_EQ(b.magicDefence, 17);
        EXPECT_EQ(b.baseMagicDefence, 17);
        EXPECT_EQ(b.poisoned, 1);
        EXPECT_EQ(b.silenced, 1);
        EXPECT_EQ(b.paralysed, 0);
        EXPECT_EQ(b.weaponId, 7);
        EXPECT_EQ(b.armourIds[3], 9);
        // The codes in spare26 are split up: entry 0 becomes the action code, while entry 12 lands
        // in armourCodes[11], one index lower.
        EXPECT_EQ(b.actionCode, 0x101);
        EXPECT_EQ(b.armourCodes[11], 0x202);
        EXPECT_EQ(b.tint, 0xFFFFFFFFu);
        EXPECT_EQ(vars().battleSetUpDone, 1);
        // Each pass has its own script, so the fixture's roller is put back before that script
        // goes out of scope.
        game->rolls = &constant;
    }
}

TEST_F(SetupBattleTest, EnemiesTakeTheirMonstersValuesAndEmptySlotsAreAbsent) {
    // Monster 1 is the one that fills enemy slot 1 here, so its stats and its action list should
    // both turn up under index 1.
    MonsterStats& s = world().monsterStats[1];
    s.power = 12;
    s.magicDefence = 6;
    s.attackCode = 0x40;
    s.weakCode = 3;
    s.maxMp = s.mp = 8;
    vars().monsterActions[1].entries[0] = {kEnemyMagic, 5, 0, 60};
    vars().monsterActions[1].entries[7] = {kEnemyAttack, 0, 0, 0};
    RunSetup();
    const EnemyBattler& b = enemy(1);
    EXPECT_EQ(b.hp, 51);
    EXPECT_EQ(b.speed, 11);
    EXPECT_EQ(b.baseSpeed, 11);
    EXPECT_EQ(b.power, 12);
    EXPECT_EQ(b.basePower, 12);
    EXPECT_EQ(b.baseMagicDefence, 6);
    // One monster value, attackCode, feeds two battler fields: actionCode and attackCode both
    // become 0x40.
    EXPECT_EQ(b.actionCode, 0x40);
    EXPECT_EQ(b.attackCode, 0x40);
    EXPECT_EQ(b.weakCode, 3);
    EXPECT_EQ(b.mp, 8);
    EXPECT_EQ(b.absent, 0);
    EXPECT_EQ(b.extraActions, 0);
    EXPECT_EQ(b.colour, 0xFFFFFFFFu);
    EXPECT_EQ(control().enemyActionTable[1][0].value, 5);
    EXPECT_EQ(control().enemyActionTable[1][0].chance, 60);
    EXPECT_EQ(control().enemyActionTable[0][0].kind, 0);
    // The formation fills slots 0 to 2. The remaining ones get 1 hp and speed 1 and are not
    // knocked out, so only the absent mark tells them from a living enemy. Their colour has a top
    // byte of 0 where a filled slot has 0xFF.
    for (int e = 3; e < kEnemySlotCount; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(enemy(e).absent, 1);
        EXPECT_EQ(enemy(e).hp, 1);
        EXPECT_EQ(enemy(e).maxHp, 1);
        EXPECT_EQ(enemy(e).speed, 1);
        EXPECT_EQ(enemy(e).colour, 0x00FFFFFFu);
    }
    EXPECT_EQ(control().popupOffset, 1);
    EXPECT_EQ(control().targetMarkerColour, 0x7FFFFFFFu);
}

TEST_F(SetupBattleTest, BossFormationsGiveSlotZeroAnExtraActionAndFlagsMarkHumanoids) {
    for (int f : {80, 81}) {
        SCOPED_TRACE(f);
        vars().battleSetUpDone = 0;
        vars().battleFormation = f;
        vars().EncounterFormation[f][0] = 1;
        vars().EncounterFormation[f][1] = 2;
        // Formation 80 gets flag 1 and formation 81 flag 2. Both end with noDownMark set on the
        // filled slot 1, but only flag 1 also brings weaponId 21 and flip.
        vars().formationFlag[f] = f == 80 ? 1 : 2;
        RunSetup();
        EXPECT_EQ(enemy(0).extraActions, 1);
        EXPECT_EQ(enemy(1).extraActions, 0);
        EXPECT_EQ(enemy(1).noDownMark, 1);
        EXPECT_EQ(enemy(1).weaponId, f == 80 ? 21 : 0);
        EXPECT_EQ(enemy(1).flip, f == 80 ? 1 : 0);
        EXPECT_EQ(enemy(2).noDownMark, 0);  // an empty slot gets nothing
    }
}

TEST_F(SetupBattleTest, RandomEncountersChooseTheFormationByAreaAndRolls) {
    struct Case {
        int area;
        ScriptedRolls::Call formationRolls;
        int want;
    };
    // The result is a base for the area plus 0, 1 or 2. A first draw below 33 adds 2 and needs no
    // second draw; otherwise a second draw below 50 adds 1. Area 914 has base 48, so 33 then 49
    // gives 49, and 33 then 50 gives 48. Area 910 has base 16, so 33 then 0 gives 17.
    const Case cases[] = {
        {900, {{0, 99, 32}}, 2},
        {900, {{0, 99, 33}, {0, 99, 49}}, 1},
        {900, {{0, 99, 33}, {0, 99, 50}}, 0},
        {906, {{0, 99, 99}, {0, 99, 99}}, 0},
        {917, {{0, 99, 0}}, 2},
        {910, {{0, 99, 33}, {0, 99, 0}}, 17},
        {911, {{0, 99, 0}}, 34},
        {912, {{0, 99, 40}, {0, 99, 60}}, 48},
        {914, {{0, 99, 33}, {0, 99, 49}}, 49},
        {914, {{0, 99, 33}, {0, 99, 50}}, 48},
        {913, {{0, 99, 10}}, 66},
        {915, {{0, 99, 90}, {0, 99, 10}}, 65},
        {916, {{0, 99, 90}, {0, 99, 90}}, 64},
        {901, {}, 7},  // an area without encounters keeps the field's number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        vars().battleSetUpDone = 0;
        vars().randomBattle = 1;
        vars().battleFormation = 7;
        vars().scenarioNumber = c.area;
        ScriptedRolls::Call call = c.formationRolls;
        // The members' idle draws follow the formation draws within the same call, so they are
        // appended last. Area 901 draws nothing for its formation and starts with them directly.
        for (const ScriptedDraw& d : IdleRolls()) call.push_back(d);
        ScriptedRolls rolls({call});
        Script(rolls);
        RunSetup();
        EXPECT_EQ(vars().battleFormation, c.want);
        game->rolls = &constant;
    }
}

TEST_F(SetupBattleTest, AScriptedBattleKeepsItsFormationAndRollsNoFormation) {
    vars().randomBattle = 0;
    // Area 900 would pick a formation by rolls in a random battle. With randomBattle at 0 the area
    // is ignored, and the script holds idle draws only.
    vars().scenarioNumber = 900;
    vars().battleFormation = 81;
    ScriptedRolls rolls({IdleRolls()});
    Script(rolls);
    RunSetup();
    EXPECT_EQ(vars().battleFormation, 81);
}

TEST_F(SetupBattleTest, EachLayoutRowPlacesTheBattlers) {
    struct Case {
        int formation;
        int enemyX[5];
        int enemyY[5];
        bool membersPlaced;
    };
    // Enemies stand in two staggered columns, and every second slot lies 96 further left: 231,
    // 135, 39 for slots 0, 2 and 4. Rows are 81 or 282 apart, and x may fall below 0, as with -60.
    // Formation 4 places nobody.
    const Case cases[] = {
        {0, {231, 390, 135, 294, 39}, {0, 81, 162, 243, 324}, true},
        {17, {438, 183, 342, 87, 246}, {0, 81, 162, 243, 324}, true},
        {1, {132, 291, 36, 195, -60}, {0, 282, 564, 846, 1128}, true},
        {2, {231, 390, 135, 294, 39}, {0, 282, 564, 846, 1128}, true},
        {4, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formation);
        vars().battleSetUpDone = 0;
        vars().battleFormation = c.formation;
        for (int e = 0; e < 6; ++e) vars().EncounterFormation[c.formation][e] = 1;
        RunSetup();
        for (int e = 0; e < 5; ++e) {
            EXPECT_EQ(enemy(e).screenX, c.enemyX[e]) << e;
            EXPECT_EQ(enemy(e).screenY, c.enemyY[e]) << e;
        }
        // All six slots hold a monster, but the layouts have positions for five, so the last one
        // stays at 0, 0.
        EXPECT_EQ(enemy(5).screenX, 0);
        EXPECT_EQ(enemy(5).screenY, 0);
        const int memberX[5] = {741, 920, 825, 1004, 909};
        for (int m = 0; m < 5; ++m) {
            EXPECT_EQ(member(m).screenX, c.membersPlaced ? memberX[m] : 0) << m;
            // Members are 81 apart starting from 18. Without a placement their x stays 0, while y
            // is still 18 for each of them.
            EXPECT_EQ(member(m).screenY, c.membersPlaced ? 18 + 81 * m : 18) << m;
        }
    }
}

TEST_F(SetupBattleTest, ASecondCallChangesNothing) {
    RunSetup();
    // Both values differ from what a set-up would write, so a second run that did any work would
    // overwrite them. The empty script matches this: no draws are expected either.
    member(0).hp = 3;
    control().phase = 7;
    ScriptedRolls none;
    Script(none);
    RunSetup();
    EXPECT_EQ(member(0).hp, 3);
    EXPECT_EQ(control().phase, 7);
}

TEST_F(SetupBattleTest, TheBattleStartsFromAClearedStateAndMenu) {
    // These leftovers are written before the first set-up of the test, on the control, enemy, menu
    // and stance data, to show that SetupBattle() clears all four before it fills in the new
    // battle.
    control().roundOver = 1;
    enemy(4).knockedOut = 1;
    menu().commandWindow = 9;
    vars().Stance()[3] = 2;
    vars().Stance()[9] = 1;
    RunSetup();
    EXPECT_EQ(control().roundOver, 0);
    EXPECT_EQ(enemy(4).knockedOut, 0);
    EXPECT_EQ(menu().commandWindow, 0);
    EXPECT_EQ(vars().Stance()[3], 0);
    EXPECT_EQ(vars().Stance()[9], 0);
}

}  // namespace
