/*
 * Checks which pop-up texts stand over which battlers while an action plays, in what colour, at
 * what height, and how they reach the screen. A test writes the actor's action slot and the
 * targets' state into the fixture's records, then UpdateActionPopups turns them into a plan: a
 * block number plus a list of texts with anchors. Names turns the anchors back into battler names,
 * so expectations read as "text over battler". UpdatePopupColours runs earlier in the action, in
 * phase 5, and is tested apart from the plan. SetUp leaves the battle in phase 6 with a round
 * running, and tests that loop over cases call it again before each case.
 */
#include "battle_scene/ActionPopups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle_scene/CObjectVqDXBtl40.h"
#include "render/TextureSlots.h"

namespace {

using battletest::BattleFixture;

constexpr int kHeal = 1;  // a magic kind that shows numbers
constexpr int kAttackSpell = 13;
constexpr int kSpeedUp = 16;
constexpr int kCure = 4;
constexpr int kRelease = 20;
constexpr int kReflect = 22;
constexpr int kMagicSlot = 7;  // the magic record the actor's slot names
constexpr int kItemSlot = 9;

// Who a pop-up stands over, and its text.
struct Shown {
    std::string over;  // "m0".."m4", "e0".."e5", "r0".."r5" (release anchor)
    std::u16string text;
    // Compares both strings, which lets EXPECT_EQ match a whole plan, its order included, against
    // the expected vector.
    bool operator==(const Shown&) const = default;
};

// Lets gtest print a readable mismatch. Each char16_t is cut to one char, so ASCII text comes out
// as written and other characters do not.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    os << s.over << ":\"";
    for (char16_t c : s.text) os << static_cast<char>(c);
    return os << "\"";
}

// Puts one actor and its action slot in place and reads the resulting plan back. The
// using-declarations and the three set-up helpers are public because TEST_F bodies belong to a
// derived class: their lambdas take a plain ActionPopupsTest&, and C++ refuses protected access
// through a base reference.
class ActionPopupsTest : public BattleFixture {
  public:
    // The case tables' set-up functions reach the records through these.
    using BattleFixture::control;
    using BattleFixture::enemy;
    using BattleFixture::member;
    using BattleFixture::vars;
    using BattleFixture::world;

  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle().Reset();  // the case tables run their cases on one fixture
        for (int& c : vars().memberCommand) c = kCommandAttack;
        // Magic() and the cases write into these two records. Blanking them keeps a kind, element
        // or useType of one case from reaching the next.
        world().tables.magic[kMagicSlot] = MagicRecord{};
        world().tables.items[kItemSlot] = ItemRecord{};
        // A running round and phase 6 are both needed for a plan; GatesStopThePopups shows block 0
        // when either is changed.
        vars().battleRoundRunning = 1;
        control().phase = 6;
        control().popupOffset = 0;
        Battle().numberColour = kPopupWhite;
        Battle().casterColour = kPopupGreen;
        // Every battler gets a place of its own, because Names knows a battler by its anchor
        // alone. Members stand at x 1000 to 1040 and enemies at x 0 to 500, on different heights.
        for (int m = 0; m < kPartySlotCount; ++m) {
            member(m).screenX = 1000 + 10 * m;
            member(m).screenY = 100;
        }
        for (int e = 0; e < kEnemySlotCount; ++e) {
            vars().formationSizeClass[0][e] = 1;  // apart from the release anchor
            enemy(e).screenX = 100 * e;
            enemy(e).screenY = 50;
        }
    }

  public:
    // Fills slot 2 of the member's per-slot arrays and points memberActionSlot at it, so code that
    // read slot 0 would miss the values. `own` turns the action on the actor's own side and `all`
    // on the whole side. With `all` at 0 the caller still has to set the target: foeTarget[2] for
    // the other side, allyTarget[2] for its own.
    void MemberActs(int m, int command, int own, int all) {
        control().actorId = m;
        control().memberActionSlot = 2;
        vars().memberCommand[m] = command;
        member(m).ownSide[2] = own;
        member(m).allTargets[2] = all;
        member(m).magicId[2] = kMagicSlot;
        member(m).itemId[2] = kItemSlot;
        member(m).acted = 1;
    }
    // The enemy counterpart, using slot 1. actorId counts enemies from kFirstEnemyId while
    // actorEnemyIndex starts at 0, and both must name the same enemy. The kind of action is left
    // to the case, which sets actAttack, actMagic, actGuard or actNone at index 1.
    void EnemyActs(int e, int own, int all) {
        control().actorId = kFirstEnemyId + e;
        control().actorEnemyIndex = e;
        control().enemyActionSlot = 1;
        enemy(e).ownSide[1] = own;
        enemy(e).allTargets[1] = all;
        enemy(e).magicId[1] = kMagicSlot;
        enemy(e).itemId[1] = kItemSlot;
        enemy(e).acted = 1;
    }
    // Edits the one magic record that both MemberActs and EnemyActs point at, so it may be called
    // before or after them, but must follow SetUp, which blanks the record.
    void Magic(int kind, int element = 0) {
        world().tables.magic[kMagicSlot].kind = kind;
        world().tables.magic[kMagicSlot].element = element;
    }

  protected:
    // Names each text of the plan by the battler whose anchor it stands at.
    std::vector<Shown> Names(const ActionPopupPlan& plan) {
        std::vector<Shown> out;
        for (int i = 0; i < plan.count; ++i) {
            const PopupText& p = plan.texts[i];
            // Stays "?" when no anchor matches, so a misplaced text fails the comparison instead
            // of dropping out of it.
            std::string who = "?";
            for (int m = 0; m < kPartySlotCount; ++m) {
                const PopupAnchor a = MemberPopupAnchor(control(), member(m));
                if (a.x == p.at.x && a.y == p.at.y) who = "m" + std::to_string(m);
            }
            for (int e = 0; e < kEnemySlotCount; ++e) {
                const PopupAnchor a = EnemyPopupAnchor(world(), control(), enemy(e), e);
                if (a.x == p.at.x && a.y == p.at.y) who = "e" + std::to_string(e);
                // Tested after the enemy's normal anchor and would overwrite an "e" name if the
                // two fell together; the size class set in SetUp keeps them apart.
                const PopupAnchor r = ReleasePopupAnchor(control(), enemy(e));
                if (r.x == p.at.x && r.y == p.at.y) who = "r" + std::to_string(e);
            }
            out.push_back({who, p.text});
        }
        return out;
    }
    // Not a mere query: in phases 6 to 9 each call also moves control().popupOffset, so a second
    // call gives different anchors.
    ActionPopupPlan Plan() { return UpdateActionPopups(world(), battle()); }
};

// One row per kind of action. In these rows a member's action takes block 1 for an attack on a
// foe, 2 for magic on one foe, 3 for magic on all foes, 4 for an attack on an ally, 5 for magic or
// an item on one ally and 6 for magic on all allies. An enemy's takes 7 for an attack on a member,
// 11 for magic on an ally and 13 for a text over the enemy itself. Block 0 means no pop-ups.
TEST_F(ActionPopupsTest, EachActionTakesItsBlockAndShowsItsTexts) {
    struct Case {
        const char* name;
        std::function<void(ActionPopupsTest&)> set;
        int block;
        std::vector<Shown> shown;
    };
    const std::u16string miss = kMissText;
    const std::vector<Case> cases = {
        {"member hits one enemy",
         [](ActionPopupsTest& t) {
             t.MemberActs(1, kCommandAttack, 0, 0);
             t.member(1).foeTarget[2] = 3;
             t.enemy(3).landed = 1;
             // A single target's number is kept in slot 0 of the target's side, not in the
             // target's own record. Here 1234 is stored on enemy 0 and shown over enemy 3, padded
             // on the left to nine characters.
             t.enemy(0).pendingValue = 1234;
         },
         1,
         {{"e3", u"     1234"}}},
        {"member misses one enemy",
         [](ActionPopupsTest& t) {
             t.MemberActs(1, kCommandAttack, 0, 0);
             t.member(1).foeTarget[2] = 3;
             // The number is there as before, but enemy 3's landed flag is not set, so the miss
             // text must win over it.
             t.enemy(0).pendingValue = 1234;
         },
         1,
         {{"e3", miss}}},
        {"confused member hits an ally",
         [](ActionPopupsTest& t) {
             // With `own` at 1 the attack looks up allyTarget instead of foeTarget, which moves it
             // from block 1 to block 4.
             t.MemberActs(0, kCommandAttack, 1, 0);
             t.member(0).allyTarget[2] = 4;
             t.member(4).landed = 1;
             t.member(0).pendingValue = 17;
         },
         4,
         {{"m4", u"       17"}}},
        {"sleep spell lands and sleeps",
         [](ActionPopupsTest& t) {
             t.MemberActs(2, kCommandMagic, 0, 0);
             // Element 16 makes the text depend on the target's asleep flag. With element 0 the
             // same kind of magic shows a number, as the drain case does.
             t.Magic(kAttackSpell, 16);
             t.member(2).foeTarget[2] = 1;
             t.enemy(1).landed = 1;
             t.enemy(1).asleep = 1;
         },
         2,
         {{"e1", u"    Sleep"}}},
        {"sleep spell lands without sleep",
         [](ActionPopupsTest& t) {
             t.MemberActs(2, kCommandMagic, 0, 0);
             t.Magic(kAttackSpell, 16);
             t.member(2).foeTarget[2] = 1;
             // Landing is not enough for this element: enemy 1 is still awake, so the result reads
             // as a miss.
             t.enemy(1).landed = 1;
         },
         2,
         {{"e1", miss}}},
        {"silenced member's magic shows nothing",
         [](ActionPopupsTest& t) {
             t.MemberActs(2, kCommandMagic, 0, 0);
             // A silenced member gets no block at all, whereas a silenced enemy below gets block
             // 13 with a text of its own.
             t.member(2).silenced = 1;
             t.member(2).foeTarget[2] = 1;
         },
         0,
         {}},
        {"speed buff on a member",
         [](ActionPopupsTest& t) {
             t.MemberActs(0, kCommandMagic, 1, 0);
             t.Magic(kSpeedUp);
             t.member(0).allyTarget[2] = 2;
             t.member(2).landed = 1;
         },
         5,
         {{"m2", u"   SpdUp"}}},
        {"cure shows an empty text",
         [](ActionPopupsTest& t) {
             t.MemberActs(0, kCommandMagic, 1, 0);
             // An empty text still counts as an entry: the plan holds one item over member 2, not
             // zero.
             t.Magic(kCure);
             t.member(0).allyTarget[2] = 2;
             t.member(2).landed = 1;
         },
         5,
         {{"m2", u""}}},
        {"item out of stock misses",
         [](ActionPopupsTest& t) {
             t.MemberActs(0, kCommandItem, 1, 0);
             t.world().tables.items[kItemSlot].useType = 2;
             // Being out of stock outranks the landed flag set below, so the text is a miss.
             t.control().itemOutOfStock = 1;
             t.member(0).allyTarget[2] = 2;
             t.member(2).landed = 1;
         },
         5,
         {{"m2", miss}}},
        {"drain shows the caster's gain",
         [](ActionPopupsTest& t) {
             t.MemberActs(3, kCommandMagic, 0, 0);
             t.Magic(kAttackSpell);
             t.control().drainHp = 1;
             t.member(3).foeTarget[2] = 2;
             t.enemy(2).landed = 1;
             t.enemy(0).pendingValue = 12;
             // The second text stands over the caster and is read from the caster's own record,
             // member 3, while the target's number comes from enemy 0 as usual.
             t.member(3).pendingValue = 12;
         },
         2,
         {{"e2", u"       12"}, {"m3", u"       12"}}},
        {"all-enemy release, one enemy reflecting, one stoned",
         [](ActionPopupsTest& t) {
             t.MemberActs(0, kCommandMagic, 0, 1);
             t.Magic(kRelease);
             t.vars().enemySlotCount = 3;
             for (int e = 0; e < 3; ++e) t.enemy(e).landed = 1;
             // Enemy 1 reflects, so it gets no text although its landed flag is set, and the
             // release goes over to the party as well. That gives enemies 0 and 2 first, then
             // members 0 and 1; the battlers marked absent add nothing.
             t.enemy(1).reflect = 1;
             for (int e = 3; e < 6; ++e) t.enemy(e).absent = 1;
             t.vars().partyCount = 2;
             for (int m = 2; m < 5; ++m) t.member(m).absent = 1;
         },
         3,
         {{"e0", u" release!"}, {"e2", u" release!"}, {"m0", u" release!"}, {"m1", u" release!"}}},
        {"all-member reflect shows over reflecting allies too",
         [](ActionPopupsTest& t) {
             t.MemberActs(1, kCommandMagic, 1, 1);
             t.Magic(kReflect);
             t.vars().partyCount = 3;
             for (int m = 0; m < 3; ++m) t.member(m).landed = 1;
             // Member 2 already reflects and still gets its text, while the stoned member 0 drops
             // out. Enemy 0 is the one enemy not absent, so it alone adds an empty text, at its
             // release anchor.
             t.member(2).reflect = 1;
             for (int m = 3; m < 5; ++m) t.member(m).absent = 1;
             t.member(0).stoned = 1;
             for (int e = 1; e < 6; ++e) t.enemy(e).absent = 1;
         },
         6,
         {{"m1", u" reflect!"}, {"m2", u" reflect!"}, {"r0", u""}}},
        {"all-enemy heal with recoil",
         [](ActionPopupsTest& t) {
             t.MemberActs(1, kCommandMagic, 0, 1);
             t.Magic(kHeal);
             t.vars().enemySlotCount = 1;
             t.enemy(0).landed = 1;
             t.enemy(0).pendingValue = 40;
             for (int e = 1; e < 6; ++e) t.enemy(e).absent = 1;
             t.vars().partyCount = 2;
             for (int m = 2; m < 5; ++m) t.member(m).absent = 1;
             // Adds a last text over the actor, member 1, with the number kept in member 0: the 9
             // set below. The two empty texts before it belong to the reflected heal over the
             // party, so member 1 is listed twice.
             t.control().memberAllReflectedByEnemy = 1;
             t.member(0).pendingValue = 9;
         },
         3,
         {{"e0", u"       40"}, {"m0", u""}, {"m1", u""}, {"m1", u"        9"}}},
        {"enemy hits a member",
         [](ActionPopupsTest& t) {
             t.EnemyActs(2, 0, 0);
             t.enemy(2).actAttack[1] = 1;
             t.enemy(2).foeTarget[1] = 4;
             t.member(4).landed = 1;
             // The same slot 0 rule from the other side: 55 is stored on member 0 and shown over
             // member 4.
             t.member(0).pendingValue = 55;
         },
         7,
         {{"m4", u"       55"}}},
        {"enemy heals an ally",
         [](ActionPopupsTest& t) {
             t.EnemyActs(2, 1, 0);
             t.enemy(2).actMagic[1] = 1;
             t.Magic(kHeal);
             t.enemy(2).allyTarget[1] = 5;
             t.enemy(5).landed = 1;
             t.enemy(0).pendingValue = 30;
         },
         11,
         {{"e5", u"       30"}}},
        {"enemy guards",
         [](ActionPopupsTest& t) {
             t.EnemyActs(4, 0, 0);
             // Block 13 needs no target; its text stands over the acting enemy.
             t.enemy(4).actGuard[1] = 1;
         },
         13,
         {{"e4", u"  guard!!"}}},
        {"enemy's magic blocked by silence",
         [](ActionPopupsTest& t) {
             t.EnemyActs(4, 0, 0);
             t.enemy(4).actMagic[1] = 1;
             t.enemy(4).silenced = 1;
         },
         13,
         {{"e4", u"  Silence"}}},
        {"enemy does nothing",
         [](ActionPopupsTest& t) {
             t.EnemyActs(0, 0, 0);
             t.enemy(0).actNone[1] = 1;
         },
         13,
         {{"e0", u" NoAction"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Has to follow SetUp, which would wipe what the case writes.
        c.set(*this);
        const ActionPopupPlan plan = Plan();
        EXPECT_EQ(plan.block, c.block);
        EXPECT_EQ(Names(plan), c.shown);
    }
}

// On frame 1 of phase 5 the sign of a pending value picks the colour, and the sign is then
// dropped. So -50 on a member becomes 50 in green, and -30 from an item with useType 4 becomes 30
// in cyan. In a drain the target's 12 stays white and the caster's -12 becomes 12 in the caster
// colour of the drained stat.
TEST_F(ActionPopupsTest, PhaseFiveMakesNumbersPositiveAndPicksColours) {
    struct Case {
        const char* name;
        // These go to member 1, enemy 2 and member 3. No target is set, so the sign change has to
        // reach battlers whether or not they are aimed at.
        int memberPending, enemyPending, ownPending;
        int drainHp, drainMp, drainEn, useType;
        uint32_t number, caster;
        int memberAfter, enemyAfter, ownAfter;
    };
    const Case cases[] = {
        {"damage", 30, 0, 0, 0, 0, 0, 0, kPopupWhite, 0, 30, 0, 0},
        {"healing", -50, 0, 0, 0, 0, 0, 0, kPopupGreen, 0, 50, 0, 0},
        {"MP item", -30, 0, 0, 0, 0, 0, 4, kPopupCyan, 0, 30, 0, 0},
        {"HP drain", 0, 12, -12, 1, 0, 0, 0, kPopupWhite, kPopupGreen, 0, 12, 12},
        {"MP drain", 0, 7, -7, 0, 1, 0, 0, kPopupWhite, kPopupCyan, 0, 7, 7},
        {"EN drain", 0, 5, -5, 0, 0, 1, 0, kPopupWhite, kPopupYellow, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // SetUp leaves this green. Zero makes it visible when the call sets no caster colour, as
        // the first three cases expect.
        Battle().casterColour = 0;
        MemberActs(3, kCommandItem, 1, 0);
        world().tables.items[kItemSlot].useType = c.useType;
        member(1).pendingValue = c.memberPending;
        enemy(2).pendingValue = c.enemyPending;
        member(3).pendingValue = c.ownPending;
        control().drainHp = c.drainHp;
        control().drainMp = c.drainMp;
        control().drainEn = c.drainEn;
        control().phase = 5;
        control().phaseFrame = 1;
        UpdatePopupColours(world(), battle());
        EXPECT_EQ(Battle().numberColour, c.number);
        EXPECT_EQ(Battle().casterColour, c.caster);
        EXPECT_EQ(member(1).pendingValue, c.memberAfter);
        EXPECT_EQ(enemy(2).pendingValue, c.enemyAfter);
        EXPECT_EQ(member(3).pendingValue, c.ownAfter);
        // Another frame of the phase changes nothing.
        control().phaseFrame = 2;
        UpdatePopupColours(world(), battle());
        EXPECT_EQ(member(1).pendingValue, c.memberAfter);
    }
    control().phase = 0;
    control().phaseFrame = 1;
    UpdatePopupColours(world(), battle());
    EXPECT_EQ(Battle().numberColour, kPopupWhite);
}

TEST_F(ActionPopupsTest, TextsRiseSinkAndStandStillOverPhasesSixToEleven) {
    MemberActs(0, kCommandAttack, 0, 0);
    // Running totals, not steps: phases 6 and 7 add 2 a frame, phases 8 and 9 take 2 away, and
    // phases 10 and 11 leave the offset alone.
    const int expected[] = {2, 4, 2, 0, 0, 0};  // after one frame of each phase 6..11
    for (int p = 6; p <= 11; ++p) {
        control().phase = p;
        Plan();
        EXPECT_EQ(control().popupOffset, expected[p - 6]) << "phase " << p;
    }
    control().popupOffset = 0;
    // Eight frames of phase 6 and eight of phase 7, both rising by 2, give 16 * 2 = 32.
    for (int frame = 0; frame < 16; ++frame) {
        control().phase = 6 + frame / 8;
        Plan();
    }
    EXPECT_EQ(control().popupOffset, 32);
}

// The first row is an attack that passes every gate, and each later row changes one condition.
// Phases 5 and 12 lie just outside the span that shows texts, and end counter 17 is the last value
// that still lets them through.
TEST_F(ActionPopupsTest, GatesStopThePopups) {
    struct Case {
        const char* name;
        std::function<void(ActionPopupsTest&)> set;
        int block;
    };
    const std::vector<Case> cases = {
        {"open", [](ActionPopupsTest&) {}, 1},
        {"phase 5", [](ActionPopupsTest& t) { t.control().phase = 5; }, 0},
        {"phase 12", [](ActionPopupsTest& t) { t.control().phase = 12; }, 0},
        {"round over", [](ActionPopupsTest& t) { t.control().roundOver = 1; }, 0},
        {"menu", [](ActionPopupsTest& t) { t.vars().battleRoundRunning = 0; }, 0},
        {"actor down", [](ActionPopupsTest& t) { t.member(0).knockedOut = 1; }, 0},
        {"end counter 17", [](ActionPopupsTest& t) { t.control().battleEndCounter = 17; }, 1},
        {"end counter 18", [](ActionPopupsTest& t) { t.control().battleEndCounter = 18; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MemberActs(0, kCommandAttack, 0, 0);
        c.set(*this);
        const int before = control().popupOffset;
        const ActionPopupPlan plan = Plan();
        EXPECT_EQ(plan.block, c.block);
        // A closed gate must also freeze the offset, or the texts would start at a wrong height
        // once it opens.
        EXPECT_EQ(control().popupOffset != before, c.block != 0);
    }
}

TEST_F(ActionPopupsTest, TheFrameDrawsNineCellsPerTextAtTheAnchor) {
    MemberActs(0, kCommandAttack, 0, 0);
    member(0).foeTarget[2] = 1;
    enemy(1).landed = 1;
    // Ten digits, yet still within a 32-bit int.
    enemy(0).pendingValue = 1234567890;  // cut to its first nine characters
    ClearSprites();
    CObjectVqDXBtl40().UpdateBattleResults();
    std::vector<menutest::Drawn> cells;
    for (const menutest::Drawn& d : Sprites())
        if (d.slot == texslot::kAsciiOutlinedSlot) cells.push_back(d);
    // Must stop the test on a mismatch, since the loop below indexes nine cells.
    ASSERT_EQ(cells.size(), 9u);
    // Taken after the frame, which has already moved popupOffset from 0 to 2 and drawn the cells
    // at the moved anchor.
    const PopupAnchor at = EnemyPopupAnchor(world(), control(), enemy(1), 1);
    EXPECT_EQ(control().popupOffset, 2);
    const char digits[] = "123456789";
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        // The character code picks the cell in a sheet 16 cells wide. '1' is 49, so column 49 % 16
        // = 1 and row 49 / 16 = 3, which is source x 16 and y 96. The 16x32 cell is drawn at
        // 32x64, but the pen moves on by just 20.
        const int c = digits[k];
        EXPECT_EQ(cells[k],
                  (menutest::Drawn{texslot::kAsciiOutlinedSlot, at.x + 20 * k, at.y, 32, 64,
                                   16 * (c % 16), 32 * ((c / 16) % 16), 16, 32, kPopupWhite}));
    }
}

}  // namespace
