// The balance target of the sample world (world/tables/balance.txt) held to the rules: the
// party is the new game's, raised to each line's level and dressed in its gear by the
// statistics formulas; each battle is set up by the battle itself from the generated
// formations, and every number is the battle's own (its attack resolution, its spells and its
// applier) with the damage roll at the least or the most end of its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "audio/SoundConstants.h"
#include "battle/BattleTerms.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/CObjectVqDXBtl20.h"
#include "battle/CObjectVqDXBtl21.h"
#include "battle/MagicKind.h"
#include "data/BattleSceneEntity.h"
#include "data/CharacterStats.h"
#include "data/MapSceneEntity.h"
#include "data/ScenarioFiles.h"
#include "datagen/Script.h"
#include "support/GameFixture.h"
#include "support/ScriptedRolls.h"
#include "tools/BalanceTable.h"
#include "tools/DataFolder.h"

using namespace datafolder;
using namespace balancetable;

namespace {

const std::filesystem::path kWorld = std::filesystem::path(TAVO_SOURCE_DIR) / "tools/datagen/world";

// The battle's target types of spells whose choice starts on one enemy or on all of them.
bool StartsOnOneFoe(int targetType) {
    return targetType == 0 || targetType == 7 || targetType == 12;
}
bool StartsOnAllFoes(int targetType) {
    return targetType == 9 || targetType == 13;
}
constexpr int kCounted = 3;  // an attack rolls on the frame its counter reaches 4
constexpr int kStrikePhase = 4;
constexpr int kStrikeAppliedPhase = 5;
constexpr int kMagicAppliedPhase = 0;
constexpr int kFirstBattleFrame = 1;

// Every draw at the top of its range: no added ailment lands on anyone (a chance is a
// roll below it), so an applied number is the damage alone.
class TopRolls final : public RollFactory {
    class Source final : public RollSource {
      public:
        int Draw(int, int hi) override { return hi; }
    };

  public:
    std::unique_ptr<RollSource> Make() override { return std::make_unique<Source>(); }
};

enum class End { Least, Most };
ScriptedDraw At(End e) {
    return e == End::Least ? ScriptedDraw::Least() : ScriptedDraw::Most();
}

class SampleBalance : public ::testing::Test, public testsupport::GameFixture {
  protected:
    void SetUp() override {
        UseRecordingDevice();
        UseDataFolder(DataDir());
        game->system->runtime.soundMode = kSoundOff;
        ASSERT_TRUE(game->LoadGameData());
        world().ResetForNewGame();
        ASSERT_TRUE(game->LoadBaseStats());
        ASSERT_TRUE(boxes.empty()) << boxes[0];
        // The formation file every area lists, read as the area load reads it.
        const auto list = SplitCrLf(ReadUtf16(DataDir() / "scn/scn900_0.txt"));
        auto records = ReadBytes(Resolve(list.at(9)));
        records.resize(scenariofile::kFormationReadBytes);
        scenariofile::FillFormations(records.data(), vars());
        for (int c = 40; c <= 44; ++c)
            ownGear.insert(std::begin(Character(c).armour), std::end(Character(c).armour));
        for (int c = 40; c <= 44; ++c) ownGear.insert(Character(c).weapon);
    }
    void TearDown() override { game->rolls = &ClockSeededRolls(); }

    MapSceneEntity& world() { return *game->mapScene; }
    GameVariables& vars() { return game->mapScene->vars; }
    BattleSceneEntity& battle() { return *game->battleScene; }
    BattleControl& control() { return *game->battleScene->GetControl(); }
    CharacterRecord& Character(int id) { return world().characters[id]; }
    const MagicRecord& Magic(int id) { return world().GetTables().magic[id]; }

    // The line's party: its members in the party order, the rest away; each at the line's
    // level (learning what it reaches) in the line's gear, with full pools.
    void Dress(const Line& l) {
        GameVariables& v = vars();
        for (int c = 40; c <= 44; ++c) v.absent[c] = 1;
        v.partyCount = static_cast<int>(l.party.size());
        for (size_t k = 0; k < l.party.size(); ++k) {
            const Member& m = l.party[k];
            v.partyOrder[k] = m.id;
            v.absent[m.id] = 0;
            CharacterRecord& c = Character(m.id);
            c.level = l.level;
            c.weapon = m.gear[0];
            for (int g = 0; g < 4; ++g) c.armour[g] = m.gear[1 + g];
            DeriveStats(c, world().GetTables());
            ApplyLearning(world(), m.id);
            c.hp = c.maxHp;
            c.mp = c.maxMp;
            c.en = c.maxEn;
        }
    }

    // A random battle of `area` whose formation roll takes the base formation plus `pick`,
    // or a set battle of `formation`; the formation the battle set up.
    int Encounter(int area, int pick) {
        vars().scenarioNumber = area;
        vars().randomBattle = 1;
        ScriptedRolls::Call draws;
        if (pick == 2) draws = {{0, 99, 0}};
        if (pick == 1) draws = {{0, 99, 99}, {0, 99, 0}};
        if (pick == 0) draws = {{0, 99, 99}, {0, 99, 99}};
        return Begin(draws);
    }
    int SetBattle(int formation) {
        vars().randomBattle = 0;
        vars().battleFormation = formation;
        return Begin({});
    }
    int Begin(ScriptedRolls::Call draws) {
        for (int m = 0; m < kPartyCount; ++m) draws.push_back({0, 22, 0});  // idle counters
        ScriptedRolls rolls({draws});
        game->rolls = &rolls;
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        game->rolls = &ClockSeededRolls();
        for (int m = 0; m < kPartyCount; ++m) vars().memberCommand[m] = kCommandAttack;
        vars().battleRoundRunning = 1;
        control().roundStarted = 1;
        saved = Snapshot{control(), {}, {}};
        std::copy(std::begin(battle().partyBattlers), std::end(battle().partyBattlers),
                  saved.party);
        std::copy(std::begin(battle().enemyBattlers), std::end(battle().enemyBattlers),
                  saved.enemies);
        return vars().battleFormation;
    }
    // Back to the battle as it was set up, before every measured action.
    void Restore() {
        control() = saved.control;
        std::copy(std::begin(saved.party), std::end(saved.party), battle().partyBattlers);
        std::copy(std::begin(saved.enemies), std::end(saved.enemies), battle().enemyBattlers);
    }

    // The actor's turn at position 0; its attribute words as the round's frame builds them.
    void TurnOf(int actor) {
        BattleControl& bc = control();
        bc.turnOrder[0].battlerId = actor;
        bc.turnIndex = bc.turnCursor = 0;
        bc.memberActionSlot = bc.enemyActionSlot = 0;
        bc.turnStarted = 1;
        vars().battleRoundRunning = 0;  // a frame that only rebuilds the words
        CObjectVqDXBtl().UpdateBattleRound();
        vars().battleRoundRunning = 1;
    }
    // The HP the applier takes off on the result's frame.
    void Apply(int phase) {
        TopRolls top;
        game->rolls = &top;
        control().phase = phase;
        control().phaseFrame = kFirstBattleFrame;
        CObjectVqDXBtl21().ApplyActionResult();
        game->rolls = &ClockSeededRolls();
    }
    // A strike that lands (no critical, hit, not evaded), its damage roll at `end`.
    void Strike(End end) {
        control().phase = kStrikePhase;
        control().phaseFrame = kCounted;
        control().memberAttackCounter = control().enemyAttackCounter = kCounted;
        ScriptedRolls rolls({{{0, 99, 99}, {0, 99, 0}, {0, 99, 99}, At(end)}});
        game->rolls = &rolls;
        CObjectVqDXBtl20().ResolveBattleAction();
        game->rolls = &ClockSeededRolls();
        Apply(kStrikeAppliedPhase);
    }

    // The HP member m's attack takes off enemy e.
    int MemberAttack(int m, int e, End end) {
        Restore();
        PartyBattler& a = battle().partyBattlers[m];
        a.ownSide[0] = a.allTargets[0] = 0;
        a.foeTarget[0] = e;
        TurnOf(m);
        const int before = battle().enemyBattlers[e].hp;
        Strike(end);
        EXPECT_EQ(a.acted, 1);
        return before - battle().enemyBattlers[e].hp;
    }
    // The HP enemy e's attack takes off member m.
    int EnemyAttack(int e, int m, End end) {
        Restore();
        CObjectVqDXBtl().SetEnemyAction(e, 0, kEnemyAttack, 0, 0);
        battle().enemyBattlers[e].foeTarget[0] = m;
        TurnOf(kFirstEnemyId + e);
        const int before = battle().partyBattlers[m].hp;
        Strike(end);
        EXPECT_EQ(battle().enemyBattlers[e].acted, 1);
        return before - battle().partyBattlers[m].hp;
    }
    // The HP each member loses to enemy e's spell entry, cast on member m or on all of
    // them, that hits and is not resisted, its number at `end`.
    std::vector<int> EnemySpell(int e, const EnemyActionEntry& entry, int m, End end) {
        Restore();
        CObjectVqDXBtl().SetEnemyAction(e, 0, entry.kind, entry.value, entry.targetSide);
        EnemyBattler& caster = battle().enemyBattlers[e];
        caster.foeTarget[0] = m;
        TurnOf(kFirstEnemyId + e);
        caster.acted = 1;  // the cast's hit roll
        std::vector<int> before;
        for (const PartyBattler& b : battle().partyBattlers) before.push_back(b.hp);
        for (int k = 0; k < kPartyCount; ++k) {
            const bool all = caster.allTargets[0] == 1;
            if (all ? !IsStanding(battle().partyBattlers[k]) : k != m) continue;
            ScriptedRolls rolls({{At(end), At(end)}});  // the resist roll, then the number
            game->rolls = &rolls;
            CObjectVqDXBtl20 resolver;
            EXPECT_EQ(
                all ? resolver.ApplyMagicEnemyToPartyAll(k) : resolver.ApplyMagicEnemyToParty(k),
                1);
            game->rolls = &ClockSeededRolls();
        }
        Apply(kMagicAppliedPhase);
        std::vector<int> lost;
        for (int k = 0; k < kPartyCount; ++k)
            lost.push_back(before[k] - battle().partyBattlers[k].hp);
        return lost;
    }
    // The HP member m's spell takes off enemy e when it lands with its least number.
    int MemberSpell(int m, int spell, int e) {
        Restore();
        PartyBattler& caster = battle().partyBattlers[m];
        vars().memberCommand[m] = kCommandMagic;
        caster.magicId[0] = spell;
        caster.ownSide[0] = 0;
        caster.allTargets[0] = StartsOnAllFoes(Magic(spell).targetType) ? 1 : 0;
        caster.foeTarget[0] = e;
        TurnOf(m);
        caster.acted = 1;
        const int before = battle().enemyBattlers[e].hp;
        ScriptedRolls rolls({{{0, 99, 99}, ScriptedDraw::Least()}});
        game->rolls = &rolls;
        CObjectVqDXBtl20 resolver;
        EXPECT_EQ(caster.allTargets[0] ? resolver.ApplyMagicPartyToEnemyAll(e)
                                       : resolver.ApplyMagicPartyToEnemy(e),
                  1);
        game->rolls = &ClockSeededRolls();
        Apply(kMagicAppliedPhase);
        vars().memberCommand[m] = kCommandAttack;
        return before - battle().enemyBattlers[e].hp;
    }

    // The most HP enemy e takes off member m in one action: its attack or any spell of
    // its table aimed at the party.
    int WorstHit(int e, int m) {
        int worst = EnemyAttack(e, m, End::Most);
        for (const EnemyActionEntry& entry : control().enemyActionTable[e]) {
            if ((entry.kind != kEnemyMagic && entry.kind != kEnemyMagicAll) ||
                entry.targetSide != 0)
                continue;
            const int kind = Magic(entry.value).kind;
            if (kind != kMagicAttack && kind != kMagicHpDrain) continue;
            worst = std::max(worst, EnemySpell(e, entry, m, End::Most)[m]);
        }
        return worst;
    }

    struct Snapshot {
        BattleControl control;
        PartyBattler party[kPartyCount];
        EnemyBattler enemies[kEnemyCount];
    } saved{};
    std::set<int> ownGear;
};

TEST_F(SampleBalance, EveryStageAndBossFitsTheTarget) {
    const auto lines = ReadBalance();
    ASSERT_GE(lines.size(), 8u);
    const datagen::Script script = datagen::ReadScript(kWorld / "script.txt");
    std::set<int> visited, bosses;
    bool finerWares = false;
    int bossReward = 0;        // the reward of the last boss line, found from the next line on
    std::map<int, int> found;  // item -> copies found so far
    std::set<std::pair<int, int>> opened;  // (area, chest actor)
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        if (bossReward) ++found[std::exchange(bossReward, 0)];
        std::set<int> sold;
        for (const auto& e : script.events)
            if (e.kind == datagen::EventKind::kShop && (e.flag < 0 || finerWares))
                sold.insert(e.goods.begin(), e.goods.end());
        if (!l.boss) visited.insert(l.areas.begin(), l.areas.end());
        for (const auto& e : script.events)
            if (e.kind == datagen::EventKind::kChest && e.rewardItem && visited.count(e.area) &&
                opened.insert({e.area, e.actor}).second)
                ++found[e.rewardItem];
        for (const auto& e : script.events)
            if (e.kind == datagen::EventKind::kBoss && l.boss && e.formation == l.areas.at(0))
                bossReward = e.rewardItem;

        // Gear: each piece fits its slot and its wearer, and is sold, the heroes' own, or found.
        std::map<int, int> worn;
        for (const Member& m : l.party) {
            for (int k = 0; k < 5; ++k) {
                const int id = m.gear[k];
                if (id == 0) continue;
                const ItemRecord& it = world().GetTables().items[id];
                EXPECT_EQ(it.useType, 14 + k) << "item " << id << " in slot " << k;
                EXPECT_EQ(it.equipForbidden[m.id], 0) << "hero " << m.id << " may not wear " << id;
                if (!sold.count(id) && !ownGear.count(id)) {
                    ++worn[id];
                    EXPECT_LE(worn[id], found[id]) << "item " << id << " is neither sold nor found";
                }
            }
        }
        Dress(l);
        const int members = static_cast<int>(l.party.size());

        if (!l.boss) {
            for (int area : l.areas)
                for (int pick = 0; pick < 3; ++pick) {
                    const int formation = Encounter(area, pick);
                    for (int e = 0; e < kEnemyCount; ++e) {
                        if (saved.enemies[e].absent) continue;
                        SCOPED_TRACE("area " + std::to_string(area) + " formation " +
                                     std::to_string(formation) + " slot " + std::to_string(e));
                        const int maxHp = saved.enemies[e].maxHp;
                        int best = 0;
                        for (int m = 0; m < members; ++m)
                            best = std::max(best, MemberAttack(m, e, End::Least));
                        EXPECT_GE(3 * best, maxHp) << "the party's best attack takes " << best;
                        for (int m = 0; m < members; ++m) {
                            const int hit = WorstHit(e, m);
                            EXPECT_LE(4 * hit, saved.party[m].maxHp)
                                << "hero " << l.party[m].id << " loses " << hit;
                        }
                    }
                }
            if (std::count(l.areas.begin(), l.areas.end(), 911)) finerWares = true;
            continue;
        }

        // A boss: every round each member casts the strongest attack magic it has learned by
        // then and still has the MP for.
        const int boss = l.areas.at(0);
        ASSERT_EQ(SetBattle(boss), boss);
        const GameTables& t = world().GetTables();
        std::vector<int> mp;
        for (int m = 0; m < members; ++m) mp.push_back(saved.party[m].mp);
        int hp = saved.enemies[0].maxHp, rounds = 0;
        while (hp > 0 && rounds < 40) {
            ++rounds;
            for (int m = 0; m < members; ++m) {
                const int id = l.party[m].id;
                int bestDamage = 0, bestCost = 0;
                for (int k = 0; k < t.learnedMagicCount[id]; ++k) {
                    const int spell = t.LearnedMagicList[id][k].magicId;
                    if (Magic(spell).kind != kMagicAttack || Magic(spell).mpCost > mp[m]) continue;
                    const int d = MemberSpell(m, spell, 0);
                    if (d > bestDamage) bestDamage = d, bestCost = Magic(spell).mpCost;
                }
                hp -= bestDamage;
                mp[m] -= bestCost;
            }
        }
        RecordProperty("rounds" + std::to_string(boss), rounds);
        EXPECT_GE(rounds, 9) << "boss " << boss << " falls too fast";
        EXPECT_LE(rounds, 15) << "boss " << boss << " outlasts the party's magic";
        for (int m = 0; m < members; ++m) {
            const int hit = WorstHit(0, m);
            EXPECT_LT(2 * hit, saved.party[m].maxHp)
                << "hero " << l.party[m].id << " loses " << hit;
        }
        bosses.insert(boss);
    }
    // Every area with random battles and both bosses have their line.
    EXPECT_EQ(visited, (std::set<int>{900, 906, 910, 911, 912, 913, 914, 915, 916, 917}));
    EXPECT_EQ(bosses, (std::set<int>{80, 81}));
}

// Every attack spell a hero learns opens on the enemies in the battle's target choice, so the
// spells the table calls all-foes reach every enemy (and take the all-target half).
TEST_F(SampleBalance, HeroAttackSpellsAimAtTheEnemies) {
    const GameTables& t = world().GetTables();
    for (int c = 40; c <= 44; ++c) {
        Character(c).level = kMaxLevel;
        ApplyLearning(world(), c);
        for (int k = 0; k < t.learnedMagicCount[c]; ++k) {
            const MagicRecord& m = Magic(t.LearnedMagicList[c][k].magicId);
            if (m.kind != kMagicAttack) continue;
            EXPECT_TRUE(StartsOnOneFoe(m.targetType) || StartsOnAllFoes(m.targetType))
                << "hero " << c << " spell " << t.LearnedMagicList[c][k].magicId << " target type "
                << m.targetType;
        }
    }
}

// The heroes start where the target starts: the first three at its first level, the two
// who join in the lower cave at about the level expected there.
TEST_F(SampleBalance, HeroesStartAtTheLevelsOfTheTarget) {
    const auto lines = ReadBalance();
    for (int c : {40, 41, 42}) EXPECT_EQ(Character(c).level, lines.at(0).level) << c;
    for (int c : {43, 44}) EXPECT_EQ(Character(c).level, 10) << c;
}

}  // namespace
