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
// cares in the same order and heals a member already under half of its HP. A caring policy
// made with formations to fight from the back row changes each member's row on its first
// turn where it stands in the other row than the formation asks for (the back row halves
// the enemies' strikes and the member's own). Each
// fallen, hurt or ailing member is seen to by one member a round; an item counts as used once
// chosen. The choice is what the battle menu would leave behind for it.
#pragma once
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
    // from the front row: each spends its first turn on the row change.
    explicit BattlePolicy(Mode mode, std::set<int> backRowIn = {})
        : mode_(mode), backRowIn_(std::move(backRowIn)) {}

    void StartRound() {
        seen_.clear();
        taken_.clear();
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
                Item(t, {kUseRevive}, c)) {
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
            const bool all = s.targetType == 3;
            if (s.targetType != 2 &&
                !(all && (s.kind == kMagicRevive || s.kind == kMagicFullRevive)))
                continue;
            if (best < 0 || s.power > t.magic[best].power) best = id;
        }
        if (best < 0) return false;
        c = BattleChoice{kCommandMagic, best, 0, 0, true, t.magic[best].targetType == 3, 0};
        lastKind_ = t.magic[best].kind;
        return true;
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
    std::set<int> backRowIn_;
    std::set<int> seen_;
    std::map<int, int> taken_;  // inventory slot -> copies chosen this round
    std::map<int, int> spellKinds_, itemUses_;
    int lastKind_ = 0, lastUse_ = 0;
};

}  // namespace testsupport
