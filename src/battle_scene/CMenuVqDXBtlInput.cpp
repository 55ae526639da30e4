// Battle command input: the command window of each member in turn, skipping
// those who cannot choose, the command cursor with its key repeat, the list
// window of magic and items, stepping back on cancel and the round start
// after the last member. The menu reads the input words without their
// latches: every step that must not repeat waits in a phase of its own until
// its button is released.
#include "app/System.h"
#include "audio/CXa2.h"
#include "battle/BattleTerms.h"
#include "battle_scene/BattleStatics.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "menu/WindowProtocol.h"

namespace {

// Bits of the direction word, tested by mask, so up and down can both be set in the same frame.
constexpr int kUp = 1;
constexpr int kDown = 2;
constexpr int kMenuSound = 0;

// The buttons as they stand this frame, true for as long as they are down. These are levels, not
// presses, so a step that acts on one has to leave its phase or wait for the release, or it
// repeats next frame.
struct Held {
    bool confirm, cancel, up, down;
};

Held ReadHeld(const System& sys) {
    const InputWords& in = sys.input;
    return {(in.buttons & kConfirmButton) != 0, (in.buttons & kCancelButton) != 0,
            (in.directions & kUp) != 0, (in.directions & kDown) != 0};
}

// True from opening through released, so a window still growing or shrinking counts as present.
// The test relies on the numeric order of the window states.
bool InRange(int state) {
    return state >= kWindowOpening && state <= kWindowReleased;
}

// Confused, asleep, paralysed or stoned: acts by its ailment, chooses nothing.
bool IsDisabled(const PartyBattler& b) {
    return b.confused != 0 || b.asleep != 0 || b.paralysed != 0 || b.stoned != 0;
}

}  // namespace

// Runs one frame of the menu. The phase is read again after the main step, so a change made there
// counts at once: confirm on attack turns kPhaseCommand into kPhaseTargetPending, and in the same
// frame StepTargetChoice runs and the command cursor stays still.
void CMenuVqDXBtl::UpdateBattleMenu() {
    MenuState& ms = mapScene->GetMenuState();
    const GameVariables& v = mapScene->GetVariables();
    const int phase = battlemenu::Phase(ms);
    // While a round runs, a closed or opening phase goes to StepCommandPhase, which has no case
    // for either, so the command window stays shut until the flag is cleared.
    if ((phase == kPhaseClosed || phase == kPhaseOpening) && v.battleRoundRunning == 0)
        OpenCommandWindow();
    else
        StepCommandPhase();
    const int now = battlemenu::Phase(ms);
    // The cancel phase is included so that the list window can go on closing after the choice has
    // left it.
    if (now == kPhaseListPending || now == kPhaseList || now == kPhaseListCancel) StepListWindow();
    const int list = battlemenu::ListWindowState(ms);
    if (list == kWindowActive || list == kWindowClosing) StepHelpWindow();
    if (battlemenu::ResultPage(ms) > 0) TurnResultPages();
    if (battlemenu::Phase(ms) == kPhaseTarget || battlemenu::Phase(ms) == kPhaseTargetPending)
        StepTargetChoice();
    // The cursor moves after confirm has been read, so a confirm takes the command that was under
    // the cursor when the frame began.
    if (battlemenu::Phase(ms) == kPhaseCommand) StepCommandCursor();
    const int cursor = battlemenu::CommandCursor(ms);
    if ((battlemenu::Phase(ms) == kPhaseListPending || battlemenu::Phase(ms) == kPhaseList) &&
        InRange(battlemenu::ListWindowState(ms)) &&
        (cursor == kCommandMagic || cursor == kCommandItem))
        StepListCursor();
}

// Called on each frame while the phase is closed or opening. The counter grows by one a call, and
// the call that finds it full sets kPhaseOpened: from 0 that is kOpenSteps calls to fill it and
// one more to finish.
void CMenuVqDXBtl::OpenCommandWindow() {
    MenuState& ms = mapScene->GetMenuState();
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    // The phase is still closed only on the first call, so the sound is tested before the next
    // line changes it and plays once per opening.
    if (battlemenu::Phase(ms) == kPhaseClosed) sound->PlaySe(kMenuSound);
    battlemenu::Phase(ms) = kPhaseOpening;
    battlemenu::MessageWindowState(ms) = kWindowLocked;
    int& counter = battlemenu::CommandOpenCounter(ms);
    if (counter < kOpenSteps) {
        counter += 1;
    } else {
        battlemenu::Phase(ms) = kPhaseOpened;
        counter = kOpenSteps;
    }
    // Comes before the marks below, because it may move choosingMember on and the mark has to land
    // on the member it stops at.
    SkipMembersWhoCannotChoose();
    for (PartyBattler& m : battleScene->partyBattlers) m.choosing = 0;
    if (bc.choosingMember >= 0 && bc.choosingMember < kPartyCount)
        battleScene->partyBattlers[bc.choosingMember].choosing = 1;
    // Each member starts on attack with both lists shut. The list flags of the member before are
    // still set when a list command was settled, and are cleared here.
    battlemenu::CommandCursor(ms) = kCommandAttack;
    v.magicListOpen = 0;
    v.itemListOpen = 0;
}

// Moves choosingMember forward to the first member who can choose, and starts the round when
// nobody is left. With member 0 knocked out and member 1 fit, the first pass marks 0 as unable to
// act and steps on, and the second returns at 1.
void CMenuVqDXBtl::SkipMembersWhoCannotChoose() {
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    for (int pass = 0; pass < kPartyCount; ++pass) {
        const int m = bc.choosingMember;
        if (m < 0 || m >= kPartyCount) return;
        const PartyBattler& b = battleScene->partyBattlers[m];
        // Being knocked out or escaped is tested before the ailments, so a sleeping member who is
        // also down loses the command instead of keeping it.
        if (b.knockedOut != 0 || b.escaped != 0) {
            v.memberCommand[m] = kCommandCannotAct;
        } else if (IsDisabled(b)) {
            // A present member keeps its command: it acts by its ailment.
            if (b.absent != 0) v.memberCommand[m] = kCommandCannotAct;
        } else if (b.absent != 0) {
            v.memberCommand[m] = kCommandCannotAct;
        } else {
            return;  // m chooses now
        }
        if (m < kPartyCount - 1) {
            bc.choosingMember = m + 1;
            continue;
        }
        if (b.knockedOut != 0 || b.escaped != 0 || b.absent != 0)
            v.memberCommand[m] = kCommandCannotAct;
        // SettleCommand would count the window down step by step. Nobody settles a command here,
        // so the counter is emptied at once and the next opening grows from zero.
        battlemenu::CommandOpenCounter(mapScene->GetMenuState()) = 0;
        StartRoundFromMenu();
        // StartRoundFromMenu has set choosingMember back to 0. Without this return a further pass
        // would start judging the party from the front again.
        return;
    }
}

// Hands control to the round, from MoveOn after the last choice or from the skipping above. The
// running flag keeps UpdateBattleMenu from opening the window, and choosingMember 0 makes the next
// choice begin with the first member. The phase is left to the caller.
void CMenuVqDXBtl::StartRoundFromMenu() {
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    bc.choosingMember = 0;
    v.battleRoundRunning = 1;
    for (auto& pair : bc.targetListLatches) pair[0] = pair[1] = 0;
    v.magicListOpen = 0;
    v.itemListOpen = 0;
}

// Takes at most one phase change a frame. A phase entered by a button press usually waits for that
// button to come up before it goes on, so one long press cannot run through several steps.
void CMenuVqDXBtl::StepCommandPhase() {
    MenuState& ms = mapScene->GetMenuState();
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    const Held held = ReadHeld(*system);
    // An index out of range falls back to member 0, which keeps the array accesses below within
    // bounds.
    const int m = bc.choosingMember >= 0 && bc.choosingMember < kPartyCount ? bc.choosingMember : 0;
    PartyBattler& member = battleScene->partyBattlers[m];
    const int command = battlemenu::CommandCursor(ms);
    const bool helpShown = InRange(battlemenu::HelpWindowState(ms));
    const bool listActive = battlemenu::ListWindowState(ms) == kWindowActive;
    const bool listClosing = battlemenu::ListWindowState(ms) == kWindowClosing;
    // Tells a target choice reached through a list from one reached straight from the command
    // window. Cancel returns to a different place in each case.
    const bool inList = (command == kCommandMagic && v.magicListOpen == 1) ||
                        (command == kCommandItem && v.itemListOpen == 1);
    int& phase = battlemenu::Phase(ms);

    switch (phase) {
        case kPhaseOpened:
            // Cancelling an attack's target comes back here with cancel still down. Without the
            // wait the same press would go on to step back a member.
            if (!held.confirm && !held.cancel) phase = kPhaseCommand;
            break;
        case kPhaseCommand: {
            const int help = battlemenu::HelpWindowState(ms);
            // While the help window is active or closing, cancel belongs to it and must not also
            // step back a member.
            if (held.cancel && help != kWindowActive && help != kWindowClosing) {
                phase = kPhaseBack;
                break;
            }
            if (!held.confirm || held.cancel) break;
            // The command is stored before its target or list entry is known. The lines below
            // assume an attack on one enemy, and the other commands then correct the targeting
            // flag and the phase.
            v.memberCommand[m] = command;
            v.battleTargeting = 1;
            battlemenu::TargetMode(ms) = kTargetOneEnemy;
            phase = kPhaseTargetPending;
            // These three need no target, so they skip the choice and the window starts to close.
            if (command == kCommandDefend || command == kCommandRowChange ||
                command == kCommandEscape) {
                v.battleTargeting = 0;
                phase = kPhaseClosing;
            } else if (command == kCommandMagic || command == kCommandItem) {
                v.battleTargeting = 0;
                phase = kPhaseListPending;
                // Magic needs either resource, not both: mp 0 with en 3 opens the list, while mp 0
                // with en 0 is refused. The cost of the single spell is judged later, in
                // JudgeListEntry.
                if (command == kCommandMagic &&
                    (member.silenced != 0 || (member.mp < 1 && member.en < 1)))
                    phase = kPhaseCommand;  // refused: the window stays on magic
            }
            break;
        }
        case kPhaseBack:
            // Steps back when cancel is released, so the press is used up before the earlier
            // member's window opens.
            if (!held.cancel) StepBack();
            break;
        case kPhaseListPending:
            if (held.confirm || held.cancel) break;
            if (command == kCommandMagic) v.magicListOpen = 1;
            if (command == kCommandItem) v.itemListOpen = 1;
            phase = kPhaseList;
            break;
        case kPhaseList:
            // With help open, neither button reaches the list: confirm does nothing and cancel
            // only closes the help.
            if (!listActive || helpShown) break;
            if (held.confirm && !held.cancel) {
                if (JudgeListEntry()) phase = kPhaseListChosen;
            } else if (held.cancel && !held.confirm) {
                // Clearing the flag is what allows StepListWindow, later in this frame, to start
                // closing the list.
                if (command == kCommandMagic) v.magicListOpen = 0;
                if (command == kCommandItem) v.itemListOpen = 0;
                phase = kPhaseListCancel;
            }
            break;
        case kPhaseListCancel:
            if (!held.confirm && !held.cancel && !listClosing) phase = kPhaseCommand;
            break;
        case kPhaseListChosen:
            if (!held.confirm && !held.cancel && !listClosing) phase = kPhaseTargetPending;
            break;
        case kPhaseTargetPending:
            if (held.confirm) break;
            // An attack already has targeting on from kPhaseCommand. A list command turned it off
            // while its list was in use, so it is turned on here.
            if (inList) v.battleTargeting = 1;
            phase = kPhaseTarget;
            break;
        case kPhaseTarget:
            if (held.confirm && !helpShown) {
                // Nobody to aim at (a revive whose only fallen are absent or
                // escaped): refused, the choice stays.
                if (!TargetListEmpty()) SettleCommand();
            } else if (held.cancel && !held.confirm) {
                // The list flag stays set on this way back. It keeps the cancel that is still held
                // from closing the list as well.
                if (inList) {
                    phase = kPhaseListPending;
                    v.battleTargeting = 0;
                } else if (command == kCommandAttack && v.battleTargeting == 1) {
                    v.battleTargeting = 0;
                    phase = kPhaseOpened;
                } else {
                    phase = kPhaseCommand;
                }
            }
            break;
        case kPhaseClosing:
            // Repeats each frame until the counters have run down, and SettleCommand itself then
            // sets kPhaseDone.
            SettleCommand();
            break;
        case kPhaseDone:
            if (!held.confirm) MoveOn();
            break;
        default:
            break;
    }
}

// Goes back to the nearest earlier member who can choose. From member 2 with member 1 asleep, the
// first step gives 1 and the loop 0. It stops at 0 even if that member cannot choose, and the
// skipping on reopening moves forward again.
void CMenuVqDXBtl::StepBack() {
    MenuState& ms = mapScene->GetMenuState();
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    auto cannotChoose = [&](int m) {
        const PartyBattler& b = battleScene->partyBattlers[m];
        // Absence is looked up by character through the party order, and a place without a valid
        // character counts as absent.
        const int c = v.partyOrder[m];
        const bool absent = c >= 0 && c < kCharacterCount ? v.absent[c] != 0 : true;
        return b.knockedOut != 0 || b.escaped != 0 || IsDisabled(b) || absent;
    };
    if (bc.choosingMember > 0) {
        bc.choosingMember -= 1;
        for (int pass = 0; pass < kPartyCount; ++pass) {
            if (bc.choosingMember > 0 && cannotChoose(bc.choosingMember)) bc.choosingMember -= 1;
        }
    }
    v.battleTargeting = 0;
    // Takes back the stance that SettleCommand gave this member, since the command is to be chosen
    // anew.
    if (bc.choosingMember >= 0 && bc.choosingMember < kPartyCount)
        v.Stance()[bc.choosingMember] = kStanceNone;
    battlemenu::MessageWindowState(ms) = kWindowClosed;
    // The open counter is not touched here, so a full one lets the window reopen on the next call
    // without growing again.
    battlemenu::Phase(ms) = kPhaseClosed;
    battlemenu::MenuCommandCursor(ms) = 0;
}

// Called once when the choice is confirmed and then on each closing frame, taking one step off the
// counters each time. If the list and command counters both start at n, n calls empty them, and
// the next releases the list and sets kPhaseDone together.
void CMenuVqDXBtl::SettleCommand() {
    MenuState& ms = mapScene->GetMenuState();
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    const int m = bc.choosingMember >= 0 && bc.choosingMember < kPartyCount ? bc.choosingMember : 0;
    const int command = battlemenu::CommandCursor(ms);
    const bool magicList = command == kCommandMagic && v.magicListOpen == 1;
    if (magicList || (command == kCommandItem && v.itemListOpen == 1)) {
        int& listCounter = battlemenu::ListOpenCounter(ms);
        if (listCounter > 0)
            listCounter -= 1;
        else
            battlemenu::ListWindowState(ms) = kWindowReleased;
    }
    v.battleTargeting = 0;
    int stance = kStanceStrike;
    // Only list magic below kFirstWeaponMagic gives the casting stance. Other commands, defend and
    // items among them, take the strike stance.
    if (magicList && battleScene->partyBattlers[m].magicId[0] < kFirstWeaponMagic)
        stance = kStanceCast;
    v.Stance()[m] = stance;
    battlemenu::Phase(ms) = kPhaseClosing;
    int& counter = battlemenu::CommandOpenCounter(ms);
    if (counter > 0)
        counter -= 1;
    else
        battlemenu::Phase(ms) = kPhaseDone;
}

// Passes the choice to the next place, or starts the round after the last one. It does not check
// whether the next member can choose, as OpenCommandWindow does that when the closed phase brings
// it back.
void CMenuVqDXBtl::MoveOn() {
    MenuState& ms = mapScene->GetMenuState();
    BattleControl& bc = *battleScene->GetControl();
    if (bc.choosingMember < kPartyCount - 1)
        bc.choosingMember += 1;
    else
        StartRoundFromMenu();
    battlemenu::MessageWindowState(ms) = kWindowClosed;
    battlemenu::Phase(ms) = kPhaseClosed;
    battlemenu::MenuCommandCursor(ms) = 0;
}

void CMenuVqDXBtl::StepListWindow() {
    MenuState& ms = mapScene->GetMenuState();
    const GameVariables& v = mapScene->GetVariables();
    const Held held = ReadHeld(*system);
    const int phase = battlemenu::Phase(ms);
    WindowRule rule;
    // A list cancelled and released while confirm is still held must not
    // start opening again on its way back to the command window.
    rule.open = phase == kPhaseListPending || phase == kPhaseList;
    rule.openSound = true;
    rule.openHeld = held.confirm;
    // Held cancel is not enough to close the list: both flags must be clear, which
    // StepCommandPhase does only when it accepts the cancel. A press meant for the help window
    // therefore leaves the list open.
    rule.close = held.cancel && !InRange(battlemenu::HelpWindowState(ms)) && v.magicListOpen == 0 &&
                 v.itemListOpen == 0;
    rule.closeSound = true;
    rule.releaseUp = !held.cancel;
    const WindowEvent event =
        StepWindow(battlemenu::ListWindowState(ms), battlemenu::ListOpenCounter(ms), rule, sound);
    if (event == WindowEvent::Released) {
        // Row and column go back to the first cell, but the scroll position is kept, so the list
        // reopens on the page where it was left.
        battlemenu::ListRow(ms) = 0;
        battlemenu::ListColumn(ms) = 0;
    }
}

void CMenuVqDXBtl::StepCommandCursor() {
    MenuState& ms = mapScene->GetMenuState();
    const Held held = ReadHeld(*system);
    int& repeat = battlemenu::CommandRepeat(ms);
    int& cursor = battlemenu::CommandCursor(ms);
    if (repeat >= kRepeatReady && (held.up || held.down)) {
        // Adding kCommandCount - 1 steps up without going negative: from 0 it gives the last
        // command, and from the last command down gives 0. Up wins when both are held.
        cursor =
            held.up ? (cursor + kCommandCount - 1) % kCommandCount : (cursor + 1) % kCommandCount;
        repeat = 0;
    }
    StepBattleRepeat(repeat, Battle().fastCommandPace, held.up || held.down);
}
