// The longer events: the inn, the story choice, the two boss talks with their
// scripted battles, and the farewell that leads to the ending.
#include "app/Game.h"
#include "app/System.h"
#include "audio/CXa2.h"
#include "data/MapSceneEntity.h"
#include "field/CEvent001.h"
#include "field/EventOneShots.h"
#include "field/EventTables.h"
#include "menu/WindowProtocol.h"

namespace {

constexpr int kFullClear = 0;
constexpr int kAccept = 1;  // the choice's second line
constexpr int kSceneRequestEnding = 1;
constexpr int kSceneRequestTitle = 2;

// The inn and the story choice wait for the release before they finish; otherwise the press that
// closed the reply could start the same talk again through StartTalk.
bool ConfirmHeld(const System& sys) {
    return (sys.input.buttons & kConfirmButton) != 0;
}

// The party order comes from a save file; an id outside the table names nobody.
bool IsCharacterId(int id) {
    return id >= 0 && id < kCharacterCount;
}

// A message that ends with the choice: the message and the choice window open together.
void OpenWithChoice(GameVariables& vars, MenuState& m, int& windowOpened) {
    // windowOpened makes this act once per talk, so the windows stay shut after CloseReply.
    if (m.messageWindow != kWindowClosed || windowOpened) return;
    m.messageWindow = kWindowOpening;
    m.memberWindow = kWindowOpening;
    vars.choiceAsked = 1;
    windowOpened = 1;
}

// Both windows and the menu's cursors closed after the reply.
void CloseReply(MenuState& m) {
    m.messageWindow = kWindowClosed;
    m.commandWindow = kWindowClosed;
    m.memberWindow = kWindowClosed;
    m.commandCursor = 0;
    m.memberCursor = 0;
}

}  // namespace

// Only records the request; Boss then waits on later frames for backFromBattle to become 1.
bool CEvent001::StartScriptedBattle(int battleType, int formation) {
    GameVariables& vars = mapScene->GetVariables();
    vars.battleType = battleType;
    vars.randomBattle = 0;
    vars.battleFormation = formation;
    return true;
}

// Moves the stay on by one frame, through flags set in order. The offer runs until its window is
// released, answered switches to the reply, and replyClosed fires once when that has been read.
// Then resting plays the fade and the timer, or leaving ends the talk. The result is true on every
// path.
bool CEvent001::Inn() {
    InnFlags& f = EventOneShotFlags().inn;
    if (!StartTalk(f.started)) return true;
    GameVariables& vars = mapScene->GetVariables();
    MenuState& m = mapScene->menuState;
    OpenWithChoice(vars, m, f.windowOpened);
    if (!f.answered && !f.finishing) RunEventMessage(events::kInnOffer, 1, 1, 0);
    if (!f.answered && m.messageWindow == kWindowReleased) {
        f.answered = 1;
        m.messageWindow = kWindowOpening;  // again, for the reply
    }
    if (f.answered) {
        if (vars.choiceAnswer == kAccept) {
            // paid is tested first because the reply takes several frames. With exactly the fee in
            // hand, gold is 0 after the first of them, and a bare gold test would then switch to
            // the refusal.
            if (f.paid || vars.gold >= events::kInnFee) {
                RunEventMessage(events::kInnPaid, 1, 0, 0);
                if (!f.paid) {
                    f.paid = 1;
                    sound->PlaySe(events::kInnSound);
                    vars.gold -= events::kInnFee;
                    for (int slot = 0; slot < vars.partyCount && slot < kPartySlotCount; ++slot) {
                        const int id = vars.partyOrder[slot];
                        if (!IsCharacterId(id)) continue;
                        CharacterRecord& c = mapScene->characters[id];
                        c.hp = c.maxHp;
                        c.en = c.maxEn;
                        c.mp = c.maxMp;
                        for (int& s : c.status) s = 0;
                    }
                }
            } else {
                RunEventMessage(events::kInnTooLittleGold, 1, 0, 0);
            }
        } else {
            RunEventMessage(events::kInnDeclined, 1, 0, 0);
        }
        vars.choiceAsked = 0;
        // Repeated on each frame after the answer, so the player stays put through the reply and
        // the rest.
        vars.playerControl = 0;
    }
    if (f.answered && !f.replyClosed && m.messageWindow == kWindowReleased) {
        f.replyClosed = 1;
        CloseReply(m);
        f.finishing = 1;
        if (f.paid) {
            f.resting = 1;
            vars.fadeOutRequest = 1;
            vars.fadeInRequest = 0;
            vars.choiceAnswer = 0;
        } else {
            f.leaving = 1;
        }
    }
    // A phase takes kInnRestPhaseFrames frames, and the end of the last one asks for the fade-in.
    // eventTimer goes back to 0 after each phase, so innRestFrames has to be at least
    // kInnRestPhaseFrames; with less, the count stops short and the rest never ends.
    if (f.resting && f.restPhase < events::kInnRestPhases && vars.eventTimer < vars.innRestFrames) {
        ++vars.eventTimer;
        if (vars.eventTimer >= events::kInnRestPhaseFrames) {
            ++f.restPhase;
            vars.eventTimer = 0;
            if (f.restPhase == events::kInnRestPhases) {
                vars.fadeInRequest = 1;
                vars.fadeOutRequest = 0;
            }
        }
    }
    if (f.restPhase == events::kInnRestPhases && vars.fadeLevel == kFullClear && !f.finishing) {
        vars.fadeInRequest = 0;
        vars.playerControl = 1;
        f = {};
        return true;
    }
    // After a refusal the release of confirm ends the talk. After a paid stay it only clears
    // finishing, which the end of the rest above also waits for.
    if (!ConfirmHeld(*system) && f.finishing) {
        if (f.leaving) {
            vars.playerControl = 1;
            f = {};
            return true;
        }
        f.finishing = 0;
    }
    return true;
}

// A refusal clears the progress but leaves kChoiceFlag at 0, so the offer can be made again. Once
// the choice is accepted and the reply is over, the first test ends the method at once.
void CEvent001::StoryChoice() {
    GameVariables& vars = mapScene->GetVariables();
    if (vars.EventFlagTable[events::kChoiceFlag] != 0) return;
    ChoiceFlags& f = EventOneShotFlags().choice;
    if (!StartTalk(f.started)) return;
    MenuState& m = mapScene->menuState;
    OpenWithChoice(vars, m, f.windowOpened);
    if (f.replied) {
        if (!ConfirmHeld(*system)) {
            vars.playerControl = 1;
            // The flag is set only here, at the very end. Set at the moment of acceptance, it
            // would make the first test return on the next frame, and the reply would never
            // finish.
            if (f.accepted) vars.EventFlagTable[events::kChoiceFlag] = 1;
            f = {};
        }
        return;
    }
    if (!f.answered) {
        RunEventMessage(events::kChoiceOffer, events::kChoiceOfferPages, 1, 0);
        if (m.messageWindow != kWindowReleased) return;
        f.answered = 1;
        m.messageWindow = kWindowOpening;
    }
    if (vars.choiceAnswer == kAccept) {
        // accepted lets the sound and the party change happen once, though the reply runs over
        // several frames.
        if (!f.accepted) {
            f.accepted = 1;
            sound->PlaySe(events::kTreasureSound);
            if (vars.EventFlagTable[events::kChoiceFlag] == 0)
                for (int id : vars.partyOrder)
                    if (IsCharacterId(id)) vars.absent[id] = 0;
        }
        RunEventMessage(events::kChoiceAccepted, 1, 0, 0);
    } else {
        RunEventMessage(events::kChoiceDeclined, 1, 0, 0);
    }
    vars.choiceAsked = 0;
    if (m.messageWindow == kWindowReleased) {
        CloseReply(m);
        f.replied = 1;
    }
}

// Carries a challenge, its battle and the result message, with BossFlags keeping the place while
// the battle runs. Only a win sets the boss's own flag, so a refusal leaves the challenge open.
void CEvent001::Boss(const events::Boss& boss, int index) {
    GameVariables& vars = mapScene->GetVariables();
    if (vars.EventFlagTable[boss.flag] != 0 || Page(boss.actor).eventFlag != 1) return;
    BossFlags& f = EventOneShotFlags().bosses[index];
    if (!StartTalk(f.started)) return;
    MenuState& m = mapScene->menuState;
    MessageWriterState& writer = mapScene->GetTables().messageWriter;
    if (!f.battleAsked) OpenWithChoice(vars, m, f.windowOpened);
    if (!f.answered) {
        RunEventMessage(boss.challenge, 1, 1, 0);
        if (m.messageWindow != kWindowReleased) return;
        f.answered = 1;
        m.messageWindow = kWindowOpening;
    }
    if (!f.battleAsked) {
        vars.choiceAsked = 0;
        if (vars.choiceAnswer != kAccept) {
            m.memberWindow = kWindowClosed;
            m.memberCursor = 0;
            vars.choiceAnswer = 0;
            // Released rather than closed: StartTalk accepts only a closed window, so the press
            // that gave the answer cannot start the challenge again on the spot.
            m.messageWindow = kWindowReleased;
            m.commandWindow = kWindowReleased;
            vars.backFromBattle = 0;
            f = {};
            vars.playerControl = 1;
            vars.scriptedBattleLost = 0;
            vars.battleNotWon = 0;
            writer.talking = 0;
            return;
        }
        f.battleAsked = 1;
        // Cleared before the request, so that a 1 left from an earlier battle is not taken for the
        // return from this one.
        vars.backFromBattle = 0;
        vars.playerControl = 0;
        StartScriptedBattle(boss.battleType, boss.formation);
        return;
    }
    if (vars.backFromBattle != 1) return;
    if (!f.resultOpened) {
        f.resultOpened = 1;
        m.messageWindow = kWindowOpening;
    }
    // Worked out again on each frame of the result message, so both values must stay untouched
    // until the window is released. Either one counts as a loss.
    const bool lost = vars.scriptedBattleLost != 0 || vars.battleNotWon != 0;
    RunEventMessage(lost ? boss.lost : boss.won, 1, 0, 0);
    if (m.messageWindow != kWindowReleased) return;
    if (lost) {
        m.memberWindow = kWindowClosed;
        m.memberCursor = 0;
        vars.choiceAnswer = 0;
        m.messageWindow = kWindowReleased;
        m.commandWindow = kWindowReleased;
        vars.backFromBattle = 0;
        vars.choiceAsked = 0;
        vars.fadeOutRequest = 1;
        vars.fadeInRequest = 0;
        vars.sceneRequest = kSceneRequestTitle;
        f = {};
        vars.playerControl = 1;
        vars.scriptedBattleLost = 0;
        vars.battleNotWon = 0;
        writer.talking = 0;
        return;
    }
    m.memberWindow = kWindowClosed;
    m.memberCursor = 0;
    vars.choiceAnswer = 0;
    m.messageWindow = kWindowReleased;
    m.commandWindow = kWindowReleased;
    vars.playerControl = 1;
    vars.backFromBattle = 0;
    writer.talking = 0;
    f = {};
    // The reward and the flag go together: from the next frame on the first test refuses, so the
    // item is given once.
    GiveItem(boss.rewardItem);
    vars.EventFlagTable[boss.flag] = 1;
}

void CEvent001::Ending() {
    GameVariables& vars = mapScene->GetVariables();
    if (vars.EventFlagTable[events::kEndingFlag] != 1 || Page(events::kEndingActor).eventFlag != 1)
        return;
    TalkFlags& f = EventOneShotFlags().ending;
    if (!StartTalk(f.started)) return;
    OpenTalk(f.windowOpened);
    RunEventMessage(events::kEndingMessage, 1, 0, 1);
    // Waits for closing, not for released as the chest does, so the fade-out is asked for while
    // the window is still on its way out.
    if (mapScene->menuState.messageWindow != kWindowClosing) return;
    f = {};
    vars.fadeOutRequest = 1;
    vars.fadeInRequest = 0;
    vars.sceneRequest = kSceneRequestEnding;
}
