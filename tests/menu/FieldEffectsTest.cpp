/*
 * Checks what items and spells do to party members from the field menu, and the lookups that
 * choose their icons. The table tests build one member in a given state, apply one effect and
 * compare the return value, HP, MP and status flags. The party tests fill five party places of a
 * world, run the party form of an effect and read the places back. Dice are scripted, so the HP
 * after a rolled revival is exact; each Make() uses up one scripted call, so a test lists as many
 * calls as it makes sources.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/RollSource.h"
#include "data/MapSceneEntity.h"
#include "menu/FieldItemEffects.h"
#include "menu/FieldMagicEffects.h"
#include "menu/ItemIcons.h"
#include "menu/MagicIcons.h"
#include "support/ScriptedRolls.h"

namespace {

// Target states of the tables, each from a full, healthy member at 100 HP,
// 20 MP and 30 EN.
enum State {
    kFull,
    kHurt,
    kMpLow,
    kPoisoned,
    kAsleep,
    kParalysed,
    kStoned,
    kConfused,
    kSilenced,
    kKo,
    kZeroHpNoKo,
    kStonedHurt
};

// Each case sets only what differs from the healthy member, and the record starts
// value-initialised, so Flags() later reports just the flags set here.
CharacterRecord Member(State s) {
    CharacterRecord c{};
    c.maxHp = c.hp = 100;
    c.maxMp = c.mp = 20;
    c.maxEn = c.en = 30;
    switch (s) {
        case kFull:
            break;
        case kHurt:
            c.hp = 40;
            break;
        case kMpLow:
            c.mp = 5;
            break;
        case kPoisoned:
            c.status[kPoison] = 1;
            break;
        case kAsleep:
            c.status[kSleep] = 1;
            break;
        case kParalysed:
            c.status[kParalysis] = 1;
            break;
        case kStoned:
            c.status[kStone] = 1;
            break;
        case kConfused:
            c.status[kConfusion] = 1;
            break;
        case kSilenced:
            c.status[kSilence] = 1;
            break;
        case kKo:
            // The fallen member is poisoned as well: a refused effect must leave K | P, while a
            // revival has to clear both flags to reach 0.
            c.hp = 0;
            c.status[kKnockedOut] = 1;
            c.status[kPoison] = 1;
            break;
        case kZeroHpNoKo:
            // HP 0 without the flag tells apart effects that go by HP from those that go by the
            // flag: item type 12 raises this member, spell kind 11 refuses him.
            c.hp = 0;
            break;
        case kStonedHurt:
            c.hp = 40;
            c.status[kStone] = 1;
            break;
    }
    return c;
}

// In rows with applied false, the other fields repeat the starting values, so the same checks also
// prove that a refusal changed nothing.
struct Expect {
    bool applied;
    int hp, mp;
    int flags;  // status bits after, bit f for flag f
};

// Any non-zero status counts as set, so a value of 3 gives the same bit as a 1.
int Flags(const CharacterRecord& c) {
    int bits = 0;
    for (int f = 0; f < kStatusFlagCount; ++f) bits |= (c.status[f] != 0) << f;
    return bits;
}

constexpr int P = 1 << kPoison, Z = 1 << kParalysis, S = 1 << kSleep, C = 1 << kConfusion,
              T = 1 << kStone, L = 1 << kSilence, K = 1 << kKnockedOut;

// The amount is 50 in every row. Type 2 takes 40 HP to 90; type 4 takes 5 MP to 55, past the
// maximum of 20, because the effect itself does not cap. Type 12 gets its HP from the dice
// instead: a roll of 3 gives 4.
TEST(ItemOnMember, UseTypesOverTargetStates) {
    struct Case {
        int useType;
        State state;
        Expect e;
    };
    const Case cases[] = {
        {2, kHurt, {true, 90, 20, 0}},        {2, kFull, {false, 100, 20, 0}},
        {2, kStonedHurt, {false, 40, 20, T}}, {2, kKo, {false, 0, 20, K | P}},
        {4, kMpLow, {true, 100, 55, 0}},      {4, kFull, {false, 100, 20, 0}},
        {5, kPoisoned, {true, 100, 20, 0}},   {5, kAsleep, {false, 100, 20, S}},
        {6, kAsleep, {true, 100, 20, 0}},     {7, kParalysed, {true, 100, 20, 0}},
        {8, kStoned, {true, 100, 20, 0}},     {8, kFull, {false, 100, 20, 0}},
        {9, kConfused, {true, 100, 20, 0}},   {10, kSilenced, {true, 100, 20, 0}},
        {10, kKo, {false, 0, 20, K | P}},     {11, kConfused, {true, 100, 20, 0}},
        {11, kStoned, {false, 100, 20, T}},  // a petrified member is not helped at all
        {11, kFull, {false, 100, 20, 0}},     {12, kKo, {true, 4, 20, 0}},
        {12, kZeroHpNoKo, {true, 4, 20, 0}},  {12, kHurt, {false, 40, 20, 0}},
        {13, kKo, {true, 100, 20, 0}},        {13, kStoned, {true, 100, 20, 0}},
        {13, kMpLow, {true, 100, 20, 0}},     {13, kFull, {false, 100, 20, 0}},
        {14, kHurt, {false, 40, 20, 0}},      {1, kHurt, {false, 40, 20, 0}},
    };
    for (const Case& c : cases) {
        ScriptedRolls rolls;
        // Only a revival that succeeds draws a roll, written as low bound, high bound and result.
        // The other rows script a call with no rolls in it.
        if (c.useType == 12 && c.e.applied)
            rolls.Add({{0, 8, 3}});
        else
            rolls.Add({});
        const std::unique_ptr<RollSource> dice = rolls.Make();
        CharacterRecord t = Member(c.state);
        EXPECT_EQ(UseItemOnMember(t, c.useType, 50, *dice), c.e.applied)
            << "type " << c.useType << " state " << c.state;
        EXPECT_EQ(t.hp, c.e.hp) << "type " << c.useType << " state " << c.state;
        EXPECT_EQ(t.mp, c.e.mp) << "type " << c.useType << " state " << c.state;
        EXPECT_EQ(Flags(t), c.e.flags) << "type " << c.useType << " state " << c.state;
    }
}

// The 60 points apply to HP for kind 1 (40 to 100) and to MP for kind 3 (5 to 65, again uncapped).
// Kind 11 revives with the roll plus one, so 6 gives 7 HP. The last three rows are kinds that do
// nothing for a hurt member here.
TEST(MagicOnMember, KindsOverTargetStates) {
    struct Case {
        int kind;
        State state;
        Expect e;
    };
    // Power 5 from a caster of strength 12: heals 60.
    const Case cases[] = {
        {1, kHurt, {true, 100, 20, 0}},       {1, kFull, {false, 100, 20, 0}},
        {1, kStonedHurt, {false, 40, 20, T}}, {3, kMpLow, {true, 100, 65, 0}},
        {4, kPoisoned, {true, 100, 20, 0}},   {5, kParalysed, {true, 100, 20, 0}},
        {6, kAsleep, {true, 100, 20, 0}},     {7, kSilenced, {true, 100, 20, 0}},
        {7, kConfused, {false, 100, 20, C}},  {9, kConfused, {true, 100, 20, 0}},
        {8, kStoned, {true, 100, 20, 0}},     {10, kStoned, {true, 100, 20, 0}},
        {10, kKo, {false, 0, 20, K | P}},     {11, kKo, {true, 7, 20, 0}},
        {11, kZeroHpNoKo, {false, 0, 20, 0}}, {12, kKo, {true, 100, 20, 0}},
        {12, kFull, {false, 100, 20, 0}},     {2, kHurt, {false, 40, 20, 0}},
        {26, kHurt, {false, 40, 20, 0}},      {13, kHurt, {false, 40, 20, 0}},
    };
    for (const Case& c : cases) {
        ScriptedRolls rolls;
        if (c.kind == 11 && c.e.applied)
            rolls.Add({{0, 8, 6}});
        else
            rolls.Add({});
        const std::unique_ptr<RollSource> dice = rolls.Make();
        CharacterRecord t = Member(c.state);
        EXPECT_EQ(CastOnMember(t, c.kind, 5, 12, *dice), c.e.applied)
            << "kind " << c.kind << " state " << c.state;
        EXPECT_EQ(t.hp, c.e.hp) << "kind " << c.kind << " state " << c.state;
        EXPECT_EQ(t.mp, c.e.mp) << "kind " << c.kind << " state " << c.state;
        EXPECT_EQ(Flags(t), c.e.flags) << "kind " << c.kind << " state " << c.state;
    }
}

// The party's records are 40 to 44, so position p and record 40 + p differ and a mix-up of the two
// would show.
class PartyForms : public ::testing::Test {
  protected:
    // Rewrites the records and clears their absent flags, so a second call within a test starts
    // afresh. The count is fixed at 5, so callers pass five states; absences are set after this
    // call.
    void Party(std::initializer_list<State> states) {
        world->vars.partyCount = 5;
        int p = 0;
        for (State s : states) {
            world->vars.partyOrder[p] = 40 + p;
            world->vars.absent[40 + p] = 0;
            world->characters[40 + p] = Member(s);
            ++p;
        }
    }
    CharacterRecord& At(int p) { return world->characters[40 + p]; }
    std::unique_ptr<MapSceneEntity> world = std::make_unique<MapSceneEntity>();
};

// One member who can use the heal is enough for it to reach all who are present, alive and not
// petrified: 40 + 30 gives 70, and the full member goes to 130.
TEST_F(PartyForms, HealAllHelpsTheLivingUnpetrifiedPresentMembers) {
    Party({kHurt, kFull, kStonedHurt, kKo, kHurt});
    world->vars.absent[44] = 1;
    ASSERT_TRUE(UseItemOnParty(*world, 20, 30));
    EXPECT_EQ(At(0).hp, 70);
    EXPECT_EQ(At(1).hp, 130);  // cut by the upkeep later
    EXPECT_EQ(At(2).hp, 40);
    EXPECT_EQ(At(3).hp, 0);
    EXPECT_EQ(At(4).hp, 40);  // absent
}

// The petrified member is at 40 HP but does not count as someone to help, so the call returns
// false and the item need not be used up.
TEST_F(PartyForms, AHealAllThatHelpsNobodyChangesNothing) {
    Party({kFull, kStonedHurt, kKo, kFull, kFull});
    EXPECT_FALSE(UseItemOnParty(*world, 20, 30));
    EXPECT_FALSE(UseItemOnParty(*world, 2, 30));  // no party form
    EXPECT_EQ(At(1).hp, 40);
    Party({kFull, kFull, kFull, kFull, kFull});
    EXPECT_FALSE(UseItemOnParty(*world, 19, 0));
}

TEST_F(PartyForms, FullRestoreOfThePartyAlsoRevives) {
    Party({kKo, kStoned, kMpLow, kFull, kFull});
    ASSERT_TRUE(UseItemOnParty(*world, 19, 0));
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(At(p).hp, 100);
        EXPECT_EQ(At(p).mp, 20);
        EXPECT_EQ(Flags(At(p)), 0);
    }
}

// The party form heals 5 x 12 / 2 = 30 each, so 40 becomes 70. The full member gains too and
// stands at 130, but a party of full members only is refused.
TEST_F(PartyForms, PartyHealCastHalvesTheStrengthAndSkipsTheStoneAndTheFallen) {
    Party({kHurt, kHurt, kStonedHurt, kKo, kFull});
    ScriptedRolls rolls({ScriptedRolls::Call{}});
    ASSERT_TRUE(CastOnParty(*world, 1, 5, 12, *rolls.Make()));
    EXPECT_EQ(At(0).hp, 70);
    EXPECT_EQ(At(1).hp, 70);
    EXPECT_EQ(At(2).hp, 40);
    EXPECT_EQ(At(3).hp, 0);
    EXPECT_EQ(At(4).hp, 130);
    Party({kFull, kFull, kFull, kFull, kFull});
    ScriptedRolls none({ScriptedRolls::Call{}});
    EXPECT_FALSE(CastOnParty(*world, 1, 5, 12, *none.Make()));
}

// Rolls are drawn in party order by the fallen who are present: 0 gives position 0 one HP, 8 gives
// position 2 nine. The absent position 4 draws none, which is why two rolls suffice.
TEST_F(PartyForms, PartyReviveRollsEachFallenMemberAndFullReviveOnlyRevives) {
    Party({kKo, kHurt, kKo, kPoisoned, kKo});
    world->vars.absent[44] = 1;
    ScriptedRolls rolls({{{0, 8, 0}, {0, 8, 8}}});
    ASSERT_TRUE(CastOnParty(*world, 11, 0, 12, *rolls.Make()));
    EXPECT_EQ(At(0).hp, 1);
    EXPECT_EQ(At(2).hp, 9);
    EXPECT_EQ(Flags(At(0)), 0);
    EXPECT_EQ(At(4).hp, 0);  // absent
    EXPECT_EQ(At(1).hp, 40);

    // Kind 12 restores a single member to full HP, but its party form rolls as kind 11 does: 4
    // gives 5 HP.
    Party({kKo, kHurt, kPoisoned, kFull, kFull});
    ScriptedRolls again({{{0, 8, 4}}});
    ASSERT_TRUE(CastOnParty(*world, 12, 0, 12, *again.Make()));
    EXPECT_EQ(At(0).hp, 5);
    EXPECT_EQ(At(1).hp, 40);     // not healed by the party form
    EXPECT_EQ(Flags(At(2)), P);  // nor cured
    Party({kHurt, kPoisoned, kFull, kFull, kFull});
    ScriptedRolls nobody({ScriptedRolls::Call{}});
    EXPECT_FALSE(CastOnParty(*world, 12, 0, 12, *nobody.Make()));  // nobody to revive
}

TEST_F(PartyForms, PartyCuresTakeTheKindsAilmentFromTheLiving) {
    Party({kSilenced, kConfused, kStoned, kFull, kFull});
    // Four casts follow, each with its own source, and a cure draws no rolls; hence four empty
    // calls.
    ScriptedRolls rolls({{}, {}, {}, {}});
    EXPECT_TRUE(CastOnParty(*world, 7, 0, 1, *rolls.Make()));
    EXPECT_EQ(Flags(At(0)), 0);
    EXPECT_EQ(Flags(At(1)), C);
    EXPECT_FALSE(CastOnParty(*world, 4, 0, 1, *rolls.Make()));  // nobody poisoned
    EXPECT_TRUE(CastOnParty(*world, 8, 0, 1, *rolls.Make()));
    EXPECT_EQ(Flags(At(2)), 0);
    // Kind 10 also clears confusion, which kind 7 left in place above.
    EXPECT_TRUE(CastOnParty(*world, 10, 0, 1, *rolls.Make()));
    EXPECT_EQ(Flags(At(1)), 0);
}

TEST(Icons, ItemAndMagicIconTables) {
    struct ItemCase {
        int useType, subType, x;
    };
    // The subtype matters for types 14 and 15. Types 0 and 21 get 48, as do subtypes 4 of type 14
    // and 3 of type 15.
    const ItemCase items[] = {{2, 0, 64},    {13, 9, 64},   {19, 0, 64},   {20, 3, 64},
                              {14, 2, 80},   {14, 7, 80},   {14, 4, 48},   {14, 9, 96},
                              {14, 11, 112}, {14, 12, 128}, {14, 15, 144}, {15, 1, 160},
                              {15, 2, 176},  {15, 3, 48},   {16, 0, 192},  {18, 7, 224},
                              {1, 0, 240},   {0, 0, 48},    {21, 0, 48}};
    for (const ItemCase& c : items)
        EXPECT_EQ(ItemIconSourceX(c.useType, c.subType), c.x) << c.useType << "/" << c.subType;
    struct MagicCase {
        int kind, element, index;
    };
    // The element decides the icon for kind 13; an index of -1 means there is none, as for element
    // 11 and for kinds 0 and 33.
    const MagicCase magic[] = {{1, 0, 0},   {12, 3, 1},   {13, 17, 2}, {13, 2, 3},
                               {13, 10, 7}, {13, 6, 9},   {13, 7, 11}, {13, 8, 12},
                               {13, 1, 13}, {13, 11, -1}, {32, 0, 10}, {29, 0, 1},
                               {30, 0, 2},  {26, 0, 10},  {0, 0, -1},  {33, 0, -1}};
    for (const MagicCase& c : magic)
        EXPECT_EQ(MagicIconIndex(c.kind, c.element), c.index) << c.kind << "/" << c.element;
    // The ids sit at the edges of the party-wide ranges: 6 is in and 7 out, 76 out and 77 in, 109
    // in and 110 out.
    for (int id : {4, 5, 6, 77, 78, 109}) EXPECT_TRUE(IsPartyWideMagic(id)) << id;
    for (int id : {1, 7, 76, 110}) EXPECT_FALSE(IsPartyWideMagic(id)) << id;
}

}  // namespace
