/*
 * Runs one field frame of the event script: it takes the actor being talked to and moves that
 * actor's event one step further. Run patches the actors' pages, then looks for a warp, door,
 * talk, chest, shop or longer event that matches the area and actor. An event spans many frames,
 * so its progress lives in EventOneShotFlags, not in the object. Talks, chests and shops share a
 * pattern: StartTalk latches the start, OpenTalk opens the window once, RunEventMessage advances
 * the text, and the window's state tells when to finish.
 */
#include "field/CEvent001.h"

#include "app/Game.h"
#include "app/System.h"
#include "audio/CXa2.h"
#include "data/MapSceneEntity.h"
#include "data/SaturatingAdd.h"
#include "field/EventOneShots.h"
#include "field/EventTables.h"
#include "menu/CMenuVqDX.h"
#include "menu/Inventory.h"
#include "menu/WindowProtocol.h"

namespace {

constexpr int kChestOpenPose = 1;  // animMode: the walk cycle's fixed open pose

}  // namespace

// One set of flags for the whole program, zero at first use. It has to outlive CEvent001, which is
// built anew each frame; otherwise a running event would start over every time.
EventOneShots& EventOneShotFlags() {
    static EventOneShots flags{};
    return flags;
}

CEvent001::CEvent001()
    : system(theGame->system),
      mapScene(theGame->mapScene),
      battleScene(theGame->battleScene),
      sound(theGame->sound) {}

bool CEvent001::Run() {
    GameVariables& vars = mapScene->GetVariables();
    EventOneShots& flags = EventOneShotFlags();
    const int area = vars.scenarioNumber;
    int actor = mapScene->GetTables().messageWriter.talkActor;
    // A walk-on warp that has begun keeps its actor here until the arrival, so the fade goes on
    // even if talkActor changes meanwhile. A record from another area is stale and is dropped.
    if (flags.warp.active) {
        if (flags.warp.area == area)
            actor = flags.warp.actor;
        else
            flags.warp = {};
    }

    ApplyFixUps(area);

    const bool warpsWithEvents = events::WarpsRunWithEvents(area);
    if (!warpsWithEvents && !RunWalkOnWarps(area, actor)) return false;
    if (actor == 0) return true;

    if (warpsWithEvents && !RunWalkOnWarps(area, actor)) return false;
    if (area == events::kDoorArea) {
        for (const events::DoorWarp& door : events::DoorWarps())
            if (door.actor == actor) return Door(door, actor);
    }
    // RunWalkOnWarps takes actor by reference and Arrive sets it to 0. This second test keeps the
    // old area's events from running after the map has changed, as area still holds the old
    // number.
    if (actor == 0) return true;

    const auto talks = events::Talks();
    // The row's index also picks its flags. The first row for this area and actor ends the frame,
    // whether or not Talk finds its condition met.
    for (size_t i = 0; i < talks.size(); ++i) {
        const events::Talk& t = talks[i];
        if (t.area == area && t.actor == actor) {
            Talk(t, flags.talks[i]);
            return true;
        }
    }
    const auto chests = events::Chests();
    for (size_t i = 0; i < chests.size(); ++i) {
        const events::Chest& c = chests[i];
        if (c.area == area && c.actor == actor) {
            Chest(c, flags.chests[i]);
            return true;
        }
    }
    const auto shops = events::Shops();
    for (size_t i = 0; i < shops.size(); ++i) {
        if (shops[i].area == area && shops[i].actor == actor) {
            Shop(shops[i], static_cast<int>(i));
            return true;
        }
    }
    if (area == events::kInnArea && actor == events::kInnActor) {
        if (Page(actor).eventFlag == 1) Inn();
        return true;
    }
    if (area == events::kChoiceArea && actor == events::kChoiceActor) {
        StoryChoice();
        return true;
    }
    const auto bosses = events::Bosses();
    for (size_t i = 0; i < bosses.size(); ++i) {
        if (bosses[i].area == area && bosses[i].actor == actor) {
            Boss(bosses[i], static_cast<int>(i));
            return true;
        }
    }
    if (area == events::kEndingArea && actor == events::kEndingActor) Ending();
    return true;
}

int CEvent001::RunEventMessage(int firstRecord, int pages, int choiceAfter, int closeAtOnce) {
    CMenuVqDX menu;
    return menu.RunEventMessage(firstRecord, pages, choiceAfter, closeAtOnce);
}

MapActorPage& CEvent001::Page(int actor) {
    return PageInForce(mapScene->actors[actor], mapScene->GetVariables().actorPage);
}

// kAnyFlag is tested first so that it is never used as an index into EventFlagTable.
bool CEvent001::Holds(const events::Condition& condition) const {
    return condition.flag == events::kAnyFlag ||
           mapScene->vars.EventFlagTable[condition.flag] == condition.value;
}

// Applied afresh each frame, before the events test eventFlag on the same pages. kKeep leaves a
// field as it is, and an id of 0 ends the actor list.
void CEvent001::ApplyFixUps(int area) {
    GameVariables& vars = mapScene->GetVariables();
    for (const events::FixUp& f : events::FixUps()) {
        if (f.area != area || vars.EventFlagTable[f.flag] != f.value) continue;
        for (int id : f.actors.ids) {
            if (id == 0) break;
            MapActorPage& page = Page(id);
            const auto set = [](int& field, int value) {
                if (value != events::kKeep) field = value;
            };
            set(page.sheet, f.sheet);
            set(page.noShadow, f.noShadow);
            set(page.moveMode, f.moveMode);
            set(page.eventFlag, f.eventFlag);
            set(page.touchKind, f.touchKind);
            set(page.facing, f.facing);
        }
    }
    for (const events::Chest& c : events::Chests())
        if (c.area == area && vars.EventFlagTable[c.flag] == 1)
            Page(c.actor).animMode = kChestOpenPose;
}

// Confirm counts only with the message window closed and bumped at 1. After that started stays 1
// until the event clears it, so later frames need no button.
bool CEvent001::StartTalk(int& started) {
    const GameVariables& vars = mapScene->GetVariables();
    const bool confirm = (system->GetInputWords().buttons & kConfirmButton) != 0;
    if (confirm && mapScene->menuState.messageWindow == kWindowClosed && vars.bumped == 1) {
        // A battle is about to start: nothing may begin now.
        if (vars.encounterPending == 1) return false;
        started = 1;
    }
    return started != 0;
}

// windowOpened keeps the window from opening a second time when the message has closed but the
// event is still running.
void CEvent001::OpenTalk(int& windowOpened) {
    MenuState& m = mapScene->menuState;
    if (m.messageWindow == kWindowClosed && windowOpened == 0) {
        windowOpened = 1;
        m.messageWindow = kWindowOpening;
    }
}

void CEvent001::Talk(const events::Talk& talk, TalkFlags& flags) {
    if (!Holds(talk.condition) || Page(talk.actor).eventFlag != 1) return;
    if (!StartTalk(flags.started)) return;
    OpenTalk(flags.windowOpened);
    RunEventMessage(talk.message, talk.pages, 0, 0);
    MenuState& m = mapScene->menuState;
    if (m.messageWindow == kWindowClosed && flags.windowOpened) {
        flags.windowOpened = 0;
        m.messageWindow = kWindowClosed;
        flags.started = 0;
    }
}

void CEvent001::Chest(const events::Chest& chest, TalkFlags& flags) {
    GameVariables& vars = mapScene->GetVariables();
    if (vars.EventFlagTable[chest.flag] != 0 || Page(chest.actor).eventFlag != 1) return;
    if (!StartTalk(flags.started)) return;
    OpenTalk(flags.windowOpened);
    RunEventMessage(chest.message, 1, 0, 0);
    // The contents are handed over only once the message is done. The flag set below makes the
    // first test refuse from the next frame on, so a chest pays once.
    if (mapScene->menuState.messageWindow != kWindowReleased) return;
    flags.windowOpened = 0;
    sound->PlaySe(events::kTreasureSound);
    Page(chest.actor).animMode = kChestOpenPose;
    vars.EventFlagTable[chest.flag] = 1;
    if (chest.item != 0) GiveItem(chest.item);
    vars.gold = SaturatingAdd(vars.gold, chest.gold);
    flags.started = 0;
}

void CEvent001::Shop(const events::Shop& shop, int index) {
    if (!Holds(shop.condition) || Page(shop.actor).eventFlag != 1) return;
    ShopFlags& flags = EventOneShotFlags().shops[index];
    if (!StartTalk(flags.started)) return;
    OpenTalk(flags.windowOpened);
    GameVariables& vars = mapScene->GetVariables();
    MenuState& m = mapScene->menuState;
    if (vars.shopOpen == 0 && !flags.closing) RunEventMessage(shop.greeting, 1, 0, 0);
    // OpenTalk set the window to opening, so closed here means the greeting is over. The test of
    // closing keeps the shop from reopening during the farewell.
    if (m.messageWindow == kWindowClosed && !flags.closing && flags.windowOpened) vars.shopOpen = 1;
    if (vars.shopOpen == 1) {
        // Slots past the count are cleared so that an earlier shop's goods do not linger: with a
        // count of 3, slots 0 to 2 are filled and the rest are 0.
        for (int i = 0; i < kShopGoodsCapacity; ++i)
            vars.ShopGoods[i] = i < shop.count ? shop.goods[i] : 0;
        vars.shopGoodsCount = shop.count;
    }
    if (m.shopMainWindow == kWindowReleased) {
        vars.shopOpen = 0;
        flags.closing = 1;
        m.messageWindow = kWindowOpening;
    }
    if (vars.shopOpen == 0 && flags.closing) {
        RunEventMessage(events::kFarewellMessage, 1, 0, 0);
        // StartTalk needs bumped at 1, so clearing it keeps a held confirm button from starting
        // the greeting again once the flags are reset.
        vars.bumped = 0;
    }
    if (m.messageWindow == kWindowClosed && flags.closing) flags = {};
}

// The field menu puts the inventory back in order.
void CEvent001::GiveItem(int item) {
    AddToInventory(mapScene->GetTables(), item);
}
