// The battlers' poses: the cell of its sheet each battler shows, chosen every
// frame from its state and, for the battler whose turn it is, from its
// command and the phase; the row-change and escape walks; the chooser's pulse
// and the cursor colour.
#include "battle/BattleTerms.h"
#include "battle/CObjectVqDXBtl.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

// Writes the sheet cell of each battler into BattleControl, indexed by battler number with the
// party first and enemies from kFirstEnemyId. SetStandingPoses picks a cell from the battler's
// state, with later rules overwriting earlier ones. SetActingPose then replaces the cell of the
// battler whose turn it is, and moves it during row changes and escapes, so it has to come second
// to be seen. Where neither finds a cell, the previous one stays. SetActorColours is independent
// of both and works from the menu pulse.
struct Cell {
    int w, x, y;
};

constexpr Cell kHitCell{64, 128, 80};
constexpr Cell kStrikeStanceCell{64, 192, 80};
constexpr Cell kCastStanceCell{64, 0, 160};
constexpr Cell kStandCell{64, 0, 0};
constexpr Cell kPinchCell{64, 64, 80};
constexpr Cell kSleepCell{64, 0, 80};
constexpr Cell kParalysisCell{64, 64, 80};
constexpr Cell kStoneCell{64, 128, 160};
constexpr Cell kKnockedOutCell{64, 128, 0};
constexpr Cell kCheerCell{64, 448, 416};
constexpr Cell kCastCells[2] = {{64, 0, 160}, {64, 64, 160}};  // phases 0, 2 and 1, 3
constexpr Cell kReleaseCell{64, 448, 416};                     // phase 4 of a cast or item
constexpr Cell kAfterCastCell{64, 384, 416};                   // phases 5..7 of a cast

constexpr int kWalkCellWidth = 32;
constexpr int kWalkCellY = 256;
constexpr int kVictoryDance = 24;  // battle-end counter 1..24
constexpr int kVictoryFirstRow = 12;
constexpr int kVictoryRowY[2] = {256, 336};
// One column per three frames of the dance: frames 1 to 12 use the first four, frames 13 to 24 the
// last four.
constexpr int kVictoryCellX[8] = {320, 416, 448, 480, 256, 288, 320, 352};
constexpr int kVictoryCellFrames = 3;
constexpr int kCheerFrames = 24;
constexpr int kIdleWrap = 16000000;

// Indexed by half the counter, so the five entries cover 0 to 9, which is why the walk must stop
// at kRowWalkEnd.
constexpr int kRowWalkX[5] = {320, 288, 256, 288, 320};  // counters 0-1, 2-3, ...
constexpr int kRowWalkSteps = 8;
constexpr int kRowWalkEnd = 10;  // from here the standing pose shows
// Equals kRowWalkSteps times the 2 units moved per step, so a full walk ends exactly on the other
// row.
constexpr int kBackRowOffset = 16;
constexpr int kEscapeCycle[16] = {320, 320, 288, 288, 256, 256, 288, 288,
                                  320, 320, 352, 352, 384, 384, 352, 352};
constexpr int kEscapeRunEnd = 44;
constexpr int kEscapeStep = 4;

constexpr int kPulseAlphaBase = 64;
constexpr int kChooserGreenBase = 96;
constexpr int kCommandOpen = 8;

// Weapon classes by weaponKind.
enum class WeaponClass { A, B, C, BareHands };
// The rows must keep the order of WeaponClass, because WeaponCell uses the enum's value as the row
// index.
constexpr Cell kWeaponCells[4][4] = {
    // phases 0..3, phase 4, phase 5, phases 6 and 7
    {{64, 448, 80}, {64, 384, 80}, {64, 320, 80}, {64, 256, 80}},      // A
    {{64, 448, 160}, {64, 384, 160}, {64, 320, 160}, {64, 256, 160}},  // B
    {{64, 448, 0}, {64, 384, 0}, {64, 320, 0}, {64, 256, 0}},          // C
    {{64, 384, 336}, {64, 448, 336}, {64, 448, 336}, {64, 448, 336}},  // bare hands
};

// The kind is tested before the id, so id 0 means bare hands only if its record is not of class A
// or B. Kind 35 falls between the ranges and is class C, as is an id outside the table.
WeaponClass ClassOf(const GameTables& tables, int weaponId) {
    const int kind =
        weaponId >= 0 && weaponId < kItemRecordCapacity ? tables.items[weaponId].weaponKind : 0;
    if ((kind >= 32 && kind <= 34) || (kind >= 36 && kind <= 39)) return WeaponClass::A;
    if (kind >= 48 && kind <= 68) return WeaponClass::B;
    if (weaponId == 0) return WeaponClass::BareHands;
    return WeaponClass::C;
}

// The weapon-class cell of a phase, or none past phase 7.
const Cell* WeaponCell(WeaponClass c, int phase) {
    // Null makes the caller's put do nothing, so the standing pose remains.
    if (phase < 0 || phase > 7) return nullptr;
    const int column = phase <= 3 ? 0 : (phase == 4 ? 1 : (phase == 5 ? 2 : 3));
    return &kWeaponCells[static_cast<int>(c)][column];
}

const Cell* CastCell(int phase) {
    // Even phases show the first cell and odd phases the second, so the arms move as the phases
    // pass.
    if (phase >= 0 && phase <= 3) return &kCastCells[phase % 2];
    if (phase == 4) return &kReleaseCell;
    if (phase >= 5 && phase <= 7) return &kAfterCastCell;
    return nullptr;
}

const Cell* ItemCell(int phase) {
    if (phase >= 0 && phase <= 3) return &kStandCell;
    if (phase >= 4 && phase <= 7) return &kReleaseCell;
    return nullptr;
}

// Silence and confusion do not count here; a battler with either still shows its action.
template <class Battler>
bool Disabled(const Battler& b) {
    return b.asleep != 0 || b.paralysed != 0 || b.stoned != 0;
}

}  // namespace

void CObjectVqDXBtl::SetActorColours() {
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    const uint32_t pulse = static_cast<uint32_t>(v.menuPulse);
    // The sum is shifted into the alpha byte and anything above 255 drops off the top. A pulse of
    // 100 gives 164, so the colour is 0xA4FFFFFF.
    bc.targetMarkerColour = ((pulse + kPulseAlphaBase) << 24) | 0x00FFFFFFu;
    // Resets each member to white first, so one who has finished choosing loses the pulse.
    for (PartyBattler& m : battleScene->partyBattlers) m.tint = 0xFFFFFFFFu;
    const int c = bc.choosingMember;
    if (battlemenu::CommandOpenCounter(mapScene->GetMenuState()) >= kCommandOpen && c >= 0 &&
        c < kPartyCount && battleScene->partyBattlers[c].choosing != 0) {
        // The mask keeps the sum inside the green byte; without it a carry would run into red. A
        // pulse of 100 gives 196, so the tint is 0xFFFFC4FF, while 200 wraps to 40.
        const uint32_t green = (pulse + kChooserGreenBase) & 0xFFu;
        battleScene->partyBattlers[c].tint = 0xFFFF00FFu | (green << 8);
    }
}

namespace {

void Set(BattleControl& bc, int b, const Cell& c) {
    bc.poseWidth[b] = c.w;
    bc.poseCellX[b] = c.x;
    bc.poseCellY[b] = c.y;
}

// Rule 1 of the standing pose, which humanoid enemies share.
template <class Battler>
void HitOrStance(BattleControl& bc, int b, const Battler& battler, int stance) {
    // A hit outranks the stance. A stance that matches none of the three leaves the cell
    // untouched.
    if (battler.wasHit != 0)
        Set(bc, b, kHitCell);
    else if (stance == kStanceStrike)
        Set(bc, b, kStrikeStanceCell);
    else if (stance == kStanceCast)
        Set(bc, b, kCastStanceCell);
    else if (stance == kStanceNone)
        Set(bc, b, kStandCell);
}

// Rule 4: the victory dance, then the staggered cheering.
template <class Battler>
void Victory(BattleControl& bc, int b, Battler& battler) {
    const int k = bc.battleEndCounter;
    if (k >= 1 && k <= kVictoryDance) {
        const int row = k <= kVictoryFirstRow ? 0 : 1;
        // Frame 1 gives column 0 and frame 24 gives 23 / 3 = 7, the last entry of the table.
        const int column = (k - 1) / kVictoryCellFrames;
        Set(bc, b, Cell{kWalkCellWidth, kVictoryCellX[column], kVictoryRowY[row]});
    } else if (k > kVictoryDance) {
        // The counter belongs to the battler, so those whose counters differ change pose at
        // different times. Counts 0 to 23 cheer, 24 to 47 stand, and the wrap keeps it from
        // overflowing.
        battler.idleCounter += 1;
        if (battler.idleCounter >= kIdleWrap) battler.idleCounter = 0;
        if ((battler.idleCounter / kCheerFrames) % 2 == 0) {
            Set(bc, b, kCheerCell);
        } else {
            // Only the position changes; the width stays as it was last set.
            bc.poseCellX[b] = 0;
            bc.poseCellY[b] = 0;
        }
    }
}

}  // namespace

// The order of the calls is the priority. Pinch and poison cover the stance, the victory dance
// covers those, and sleep, paralysis and stone cover the dance, with stone last and strongest. A
// knocked-out member skips all of it.
void CObjectVqDXBtl::SetStandingPoses() {
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    const int* stance = v.Stance();
    for (int m = 0; m < kPartyCount; ++m) {
        PartyBattler& b = battleScene->partyBattlers[m];
        if (b.knockedOut == 0) {
            HitOrStance(bc, m, b, stance[m]);
            if (b.inPinch != 0) Set(bc, m, kPinchCell);
            if (b.poisoned != 0) Set(bc, m, kPinchCell);
            Victory(bc, m, b);
            if (b.asleep != 0) Set(bc, m, kSleepCell);
            if (b.paralysed != 0) Set(bc, m, kParalysisCell);
            if (b.stoned != 0) Set(bc, m, kStoneCell);
        } else {
            Set(bc, m, kKnockedOutCell);
        }
    }
    // Enemies are posed here only in a formation whose flag is 1; otherwise their cells are left
    // alone. They have no pinch or ailment cells, and a knocked-out one keeps its last cell.
    const int f = v.battleFormation;
    if (f < 0 || f >= kFormationCount || v.formationFlag[f] != 1) return;
    for (int e = 0; e < kEnemyCount; ++e) {
        EnemyBattler& b = battleScene->enemyBattlers[e];
        if (b.knockedOut != 0) continue;
        HitOrStance(bc, kFirstEnemyId + e, b, stance[kFirstEnemyId + e]);
        Victory(bc, kFirstEnemyId + e, b);
    }
}

void CObjectVqDXBtl::SetActingPose() {
    const GameVariables& v = mapScene->GetVariables();
    const GameTables& tables = mapScene->GetTables();
    BattleControl& bc = *battleScene->GetControl();
    const int b = bc.actorId;
    if (b < 0 || b >= kBattlerCount) return;
    const int phase = bc.phase;
    // A null cell is ignored, which lets the phase lookups return nothing outside 0 to 7.
    auto put = [&bc, b](const Cell* c) {
        if (c != nullptr) Set(bc, b, *c);
    };

    if (b < kFirstEnemyId) {
        PartyBattler& m = battleScene->partyBattlers[b];
        if (m.knockedOut != 0) return;
        const int command = v.memberCommand[b];
        const bool present = m.escaped == 0 && m.absent == 0;
        const WeaponClass weapon = ClassOf(tables, m.weaponId);
        if (command == kCommandAttack && present && !Disabled(m)) {
            put(WeaponCell(weapon, phase));
        } else if (command == kCommandMagic && present) {
            // Casting clears the item id, and using an item clears the spell id below, even when
            // an ailment stops the pose.
            m.itemId[0] = 0;
            if (!Disabled(m))
                put(m.magicId[0] >= kFirstWeaponMagic ? WeaponCell(weapon, phase)
                                                      : CastCell(phase));
        } else if (command == kCommandItem && present) {
            m.magicId[0] = 0;
            if (!Disabled(m)) put(ItemCell(phase));
        } else if (command == kCommandRowChange && present) {
            const int k = bc.rowChangeCounter;
            // From counter 10 on neither cell nor offset is written, so the battler keeps the
            // final offset.
            if (k < kRowWalkEnd) {
                Set(bc, b, Cell{kWalkCellWidth, kRowWalkX[k / 2], kWalkCellY});
                const int step = k < kRowWalkSteps ? k : kRowWalkSteps;
                // Front to back grows from 0 to 16, back to front shrinks from 16 to 0. At counter
                // 5 the offsets are 10 and 6.
                m.rowOffsetX = m.backRow == 0 ? 2 * step : kBackRowOffset - 2 * step;
            }
        } else if (command == kCommandEscape && m.absent == 0 && m.escaped != 0) {
            const int k = bc.escapeCounter;
            if (k < kEscapeRunEnd) {
                Set(bc, b, Cell{kWalkCellWidth, kEscapeCycle[k % 16], kWalkCellY});
                // Starts from the row's own offset so the run does not jump. At the last counter,
                // 43, it is 172, or 188 from the back row.
                m.rowOffsetX = kEscapeStep * k + (m.backRow != 0 ? kBackRowOffset : 0);
                // Set once at the start of the run and not cleared in this method.
                if (k == 0) m.flip = 1;
            }
        }
        return;
    }

    const int e = b - kFirstEnemyId;
    EnemyBattler& en = battleScene->enemyBattlers[e];
    const int s =
        bc.enemyActionSlot >= 0 && bc.enemyActionSlot < kActionSlotCount ? bc.enemyActionSlot : 0;
    // An invalid formation falls back to 0 here, whereas SetStandingPoses returns for it.
    const int f =
        v.battleFormation >= 0 && v.battleFormation < kFormationCount ? v.battleFormation : 0;
    const bool attack = en.actAttack[s] == 1;
    const bool magic = en.actMagic[s] == 1;
    const bool item = en.actItem[s] == 1;
    if (IsStanding(en) && !Disabled(en) && (attack || magic || item) && phase >= 0 && phase <= 3) {
        const int size = v.formationSizeClass[f][e];
        // The width of one cell on the enemy's sheet, so even phases show the second cell and odd
        // phases the first.
        const int w = size == 1 || size == 3 ? 128 : 64;
        bc.poseCellX[b] = phase % 2 == 0 ? w : 0;
        bc.poseCellY[b] = 0;
    }
    // Past this point are enemies that use the members' cells, which overwrite the two-cell swing
    // set just above.
    if (v.formationFlag[f] != 1 || en.knockedOut != 0 || en.escaped != 0 || en.absent != 0) return;
    const WeaponClass weapon = ClassOf(tables, en.weaponId);
    if (attack) {
        if (!Disabled(en)) put(WeaponCell(weapon, phase));
    } else if (magic) {
        // As with members, the unused id of the slot is cleared before the ailment test.
        en.itemId[s] = 0;
        if (!Disabled(en))
            put(en.magicId[s] >= kFirstWeaponMagic ? WeaponCell(weapon, phase) : CastCell(phase));
    } else if (item) {
        en.magicId[s] = 0;
        if (!Disabled(en)) put(ItemCell(phase));
    }
}
