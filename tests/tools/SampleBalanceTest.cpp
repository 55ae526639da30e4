// The balance target of the sample world (world/tables/balance.txt) held to the rules with
// the program's own statistics formulas and the battle's damage numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "data/CharacterStats.h"
#include "data/MapSceneEntity.h"
#include "data/MonsterTables.h"
#include "datagen/Script.h"
#include "tools/DataFolder.h"

using namespace datafolder;

namespace {

const std::filesystem::path kWorld = std::filesystem::path(TAVO_SOURCE_DIR) / "tools/datagen/world";

// The battle's numbers, until its own functions can be called here: a physical hit lands
// power - defence, a spell power x magic power - magic defence, each spread as
// v - v/64 + r/32 with r in 0..v-1, and a number of 0 or less becomes 1.
int LeastSpread(int v) {
    return v > 0 ? std::max(1, v - v / 64) : 1;
}
int MostSpread(int v) {
    return v > 0 ? std::max(1, v - v / 64 + (v - 1) / 32) : 1;
}
int SpellBase(const MagicRecord& m, int magicPower, int magicDefence) {
    return m.power * magicPower - magicDefence;
}

constexpr int kAttackMagic = 13;
constexpr int kEnemyCasts[] = {kEnemyMagic, kEnemyMagicAll};

struct Member {
    int id;
    int gear[5];  // weapon, shield, head, body, arms
};

struct Line {
    bool boss;
    std::vector<int> areas;  // a boss line: its formation
    int level;
    std::vector<Member> party;
    std::string text;
};

std::vector<Line> ReadBalance() {
    std::vector<Line> out;
    std::ifstream in(kWorld / "tables/balance.txt");
    for (std::string s; std::getline(in, s);) {
        if (s.empty() || s[0] == '#') continue;
        Line l{};
        l.text = s;
        std::vector<std::string> f;
        std::stringstream ss(s);
        for (std::string part; std::getline(ss, part, '|');) f.push_back(part);
        std::istringstream head(f.at(0));
        std::string key;
        head >> key;
        l.boss = key == "boss";
        for (int a; head >> a;) l.areas.push_back(a);
        l.level = std::stoi(f.at(1));
        for (size_t k = 2; k < f.size(); ++k) {
            Member m{};
            char colon;
            std::istringstream mi(f[k]);
            mi >> m.id >> colon;
            for (int& g : m.gear) mi >> g;
            l.party.push_back(m);
        }
        out.push_back(l);
    }
    return out;
}

class SampleBalance : public ::testing::Test {
  protected:
    void SetUp() override {
        world = std::make_unique<MapSceneEntity>();
        world->InitWorldData();
        DeriveAllMonsterStats(*world);
        // The item and magic records as the start-up load fills them.
        const auto items = ReadBytes(DataDir() / "sys/item0003.dat");
        const auto magic = ReadBytes(DataDir() / "sys/magi0001.dat");
        GameTables& t = world->GetTables();
        for (int i = 0; i < 304; ++i) {
            const size_t r = 64 + 256u * i;
            ItemRecord& it = t.items[i];
            it.useType = items[r + 1];
            it.power = I32(items, r + 16);
            it.price = I32(items, r + 20);
            for (int c = 0; c < 48; ++c) it.equipForbidden[c] = items[r + 32 + c];
        }
        for (int i = 0; i < 121; ++i) {
            const size_t r = 64 + 256u * i;
            MagicRecord& m = t.magic[i];
            m.targetType = magic[r];
            m.kind = magic[r + 1];
            m.element = magic[r + 2];
            m.power = magic[r + 3];
            m.mpCost = magic[r + 4];
            m.enCost = magic[r + 5];
        }
        const auto stats = ReadBytes(DataDir() / "sys/stat0002.dat");
        for (int c = 40; c <= 44; ++c) {
            base[c] = I32(stats, 256u * c);
            for (int g = 0; g < 4; ++g) growth[c][g] = I32(stats, 256u * c + 8 + 4 * g);
            for (int k = 0; k < 5; ++k) ownGear.insert(I32(stats, 256u * c + 24 + 4 * k));
        }
    }

    // The member's statistics at the line's level with its gear.
    CharacterRecord Hero(const Member& m, int level) {
        CharacterRecord c = world->GetCharacters()[m.id];
        c.level = level;
        for (int g = 0; g < 4; ++g) c.growth[g] = growth[m.id][g];
        c.weapon = m.gear[0];
        for (int k = 0; k < 4; ++k) c.armour[k] = m.gear[1 + k];
        DeriveStats(c, world->GetTables());
        return c;
    }
    const MagicRecord& Magic(int id) { return world->GetTables().magic[id]; }

    // Monsters of the random formations an area rolls (its base formation and the two after).
    std::set<int> LocalMonsters(int area) {
        static const std::map<int, int> kBase = {{900, 0},  {906, 0},  {917, 0},  {910, 16},
                                                 {911, 32}, {912, 48}, {914, 48}, {913, 64},
                                                 {915, 64}, {916, 64}};
        std::set<int> out;
        for (int f = kBase.at(area); f < kBase.at(area) + 3; ++f)
            for (int e = 0; e < 6; ++e)
                if (const int stored = formations[f][e]) out.insert(stored - 1);
        return out;
    }

    // The worst hit a monster lands on a member: its attack or any spell it casts.
    int WorstHit(int monster, const CharacterRecord& c) {
        const MonsterStats& s = world->GetMonsterStats()[monster];
        int worst = MostSpread(s.power - c.defence);
        for (const EnemyActionEntry& e : world->GetVariables().monsterActions[monster].entries)
            for (int kind : kEnemyCasts)
                if (e.kind == kind && e.chance > 0)
                    worst = std::max(
                        worst, MostSpread(SpellBase(Magic(e.value), s.magicPower, c.magicDefence)));
        return worst;
    }

    void ReadFormations() {
        const auto list = SplitCrLf(ReadUtf16(DataDir() / "scn/scn900_0.txt"));
        const auto fm = ReadBytes(Resolve(list.at(9)));
        for (int f = 0; f < 200; ++f)
            for (int e = 0; e < 6; ++e) formations[f][e] = I16(fm, 256u * f + 2 * e);
    }

    std::unique_ptr<MapSceneEntity> world;
    std::map<int, int> base;
    std::map<int, std::array<int, 4>> growth;
    std::set<int> ownGear;
    int formations[200][6] = {};
};

TEST_F(SampleBalance, EveryStageAndBossFitsTheTarget) {
    ReadFormations();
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
        std::vector<CharacterRecord> party;
        for (const Member& m : l.party) {
            for (int k = 0; k < 5; ++k) {
                const int id = m.gear[k];
                if (id == 0) continue;
                const ItemRecord& it = world->GetTables().items[id];
                EXPECT_EQ(it.useType, 14 + k) << "item " << id << " in slot " << k;
                EXPECT_EQ(it.equipForbidden[m.id], 0) << "hero " << m.id << " may not wear " << id;
                if (!sold.count(id) && !ownGear.count(id)) {
                    ++worn[id];
                    EXPECT_LE(worn[id], found[id]) << "item " << id << " is neither sold nor found";
                }
            }
            party.push_back(Hero(m, l.level));
        }

        if (!l.boss) {
            for (int area : l.areas)
                for (int monster : LocalMonsters(area)) {
                    const MonsterStats& s = world->GetMonsterStats()[monster];
                    int best = 0;
                    for (const CharacterRecord& c : party)
                        best = std::max(best, LeastSpread(c.attack - s.defence));
                    EXPECT_GE(3 * best, s.maxHp) << "area " << area << " monster " << monster;
                    for (size_t k = 0; k < party.size(); ++k)
                        EXPECT_LE(4 * WorstHit(monster, party[k]), party[k].maxHp)
                            << "area " << area << " monster " << monster << " on hero "
                            << l.party[k].id;
                }
            if (std::count(l.areas.begin(), l.areas.end(), 911)) finerWares = true;
            continue;
        }

        // A boss: every round each member casts the strongest attack magic it has learned by
        // then and still has the MP for.
        const int boss = l.areas.at(0);
        const MonsterStats& s = world->GetMonsterStats()[boss];
        std::vector<int> mp;
        for (const CharacterRecord& c : party) mp.push_back(c.maxMp);
        int hp = s.maxHp, rounds = 0;
        while (hp > 0 && rounds < 40) {
            ++rounds;
            for (size_t k = 0; k < party.size(); ++k) {
                const CharacterRecord& c = world->GetCharacters()[l.party[k].id];
                int bestDamage = 0, bestCost = 0;
                for (int e = 0; e < kLearnTableSize && c.learnMagic[e] != 0; ++e) {
                    const MagicRecord& m = Magic(c.learnMagic[e]);
                    if (c.learnLevels[e] > l.level || m.kind != kAttackMagic || m.mpCost > mp[k])
                        continue;
                    const int d = LeastSpread(SpellBase(m, party[k].magicPower, s.magicDefence));
                    if (d > bestDamage) bestDamage = d, bestCost = m.mpCost;
                }
                hp -= bestDamage;
                mp[k] -= bestCost;
            }
        }
        RecordProperty("rounds" + std::to_string(boss), rounds);
        EXPECT_GE(rounds, 9) << "boss " << boss << " falls too fast";
        EXPECT_LE(rounds, 15) << "boss " << boss << " outlasts the party's magic";
        for (size_t k = 0; k < party.size(); ++k)
            EXPECT_LT(2 * WorstHit(boss, party[k]), party[k].maxHp) << "hero " << l.party[k].id;
        bosses.insert(boss);
    }
    // Every area with random battles and both bosses have their line.
    EXPECT_EQ(visited, (std::set<int>{900, 906, 910, 911, 912, 913, 914, 915, 916, 917}));
    EXPECT_EQ(bosses, (std::set<int>{80, 81}));
}

// The heroes start where the target starts: the first three at its first level, the two
// who join in the lower cave at about the level expected there.
TEST_F(SampleBalance, HeroesStartAtTheLevelsOfTheTarget) {
    const auto lines = ReadBalance();
    for (int c : {40, 41, 42}) EXPECT_EQ(base[c], lines.at(0).level) << c;
    for (int c : {43, 44}) EXPECT_EQ(base[c], 10) << c;
}

}  // namespace
