// The check of the step an actor standing on a cell is about to take: the
// other actors in its way, the trigger actors it touches and the map's
// passability. It stops a blocked actor on its cell and tells the event
// script, through `bumped` and `talkActor`, what the player ran into.
#include <cstddef>

#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "data/WorldSizes.h"
#include "field/ActorStepGrids.h"
#include "field/ActorSteps.h"
#include "field/CObjectVqDX.h"

namespace {

constexpr int kFacingsPerDirection = 10;

constexpr int kPassabilityPlane = 17;
constexpr int kBlockedForAll = 1;
constexpr int kBlockedForOthers = 2;  // the player may pass

constexpr int kUpBit = 1;
constexpr int kDownBit = 2;
constexpr int kLeftBit = 4;
constexpr int kRightBit = 8;

struct CellOffset {
    int column, row;
};
struct CellsTested {
    int count;
    CellOffset cells[4];
};
// The cells a two-cell-wide actor steps onto, by WalkDirection; staying
// tests its own two cells.
constexpr CellsTested kCellsTested[kWalkDirectionCount] = {
    {2, {{0, -1}, {1, -1}}},                     // up
    {2, {{0, 1}, {1, 1}}},                       // down
    {2, {{-1, 0}, {0, 0}}},                      // left
    {4, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}}},  // up-left
    {4, {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}}},     // down-left
    {2, {{1, 0}, {2, 0}}},                       // right
    {4, {{0, -1}, {1, -1}, {2, -1}, {2, 0}}},    // up-right
    {4, {{0, 1}, {1, 1}, {2, 1}, {2, 0}}},       // down-right
    {2, {{0, 0}, {1, 0}}},                       // staying
};

int CellOf(int pixels) {
    return pixels >= 0 ? pixels / kCellPixels : -((-pixels + kCellPixels - 1) / kCellPixels);
}

bool WindowIdle(int state) {
    return state == 0 || state == 16;
}

// The direction the actor test looks: the step's, or for a standing actor
// the way it faces; -1 for a facing that points nowhere.
int TestDirection(const MapActor& a) {
    if (a.dirX != 0 || a.dirY != 0) return WalkDirectionOf(a.dirX, a.dirY);
    if (a.facing >= kFacingUp && a.facing <= kFacingDownRight &&
        a.facing % kFacingsPerDirection == 0)
        return a.facing / kFacingsPerDirection;
    return -1;
}

bool Touches(int kind, int columnOffset, int rowOffset, int directions, int eventTimer) {
    // A running door or inn sequence pushes the player on as if the key were held.
    const bool pushed = eventTimer >= 1;
    switch (kind) {
        case kTouchStepOn:
            return columnOffset == 0 && rowOffset == 0;
        case kTouchFromBelow:
            return columnOffset == 0 && rowOffset == -1 && ((directions & kUpBit) || pushed);
        case kTouchFromAbove:
            return columnOffset == 0 && rowOffset == 1 && ((directions & kDownBit) || pushed);
        case kTouchFromRight:
            return columnOffset == -1 && rowOffset == 0 && ((directions & kLeftBit) || pushed);
        case kTouchFromLeft:
            return columnOffset == 1 && rowOffset == 0 && ((directions & kRightBit) || pushed);
    }
    return false;
}

// Plane 17 at a cell. Cells outside the map, and every cell while no map is
// loaded, are blocked for everyone: nothing walks off the map.
int Passability(const MapPlanes& map, int column, int row) {
    if (!map.planes || column < 0 || row < 0 || column >= map.width || row >= map.height)
        return kBlockedForAll;
    const size_t width = static_cast<size_t>(map.width);
    const size_t cells = width * static_cast<size_t>(map.height);
    return map.planes[cells * kPassabilityPlane + static_cast<size_t>(row) * width +
                      static_cast<size_t>(column)];
}

void StopOnCell(MapActor& a) {
    a.dirX = a.dirY = 0;
    a.screenStepX = a.screenStepY = 0;
    a.stepProgress = kStandingStep;
}

}  // namespace

void CObjectVqDX::CheckMapActorStep(int actor) {
    GameVariables& vars = mapScene->GetVariables();
    MessageWriterState& writer = mapScene->GetTables().messageWriter;
    const MenuState& menus = mapScene->GetMenuState();
    MapActor* actors = mapScene->actors;
    MapActor& a = actors[actor];
    const int column = CellOf(a.mapX);
    const int row = CellOf(a.mapY);

    int result = writer.talking != 0 ? kStepHeld : kStepFree;
    int recorded = 0;  // the actor run into or touched; later finds replace earlier ones

    a.screenStepX = a.screenStepY = a.speed;

    const int testDirection = TestDirection(a);
    if (testDirection >= 0) {
        for (int b = 0; b < kMapActorCount; ++b) {
            const MapActor& other = actors[b];
            if (b == actor || PageInForce(other, vars.actorPage).touchKind > kTouchSolid) continue;
            const GridVerdict v = ActorGridVerdict(testDirection, CellOf(other.mapY) - row,
                                                   CellOf(other.mapX) - column, other);
            if (v.blocks) result = kStepBlocked;
            if (v.records) recorded = b;
        }
    }

    if (WindowIdle(menus.messageWindow) && WindowIdle(menus.commandWindow)) {
        const int directions = system->GetInputWords().directions;
        for (int t = 0; t < kMapActorCount; ++t) {
            const MapActor& trigger = actors[t];
            if (t == actor) continue;
            if (Touches(PageInForce(trigger, vars.actorPage).touchKind,
                        CellOf(trigger.mapX) - column, CellOf(trigger.mapY) - row, directions,
                        vars.eventTimer)) {
                result = kStepTouched;
                recorded = t;
            }
        }
    }

    const CellsTested& tested = kCellsTested[WalkDirectionOf(a.dirX, a.dirY)];
    for (int i = 0; i < tested.count; ++i) {
        const int value =
            Passability(vars.mapPlanes, column + tested.cells[i].column, row + tested.cells[i].row);
        if (value == kBlockedForAll || (actor != 0 && value == kBlockedForOthers))
            result = kStepBlocked;
    }

    if (actor == 0) {
        switch (result) {
            case kStepBlocked:
                StopOnCell(a);
                vars.bumped = 1;
                break;
            case kStepTouched:
                vars.bumped = 1;
                break;
            case kStepHeld:
                StopOnCell(a);
                vars.bumped = 0;
                break;
            default:
                vars.bumped = 0;
                break;
        }
        // A talk in progress keeps its partner.
        if (writer.talking == 0) writer.talkActor = recorded;
    } else if (result == kStepBlocked) {
        StopOnCell(a);
    }
    // A stopped or staying actor starts its walk cycle over.
    if (a.dirX == 0 && a.dirY == 0) a.walkFrame = 0;
}
