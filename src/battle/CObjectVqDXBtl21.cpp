// The applier: on the frame an action's numbers are final it weighs them by
// elements, rows, guard and all-target halving and takes them off HP.
#include "battle/CObjectVqDXBtl21.h"

#include "app/Game.h"
#include "battle/AddedAilments.h"
#include "battle/BattleTerms.h"
#include "battle/CallRolls.h"
#include "battle/ElementRelation.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

#include <functional>

namespace {

// Turns a ready pendingValue into lost HP on frame 1 of a phase, while the battle runs and the
// round is not over. ApplyActionResult gathers the actor's command into an Action, the same for
// member and enemy, finds the aimed side, then passes each target to Settle, which weighs the
// number, rolls ailments and lowers HP. Attacks settle in phase 5, magic and items in phase 0. A
// single target takes the pendingValue in entry 0 of its side, while an all-target action uses the
// one each target holds, so these must be filled before the call.
constexpr int kPhysicalPhase = 5;
constexpr int kMagicPhase = 0;
constexpr int kAttackMagic = 13;  // MagicKind
constexpr int kRestoreMp = 4;     // ItemUseType

// What the acting battler's action is, for the cases' tests.
struct Action {
    bool attack = false;
    bool magicOrItem = false;
    bool magic = false;        // magic rather than an item
    bool attackMagic = false;  // magic of kind AttackMagic
    bool restoresMp = false;   // an item whose number only shows MP
    int ownSide = 0;
    int allTargets = 0;
    int foe = 0;
    int ally = 0;
    uint32_t actionBits = 0;
    int* critical = nullptr;
    int acted = 0;
};

// The references point into the battler records, so the weighed number stays in pendingValue after
// Settle returns.
struct Target {
    int& number;
    int& hp;
    int landed;
    const BattleAttributes& attributes;
    int halvings;
    bool reflects;  // an all-target number leaves its HP alone
};

// One target of a case; whether it was reached, weighed, given its minimum
// and its HP changed, then floored.
// `ailments` rolls the added ailments of an action weighed by elements.
int Settle(const Action& a, Target t, bool physical, bool drain,
           const std::function<void()>& ailments) {
    // Both the actor's acted and the target's landed must be 1; otherwise the number is left as it
    // was and no HP is taken.
    const bool reached = a.acted == 1 && t.landed == 1;
    if (reached) {
        const bool elements = physical || a.attackMagic;
        // The minimum of 1 comes after the weighing, so relation and halvings cannot bring a hit
        // down to nothing. Other numbers skip both steps: a negative one raises HP, with no upper
        // limit applied here.
        if (elements) {
            t.number = WeighNumber(t.number, RelationOf(a.actionBits, t.attributes), t.halvings);
            if (t.number < 1) t.number = 1;
            ailments();
        }
        // Only magic and items can leave HP alone; a physical blow costs HP even with a drain flag
        // set. The number has already been weighed and the ailments rolled by this point.
        const bool hpStays = !physical && (a.restoresMp || drain || t.reflects);
        if (!hpStays) t.hp -= t.number;
    }
    // Runs for an unreached target as well. HP 5 less a number of 12 gives -7, then 0.
    if (t.hp < 0) t.hp = 0;
    return reached ? 1 : 0;
}

bool InRange(int i, int count) {
    return i >= 0 && i < count;
}

}  // namespace

// Borrows the three pointers from theGame, which must be set up first; the destructor frees none
// of them.
CObjectVqDXBtl21::CObjectVqDXBtl21()
    : system(theGame->system), mapScene(theGame->mapScene), battleScene(theGame->battleScene) {}

void CObjectVqDXBtl21::ApplyActionResult() {
    const GameVariables& v = mapScene->GetVariables();
    const GameTables& tables = mapScene->GetTables();
    BattleControl& bc = *battleScene->GetControl();
    CallRolls rolls;  // the added ailments draw from it
    if (bc.phaseFrame != 1 || bc.battleEndCounter != 0 || bc.roundOver != 0) return;
    if (bc.actorId < 0 || bc.actorId >= kBattlerCount) return;

    PartyBattler* members = battleScene->partyBattlers;
    EnemyBattler* enemies = battleScene->enemyBattlers;
    BattleAttributes* memberWords = battleScene->partyAttributes;
    BattleAttributes* enemyWords = battleScene->enemyAttributes;
    const bool memberActs = bc.actorId < kFirstEnemyId;
    // This one slot number serves both the acting enemy and the guard test of the enemies, also
    // while a member acts. A slot out of range counts as 0.
    const int guardSlot =
        bc.enemyActionSlot >= 0 && bc.enemyActionSlot < kActionSlotCount ? bc.enemyActionSlot : 0;
    auto guards = [&](const EnemyBattler& e) { return e.actGuard[guardSlot] == 1; };
    auto defends = [&](int m) { return v.memberCommand[m] == kCommandDefend; };
    // An id outside the table gives -1, which matches neither kAttackMagic nor, in useType below,
    // kRestoreMp.
    auto magicKind = [&](int id) {
        return id >= 0 && id < kMagicRecordCapacity ? tables.magic[id].kind : -1;
    };
    auto useType = [&](int id) {
        return id >= 0 && id < kItemRecordCapacity ? tables.items[id].useType : -1;
    };
    const bool drain = bc.drainHp == 1 || bc.drainMp == 1 || bc.drainEn == 1;

    Action a;
    int backRow = 0;
    if (memberActs) {
        PartyBattler& m = members[bc.actorId];
        if (m.knockedOut != 0) return;
        const int s = bc.memberActionSlot >= 0 && bc.memberActionSlot < kActionSlotCount
                          ? bc.memberActionSlot
                          : 0;
        const int command = v.memberCommand[bc.actorId];
        a.attack = command == kCommandAttack;
        // Silence cancels the spell: magic and magicOrItem are then both false, so the later test
        // returns before a target is touched.
        a.magic = command == kCommandMagic && m.silenced == 0;
        a.magicOrItem = a.magic || command == kCommandItem;
        a.attackMagic = a.magic && magicKind(m.magicId[s]) == kAttackMagic;
        a.restoresMp = command == kCommandItem && useType(m.itemId[s]) == kRestoreMp;
        a.ownSide = m.ownSide[s];
        a.allTargets = m.allTargets[s];
        a.foe = m.foeTarget[s];
        a.ally = m.allyTarget[s];
        a.critical = &m.critical;
        a.acted = m.acted;
        a.actionBits = memberWords[bc.actorId].actionBits;
        backRow = m.backRow;
    } else {
        const int e = bc.actorId - kFirstEnemyId;
        EnemyBattler& en = enemies[e];
        if (en.knockedOut != 0) return;
        const int s = guardSlot;
        a.attack = en.actAttack[s] == 1;
        a.magic = en.actMagic[s] == 1 && en.silenced == 0;
        a.magicOrItem = a.magic || en.actItem[s] == 1;
        a.attackMagic = a.magic && magicKind(en.magicId[s]) == kAttackMagic;
        a.restoresMp = en.actItem[s] == 1 && useType(en.itemId[s]) == kRestoreMp;
        a.ownSide = en.ownSide[s];
        a.allTargets = en.allTargets[s];
        a.foe = en.foeTarget[s];
        a.ally = en.allyTarget[s];
        a.critical = &en.critical;
        a.acted = en.acted;
        a.actionBits = enemyWords[e].actionBits;
    }
    // Both branches above have pointed this at the actor's own field, so it is not null here.
    const bool critical = *a.critical == 1;

    const int f = v.battleFormation;
    // A formation number outside the table is treated as flag 0.
    const int base = AilmentBaseChance(f >= 0 && f < kFormationCount ? v.formationFlag[f] : 0);
    auto onMember = [&](int m) {
        // The returned function runs later, inside Settle, so m is captured by value: the
        // parameter is gone by then. The rest may be references because those locals live until
        // ApplyActionResult ends.
        return [&, m] {
            const AilmentRoll r =
                AilmentsToRoll(a.actionBits, memberWords[m], base, a.allTargets == 1);
            // The flag is raised here and not cleared, so one success among several targets is
            // enough.
            if (RollAilments(members[m], r, false, rolls)) bc.silenceInflicted = 1;
        };
    };
    auto onEnemy = [&](int e) {
        return [&, e] {
            const AilmentRoll r =
                AilmentsToRoll(a.actionBits, enemyWords[e], base, a.allTargets == 1);
            if (RollAilments(enemies[e], r, enemies[e].noDownMark == 1, rolls))
                bc.silenceInflicted = 1;
        };
    };
    int& casterRecord0 = memberActs ? members[0].pendingValue : enemies[0].pendingValue;

    // The aimed side, as party (true) or enemies (false).
    const bool atParty = memberActs ? a.ownSide == 1 : a.ownSide == 0;

    if (a.attack && bc.phase == kPhysicalPhase && a.allTargets == 0) {
        // ownSide is relative to the actor: 1 means the party when a member acts, but the enemies
        // when an enemy acts.
        if (atParty) {
            const int t = memberActs ? a.ally : a.foe;
            if (!InRange(t, kPartyCount)) return;
            // For an enemy's blow, a defending target in the back row gets 2 halvings, or 1 on a
            // critical, which cancels the defence but not the row.
            int halvings = members[t].backRow == 1 ? 1 : 0;
            if (memberActs) {
                // A confused member striking an ally: both rows and the
                // ally's defence, critical or not.
                halvings += (backRow == 1 ? 1 : 0) + (defends(t) ? 1 : 0);
            } else if (defends(t) && !critical) {
                halvings += 1;
            }
            Settle(a,
                   Target{members[0].pendingValue, members[t].hp, members[t].landed, memberWords[t],
                          halvings, false},
                   true, drain, onMember(t));
        } else {
            const int t = memberActs ? a.foe : a.ally;
            if (!InRange(t, kEnemyCount)) return;
            // Here the striker's row counts, and only a member has one; an enemy striking an enemy
            // is halved by guard alone.
            int halvings = memberActs && backRow == 1 ? 1 : 0;
            if (guards(enemies[t]) && !critical) halvings += 1;
            Settle(a,
                   Target{enemies[0].pendingValue, enemies[t].hp, enemies[t].landed, enemyWords[t],
                          halvings, false},
                   true, drain, onEnemy(t));
        }
        return;
    }

    if (!a.magicOrItem || bc.phase != kMagicPhase) return;
    if (a.allTargets == 0) {
        if (atParty) {
            const int t = memberActs ? a.ally : a.foe;
            if (!InRange(t, kPartyCount)) return;
            // Rows and criticals play no part in magic and items; defending is the single source
            // of a halving here.
            Settle(a,
                   Target{members[0].pendingValue, members[t].hp, members[t].landed, memberWords[t],
                          defends(t) ? 1 : 0, false},
                   false, drain, onMember(t));
        } else {
            const int t = memberActs ? a.foe : a.ally;
            if (!InRange(t, kEnemyCount)) return;
            Settle(a,
                   Target{enemies[0].pendingValue, enemies[t].hp, enemies[t].landed, enemyWords[t],
                          guards(enemies[t]) ? 1 : 0, false},
                   false, drain, onEnemy(t));
        }
        return;
    }

    bool copied = false;
    // Keeps the number of the first reached target, read after Settle has weighed it; later
    // targets do not replace it.
    auto recoil = [&](int reached, int n) {
        if (reached == 1 && !copied) {
            casterRecord0 = n;
            copied = true;
        }
    };
    if (atParty) {
        for (int m = 0; m < kPartyCount; ++m) {
            PartyBattler& t = members[m];
            if (!IsStanding(t)) continue;
            // The starting 1 is the all-target halving, and defending makes it 2. A reflecting
            // target keeps its HP but still returns 1, so its number can become the recoil.
            const int reached = Settle(a,
                                       Target{t.pendingValue, t.hp, t.landed, memberWords[m],
                                              1 + (defends(m) ? 1 : 0), t.reflect == 1},
                                       false, drain, onMember(m));
            recoil(reached, t.pendingValue);
        }
    } else {
        for (int e = 0; e < kEnemyCount; ++e) {
            EnemyBattler& t = enemies[e];
            if (!IsStanding(t)) continue;
            const int reached = Settle(a,
                                       Target{t.pendingValue, t.hp, t.landed, enemyWords[e],
                                              1 + (guards(t) ? 1 : 0), t.reflect == 1},
                                       false, drain, onEnemy(e));
            recoil(reached, t.pendingValue);
        }
    }
    // A reflected all-target spell on the other side comes back on its
    // caster as the first reached target's number.
    int* casterHp = nullptr;
    // The recoil needs an action that crossed sides; an all-target spell on the caster's own side
    // leaves casterHp null.
    if (memberActs && !atParty && bc.memberAllReflectedByEnemy == 1)
        casterHp = &members[bc.actorId].hp;
    if (!memberActs && atParty && bc.enemyAllReflectedByMember == 1)
        casterHp = &enemies[bc.actorId - kFirstEnemyId].hp;
    // Must follow the loops, since recoil fills casterRecord0 there. A caster with 30 HP and a
    // first number of 50 falls to -20, then 0.
    if (casterHp != nullptr) {
        *casterHp -= casterRecord0;
        if (*casterHp < 0) *casterHp = 0;
    }
}
