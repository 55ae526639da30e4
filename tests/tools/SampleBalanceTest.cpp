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
#include "battle_scene/CObjectVqDXBtl30.h"
#include "battle_scene/CObjectVqDXBtl40.h"
#include "data/BattleSceneEntity.h"
#include "data/CharacterStats.h"
#include "data/MapSceneEntity.h"
#include "data/ScenarioFiles.h"
#include "datagen/Script.h"
#include "render/CDx_Gr.h"
#include "support/BattlePolicy.h"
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
        for (int c = 40; c <= 44; ++c) {
            startGear[c][0] = Character(c).weapon;
            std::copy(std::begin(Character(c).armour), std::end(Character(c).armour),
                      startGear[c] + 1);
        }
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
    // A whole battle on the battle's own frame steps, short of drawing: the policy takes the
    // menu's place and leaves each member's command as the menu would. Random battles roll
    // their formation in `area`; set battles fight `formation`. Dice from `seed` on.
    struct Outcome {
        bool won = false, lost = false;
        int formation = 0, hpLost = 0, hpTotal = 0, rounds = 0;
    };
    Outcome Fight(testsupport::BattlePolicy& policy, uint32_t seed, int area, int formation) {
        struct Seeded final : RollFactory {
            uint32_t next;
            explicit Seeded(uint32_t s) : next(s) {}
            std::unique_ptr<RollSource> Make() override { return MakeSeededRolls(next++); }
        } dice(seed * 7919u);
        game->rolls = &dice;
        vars().scenarioNumber = area;
        vars().randomBattle = area != 0 ? 1 : 0;
        vars().battleFormation = formation;
        vars().battleSetUpDone = 0;
        vars().battleRoundRunning = 0;
        CObjectVqDXBtl().SetupBattle();
        Outcome out;
        out.formation = vars().battleFormation;
        for (int f = 0; f < kFightFrames && control().battleEndCounter == 0; ++f) {
            if (vars().battleRoundRunning == 0) {
                ++out.rounds;
                policy.StartRound();
                for (int m = 0; m < kPartyCount; ++m) Command(policy, m);
                control().choosingMember = 0;
                vars().battleRoundRunning = 1;
            }
            CObjectVqDXBtl().UpdateBattleRound();
            CObjectVqDXBtl20().ResolveBattleAction();
            CObjectVqDXBtl21().ApplyActionResult();
            game->graphics->ClearSprites();
            CObjectVqDXBtl30().DrawBattleScene();  // the battlers' upkeep: knock-outs, fades
            CObjectVqDXBtl40().UpdateBattleResults();
        }
        game->rolls = &ClockSeededRolls();
        bool partyOut = true, enemiesOut = true;
        for (const PartyBattler& b : battle().partyBattlers) {
            if (b.absent) continue;
            partyOut &= IsOut(b);
            out.hpTotal += b.maxHp;
            out.hpLost += b.maxHp - (b.knockedOut ? 0 : b.hp);
        }
        for (const EnemyBattler& e : battle().enemyBattlers) enemiesOut &= IsOut(e) || e.hp <= 0;
        out.lost = partyOut;
        out.won = !partyOut && enemiesOut;
        return out;
    }
    void Command(testsupport::BattlePolicy& policy, int m) {
        PartyBattler& b = battle().partyBattlers[m];
        if (b.absent || b.knockedOut || b.escaped) {
            vars().memberCommand[m] = kCommandCannotAct;
            return;
        }
        if (b.confused || b.asleep || b.paralysed || b.stoned) return;  // acts by its ailment
        const testsupport::BattleChoice c = policy.Choose(world(), battle(), m);
        vars().memberCommand[m] = c.command;
        b.magicId[0] = c.magic;
        b.itemId[0] = c.item;
        b.inventorySlot = c.inventorySlot;
        b.ownSide[0] = c.ownSide ? 1 : 0;
        b.allTargets[0] = c.all ? 1 : 0;
        (c.ownSide ? b.allyTarget[0] : b.foeTarget[0]) = c.target;
        vars().Stance()[m] = c.command == kCommandMagic ? kStanceCast : kStanceStrike;
    }
    // The party of a line `below` levels under it, with the items carried into a boss.
    // Below the line each member wears the gear it had on the route at that level: that of the
    // last stage line at or under it that names the member, else the gear it starts with.
    void Ready(const Line& l, int below) {
        Line under = l;
        if (below > 0) {
            under.level = std::max(1, l.level - below);
            const auto lines = ReadBalance();
            for (Member& m : under.party) {
                std::copy(std::begin(startGear[m.id]), std::end(startGear[m.id]), m.gear);
                for (const Line& earlier : lines) {
                    if (earlier.boss || earlier.level > under.level) continue;
                    for (const Member& e : earlier.party)
                        if (e.id == m.id) std::copy(std::begin(e.gear), std::end(e.gear), m.gear);
                }
            }
        }
        Dress(under);
        GameTables& t = world().GetTables();
        t.inventoryCount = 0;
        const auto figures = ReadFigures();
        const auto carry = figures.find("carry " + std::to_string(l.areas.at(0)));
        if (!l.boss || carry == figures.end()) return;
        for (size_t k = 0; k + 1 < carry->second.size(); k += 2) {
            t.inventory[t.inventoryCount] = InventoryEntry{0, carry->second[k]};
            t.itemCounts[t.inventoryCount++] = carry->second[k + 1];
        }
    }
    static constexpr int kFightFrames = 200000;

    struct Snapshot {
        BattleControl control;
        PartyBattler party[kPartyCount];
        EnemyBattler enemies[kEnemyCount];
    } saved{};
    std::set<int> ownGear;
    int startGear[kCharacterCount][5] = {};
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
                        int best = 0;
                        for (int m = 0; m < members; ++m)
                            best = std::max(best, MemberAttack(m, e, End::Least));
                        EXPECT_GT(best, 1) << "no member's attack gets through its defence";
                    }
                }
            if (std::count(l.areas.begin(), l.areas.end(), 911)) finerWares = true;
            continue;
        }

        const int boss = l.areas.at(0);
        ASSERT_EQ(SetBattle(boss), boss);
        bosses.insert(boss);
    }
    // Every area with random battles and both bosses have their line.
    EXPECT_EQ(visited, (std::set<int>{900, 906, 910, 911, 912, 913, 914, 915, 916, 917}));
    EXPECT_EQ(bosses, (std::set<int>{80, 81}));
    // What the party carries into a boss is sold.
    std::set<int> sold;
    for (const auto& e : script.events)
        if (e.kind == datagen::EventKind::kShop) sold.insert(e.goods.begin(), e.goods.end());
    for (const auto& [name, carried] : ReadFigures()) {
        if (name.rfind("carry ", 0) != 0) continue;
        for (size_t k = 0; k + 1 < carried.size(); k += 2)
            EXPECT_TRUE(sold.count(carried[k]))
                << name << ": item " << carried[k] << " is not sold";
    }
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

// Random battles fought by striking alone, from full pools at the level and in the gear of each
// stage line, cost the party a share of its HP (knocked-out members all of theirs) within the
// target's range on average; the strongest formation of the area can wipe out the party
// several levels below the line.
TEST_F(SampleBalance, RandomBattlesThreatenTheParty) {
    const auto figures = ReadFigures();
    const int battles = figures.at("battles").at(0);
    const int least = figures.at("cost").at(0), most = figures.at("cost").at(1);
    const int below = figures.at("below").at(0);
    ASSERT_GE(battles, 200);
    for (const Line& l : ReadBalance()) {
        if (l.boss) continue;
        for (int area : l.areas) {
            SCOPED_TRACE("area " + std::to_string(area) + " at level " + std::to_string(l.level));
            testsupport::BattlePolicy attack(testsupport::BattlePolicy::kAttackOnly);
            long lost = 0, total = 0;
            std::map<int, long> costOf, seen;  // formation -> HP lost, battles
            for (int n = 0; n < battles; ++n) {
                Ready(l, 0);
                const Outcome o = Fight(attack, area * 1000u + n, area, 0);
                ASSERT_TRUE(o.won || o.lost) << "battle " << n << " did not end";
                lost += o.hpLost;
                total += o.hpTotal;
                costOf[o.formation] += 1000L * o.hpLost / o.hpTotal;
                ++seen[o.formation];
            }
            const double cost = 100.0 * lost / total;
            RecordProperty("cost" + std::to_string(area), static_cast<int>(cost));
            EXPECT_GE(cost, least) << "random battles take too little";
            EXPECT_LE(cost, most) << "random battles take too much";
            int strongest = costOf.begin()->first;
            for (const auto& [f, c] : costOf)
                if (c / seen[f] > costOf[strongest] / seen[strongest]) strongest = f;
            bool wiped = false;
            for (int n = 0; n < battles && !wiped; ++n) {
                Ready(l, below);
                wiped = Fight(attack, area * 1000u + n, 0, strongest).lost;
            }
            EXPECT_TRUE(wiped) << "formation " << strongest << " never beats a party " << below
                               << " levels below in " << battles << " battles";
        }
    }
}

// Random battles fought with care at the level and in the gear of each stage line seldom wipe
// out the party: the route fights well over a hundred of them.
TEST_F(SampleBalance, RandomBattlesFoughtWithCareSeldomWipeOutTheParty) {
    const auto figures = ReadFigures();
    const int battles = figures.at("battles").at(0);
    const int most = figures.at("wipes").at(0);
    for (const Line& l : ReadBalance()) {
        if (l.boss) continue;
        for (int area : l.areas) {
            SCOPED_TRACE("area " + std::to_string(area) + " at level " + std::to_string(l.level));
            int wipes = 0;
            for (int n = 0; n < battles; ++n) {
                testsupport::BattlePolicy care(testsupport::BattlePolicy::kCare);
                Ready(l, 0);
                const Outcome o = Fight(care, area * 1000u + n, area, 0);
                ASSERT_TRUE(o.won || o.lost) << "battle " << n << " did not end";
                wipes += o.lost ? 1 : 0;
            }
            EXPECT_LE(wipes, most) << "of " << battles << " battles fought with care";
        }
    }
}

// Each boss falls to the party of its line fighting with care (strikes, heals under a third of
// HP, revives, cures) in most fights, and beats the same party when it only strikes or is
// several levels below in nearly all of them.
TEST_F(SampleBalance, BossesNeedTheLevelAndCare) {
    const auto figures = ReadFigures();
    const int below = figures.at("below").at(0);
    const std::vector<int>& rule = figures.at("boss");
    const int fights = rule.at(0), least = rule.at(1), most = rule.at(2);
    for (const Line& l : ReadBalance()) {
        if (!l.boss) continue;
        const int boss = l.areas.at(0);
        SCOPED_TRACE("boss " + std::to_string(boss));
        int careWins = 0, attackWins = 0, underWins = 0;
        for (int n = 0; n < fights; ++n) {
            testsupport::BattlePolicy care(testsupport::BattlePolicy::kCare);
            Ready(l, 0);
            const Outcome o = Fight(care, boss * 100u + n, 0, boss);
            ASSERT_TRUE(o.won || o.lost) << "fight " << n << " did not end";
            careWins += o.won;
            RecordProperty("rounds" + std::to_string(boss) + "_" + std::to_string(n), o.rounds);
            testsupport::BattlePolicy attack(testsupport::BattlePolicy::kAttackOnly);
            Ready(l, 0);
            attackWins += Fight(attack, boss * 100u + n, 0, boss).won;
            testsupport::BattlePolicy under(testsupport::BattlePolicy::kCare);
            Ready(l, below);
            underWins += Fight(under, boss * 100u + n, 0, boss).won;
        }
        RecordProperty("wins" + std::to_string(boss), std::to_string(careWins) + " " +
                                                          std::to_string(attackWins) + " " +
                                                          std::to_string(underWins));
        EXPECT_GE(careWins, least) << "the party of the line fighting with care";
        EXPECT_LE(attackWins, most) << "the party of the line striking alone";
        EXPECT_LE(underWins, most) << "the party " << below << " levels below";
    }
}

}  // namespace
