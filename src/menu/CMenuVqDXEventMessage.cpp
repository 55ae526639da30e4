// One frame of an event message: the window opens, each finished page waits
// for a fresh press of confirm or cancel, and after the last page the window
// closes by shrinking, at once, or together with the choice below it.
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/MessageWindow.h"
#include "menu/WindowProtocol.h"

namespace {

constexpr int kPlayer = 0;

// Where the other actor lies from the player, and how the two then face.
struct Facings {
    int player, actor;
};

bool FacingsFor(int px, int py, int ax, int ay, Facings& out) {
    if (px < ax && py < ay) {
        out = {kFacingDownRight, kFacingUpLeft};
    } else if (ax < px && ay < py) {
        out = {kFacingUpLeft, kFacingDownRight};
    } else if (px < ax && ay < py) {
        out = {kFacingUpRight, kFacingDownLeft};
    } else if (ax < px && py < ay) {
        out = {kFacingDownLeft, kFacingUpRight};
    } else if (px == ax && py < ay) {
        out = {kFacingDown, kFacingUp};
    } else if (px == ax && ay < py) {
        out = {kFacingUp, kFacingDown};
    } else if (py == ay && px < ax) {
        out = {kFacingRight, kFacingLeft};
    } else if (py == ay && ax < px) {
        out = {kFacingLeft, kFacingRight};
    } else {
        return false;  // the same position
    }
    return true;
}

}  // namespace

int CMenuVqDX::RunEventMessage(int firstRecord, int pages, int choiceAfter, int closeAtOnce) {
    MenuState& m = mapScene->GetMenuState();
    MessageWriterState& w = mapScene->GetTables().messageWriter;
    const int buttons = system->GetInputWords().buttons;
    const bool held = (buttons & (kConfirmButton | kCancelButton)) != 0;
    const bool confirmHeld = (buttons & kConfirmButton) != 0;
    const bool active = m.messageWindow == kWindowActive;
    const bool even = pagePressCount % 2 == 0;
    const bool done = w.pageComplete == 1;
    const bool lastPage = pagePressCount >= 2 * pages - 2;

    // The common end of every close: the next description and message start afresh.
    auto finish = [&] {
        m.shopMainWindow = 0;
        m.commandCursor = 0;
        w.descIndex = 1;
        w.lastDescIndex = 0;
        pagePressCount = 0;
        ResetMessageWriter();
        return 1;
    };
    // Shrinking; released once the counter is back at 0.
    auto closing = [&] {
        m.messageWindow = kWindowClosing;
        if (m.topOpen > 0) {
            --m.topOpen;
            return 1;
        }
        w.talking = 0;
        m.topOpen = 0;
        m.messageWindow = kWindowReleased;
        m.commandWindow = 0;
        return finish();
    };

    if (m.messageWindow == kWindowOpening) {
        // The field menu and the shop stay locked while the message is open.
        w.talking = 1;
        m.commandWindow = kWindowLocked;
        m.shopMainWindow = kWindowLocked;
        ResetMessageWriter();
        w.messageIndex = firstRecord;
        w.pagesLeft = pages;
        pagePressCount = 0;
        if (m.topOpen < kOpenSteps) {
            ++m.topOpen;
        } else {
            m.topOpen = kOpenSteps;
            m.messageWindow = kWindowOpened;
        }
        FaceTalkPartners();
        return 1;
    }
    if (m.messageWindow == kWindowOpened && !confirmHeld) {
        m.messageWindow = kWindowActive;
        return 1;
    }
    if (held && active && even && !lastPage && done) {
        ++w.messageIndex;
        --w.pagesLeft;
        ResetMessageWriter();
        ++pagePressCount;
        return 1;
    }
    // After a page turn the button must be seen up once the new page is done.
    if (!held && active && !even && done) {
        ++pagePressCount;
        return 1;
    }
    const bool closePress = held && active && lastPage && done;
    const bool choiceAnswered =
        m.memberWindow >= kWindowActive && m.memberWindow <= kWindowReleased;
    if (closePress && choiceAfter == 1 && closeAtOnce == 0 && choiceAnswered) return closing();
    if (m.messageWindow == kWindowClosing) return closing();
    if (closePress && closeAtOnce == 0 && choiceAfter == 0) return closing();
    if (closePress && closeAtOnce == 1 && choiceAfter == 0) {
        // Gone without shrinking: the next frame finds it closing at counter 0
        // and releases it.
        m.messageWindow = kWindowClosing;
        m.commandWindow = 0;
        w.talking = 0;
        m.topOpen = 0;
        return finish();
    }
    if (!held && m.messageWindow == kWindowReleased && closeAtOnce == 0) {
        m.messageWindow = kWindowClosed;
        ReleaseMessageGlyphs(*graphics);
    }
    return 1;
}

int CMenuVqDX::FaceTalkPartners() {
    const int talker = mapScene->GetTables().messageWriter.talkActor;
    if (talker < 0 || talker >= kMapActorCount) return 1;
    MapActor& player = mapScene->actors[kPlayer];
    MapActor& actor = mapScene->actors[talker];
    Facings f{};
    if (!FacingsFor(player.mapX, player.mapY, actor.mapX, actor.mapY, f)) return 1;
    player.facing = f.player;
    if (PageInForce(actor, mapScene->GetVariables().actorPage).facesTalker == 1)
        actor.facing = f.actor;
    return 1;
}
