// The eight item blocks and the one-target item effects: a member or an enemy
// uses an item on one battler or on a whole side. Items never miss and cost
// only their stock.
#include "battle/BattleDice.h"
#include "battle/BattleTerms.h"
#include "battle/CObjectVqDXBtl20.h"
#include "battle/CallRolls.h"
#include "battle/FallenRules.h"
#include "data/BattleSceneEntity.h"
#include "data/ItemUseType.h"
#include "data/MapSceneEntity.h"

namespace {

// Carries out an item use on phase 0 frame 1 of the turn. MemberUsesItem and EnemyUsesItem match
// the block number against the action's side and target form; a member's use then goes through
// TakeStock, while an enemy's takes none. UseOnOne repicks a fallen target if needed and calls an
// ApplyItem routine, while UseOnAll applies its effects directly in a loop. Both pass the item to
// the fallen rules as well and play the recovery sound when the use counted.
constexpr int kUsePhase = 0;
constexpr int kUseFrame = 1;

// One routine's call: the user named by the turn, the target by its index on
// its side; an index off either side changes nothing.
template <class User, int UserCount, class Target, int TargetCount>
int ApplyItem(User (&users)[UserCount], int userIndex, int actionSlot,
              Target (&targets)[TargetCount], int target, const GameTables& tables) {
    // The counts are deduced from the arrays themselves, so the bounds follow their declared
    // sizes. The return value is 1 on every path and says nothing about success.
    if (userIndex < 0 || userIndex >= UserCount || target < 0 || target >= TargetCount ||
        actionSlot < 0 || actionSlot >= kActionSlotCount)
        return 1;
    User& user = users[userIndex];
    Target& t = targets[target];
    const ItemRecord& item = ItemRecordOf(tables, user.itemId[actionSlot]);
    const int p = item.power;
    // A one-target number goes in record 0 of the target's side, whichever battler is treated.
    int& number = targets[0].pendingValue;
    // Filters first, so that acted and landed are set just for the kinds with an effect below.
    // Revive, stone cure and full restore leave here untouched and are handled by the fallen
    // rules.
    switch (item.useType) {
        case kUseHealOne:
        case kUseRestoreMpOne:
        case kUseCurePoison:
        case kUseCureSleep:
        case kUseCureParalysis:
        case kUseCureConfusion:
        case kUseCureSilence:
        case kUseCureAilments:
            user.acted = 1;
            t.landed = 1;
            break;
        default:
            return 1;
    }
    switch (item.useType) {
        case kUseHealOne:
            // Gains are written as negative numbers: power 50 gives -50. Hit points are not
            // changed at this point.
            number = p > 0 ? -p : 0;
            break;
        case kUseRestoreMpOne:
            // Not capped here: the battler upkeep brings MP back within its
            // maximum.
            if (p > 0) t.mp += p;
            number = p > 0 ? -p : 0;
            break;
        case kUseCurePoison:
            t.poisoned = 0;
            break;
        case kUseCureSleep:
            t.asleep = 0;
            break;
        case kUseCureParalysis:
            t.paralysed = 0;
            break;
        case kUseCureConfusion:
            t.confused = 0;
            break;
        case kUseCureSilence:
            t.silenced = 0;
            break;
        // Reached only by kUseCureAilments, since the first switch has returned for kinds it does
        // not list. A kind added there also needs its own case here, or it would clear the
        // ailments.
        default:
            ClearSixAilments(t);
            break;
    }
    return 1;
}

// The family routine is called for one-target uses; UseOnAll does not go through it.
template <class User, class Target>
struct UseContext {
    User& user;
    Target* side;
    int count;
    const ItemRecord& item;
    CallRolls& rolls;
    CObjectVqDXBtl20& resolver;
    int (CObjectVqDXBtl20::*family)(int);
};

// The one-target kinds and the all-target kinds name their full restore
// apart.
FallenEffect FallenEffectOf(int useType, bool allTargets) {
    switch (useType) {
        case kUseCureStone:
            return FallenEffect::CureStone;
        case kUseCureAilments:
            return FallenEffect::CureAll;
        case kUseRevive:
            return FallenEffect::Revive;
        case kUseRestoreOne:
            // The one-target restore is ignored in an all-target use and the party restore in a
            // one-target use, so an item stored with the wrong form restores nobody.
            return allTargets ? FallenEffect::None : FallenEffect::FullRestore;
        case kUseRestoreParty:
            return allTargets ? FallenEffect::FullRestore : FallenEffect::None;
        default:
            return FallenEffect::None;
    }
}

// The target reference is the Turn's own foe or ally, so a corrected or repicked index stays there
// for the caller.
template <class User, class Target>
void UseOnOne(UseContext<User, Target>& c, int& target) {
    if (target < 0 || target >= c.count) target = 0;
    const FallenEffect fallen = FallenEffectOf(c.item.useType, false);
    // Kinds the fallen rules handle alone keep the chosen target even if it is down; repicking
    // would move a revive away from the battler it was meant for.
    if (!DoneHereAlone(fallen)) {
        if (!IsStanding(c.side[target])) target = RepickStanding(c.side, c.count, target, c.rolls);
        (c.resolver.*c.family)(target);
    }
    // Called for every kind; those without a fallen effect pass None.
    FallenEffectOnOne(fallen, c.user, c.side, c.count, target, c.rolls);
    if (c.user.acted == 1 && c.side[target].landed == 1) c.resolver.PlayRecoverySe();
}

// Has its own list of kinds, apart from ApplyItem's. kUseHealParty is handled here but not there,
// and kUseHealOne there but not here, so a new kind may need a case in both.
template <class User, class Target>
void UseOnAll(UseContext<User, Target>& c) {
    const int kind = c.item.useType;
    const int p = c.item.power;
    for (int e = 0; e < c.count; ++e) {
        Target& t = c.side[e];
        if (IsStanding(t)) {
            bool took = true;
            switch (kind) {
                case kUseRestoreMpOne:
                    if (p >= 1) t.mp += p;
                    // Each battler keeps its own number, unlike the one-target form, which uses
                    // record 0. Power 20 adds 20 MP and stores -20.
                    t.pendingValue = p >= 1 ? -p : 0;
                    break;
                case kUseCurePoison:
                    t.poisoned = 0;
                    break;
                case kUseCureSleep:
                    t.asleep = 0;
                    break;
                case kUseCureParalysis:
                    t.paralysed = 0;
                    break;
                case kUseCureConfusion:
                    t.confused = 0;
                    break;
                case kUseCureSilence:
                    t.silenced = 0;
                    break;
                case kUseCureAilments:
                    ClearSixAilments(t);
                    break;
                case kUseHealParty:
                    t.pendingValue = p >= 1 ? -p : 0;
                    break;
                default:
                    // An unlisted kind must not mark the user as acted or the target as landed;
                    // the fallen rules below may still apply.
                    took = false;
                    break;
            }
            if (took) {
                c.user.acted = 1;
                t.landed = 1;
            }
        }
        // Runs for standing and fallen battlers alike, as the second argument selects the
        // all-target meaning of the kinds.
        FallenEffectOnEach(FallenEffectOf(kind, true), c.user, t, c.rolls);
    }
    // After the loop, so one use plays one sound however many battlers it reached.
    if (c.user.acted == 1) c.resolver.PlayRecoverySe();
}

bool UseFrame(const BattleControl& bc) {
    return bc.phase == kUsePhase && bc.phaseFrame == kUseFrame;
}

}  // namespace

// The four routines share the signature that UseContext::family expects. User and slot come from
// the battle control record, not from the Turn, so both must describe the same action.
int CObjectVqDXBtl20::ApplyItemPartyToEnemy(int target) {
    BattleSceneEntity& b = *battleScene;
    const BattleControl& bc = *b.GetControl();
    return ApplyItem(b.partyBattlers, bc.actorId, bc.memberActionSlot, b.enemyBattlers, target,
                     mapScene->GetTables());
}
int CObjectVqDXBtl20::ApplyItemPartyToParty(int target) {
    BattleSceneEntity& b = *battleScene;
    const BattleControl& bc = *b.GetControl();
    return ApplyItem(b.partyBattlers, bc.actorId, bc.memberActionSlot, b.partyBattlers, target,
                     mapScene->GetTables());
}
// Enemy users are found by actorEnemyIndex, which is already an array index, and by their own
// action slot.
int CObjectVqDXBtl20::ApplyItemEnemyToParty(int target) {
    BattleSceneEntity& b = *battleScene;
    const BattleControl& bc = *b.GetControl();
    return ApplyItem(b.enemyBattlers, bc.actorEnemyIndex, bc.enemyActionSlot, b.partyBattlers,
                     target, mapScene->GetTables());
}
int CObjectVqDXBtl20::ApplyItemEnemyToEnemy(int target) {
    BattleSceneEntity& b = *battleScene;
    const BattleControl& bc = *b.GetControl();
    return ApplyItem(b.enemyBattlers, bc.actorEnemyIndex, bc.enemyActionSlot, b.enemyBattlers,
                     target, mapScene->GetTables());
}

// Returns whether the use may go ahead. It changes the count on each successful call for a
// consumable, so it must run once per use, after the frame check.
bool CObjectVqDXBtl20::TakeStock(const PartyBattler& user) {
    GameTables& tables = mapScene->GetTables();
    const int entry = user.inventorySlot;
    // A position outside the inventory has no stock to take, so the use is allowed.
    if (entry < 0 || entry >= kInventoryCapacity) return true;
    // Only items marked consumable are counted. The item is read from the inventory entry, not
    // from the user's itemId.
    if (ItemRecordOf(tables, tables.inventory[entry].itemId).consumable != 1) return true;
    int& count = tables.itemCounts[entry];
    // A count of 1 drops to 0 and still allows this use; the next one finds 0, sets itemOutOfStock
    // and is refused.
    if (count == 0) {
        battleScene->GetControl()->itemOutOfStock = 1;
        return false;
    }
    if (count > 0) --count;  // a negative count never runs out
    return true;
}

void CObjectVqDXBtl20::MemberUsesItem(Turn& t, int block, CallRolls& rolls) {
    if (!MemberBlockOpen(t, kCommandItem)) return;
    BattleSceneEntity& b = *battleScene;
    BattleControl& bc = *b.GetControl();
    PartyBattler& a = b.partyBattlers[t.actor];
    // Own-side blocks start at 8, and 5 and 10 are the all-target forms. The action's stored flags
    // must match, or the block does nothing.
    const bool ownSide = block >= 8;
    const bool all = block == 5 || block == 10;
    if (a.ownSide[t.slot] != (ownSide ? 1 : 0) || a.allTargets[t.slot] != (all ? 1 : 0)) return;
    if (!UseFrame(bc)) return;

    const bool inStock = TakeStock(a);
    // Set before the stock result is looked at, so an own-side use is marked done even when the
    // item has run out.
    if (block == 8) bc.memberToMemberDone = 1;
    if (block == 10) bc.memberToPartyDone = 1;
    if (!inStock) return;
    const ItemRecord& item = ItemRecordOf(mapScene->GetTables(), a.itemId[t.slot]);
    if (!ownSide) {
        UseContext<PartyBattler, EnemyBattler> c{a,
                                                 b.enemyBattlers,
                                                 kEnemyCount,
                                                 item,
                                                 rolls,
                                                 *this,
                                                 &CObjectVqDXBtl20::ApplyItemPartyToEnemy};
        if (all)
            UseOnAll(c);
        else
            UseOnOne(c, t.foe);
        return;
    }
    UseContext<PartyBattler, PartyBattler> c{a,
                                             b.partyBattlers,
                                             kPartyCount,
                                             item,
                                             rolls,
                                             *this,
                                             &CObjectVqDXBtl20::ApplyItemPartyToParty};
    if (all)
        UseOnAll(c);
    else
        UseOnOne(c, t.ally);
}

void CObjectVqDXBtl20::EnemyUsesItem(Turn& t, int block, CallRolls& rolls) {
    if (!EnemyBlockOpen(t)) return;
    BattleSceneEntity& b = *battleScene;
    BattleControl& bc = *b.GetControl();
    EnemyBattler& a = b.enemyBattlers[t.actor - kFirstEnemyId];
    if (a.actItem[t.slot] != 1) return;
    // The members' numbering shifted by ten: own side from 18 up, all targets at 15 and 20.
    const bool ownSide = block >= 18;
    const bool all = block == 15 || block == 20;
    if (a.ownSide[t.slot] != (ownSide ? 1 : 0) || a.allTargets[t.slot] != (all ? 1 : 0)) return;
    if (!UseFrame(bc)) return;

    const ItemRecord& item = ItemRecordOf(mapScene->GetTables(), a.itemId[t.slot]);
    if (!ownSide) {
        UseContext<EnemyBattler, PartyBattler> c{a,
                                                 b.partyBattlers,
                                                 kPartyCount,
                                                 item,
                                                 rolls,
                                                 *this,
                                                 &CObjectVqDXBtl20::ApplyItemEnemyToParty};
        if (all) {
            UseOnAll(c);
            // The done flags are set for uses on the party; the own-side form below sets none.
            bc.enemyToPartyDone = 1;
        } else {
            UseOnOne(c, t.foe);
            bc.enemyToMemberDone = 1;
        }
        return;
    }
    UseContext<EnemyBattler, EnemyBattler> c{a,
                                             b.enemyBattlers,
                                             kEnemyCount,
                                             item,
                                             rolls,
                                             *this,
                                             &CObjectVqDXBtl20::ApplyItemEnemyToEnemy};
    if (all)
        UseOnAll(c);
    else
        UseOnOne(c, t.ally);
}
