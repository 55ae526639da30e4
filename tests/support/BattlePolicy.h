// How the tests fight a battle, one member's command at a time:
//
//   testsupport::BattlePolicy policy(testsupport::BattlePolicy::kCare);
//   policy.StartRound();
//   testsupport::BattleChoice c = policy.Choose(world, battle, member);
//
// kAttackOnly strikes the first standing enemy. kCare, in this order: revives a fallen member
// (a revive spell the member knows and has the MP for, else a revive item); heals a standing
// member under a third of its HP (the strongest heal spell it can pay for, else the strongest
// healing item); cures Poison or Paralysis (a spell, else an item); otherwise strikes. kWary
// cares in the same order and heals a member already under half of its HP; once a member has
// fallen or stands under half of its HP, a member with nobody to see to casts at the foes
// instead of striking (below). A caring policy made with formations to fight from the back
// row changes each member's row on its first turn where it stands in the other row than the
// formation asks for (the back row halves the enemies' strikes and the member's own). In the
// formations it is made to cast in (a boss's) it casts at the foe from the first round, and
// lowers the foe's power first while that stands unlowered (one member a round). To cast at
// the foes is to cast the attack spell that takes the most off them, where that is more than
// the member's strike would, keeping the MP of the cheapest revive and heal spells it knows.
// Each fallen, hurt or ailing member is seen to by one member a round; an item counts as
// used once chosen. The choice is what the battle menu would leave behind for it.
#pragma once
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "battle/BattleTerms.h"
#include "battle/MagicKind.h"
#include "data/BattleSceneEntity.h"
#include "data/ItemUseType.h"
#include "data/MapSceneEntity.h"

namespace testsupport {

struct BattleChoice {
    int command = kCommandAttack;
    int magic = 0, item = 0, inventorySlot = 0;
    bool ownSide = false, all = false;
    int target = 0;  // an enemy slot, or a party position on the own side
};

class BattlePolicy {
  public:
    enum Mode { kAttackOnly, kCare, kWary };
    // In the formations `backRowIn` the members fight from the back row, in every other
    // from the front row: each spends its first turn on the row change. In the formations
    // `castIn` they cast at the foe from the first round.
    explicit BattlePolicy(Mode mode, std::set<int> backRowIn = {}, std::set<int> castIn = {})
        : mode_(mode), backRowIn_(std::move(backRowIn)), castIn_(std::move(castIn)) {}

    void StartRound() {
        seen_.clear();
        taken_.clear();
        lowering_ = false;
    }

    BattleChoice Choose(MapSceneEntity& world, const BattleSceneEntity& battle, int m) {
        BattleChoice c;
        c.target = FirstStandingEnemy(battle);
        if (mode_ == kAttackOnly) return c;
        const PartyBattler* party = battle.partyBattlers;
        if (!backRowIn_.empty() &&
            party[m].backRow != static_cast<int>(backRowIn_.count(world.vars.battleFormation))) {
            c.command = kCommandRowChange;
            return c;
        }
        const GameTables& t = world.GetTables();
        const int hero = world.vars.partyOrder[m];
        const PartyBattler& me = party[m];

        for (int k = 0; k < kPartyCount; ++k) {
            const PartyBattler& b = party[k];
            if (b.absent || b.escaped || !b.knockedOut || seen_.count(k)) continue;
            if (Spell(t, hero, me, {kMagicRevive, kMagicFullRevive}, c) ||
                (!ReviverAfter(world, battle, m) && Item(t, {kUseRevive}, c))) {
                return Aim(c, k);
            }
        }
        for (int k = 0; k < kPartyCount; ++k) {
            const PartyBattler& b = party[k];
            if (!IsStanding(b) || seen_.count(k) || HealedFrom() * b.hp >= b.maxHp) continue;
            if (Spell(t, hero, me, {kMagicHeal}, c) || Item(t, {kUseHealOne, kUseRestoreOne}, c)) {
                return Aim(c, k);
            }
        }
        for (int k = 0; k < kPartyCount; ++k) {
            const PartyBattler& b = party[k];
            if (!IsStanding(b) || seen_.count(k)) continue;
            if (b.poisoned && (Spell(t, hero, me, {kMagicCurePoison, kMagicCureAll}, c) ||
                               Item(t, {kUseCurePoison, kUseCureAilments}, c)))
                return Aim(c, k);
            if (b.paralysed && (Spell(t, hero, me, {kMagicCureParalysis, kMagicCureAll}, c) ||
                                Item(t, {kUseCureParalysis, kUseCureAilments}, c)))
                return Aim(c, k);
        }
        const bool boss = castIn_.count(world.vars.battleFormation) != 0;
        if ((boss || InDanger(party)) && !me.silenced) {
            const EnemyBattler& foe = battle.enemyBattlers[c.target];
            if (!(boss && LowerPower(t, hero, me, foe, c))) Attack(t, hero, me, battle, c);
        }
        return c;
    }

    // How often the policy has chosen a spell of that kind or an item of that use (for
    // a member in need) since it was made.
    int spellsChosen(int kind) const { return Count(spellKinds_, kind); }
    int itemsChosen(int useType) const { return Count(itemUses_, useType); }

  private:
    // A member is healed under a third of its HP, or under half with kWary.
    int HealedFrom() const { return mode_ == kWary ? 2 : 3; }
    static int Count(const std::map<int, int>& m, int k) {
        const auto it = m.find(k);
        return it == m.end() ? 0 : it->second;
    }
    static int FirstStandingEnemy(const BattleSceneEntity& battle) {
        for (int e = 0; e < kEnemyCount; ++e)
            if (IsStanding(battle.enemyBattlers[e]) && battle.enemyBattlers[e].hp > 0) return e;
        for (int e = 0; e < kEnemyCount; ++e)
            if (IsStanding(battle.enemyBattlers[e])) return e;
        return 0;
    }
    BattleChoice& Aim(BattleChoice& c, int k) {
        seen_.insert(k);
        c.ownSide = true;
        c.target = k;
        if (c.command == kCommandItem) {
            ++taken_[c.inventorySlot];
            ++itemUses_[lastUse_];
        } else {
            ++spellKinds_[lastKind_];
        }
        return c;
    }
    // The strongest spell of those kinds the hero has learned and can pay for.
    bool Spell(const GameTables& t, int hero, const PartyBattler& me, std::set<int> kinds,
               BattleChoice& c) {
        if (me.silenced) return false;
        int best = -1;
        for (int k = 0; k < t.learnedMagicCount[hero]; ++k) {
            const int id = t.LearnedMagicList[hero][k].magicId;
            const MagicRecord& s = t.magic[id];
            if (!kinds.count(s.kind) || s.mpCost > me.mp || s.enCost > me.en) continue;
            // One ally; a revive may reach them all (an all-allies heal would take the
            // battle's all-target half).
            const bool all = s.targetType == kAllTarget;
            if (s.targetType != kOneAllyTarget && !(all && Revives(s))) continue;
            if (best < 0 || s.power > t.magic[best].power) best = id;
        }
        if (best < 0) return false;
        c = BattleChoice{
            kCommandMagic, best, 0, 0, true, t.magic[best].targetType == kAllTarget, 0};
        lastKind_ = t.magic[best].kind;
        return true;
    }
    // The spell that lowers the foe's power, while nobody has lowered it or chosen to this round.
    bool LowerPower(const GameTables& t, int hero, const PartyBattler& me, const EnemyBattler& foe,
                    BattleChoice& c) {
        if (foe.powerDown != 0 || lowering_) return false;
        for (int k = 0; k < t.learnedMagicCount[hero]; ++k) {
            const int id = t.LearnedMagicList[hero][k].magicId;
            const MagicRecord& s = t.magic[id];
            if (s.kind != kMagicPowerDown || s.mpCost > me.mp || s.enCost > me.en) continue;
            c = BattleChoice{kCommandMagic, id, 0, 0, false, false, c.target};
            lowering_ = true;
            return true;
        }
        return false;
    }
    // Whether a member who chooses after m this round can cast a revive, with kWary: the
    // revive is left to it and the item kept.
    bool ReviverAfter(MapSceneEntity& world, const BattleSceneEntity& battle, int m) const {
        if (mode_ != kWary) return false;
        const GameTables& t = world.GetTables();
        for (int k = m + 1; k < kPartyCount; ++k) {
            const PartyBattler& b = battle.partyBattlers[k];
            if (!IsStanding(b) || b.silenced || b.asleep || b.paralysed || b.confused) continue;
            const int hero = world.vars.partyOrder[k];
            for (int n = 0; n < t.learnedMagicCount[hero]; ++n) {
                const MagicRecord& s = t.magic[t.LearnedMagicList[hero][n].magicId];
                if (Revives(s) && s.targetType == kOneAllyTarget && s.mpCost <= b.mp &&
                    s.enCost <= b.en)
                    return true;
            }
        }
        return false;
    }
    // Whether a member has fallen or stands under half of its HP, with kWary.
    bool InDanger(const PartyBattler* party) const {
        if (mode_ != kWary) return false;
        for (int k = 0; k < kPartyCount; ++k) {
            const PartyBattler& b = party[k];
            if (b.absent || b.escaped) continue;
            if (b.knockedOut || (IsStanding(b) && 2 * b.hp < b.maxHp)) return true;
        }
        return false;
    }
    // The MP the hero keeps for its care: its cheapest revive and its cheapest one-ally heal.
    static int CareReserve(const GameTables& t, int hero) {
        int revive = 0, heal = 0;
        for (int k = 0; k < t.learnedMagicCount[hero]; ++k) {
            const MagicRecord& s = t.magic[t.LearnedMagicList[hero][k].magicId];
            int* kept = Revives(s)                                               ? &revive
                        : s.kind == kMagicHeal && s.targetType == kOneAllyTarget ? &heal
                                                                                 : nullptr;
            if (kept && (*kept == 0 || s.mpCost < *kept)) *kept = s.mpCost;
        }
        return revive + heal;
    }
    // The attack spell the hero can pay for, its care's MP kept, that takes the most off the
    // foes, where that is more than its strike on the aimed foe: a spell takes its power times
    // the caster's magic power less each foe's magic defence, half of it from each standing
    // foe when it reaches all; a strike the member's power less the foe's defence, half of it
    // from the back row.
    bool Attack(const GameTables& t, int hero, const PartyBattler& me,
                const BattleSceneEntity& battle, BattleChoice& c) {
        const EnemyBattler& aimed = battle.enemyBattlers[c.target];
        const int reserve = CareReserve(t, hero);
        int best = -1;
        int most = (me.power - aimed.defence) / (me.backRow != 0 ? 2 : 1);
        for (int k = 0; k < t.learnedMagicCount[hero]; ++k) {
            const int id = t.LearnedMagicList[hero][k].magicId;
            const MagicRecord& s = t.magic[id];
            if (s.kind != kMagicAttack || s.mpCost + reserve > me.mp || s.enCost > me.en) continue;
            int takes = 0;
            for (int e = 0; e < kEnemyCount; ++e) {
                const EnemyBattler& foe = battle.enemyBattlers[e];
                if (AllFoes(s) ? IsStanding(foe) && foe.hp > 0 : e == c.target)
                    takes += std::max(0, s.power * me.magicPower - foe.magicDefence) /
                             (AllFoes(s) ? 2 : 1);
            }
            if (takes > most) {
                best = id;
                most = takes;
            }
        }
        if (best < 0) return false;
        c = BattleChoice{kCommandMagic, best, 0, 0, false, AllFoes(t.magic[best]), c.target};
        return true;
    }
    // A spell's target types: one ally (or one foe), all allies (or all foes), all foes (or
    // all allies).
    static constexpr int kOneAllyTarget = 2, kAllTarget = 3, kAllFoesTarget = 9;
    static bool AllFoes(const MagicRecord& s) {
        return s.targetType == kAllFoesTarget || s.targetType == kAllTarget;
    }
    static bool Revives(const MagicRecord& s) {
        return s.kind == kMagicRevive || s.kind == kMagicFullRevive;
    }
    // The strongest item of those uses the party still holds.
    bool Item(const GameTables& t, std::set<int> uses, BattleChoice& c) {
        int best = -1;
        for (int k = 0; k < t.inventoryCount; ++k) {
            const ItemRecord& it = t.items[t.inventory[k].itemId];
            if (!uses.count(it.useType) || t.itemCounts[k] - Count(taken_, k) < 1) continue;
            if (best < 0 || it.power > t.items[t.inventory[best].itemId].power) best = k;
        }
        if (best < 0) return false;
        c = BattleChoice{kCommandItem, 0, t.inventory[best].itemId, best, true, false, 0};
        lastUse_ = t.items[t.inventory[best].itemId].useType;
        return true;
    }

    Mode mode_;
    std::set<int> backRowIn_, castIn_;
    std::set<int> seen_;
    bool lowering_ = false;     // a member has chosen to lower the foe's power this round
    std::map<int, int> taken_;  // inventory slot -> copies chosen this round
    std::map<int, int> spellKinds_, itemUses_;
    int lastKind_ = 0, lastUse_ = 0;
};

}  // namespace testsupport
