/*
 * Resolves the action of the battler whose turn it is. ResolveBattleAction finds the actor in the
 * turn order, copies its two targets into a Turn and passes that through twenty numbered blocks in
 * fixed order, members' blocks before enemies'. The blocks share one CallRolls and work on the
 * Turn's targets, which are written back at the end.
 */
#include "battle/CObjectVqDXBtl20.h"

#include "app/Game.h"
#include "audio/CXa2.h"
#include "battle/BattleTerms.h"
#include "battle/CallRolls.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

constexpr int kHitSe = 4;
constexpr int kRecoverySe = 15;
constexpr int kHitPoseEndPhase = 7;
constexpr int kHitPoseEndFrame = 7;

int ClampSlot(int s) {
    // A slot out of range becomes 0, not the nearest valid one.
    return s >= 0 && s < kActionSlotCount ? s : 0;
}

}  // namespace

CObjectVqDXBtl20::CObjectVqDXBtl20()
    : sound(theGame->sound),
      system(theGame->system),
      mapScene(theGame->mapScene),
      battleScene(theGame->battleScene) {}

void CObjectVqDXBtl20::PlayHitSe() {
    PlaySe(kHitSe);
}
void CObjectVqDXBtl20::PlayRecoverySe() {
    PlaySe(kRecoverySe);
}
void CObjectVqDXBtl20::PlaySe(int n) {
    // Without a sound engine, or with a number outside 0..31, nothing is played.
    if (sound != nullptr && n >= 0 && n < kSeCount) sound->PlaySe(n);
}

int CObjectVqDXBtl20::ResolveBattleAction() {
    const GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    CallRolls rolls;
    // Cleared before any early return, so a shake from the last call does not linger.
    for (PartyBattler& m : battleScene->partyBattlers) m.shake = 0;
    for (EnemyBattler& e : battleScene->enemyBattlers) e.shake = 0;

    const int index = bc.turnIndex >= 0 && bc.turnIndex < kBattlerCount ? bc.turnIndex : 0;
    Turn t;
    t.actor = bc.turnOrder[index].battlerId;
    // Stops before the id is used as an array index.
    if (t.actor < 0 || t.actor >= kBattlerCount) return 0;
    bc.actorId = t.actor;
    // Pointers to the chosen slot's entries, so the write-back reaches the same slot even if the
    // action slot changes in between.
    int* foe;
    int* ally;
    if (t.actor < kFirstEnemyId) {
        t.slot = ClampSlot(bc.memberActionSlot);
        foe = &battleScene->partyBattlers[t.actor].foeTarget[t.slot];
        ally = &battleScene->partyBattlers[t.actor].allyTarget[t.slot];
    } else {
        // Enemy ids follow the party's: battler 7 is enemy index 2.
        bc.actorEnemyIndex = t.actor - kFirstEnemyId;
        t.slot = ClampSlot(bc.enemyActionSlot);
        foe = &battleScene->enemyBattlers[bc.actorEnemyIndex].foeTarget[t.slot];
        ally = &battleScene->enemyBattlers[bc.actorEnemyIndex].allyTarget[t.slot];
    }
    t.foe = *foe;
    t.ally = *ally;

    // When the round is not running or the battle's end count has begun, the blocks are skipped
    // and the targets go back unchanged.
    if (v.battleRoundRunning == 1 && bc.battleEndCounter == 0) {
        MemberAttacksEnemy(t, rolls);             // 1
        for (int block = 2; block <= 5; ++block)  // member magic and items on enemies
            ResolveMagicAndItems(t, block, rolls);
        MemberAttacksMember(t, rolls);             // 6
        for (int block = 7; block <= 10; ++block)  // member magic and items on members
            ResolveMagicAndItems(t, block, rolls);
        EnemyAttacksMember(t, rolls);  // 11
        for (int block = 12; block <= 15; ++block) ResolveMagicAndItems(t, block, rolls);
        EnemyAttacksEnemy(t, rolls);  // 16
        for (int block = 17; block <= 20; ++block) ResolveMagicAndItems(t, block, rolls);
        // Comes after the blocks, so it sees the done flags and targets as they leave them.
        EndHitPose(t);
    }

    *foe = t.foe;
    *ally = t.ally;
    return *ally;
}

bool CObjectVqDXBtl20::MemberBlockOpen(const Turn& t, int command) const {
    const GameVariables& v = mapScene->GetVariables();
    const BattleControl& bc = *battleScene->GetControl();
    // The actor test stands first because the id then indexes the party arrays. The turnIndex test
    // keeps the block shut past the last turn, where ResolveBattleAction has fallen back to entry
    // 0.
    return t.actor < kPartyCount && bc.turnIndex < kBattlerCount &&
           battleScene->partyBattlers[t.actor].knockedOut == 0 &&
           v.memberCommand[t.actor] == command;
}

bool CObjectVqDXBtl20::EnemyBlockOpen(const Turn& t) const {
    const BattleControl& bc = *battleScene->GetControl();
    // Takes no command, so it tells only that an enemy may act, not which action it has chosen.
    return t.actor >= kFirstEnemyId && bc.roundOver == 0 &&
           battleScene->enemyBattlers[t.actor - kFirstEnemyId].knockedOut == 0;
}

// The done flags alone end the hit pose: a reflect turns the caster's side
// and a spell can silence its own caster, so the blocks that set them may no
// longer match the slot by then.
void CObjectVqDXBtl20::EndHitPose(const Turn& t) {
    BattleControl& bc = *battleScene->GetControl();
    if (bc.phase != kHitPoseEndPhase || bc.phaseFrame != kHitPoseEndFrame) return;
    PartyBattler* members = battleScene->partyBattlers;
    // Targets are named from the actor's side: a member's ally and an enemy's foe are both party
    // positions. The range test guards the array index.
    if (bc.memberToMemberDone == 1 && t.ally >= 0 && t.ally < kPartyCount)
        members[t.ally].wasHit = 0;
    if (bc.enemyToMemberDone == 1 && t.foe >= 0 && t.foe < kPartyCount) members[t.foe].wasHit = 0;
    // Party-wide actions have no single target, so the whole party is walked; knocked-out and
    // stoned members keep their mark.
    if (bc.memberToPartyDone == 1 || bc.enemyToPartyDone == 1)
        for (int m = 0; m < kPartyCount; ++m)
            if (members[m].knockedOut == 0 && members[m].stoned == 0) members[m].wasHit = 0;
}

// The magic and item blocks between the attack blocks.
void CObjectVqDXBtl20::ResolveMagicAndItems(Turn& t, int block, CallRolls& rolls) {
    // Odd and even swap roles from group to group: 2 and 4 cast while 3 and 5 use items, but 7 and
    // 9 cast while 8 and 10 use items. The attack blocks 1, 6, 11 and 16 are called directly and
    // would do nothing here.
    switch (block) {
        case 2:
        case 4:
        case 7:
        case 9:
            MemberCasts(t, block, rolls);
            break;
        case 12:
        case 14:
        case 17:
        case 19:
            EnemyCasts(t, block, rolls);
            break;
        case 3:
        case 5:
        case 8:
        case 10:
            MemberUsesItem(t, block, rolls);
            break;
        case 13:
        case 15:
        case 18:
        case 20:
            EnemyUsesItem(t, block, rolls);
            break;
        default:
            break;
    }
}
