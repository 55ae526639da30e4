// The enemies' choice of actions from their tables, their random targets and
// the random actions of a confused battler at its turn start.
#include "battle/BattleDice.h"
#include "battle/BattleTerms.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/CallRolls.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

// Fills the action slots of the enemies by weighted draws and overrides the actor's choice when it
// is confused. ChooseEnemyActions blanks the slots and then draws for the standing enemies through
// ChooseEnemyAction and SetEnemyAction, while DrawRandomTargets settles whom each slot aims at.
// HandleConfusion sends a confused actor to ConfuseMember or ConfuseEnemy, which rewrite its
// command or slots and may switch the side it aims at. One CallRolls is passed through each step,
// so adding, dropping or reordering a draw shifts the results of those after it.
constexpr int kConfusedRollMax = 9999;
constexpr int kConfusedAttackBelow = 2000;
constexpr int kConfusedMagicBelow = 9500;
constexpr int kConfusedStuckBelow = 3333;
constexpr int kConfusedDefendBelow = 5000;
constexpr int kForeignSideBelow = 33;  // else the battler turns on its own side
constexpr int kLastUsableMagic = 120;
constexpr int kEitherSpreadFrom = 50;  // a roll of 50 or more aims at everyone

// Spells a confused member can draw but never casts.
bool IsBannedConfusedSpell(int id) {
    // Id 0 is also what ConfuseMember uses for a character number out of range, so that case ends
    // as a member who cannot act.
    return id == 0 || id == 8 || id == 9 || id == 10 || id == 26 || id == 74 ||
           id > kLastUsableMagic;
}

// The battle target types that always reach a whole side, and those that
// may reach either one or all.
bool AlwaysAll(int t) {
    return t == 3 || t == 8 || t == 9 || t == 14;
}
bool OneOrAll(int t) {
    return t == 4 || t == 5 || t == 10 || t == 11 || t == 12 || t == 13;
}

// Slots 0..extraActions of an enemy, clamped to its eight action slots; -1
// for an enemy with no actions at all.
int LastActionSlot(const EnemyBattler& e) {
    // With extraActions 2 the last slot is 2, so three slots are used; 8 or more gives 7. At -1
    // the callers' loops do not run.
    return e.extraActions < kActionSlotCount ? e.extraActions : kActionSlotCount - 1;
}

}  // namespace

// Draws entry by entry over the range that is left, which keeps each chance a share of the full
// 100. With chances 30 and 50, the second test is 50 out of 70, reached 70 times in 100, so it
// wins 50 in 100. The last entry takes the rest and its own chance is not read.
int ChooseEnemyActionEntry(const EnemyActionEntry* table, CallRolls& rolls) {
    int range = 100;
    for (int k = 0; k < kEnemyActionEntries - 1; ++k) {
        // A failed entry's chance is below the range, so the range stays 1 or more.
        if (rolls.Draw(0, range - 1) < table[k].chance) return k;
        range -= table[k].chance;
    }
    return kEnemyActionEntries - 1;
}

// Rewrites the flags of a slot together, so an earlier action leaves no flag behind. A bad kind,
// enemy or slot changes nothing. The targets are not touched here; DrawRandomTargets sets those.
void CObjectVqDXBtl::SetEnemyAction(int enemy, int slot, int kind, int value, int side) {
    if (kind < kEnemyAttack || kind > kEnemyNoAction) return;
    if (enemy < 0 || enemy >= kEnemyCount || slot < 0 || slot >= kActionSlotCount) return;
    EnemyBattler& e = battleScene->enemyBattlers[enemy];
    e.actAttack[slot] = kind == kEnemyAttack;
    e.actMagic[slot] = kind == kEnemyMagic || kind == kEnemyMagicAll;
    e.actItem[slot] = kind == kEnemyItem || kind == kEnemyItemAll;
    e.actGuard[slot] = kind == kEnemyGuard;
    e.actEscape[slot] = kind == kEnemyEscape;
    e.actNone[slot] = kind == kEnemyNoAction;
    e.ownSide[slot] = kind == kEnemyNoAction ? 0 : side;
    e.allTargets[slot] = kind == kEnemyMagicAll || kind == kEnemyItemAll;
    // Reads back the flags written just above, so these lines must stay below them. An id is kept
    // only for its own kind of action and is 0 otherwise.
    e.magicId[slot] = e.actMagic[slot] ? value : 0;
    e.itemId[slot] = e.actItem[slot] ? value : 0;
}

// The enemy number must already be in range, because the table is looked up before SetEnemyAction
// checks it.
void CObjectVqDXBtl::ChooseEnemyAction(int enemy, int slot, CallRolls& rolls) {
    const EnemyActionEntry* table = battleScene->GetControl()->enemyActionTable[enemy];
    const EnemyActionEntry& entry = table[ChooseEnemyActionEntry(table, rolls)];
    SetEnemyAction(enemy, slot, entry.kind, entry.value, entry.targetSide);
}

// Blanking is a separate pass that includes the fallen, so an enemy that is not standing ends up
// with no action instead of last round's.
void CObjectVqDXBtl::ChooseEnemyActions(CallRolls& rolls) {
    for (int e = 0; e < kEnemyCount; ++e) {
        const EnemyBattler& b = battleScene->enemyBattlers[e];
        for (int s = 0; s <= LastActionSlot(b); ++s) SetEnemyAction(e, s, kEnemyNoAction, 0, 0);
    }
    for (int e = 0; e < kEnemyCount; ++e) {
        const EnemyBattler& b = battleScene->enemyBattlers[e];
        if (!IsStanding(b)) continue;
        for (int s = 0; s <= LastActionSlot(b); ++s) ChooseEnemyAction(e, s, rolls);
    }
}

// The foe targets of all enemies are drawn before the first ally target; merging the loops would
// change the order of the draws.
void CObjectVqDXBtl::DrawRandomTargets(CallRolls& rolls) {
    for (EnemyBattler& b : battleScene->enemyBattlers)
        for (int s = 0; s <= LastActionSlot(b); ++s)
            b.foeTarget[s] =
                RepickStanding(battleScene->partyBattlers, kPartyCount, b.foeTarget[s], rolls);
    for (EnemyBattler& b : battleScene->enemyBattlers)
        for (int s = 0; s <= LastActionSlot(b); ++s)
            b.allyTarget[s] =
                RepickStanding(battleScene->enemyBattlers, kEnemyCount, b.allyTarget[s], rolls);
}

void CObjectVqDXBtl::HandleConfusion(CallRolls& rolls) {
    const int actor = battleScene->GetControl()->actorId;
    if (actor >= 0 && actor < kFirstEnemyId) {
        if (battleScene->partyBattlers[actor].confused == 1) ConfuseMember(actor, rolls);
    } else if (actor >= kFirstEnemyId && actor < kBattlerCount) {
        if (battleScene->enemyBattlers[actor - kFirstEnemyId].confused == 1)
            ConfuseEnemy(actor - kFirstEnemyId, rolls);
    }
}

void CObjectVqDXBtl::ConfuseMember(int m, CallRolls& rolls) {
    GameVariables& v = mapScene->GetVariables();
    GameTables& t = mapScene->GetTables();
    PartyBattler& b = battleScene->partyBattlers[m];
    // A reference into the game variables, so each assignment below replaces the member's command
    // at once.
    int& command = v.memberCommand[m];
    // Each test makes a fresh draw, so the limits apply to what earlier tests left over. With even
    // draws, attack gets 20 in 100, magic 95% of the other 80, or 76, and the last three share the
    // remaining 4.
    if (rolls.Draw(0, kConfusedRollMax) < kConfusedAttackBelow) {
        command = kCommandAttack;
        b.allTargets[0] = 0;
        b.ownSide[0] = 0;
    } else if (rolls.Draw(0, kConfusedRollMax) < kConfusedMagicBelow) {
        command = kCommandMagic;
        // Learned spells are listed by character, not by place in the party, so the place is
        // translated first.
        const int c = v.partyOrder[m];
        const bool known = c >= 0 && c < kCharacterCount;
        const int n = known ? t.learnedMagicCount[c] : 0;
        int k = 0;
        if (n >= 1) {
            // A count beyond the list's capacity draws over the entries it holds.
            k = rolls.Draw(0, (n < kLearnedMagicCapacity ? n : kLearnedMagicCapacity) - 1);
        } else {
            command = kCommandCannotAct;
        }
        // With nothing learned k is still 0 and entry 0 is read, but the command stays at cannot
        // act, as nothing below restores it.
        const int id = known ? t.LearnedMagicList[c][k].magicId : 0;
        b.magicId[0] = id;
        // A banned spell costs the turn rather than being drawn again; its id stays in magicId[0].
        if (IsBannedConfusedSpell(id)) command = kCommandCannotAct;
        const int type = id >= 0 && id < kMagicRecordCapacity ? t.magic[id].targetType : 0;
        if (AlwaysAll(type))
            b.allTargets[0] = 1;
        else if (OneOrAll(type))
            b.allTargets[0] = rolls.Draw(0, 99) >= kEitherSpreadFrom ? 1 : 0;
        else
            b.allTargets[0] = 0;
        // Attack and magic both start from the foe's side, so that the switch below turns 0 into
        // 1.
        b.ownSide[0] = 0;
    } else if (rolls.Draw(0, kConfusedRollMax) < kConfusedStuckBelow) {
        command = kCommandCannotAct;
    } else if (rolls.Draw(0, kConfusedRollMax) < kConfusedDefendBelow) {
        command = kCommandDefend;
    } else {
        command = b.escaped != 0 ? kCommandCannotAct : kCommandEscape;
    }
    // A roll of 0 to 32 leaves ownSide as it is and picks a new foe target; 33 to 99 flips the
    // side and picks an ally target.
    if (rolls.Draw(0, 99) < kForeignSideBelow) {
        b.foeTarget[0] =
            RepickStanding(battleScene->enemyBattlers, kEnemyCount, b.foeTarget[0], rolls);
    } else {
        b.ownSide[0] = b.ownSide[0] != 0 ? 0 : 1;
        b.allyTarget[0] =
            RepickStanding(battleScene->partyBattlers, kPartyCount, b.allyTarget[0], rolls);
    }
}

void CObjectVqDXBtl::ConfuseEnemy(int e, CallRolls& rolls) {
    const BattleControl& bc = *battleScene->GetControl();
    EnemyBattler& b = battleScene->enemyBattlers[e];
    const int further = b.extraActions < kActionSlotCount ? b.extraActions : kActionSlotCount;
    for (int s = 0; s < further; ++s) ChooseEnemyAction(e, s, rolls);
    // Only the slot now being played has its side and target settled below.
    const int s =
        bc.enemyActionSlot >= 0 && bc.enemyActionSlot < kActionSlotCount ? bc.enemyActionSlot : 0;
    if (rolls.Draw(0, 99) < kForeignSideBelow) {
        b.foeTarget[s] =
            RepickStanding(battleScene->partyBattlers, kPartyCount, b.foeTarget[s], rolls);
    } else {
        // Flips whatever side the slot holds: 0 becomes 1, and a nonzero value becomes 0.
        b.ownSide[s] = b.ownSide[s] != 0 ? 0 : 1;
        b.allyTarget[s] =
            RepickStanding(battleScene->enemyBattlers, kEnemyCount, b.allyTarget[s], rolls);
    }
}
