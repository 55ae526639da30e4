// The battle menu's target choice: the candidate lists of each side with
// their cursors, up and down on the list of the side, left and right
// widening or narrowing the target area by the action, and the marks on the
// battlers the choice covers. The lists live for the run of the program and
// are rebuilt once per command input, so their cursors carry from one member
// to the next.
#include "app/System.h"
#include "battle/BattleTerms.h"
#include "battle_scene/BattleStatics.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "menu/WindowProtocol.h"

namespace {

// Bits of system->input.directions, so two may be set at once; up then wins over down and left
// over right.
constexpr int kUp = 1;
constexpr int kDown = 2;
constexpr int kLeft = 4;
constexpr int kRight = 8;
constexpr int kNoTargetList = -1;

// The numbering differs by source: 12 is the full revive as a spell's kind and the plain revive as
// an item's useType.
constexpr int kMagicRevive = 11;
constexpr int kMagicFullRevive = 12;
constexpr int kItemRevive = 12;
constexpr int kItemFullRestore = 13;

// What the member is about to do, as far as the choice cares.
struct Action {
    int command = kCommandAttack;
    // -1 is in none of StepMode's sets, so a spell id out of range leaves the mode unchanged.
    int targetType = -1;  // magic
    int targetSide = -1;  // items
    bool revive = false;
    bool fullRevive = false;
};

Action ReadAction(const GameTables& t, int command, const PartyBattler& member) {
    Action a;
    a.command = command;
    if (command == kCommandMagic) {
        const int id = member.magicId[0];
        if (id >= 0 && id < kMagicRecordCapacity) {
            a.targetType = t.magic[id].targetType;
            a.revive = t.magic[id].kind == kMagicRevive;
            a.fullRevive = t.magic[id].kind == kMagicFullRevive;
        }
    } else if (command == kCommandItem) {
        const int id = member.itemId[0];
        if (id >= 0 && id < kItemRecordCapacity) {
            a.targetSide = t.items[id].targetSide;
            a.revive = t.items[id].useType == kItemRevive;
            a.fullRevive = t.items[id].useType == kItemFullRestore;
        }
    }
    return a;
}

bool IsOneOf(int value, std::initializer_list<int> set) {
    for (int s : set)
        if (value == s) return true;
    return false;
}

// List ids run in threes, present, down and up, so the remainder picks the test; this needs each
// side's first id to be a multiple of 3.
template <class Battler>
bool Meets(int list, const Battler& b) {
    const bool present = b.escaped == 0 && b.absent == 0;
    switch (list % 3) {
        case 0:
            return present;  // present
        case 1:
            return present && b.knockedOut != 0;  // down
        default:
            return present && b.knockedOut == 0;  // up
    }
}

// Stores battler indices in rising order and leaves the cursor alone: with enemies 0 and 2 up and
// 1 down, the up list becomes 0, 2.
void Rebuild(TargetList& list, int id, const BattleSceneEntity& scene) {
    list.length = 0;
    if (id < kAlliesPresent) {
        for (int e = 0; e < kEnemyCount; ++e)
            if (Meets(id, scene.enemyBattlers[e])) list.entries[list.length++] = e;
    } else {
        for (int m = 0; m < kPartyCount; ++m)
            if (Meets(id, scene.partyBattlers[m])) list.entries[list.length++] = m;
    }
}

// Moves mode toward the enemies for a negative delta and toward the allies for a positive one. The
// clamps depend on the mode values rising from all enemies through one enemy and one ally to all
// allies and everyone.
int StepMode(int mode, int delta, const Action& a, const GameVariables& v) {
    // True when just one side has a knocked-out battler. A revive then keeps its mode: with one of
    // four members knocked out and no enemy down, left and right do nothing.
    const bool onlyOneSideDown =
        (v.membersNotKo < v.partyCount && v.enemiesNotKo == v.enemySlotCount) ||
        (v.membersNotKo == v.partyCount && v.enemiesNotKo < v.enemySlotCount);
    if (a.revive && onlyOneSideDown) return mode;
    const bool magic = a.command == kCommandMagic;
    const bool item = a.command == kCommandItem;
    // One target at a time: the step is held between one enemy and one ally and does not reach a
    // whole side.
    if (a.command == kCommandAttack || (magic && IsOneOf(a.targetType, {2, 6, 7})) ||
        (item && a.targetSide == 1)) {
        if (delta > 0) return mode + 1 >= kTargetAllAllies ? kTargetOneAlly : mode + 1;
        return mode - 1 <= kTargetAllEnemies ? kTargetOneEnemy : mode - 1;
    }
    // These types can also widen to a whole side, but only where at least two battlers stand
    // there; with one standing, the step ends at the single target.
    if (magic && IsOneOf(a.targetType, {4, 5, 10, 11, 12, 13})) {
        if (delta > 0) {
            if (v.enemiesStanding < 1) return mode;
            if (v.membersStanding >= 2)
                return mode + 1 >= kTargetEveryone ? kTargetAllAllies : mode + 1;
            if (v.membersStanding == 1)
                return mode + 1 >= kTargetAllAllies ? kTargetOneAlly : mode + 1;
            return mode;
        }
        if (v.membersStanding < 1) return mode;
        if (v.enemiesStanding >= 2)
            return mode - 1 < kTargetAllEnemies ? kTargetAllEnemies : mode - 1;
        if (v.enemiesStanding == 1)
            return mode - 1 <= kTargetAllEnemies ? kTargetOneEnemy : mode - 1;
        return mode;
    }
    // Whole sides only: a step of 3 passes over the single targets, and the clamp holds it at all
    // allies or all enemies.
    if ((magic && IsOneOf(a.targetType, {3, 8, 9})) || (item && a.targetSide == 2)) {
        if (delta > 0) return mode + 3 >= kTargetEveryone ? kTargetAllAllies : mode + 3;
        return mode - 3 < kTargetAllEnemies ? kTargetAllEnemies : mode - 3;
    }
    return mode;
}

}  // namespace

// Returns a list id whose offset from the side's first matches the test in Meets: 0 present, 1
// down, 2 up. A revive falls back to the up list when nobody on that side is knocked out.
int CMenuVqDXBtl::ChooseTargetList(bool enemySide) const {
    const GameVariables& v = mapScene->GetVariables();
    const BattleControl& bc = *battleScene->GetControl();
    const int m = bc.choosingMember >= 0 && bc.choosingMember < kPartyCount ? bc.choosingMember : 0;
    const Action a =
        ReadAction(mapScene->GetTables(), v.memberCommand[m], battleScene->partyBattlers[m]);
    const int first = enemySide ? kEnemiesPresent : kAlliesPresent;
    if (a.fullRevive) return first;
    const bool sideDown =
        enemySide ? v.enemiesNotKo < v.enemySlotCount : v.membersNotKo < v.partyCount;
    if (a.revive && sideDown) return first + 1;
    return first + 2;
}

// Only the single-target modes can report empty. The length is the one from the last Rebuild, so
// StepTargetChoice has to have built the list before the answer counts.
bool CMenuVqDXBtl::TargetListEmpty() {
    const int mode = battlemenu::TargetMode(mapScene->GetMenuState());
    if (mode != kTargetOneEnemy && mode != kTargetOneAlly) return false;
    return Battle().targetLists[ChooseTargetList(mode == kTargetOneEnemy)].length == 0;
}

void CMenuVqDXBtl::StepTargetChoice() {
    MenuState& ms = mapScene->GetMenuState();
    const GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    BattleStatics& s = Battle();
    const int directions = system->input.directions;
    const bool up = (directions & kUp) != 0, down = (directions & kDown) != 0;
    const bool left = (directions & kLeft) != 0, right = (directions & kRight) != 0;
    const int m = bc.choosingMember >= 0 && bc.choosingMember < kPartyCount ? bc.choosingMember : 0;
    PartyBattler& member = battleScene->partyBattlers[m];
    int& mode = battlemenu::TargetMode(ms);

    // A change of list drops the current one; unless the block below picks it again in this call,
    // MarkTargets finds no list and marks no single target.
    if (s.currentTargetList != s.previousTargetList) {
        s.previousTargetList = s.currentTargetList;
        s.currentTargetList = kNoTargetList;
    }

    int& repeat = battlemenu::TargetRepeat(ms);
    if (repeat >= kRepeatReady && (mode == kTargetOneEnemy || mode == kTargetOneAlly)) {
        const bool enemySide = mode == kTargetOneEnemy;
        const int id = ChooseTargetList(enemySide);
        s.currentTargetList = id;
        TargetList& list = s.targetLists[id];
        // latch[1] marks the list as built and latch[0] the cursor as placed, so clearing latch[1]
        // alone rebuilds the list and keeps the cursor.
        auto& latch = bc.targetListLatches[id];
        if (v.battleRoundRunning == 0 && latch[1] == 0) {
            Rebuild(list, id, *battleScene);
            // An empty list places no cursor: it keeps a battler of its side.
            if (latch[0] == 0 && list.length > 0) {
                latch[0] = 1;
                list.cursor = list.entries[0];
            }
            latch[1] = 1;
        }
        if (list.length > 0 && (up || down)) {
            // -1 means the cursor is not on the list: up then goes to the last entry and down to
            // the first. In a list 0, 2, 3 with cursor 1, up gives 3 and down gives 0.
            int at = -1;
            for (int k = 0; k < list.length; ++k)
                if (list.entries[k] == list.cursor) at = k;
            if (up)
                at = at <= 0 ? list.length - 1 : at - 1;
            else
                at = at < 0 || at == list.length - 1 ? 0 : at + 1;
            list.cursor = list.entries[at];
            repeat = 0;
        }
        const int sideCount = enemySide ? kEnemyCount : kPartyCount;
        if (list.cursor < 0 || list.cursor >= sideCount) list.cursor = 0;
        if (enemySide) {
            member.foeTarget[0] = list.cursor;
            member.ownSide[0] = 0;
        } else {
            member.allyTarget[0] = list.cursor;
            member.ownSide[0] = 1;
        }
        const int first = enemySide ? kEnemiesPresent : kAlliesPresent;
        // Releasing the side's other two lists makes them rebuild, and put their cursor on the
        // first entry, when next chosen; the other side's lists keep theirs.
        for (int other = first; other < first + 3; ++other)
            if (other != id) bc.targetListLatches[other][0] = bc.targetListLatches[other][1] = 0;
    }
    // Twice a frame: the target cursor repeats at twice the command pace.
    StepBattleRepeat(repeat, s.fastCommandPace, up || down);
    StepBattleRepeat(repeat, s.fastCommandPace, up || down);

    int& modeRepeat = battlemenu::TargetModeRepeat(ms);
    if (modeRepeat >= kRepeatReady && (left || right)) {
        const Action a = ReadAction(mapScene->GetTables(), v.memberCommand[m], member);
        // The mode changes after the list work, so the new side gets its list on a later call;
        // MarkTargets checks the list against the mode to cover the calls between.
        mode = StepMode(mode, left ? -1 : 1, a, v);
        modeRepeat = 0;
    }
    StepBattleRepeat(modeRepeat, s.fastRowPace, left || right);

    MarkTargets();
}

// Clears every mark before setting new ones, so no mark of an earlier choice is left, then writes
// the choice into the member's first slot.
void CMenuVqDXBtl::MarkTargets() {
    const int mode = battlemenu::TargetMode(mapScene->GetMenuState());
    const BattleControl& bc = *battleScene->GetControl();
    const BattleStatics& s = Battle();
    const int m = bc.choosingMember >= 0 && bc.choosingMember < kPartyCount ? bc.choosingMember : 0;
    PartyBattler& member = battleScene->partyBattlers[m];
    for (PartyBattler& b : battleScene->partyBattlers) b.targetMarked = 0;
    for (EnemyBattler& b : battleScene->enemyBattlers) b.targetMarked = 0;
    const bool allEnemies = mode == kTargetAllEnemies || mode == kTargetEveryone;
    const bool allAllies = mode == kTargetAllAllies || mode == kTargetEveryone;
    // A whole side marks standing battlers, while a single target is marked whatever its state,
    // which lets a revive point at one who is down.
    if (allEnemies)
        for (EnemyBattler& b : battleScene->enemyBattlers)
            if (IsStanding(b)) b.targetMarked = 1;
    if (allAllies)
        for (PartyBattler& b : battleScene->partyBattlers)
            if (IsStanding(b)) b.targetMarked = 1;
    const int list = s.currentTargetList;
    if (mode == kTargetOneEnemy && list >= kEnemiesPresent && list < kAlliesPresent &&
        s.targetLists[list].length > 0) {
        const int e = s.targetLists[list].cursor;
        if (e >= 0 && e < kEnemyCount) battleScene->enemyBattlers[e].targetMarked = 1;
    }
    if (mode == kTargetOneAlly && list >= kAlliesPresent && list < kTargetListCount &&
        s.targetLists[list].length > 0) {
        const int a = s.targetLists[list].cursor;
        if (a >= 0 && a < kPartyCount) battleScene->partyBattlers[a].targetMarked = 1;
    }
    // kTargetEveryone sets allTargets to 1 with ownSide 0, the same as all enemies; a mode out of
    // range leaves both fields as they were.
    if (mode >= kTargetAllEnemies && mode <= kTargetEveryone) {
        member.allTargets[0] = mode == kTargetOneEnemy || mode == kTargetOneAlly ? 0 : 1;
        member.ownSide[0] = mode == kTargetOneAlly || mode == kTargetAllAllies ? 1 : 0;
    }
}
