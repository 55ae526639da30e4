// The round controller: round start with energy and initiative, the actor of
// the turn, the turn start, the per-action phase clock, row changes, escapes
// and the turn and round ends.
#include <utility>

#include "battle/BattleTerms.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/CallRolls.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

constexpr int kRoundEnGain = 3;
constexpr int kEscapeChance = 40;
constexpr int kStepCounterFull = 48;  // row change and escape: 48 steps
constexpr int kStepFrames = 2;        // of 2 frames each
constexpr int kPhaseFrames = 8;
constexpr int kStrikePhaseFrames = 4;  // phases 4 and 5 of a strike
constexpr int kFirstStrikePhase = 4;
constexpr int kLastStrikePhase = 5;
constexpr int kInitiativeDrop = 64;
constexpr int kInitiativeRoll = 32;
constexpr int kTargetTypeEveryBattler = 14;  // MagicRecord.targetType

// Neither asleep, paralysed, stoned, knocked out, escaped nor absent.
bool IsAble(const PartyBattler& b) {
    return b.asleep == 0 && b.paralysed == 0 && b.stoned == 0 && b.knockedOut == 0 &&
           b.escaped == 0 && b.absent == 0;
}

// One frame of a phase that lasts `frames`: the phase moves on when the
// counter reaches it.
void Tick(BattleControl& bc, int frames) {
    if (bc.phaseFrame >= frames) {
        bc.phase += 1;
        bc.phaseFrame = 0;
    }
}

}  // namespace

void SortTurnOrder(TurnOrderEntry* order, int count) {
    for (int gap : {4, 1}) {
        for (int i = gap; i < count; ++i) {
            for (int j = i; j >= gap && order[j].initiative > order[j - gap].initiative; j -= gap)
                std::swap(order[j], order[j - gap]);
        }
    }
}

void CObjectVqDXBtl::UpdateBattleRound() {
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    CallRolls rolls;
    if (v.battleRoundRunning == 1 && bc.roundStarted == 0) StartRound(rolls);
    LookUpActor();
    if (bc.turnStarted == 0) StartTurn(rolls);
    SetStandingPoses();
    if (v.battleRoundRunning == 1 && bc.battleEndCounter == 0 && bc.roundOver == 0)
        RunActingBlock(rolls);
    BuildAttributeWords();
}

void CObjectVqDXBtl::StartRound(CallRolls& rolls) {
    BattleControl& bc = *battleScene->GetControl();
    for (PartyBattler& m : battleScene->partyBattlers) {
        if (!IsStanding(m)) continue;
        m.en += kRoundEnGain;
        if (m.en > m.maxEn) m.en = m.maxEn;
    }
    battlemenu::CommandCursor(mapScene->GetMenuState()) = 0;
    bc.memberActionSlot = 0;
    bc.enemyActionSlot = 0;
    bc.roundEndStep = 0;
    bc.roundEndFrame = 0;
    for (int b = 0; b < kBattlerCount; ++b) {
        bc.poseCellX[b] = 0;
        bc.poseCellY[b] = 0;
    }
    for (PartyBattler& m : battleScene->partyBattlers) m.poisonShown = 0;
    for (EnemyBattler& e : battleScene->enemyBattlers) e.poisonShown = 0;
    ChooseEnemyActions(rolls);
    bc.silenceInflicted = 0;
    bc.roundStarted = 1;
    RollInitiative(rolls);
    SortTurnOrder(bc.turnOrder, kBattlerCount);
    DrawRandomTargets(rolls);
}

void CObjectVqDXBtl::RollInitiative(CallRolls& rolls) {
    BattleControl& bc = *battleScene->GetControl();
    for (int k = 0; k < kBattlerCount; ++k) bc.turnOrder[k].battlerId = k;
    auto initiative = [&rolls](int s) {
        // A speed lowered below 0 rolls in 0..0 rather than an empty range.
        const int spread = s / kInitiativeRoll > 0 ? s / kInitiativeRoll : 0;
        return s - s / kInitiativeDrop + rolls.Draw(0, spread);
    };
    for (int m = 0; m < kPartyCount; ++m)
        bc.turnOrder[m].initiative = initiative(battleScene->partyBattlers[m].speed);
    for (int e = 0; e < kEnemyCount; ++e)
        bc.turnOrder[kFirstEnemyId + e].initiative =
            initiative(battleScene->enemyBattlers[e].speed);
}

void CObjectVqDXBtl::LookUpActor() {
    BattleControl& bc = *battleScene->GetControl();
    const int cursor = bc.turnCursor >= 0 && bc.turnCursor < kBattlerCount ? bc.turnCursor : 0;
    bc.actorId = bc.turnOrder[cursor].battlerId;
    if (bc.actorId >= kFirstEnemyId) bc.actorEnemyIndex = bc.actorId - kFirstEnemyId;
    SetActorColours();
}

void CObjectVqDXBtl::StartTurn(CallRolls& rolls) {
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    bc.turnStarted = 1;
    v.membersStanding = v.membersNotKo = v.enemiesStanding = v.enemiesNotKo = 0;
    for (const PartyBattler& m : battleScene->partyBattlers) {
        if (IsStanding(m)) ++v.membersStanding;
        if (m.knockedOut == 0) ++v.membersNotKo;
    }
    for (const EnemyBattler& e : battleScene->enemyBattlers) {
        if (IsStanding(e)) ++v.enemiesStanding;
        if (e.knockedOut == 0) ++v.enemiesNotKo;
    }
    // Confusion can turn the action onto the other side, so the narrowing
    // is made for the side aimed at before it and again for the side after.
    NarrowAllTargets(true);
    HandleConfusion(rolls);
    NarrowAllTargets(false);
    ClearTurnResults();
}

void CObjectVqDXBtl::NarrowAllTargets(bool sparesEveryBattlerMagic) {
    const GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    if (bc.actorId < 0 || bc.actorId >= kBattlerCount) return;
    int* allTargets;
    bool aimsAtParty;
    bool magic;
    int magicId;
    if (bc.actorId < kFirstEnemyId) {
        PartyBattler& m = battleScene->partyBattlers[bc.actorId];
        allTargets = &m.allTargets[0];
        aimsAtParty = m.ownSide[0] == 1;
        magic = v.memberCommand[bc.actorId] == kCommandMagic;
        magicId = m.magicId[0];
    } else {
        EnemyBattler& e = battleScene->enemyBattlers[bc.actorId - kFirstEnemyId];
        const int s = bc.enemyActionSlot >= 0 && bc.enemyActionSlot < kActionSlotCount
                          ? bc.enemyActionSlot
                          : 0;
        allTargets = &e.allTargets[s];
        aimsAtParty = e.ownSide[s] == 0;
        magic = e.actMagic[s] == 1;
        magicId = e.magicId[s];
    }
    if (sparesEveryBattlerMagic && magic && magicId >= 0 && magicId < kMagicRecordCapacity &&
        mapScene->GetTables().magic[magicId].targetType == kTargetTypeEveryBattler)
        return;
    const int standing = aimsAtParty ? v.membersStanding : v.enemiesStanding;
    if (*allTargets == 1 && standing == 1) *allTargets = 0;
}

void CObjectVqDXBtl::ClearTurnResults() {
    BattleControl& bc = *battleScene->GetControl();
    for (PartyBattler& m : battleScene->partyBattlers) {
        m.pendingValue = 0;
        m.landed = 0;
        m.acted = 0;
        m.critical = 0;
    }
    for (EnemyBattler& e : battleScene->enemyBattlers) {
        e.pendingValue = 0;
        e.landed = 0;
        e.acted = 0;
        e.critical = 0;
    }
    bc.enemyAttackCounter = bc.memberAttackCounter = 0;
    bc.enemyOwnSideAttackCounter = bc.memberOwnSideAttackCounter = 0;
    bc.memberToMemberDone = bc.memberToPartyDone = 0;
    bc.enemyToMemberDone = bc.enemyToPartyDone = 0;
    bc.drainHp = bc.drainMp = bc.drainEn = 0;
    bc.effectAnchor = 0;
    bc.itemOutOfStock = 0;
    bc.noPowerWord = 0;
    bc.silenceInflicted = 0;
    bc.memberAllReflectedByEnemy = bc.memberAllReflectedByMember = 0;
    bc.enemyAllReflectedByMember = bc.enemyAllReflectedByEnemy = 0;
    bc.reflected = 0;
    for (int& mark : bc.reflectMark) mark = 0;
}

void CObjectVqDXBtl::RunActingBlock(CallRolls& rolls) {
    const GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    SetActingPose();
    if (bc.actorId >= 0 && bc.actorId < kFirstEnemyId) {
        PartyBattler& m = battleScene->partyBattlers[bc.actorId];
        // An asleep or paralysed member whose command is escape rolls all the
        // same, and can get away.
        if (v.memberCommand[bc.actorId] == kCommandEscape && m.knockedOut == 0 && m.absent == 0 &&
            bc.escapeRolled == 0) {
            if (rolls.Chance(kEscapeChance)) m.escaped = 1;
            bc.escapeRolled = 1;
        }
    }
    if (bc.phase < kActionFinished) bc.phaseFrame += 1;
    AdvancePhaseClock();
    EndTurnIfDone();
}

void CObjectVqDXBtl::AdvancePhaseClock() {
    const GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    auto done = [&bc] {
        bc.phase = kActionFinished;
        bc.phaseFrame = 0;
    };
    auto strike = [&bc] {
        const bool short_ = bc.phase >= kFirstStrikePhase && bc.phase <= kLastStrikePhase;
        Tick(bc, short_ ? kStrikePhaseFrames : kPhaseFrames);
    };
    if (bc.phase >= kActionFinished) return done();
    if (bc.actorId < 0 || bc.actorId >= kBattlerCount) return done();

    if (bc.actorId < kFirstEnemyId) {
        PartyBattler& m = battleScene->partyBattlers[bc.actorId];
        const int command = v.memberCommand[bc.actorId];
        const bool able = IsAble(m);
        if (command == kCommandAttack && able) return strike();
        if (command == kCommandMagic && able) {
            if (m.magicId[0] >= kFirstWeaponMagic) return strike();
            return Tick(bc, kPhaseFrames);
        }
        if (command == kCommandItem && able) return Tick(bc, kPhaseFrames);
        if (command == kCommandRowChange && able) {
            if (bc.phaseFrame >= kStepFrames) {
                bc.rowChangeCounter += 1;
                bc.phaseFrame = 0;
            }
            return;
        }
        // The escape test is the roll's result, made earlier in this frame.
        if (command == kCommandEscape && m.asleep == 0 && m.paralysed == 0 && m.stoned == 0 &&
            m.knockedOut == 0 && m.absent == 0) {
            if (m.escaped == 0) return done();
            if (bc.phaseFrame >= kStepFrames) {
                bc.escapeCounter += 1;
                bc.phaseFrame = 0;
            }
            return;
        }
        return done();
    }
    const EnemyBattler& e = battleScene->enemyBattlers[bc.actorId - kFirstEnemyId];
    if (IsStanding(e) && e.asleep == 0 && e.paralysed == 0) return Tick(bc, kPhaseFrames);
    done();
}

void CObjectVqDXBtl::EndTurnIfDone() {
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    int* stance = v.Stance();
    const bool member = bc.actorId >= 0 && bc.actorId < kFirstEnemyId;
    const int command = member ? v.memberCommand[bc.actorId] : -1;

    if (bc.rowChangeCounter >= kStepCounterFull && member && command == kCommandRowChange) {
        PartyBattler& m = battleScene->partyBattlers[bc.actorId];
        m.backRow = m.backRow != 0 ? 0 : 1;
        stance[bc.actorId] = kStanceNone;
        bc.rowChangeCounter = 0;
        AdvanceTurn();
    } else if (bc.escapeCounter >= kStepCounterFull && member && command == kCommandEscape) {
        stance[bc.actorId] = kStanceNone;
        bc.rowChangeCounter = 0;
        bc.escapeCounter = 0;
        AdvanceTurn();
    } else if (bc.phase == kActionFinished && member) {
        if (command == kCommandAttack || command == kCommandMagic || command == kCommandItem)
            stance[bc.actorId] = kStanceNone;
        AdvanceTurn();
    } else if (bc.phase == kActionFinished && !member) {
        const EnemyBattler& e = battleScene->enemyBattlers[bc.actorEnemyIndex];
        if (bc.turnIndex >= kLastTurn) {
            bc.roundOver = 1;
        } else if (IsBossFormation(v.battleFormation) && bc.enemyActionSlot < e.extraActions) {
            // The acting enemy's own extra actions; only slot 0 of a boss
            // formation has any, and only its action slots are filled.
            bc.enemyActionSlot += 1;
        } else {
            AdvanceTurn();
            bc.enemyActionSlot = 0;
            return;
        }
        bc.phase = 0;
        bc.escapeRolled = 0;
        bc.turnStarted = 0;
        bc.physicalResolved = 0;
        bc.physicalRetargeted = 0;
        bc.popupOffset = 0;
    }
}

void CObjectVqDXBtl::AdvanceTurn() {
    BattleControl& bc = *battleScene->GetControl();
    if (bc.turnIndex < kLastTurn) {
        bc.turnIndex += 1;
        bc.turnCursor += 1;
    } else {
        bc.roundOver = 1;
    }
    bc.phase = 0;
    bc.escapeRolled = 0;
    bc.turnStarted = 0;
    bc.physicalResolved = 0;
    bc.physicalRetargeted = 0;
    bc.popupOffset = 0;
}
