#include "field/RunFieldFrame.h"
#include "data/WorldSizes.h"

#include "app/Game.h"
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "data/SpeedCurve.h"
#include "field/CBGVqDX.h"
#include "field/CDungeon.h"
#include "field/CEvent001.h"
#include "field/CObjectVqDX.h"
#include "field/Encounters.h"
#include "field/SharedWalkFrame.h"
#include "menu/CMenuVqDX.h"
#include "render/CDx_Gr.h"
#include "render/CReSur.h"

namespace {

constexpr int kPlayerBaseSpeed = 3;
constexpr int kNpcBaseSpeed = 1;
constexpr int kFirstNpc = 1;
constexpr int kLastNpc = kMapActorCount - 1;
constexpr int kFadeFull = 255;
constexpr int kSceneRequestEnding = 1;
constexpr int kSceneRequestTitle = 2;
// How far beyond the view an NPC still thinks, walks and animates.
constexpr int kActivityMarginX = 96;
constexpr int kActivityMarginY = 240;
// Gaps of the draw-order sort: h = 3h + 1 from 1, from the first value not
// below 85 down.
constexpr int kSortGaps[] = {121, 40, 13, 4, 1};

// A window in states 1..last: opening or open (1..8), or also closing (1..16).
bool Showing(int state, int last = 8) {
    return state >= 1 && state <= last;
}

bool InActivityBox(const MapActor& a, const ScreenMetrics& m) {
    return a.screenX >= -kActivityMarginX && a.screenX < m.viewWidth + kActivityMarginX &&
           a.screenY >= -kActivityMarginY && a.screenY < m.viewHeight + kActivityMarginY;
}

// Keeps an actor's frameAccumulator and, on a diagonal step, walks its curve.
void UpdatePacing(MapActor& a, const GameVariables& v) {
    if (a.curveOn != 0) {
        const int entry = SpeedCurveAt(v, a.curveIndex);
        for (int s = 0; s < a.speed; ++s) a.frameAccumulator += entry;
        if (a.frameAccumulator % a.moveInterval == 0) {
            a.curveIndex += a.speed;
            if (a.curveIndex > kCurveEnd) a.curveIndex = kCurveEnd;
        }
    } else {
        a.frameAccumulator += a.speed;
    }
    const int extra = a.moveInterval == 3 ? 1 : a.moveInterval == 6 ? 2 : 0;
    a.frameAccumulator = a.frameAccumulator % (kCellPixels * a.moveInterval) + extra;
}

// Sorts the draw-order list in the actor records by mapY, lowest first. Equal
// keys never swap within a pass; the sort as a whole is not stable.
void SortDrawOrder(MapActor* actors) {
    for (int k = 0; k < kMapActorCount; ++k) {
        actors[k].drawActor = k;
        actors[k].drawKey = actors[k].mapY;
    }
    for (const int gap : kSortGaps) {
        for (int i = gap; i < kMapActorCount; ++i) {
            const int actor = actors[i].drawActor;
            const int key = actors[i].drawKey;
            int j = i;
            for (; j >= gap && key < actors[j - gap].drawKey; j -= gap) {
                actors[j].drawActor = actors[j - gap].drawActor;
                actors[j].drawKey = actors[j - gap].drawKey;
            }
            actors[j].drawActor = actor;
            actors[j].drawKey = key;
        }
    }
}

ActorCommand CommandFor(int actor, const MapActorPage& page, int moveMode) {
    ActorCommand c{};
    c.actor = actor;
    c.facing = page.facing;
    c.moveMode = moveMode;
    return c;
}

ActorCommand WalkCommandFor(int actor, const MapActorPage& page, int moveMode) {
    ActorCommand c = CommandFor(actor, page, moveMode);
    c.restStep = kCellPixels;
    c.restCurve = kCurveEnd;
    return c;
}

}  // namespace

int RunFieldFrame() {
    Game& game = *theGame;
    const ScreenMetrics& metrics = game.system->metrics;
    MapSceneEntity& world = *game.mapScene;
    GameVariables& v = world.vars;
    const MenuState& menu = world.menuState;
    const MessageWriterState& writer = world.tables.messageWriter;
    MapActor* actors = world.actors;
    MapActor& player = actors[0];

    CDungeon dungeon;
    CEvent001 events;
    CBGVqDX map;
    CObjectVqDX objects;
    CMenuVqDX menus;
    CReSur textures;

    game.graphics->ClearSprites();
    // The sheet follows the party order; without it the frame stays black.
    if (!textures.ReloadLeaderSheet()) return 0;

    // The player's turn comes only on a cell, and not while a door or the inn runs.
    if (StandsOnCell(player) && v.eventTimer == 0) {
        menus.HandleFieldMenuInput();
        objects.ReadPlayerMove();
        objects.CheckMapActorStep(0);
        map.UpdateCamera();
        bool areaChanged = false;
        if (v.scenarioChanged == 1) {
            dungeon.ApplyAreaSettings(v.scenarioNumber);
            areaChanged = true;
        }
        CountEncounterArrival(areaChanged);
    } else {
        v.arrivedOnCell = 0;
        v.previousScenario = v.scenarioNumber;
    }

    // A warp whose area could not be loaded has gone back to the title: there
    // is no map to move on, and the title starts from black.
    if (!events.Run()) return 1;

    player.baseSpeed = kPlayerBaseSpeed;
    player.moveInterval = 1;
    objects.MoveMapActor(0);
    objects.AnimateMapActor(0);
    for (int i = kFirstNpc; i <= kLastNpc; ++i) objects.ScrollMapActor(i);
    UpdatePacing(player, v);

    for (int i = kFirstNpc; i <= kLastNpc; ++i) {
        actors[i].baseSpeed = kNpcBaseSpeed;
        actors[i].moveInterval = 1;
    }
    // After a warp or a load every NPC stands on its cell again.
    if (v.actorsResetPending == 1) {
        for (int i = kFirstNpc; i <= kLastNpc; ++i) {
            MapActor& a = actors[i];
            a.speed = 1;
            a.frameAccumulator = kCellPixels * a.moveInterval;
            a.stepProgress = kCellPixels;
            a.curveIndex = kCurveEnd;
        }
        v.actorsResetPending = 0;
    }

    const bool fieldMenuOpen = Showing(menu.commandWindow);
    for (int i = kFirstNpc; i <= kLastNpc; ++i) {
        MapActor& a = actors[i];
        const MapActorPage& page = PageInForce(a, v.actorPage);
        const bool active = InActivityBox(a, metrics);
        if (StandsOnCell(a)) {
            if (a.unplaced != 0 || fieldMenuOpen) {
                ActorCommand stand = CommandFor(i, page, 0);
                objects.ThinkMapActor(&stand);
            } else if (Showing(menu.shopMainWindow)) {
                menus.FaceTalkPartners();
                ActorCommand stand = CommandFor(i, page, 0);
                objects.ThinkMapActor(&stand);
            } else if (!active) {
                // Out of range: keeps its place and its walk frame.
            } else if (Showing(menu.messageWindow) && i == writer.talkActor &&
                       writer.talking == 1) {
                menus.FaceTalkPartners();
                ActorCommand stand = WalkCommandFor(i, page, 0);
                objects.ThinkMapActor(&stand);
                objects.CheckMapActorStep(i);
            } else {
                ActorCommand next = WalkCommandFor(i, page, page.moveMode);
                objects.ThinkMapActor(&next);
                objects.CheckMapActorStep(i);
            }
        }
        if (active && !fieldMenuOpen) {
            if (a.frameAccumulator % a.moveInterval == 0) {
                objects.MoveMapActor(i);
                objects.AnimateMapActor(i);
            }
            UpdatePacing(a, v);
        }
    }

    game.UpdateScreenFade();
    game.UpdateBgmFade();

    SortDrawOrder(actors);
    sharedWalkFrame = (sharedWalkFrame + 1) % kWalkCycleEntries;

    if (StandsOnCell(player)) StartPendingBattle();

    map.DrawMapLayers(0);
    for (int k = 0; k < kMapActorCount; ++k) objects.DrawMapActor(k);
    map.DrawMapLayers(1);

    if (v.choiceAsked != 0 && writer.pageComplete != 0 && writer.pagesLeft == 1)
        menus.UpdateChoice();

    if ((v.sceneRequest == kSceneRequestEnding || v.sceneRequest == kSceneRequestTitle) &&
        v.fadeLevel == kFadeFull)
        menus.ChangeSceneAfterFade(v.sceneRequest == kSceneRequestEnding ? 1 : 0);

    menus.CloseMessage();
    if (Showing(menu.messageWindow, 16)) menus.DrawMessageWindow();

    if (Showing(menu.commandWindow, 16)) menus.UpdateFieldMenu();
    menus.ClearClosedMenu();

    if (v.shopOpen != 0) {
        menus.HandleShopInput();
        menus.UpdateShop();
    }

    // The field fades twice per frame, so its fades take half the time.
    game.UpdateScreenFade();
    game.UpdateBgmFade();

    objects.DrawFade();
    objects.DrawScreenMask();
    objects.DrawDebugCounters();
    return 1;
}
