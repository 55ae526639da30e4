// The battle's control block: effect animation state, phase clock, turn order,
// poses and the enemies' action tables. Ints not named here are working words
// of the battle.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/MonsterStats.h"
#include "data/WorldSizes.h"

// The block's size in 4-byte ints, checked by the static_assert after the struct. A new field has
// to take the place of a working word, not add to the total.
constexpr int kBattleControlInts = 2700;
constexpr int kEffectParticles = 4;
// Upper limit for a row's trailLength, since the trail arrays have this many points per particle.
constexpr int kEffectTrailPoints = 96;
constexpr uint32_t kTargetMarkerResetColour = 0x7FFFFFFF;  // white at alpha 127

// Two ints per entry: the list runs from 2446 up to 2468, which makes eleven battlers.
struct TurnOrderEntry {
    int battlerId;
    int initiative;
};

// The number beside a field is its index in ints from the start of the block, the same index
// Ints() takes. Order and sizes are therefore part of the contract: inserting or widening one
// field shifts those behind it.
struct BattleControl {
    // Angles count 256 to a full turn and may run past 255, as the selector adds to them without
    // wrapping.
    int effectSpinXY[kEffectParticles];                      // 0
    int effectSpinXZ[kEffectParticles];                      // 4
    int effectSpinYZ[kEffectParticles];                      // 8
    int effectQuadAngleZ[kEffectParticles];                  // 12
    int effectQuadAngleY[kEffectParticles];                  // 16
    int effectQuadAngleX[kEffectParticles];                  // 20
    int effectOrbitStep;                                     // 24
    // Each trail block is 4 x 96 = 384 ints, so Y starts at 25 + 384 = 409. Point 10 of particle 2
    // is int 25 + 2 * 96 + 10 = 227.
    int effectTrailX[kEffectParticles][kEffectTrailPoints];  // 25
    int effectTrailY[kEffectParticles][kEffectTrailPoints];  // 409
    int effectTrailZ[kEffectParticles][kEffectTrailPoints];  // 793
    int work1177;
    // The head is stored Z, Y, X, the reverse of the trail blocks.
    int effectHeadZ;  // 1178
    int effectHeadY;  // 1179
    int effectHeadX;  // 1180
    int work1181[12];
    int shimmerQuadAngleZ[kEffectParticles];  // 1193
    int shimmerQuadAngleY[kEffectParticles];  // 1197
    int shimmerQuadAngleX[kEffectParticles];  // 1201
    // Quad k's position is entry [k][0].
    int shimmerPointX[kEffectParticles][kEffectTrailPoints];  // 1205
    int shimmerPointY[kEffectParticles][kEffectTrailPoints];  // 1589
    int shimmerPointZ[kEffectParticles][kEffectTrailPoints];  // 1973
    int work2357[5];
    // Phase and phaseFrame form the clock the effect selector reads to choose a row, restart
    // trails and step the pulse.
    int phase;                       // 2362: BattlePhase 0..12
    int phaseFrame;                  // 2363
    int enemyAttackCounter;          // 2364
    int memberAttackCounter;         // 2365
    int enemyOwnSideAttackCounter;   // 2366
    int memberOwnSideAttackCounter;  // 2367
    int rowChangeCounter;            // 2368
    int escapeCounter;               // 2369
    int roundEndStep;                // 2370
    int roundEndFrame;               // 2371
    int work2372;
    int battleEndCounter;            // 2373
    int sparkFrame;                  // 2374
    int sparkTick;                   // 2375
    int turnCursor;                  // 2376
    int escapeRolled;                // 2377
    int turnStarted;                 // 2378
    int physicalResolved;            // 2379
    int physicalRetargeted;          // 2380
    int memberToMemberDone;          // 2381
    int memberToPartyDone;           // 2382
    int enemyToMemberDone;           // 2383
    int enemyToPartyDone;            // 2384
    int memberAllReflectedByEnemy;   // 2385
    int memberAllReflectedByMember;  // 2386
    int enemyAllReflectedByMember;   // 2387
    int enemyAllReflectedByEnemy;    // 2388
    int popupOffset;                 // 2389
    int roundStarted;                // 2390
    int turnIndex;                   // 2391
    int work2392[2];
    int actorId;                  // 2394
    int actorEnemyIndex;          // 2395
    // Six pairs fill ints 2396 to 2407.
    int targetListLatches[6][2];  // 2396: {cursor placed, list built}
    int work2408;
    int choosingMember;  // 2409
    int drainHp;         // 2410
    int drainMp;         // 2411
    int drainEn;         // 2412
    int effectAnchor;    // 2413
    // At 1, an item action draws no particles; a spell ignores it.
    int itemOutOfStock;  // 2414
    int work2415[6];
    // At 1, the selector draws no particles for spells and items alike.
    int noPowerWord;       // 2421
    int silenceInflicted;  // 2422
    int reflected;         // 2423
    int work2424[10];
    int reflectMark[kBattlerCount];           // 2434
    // Unsigned, but still four bytes wide, so the int indices hold.
    uint32_t targetMarkerColour;              // 2445: ARGB
    TurnOrderEntry turnOrder[kBattlerCount];  // 2446
    int poseWidth[kBattlerCount];             // 2468
    int poseCellX[kBattlerCount];             // 2479
    int poseCellY[kBattlerCount];             // 2490
    int roundOver;                            // 2501
    int pageFrames;                           // 2502
    int wipedOut;                             // 2503
    int work2504;
    EnemyActionEntry enemyActionTable[kEnemySlotCount][kEnemyActionEntries];  // 2505
    int memberActionSlot;                                                     // 2697
    int enemyActionSlot;                                                      // 2698
    int work2699;

    // Views the whole block as one int array with indices 0 to 2699; Ints()[2362] is phase. This
    // works because the fields are four-byte words without padding.
    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
};
// Stops the build if the total size changes, even where no single field below is checked.
static_assert(sizeof(BattleControl) == kBattleControlInts * 4);
// Compares a byte offset with four times the int index: phase must lie at 2362 * 4 = 9448. It is
// undefined again after the list, so the name does not reach including files.
#define TAVO_BC_INT(field, n) static_assert(offsetof(BattleControl, field) == (n)*4)
TAVO_BC_INT(effectOrbitStep, 24);
TAVO_BC_INT(effectTrailY, 409);
TAVO_BC_INT(effectTrailZ, 793);
TAVO_BC_INT(effectHeadZ, 1178);
TAVO_BC_INT(shimmerQuadAngleZ, 1193);
TAVO_BC_INT(shimmerPointX, 1205);
TAVO_BC_INT(shimmerPointY, 1589);
TAVO_BC_INT(shimmerPointZ, 1973);
TAVO_BC_INT(phase, 2362);
TAVO_BC_INT(battleEndCounter, 2373);
TAVO_BC_INT(turnCursor, 2376);
TAVO_BC_INT(turnIndex, 2391);
TAVO_BC_INT(actorId, 2394);
TAVO_BC_INT(actorEnemyIndex, 2395);
TAVO_BC_INT(choosingMember, 2409);
TAVO_BC_INT(itemOutOfStock, 2414);
TAVO_BC_INT(noPowerWord, 2421);
TAVO_BC_INT(reflected, 2423);
TAVO_BC_INT(reflectMark, 2434);
TAVO_BC_INT(targetMarkerColour, 2445);
TAVO_BC_INT(turnOrder, 2446);
// Fails if kBattlerCount or TurnOrderEntry changes size, since turnOrder lies just before.
TAVO_BC_INT(poseWidth, 2468);
TAVO_BC_INT(poseCellY, 2490);
TAVO_BC_INT(roundOver, 2501);
TAVO_BC_INT(wipedOut, 2503);
TAVO_BC_INT(enemyActionTable, 2505);
// Fixes the length of enemyActionTable at 2697 - 2505 = 192 ints, so a change to EnemyActionEntry
// or its counts shows up here.
TAVO_BC_INT(memberActionSlot, 2697);
TAVO_BC_INT(enemyActionSlot, 2698);
#undef TAVO_BC_INT
