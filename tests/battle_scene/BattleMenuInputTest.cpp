/*
 * Drives the battle's command menu one frame at a time with held buttons and checks its phases,
 * cursor, sounds and stored commands. A window passes through opening and opened to command; from
 * there a command goes through a target, through a list, or straight to closing, and then to done
 * and closed. Closing hands over to the next member who can choose, and after the last one the
 * round starts. Most steps wait for the buttons to be released, so tests alternate pressed and
 * free frames. The phase, open counter and cursor live in the menu's state, where tests can also
 * set them directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "menu/WindowProtocol.h"
#include "render/TextureSlots.h"

namespace {

using battletest::BattleFixture;
constexpr int kConfirm = kConfirmButton;
constexpr int kCancel = kCancelButton;
constexpr int kUp = 1;
constexpr int kDown = 2;

class BattleMenuInputTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        CObjectVqDXBtl().SetupBattle();
    }
    // The arguments are what is held during this one frame, so a call without arguments is the
    // release that many phases wait for.
    void Frame(int buttons = 0, int directions = 0) {
        Hold(buttons, directions);
        CMenuVqDXBtl().UpdateBattleMenu();
    }
    // Returned by reference, like the two below, so a test can place the menu in the middle of a
    // sequence.
    int& phase() { return battlemenu::Phase(menu()); }
    int& opened() { return battlemenu::CommandOpenCounter(menu()); }
    int& cursor() { return battlemenu::CommandCursor(menu()); }
    // Opens the window of the member who chooses next and waits until it
    // takes input.
    void OpenWindow() {
        // From closed this takes ten free frames, so 20 leaves room. ASSERT_EQ returns from this
        // helper alone; the calling test goes on after a failure.
        for (int i = 0; i < 20 && phase() != kPhaseCommand; ++i) Frame();
        ASSERT_EQ(phase(), kPhaseCommand);
    }
    // Chooses `command` for the member whose window is open, then releases.
    void Choose(int command) {
        // Press and release in turn carry a command through whatever it needs. An attack uses one
        // press for the command and another for its target, while defend closes after the first.
        // Done turns to closed on a release, so the loop sees it before the next window opens. It
        // is used here with commands that open no list.
        OpenWindow();
        cursor() = command;
        for (int i = 0; i < 30 && phase() != kPhaseClosed; ++i) {
            Frame(kConfirm);
            Frame();
        }
    }
};

TEST_F(BattleMenuInputTest, TheWindowGrowsWithTheMenuSoundThenWaitsForTheButtonsToBeReleased) {
    Frame(kConfirm);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(phase(), kPhaseOpening);
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(menu().messageWindow, kWindowLocked);
    EXPECT_EQ(member(0).choosing, 1);
    // The first frame set the counter to 1, and seven more fill it to 8. The phase changes one
    // frame after that.
    for (int i = 0; i < 7; ++i) Frame(kConfirm);
    EXPECT_EQ(opened(), 8);
    EXPECT_EQ(phase(), kPhaseOpening);
    Frame(kConfirm);
    EXPECT_EQ(phase(), kPhaseOpened);
    // Confirm has been held since before the window opened. Without the wait for a release, that
    // one press would also choose the first command.
    Frame(kConfirm);
    EXPECT_EQ(phase(), kPhaseOpened);
    Frame();
    EXPECT_EQ(phase(), kPhaseCommand);
    EXPECT_EQ(sounds, 1);
}

TEST_F(BattleMenuInputTest, PhaseTransitionsByButtonsAndMemberState) {
    struct Case {
        const char* what;
        int from;
        int command;  // under the cursor, or the member's list command
        std::function<void(PartyBattler&, GameVariables&)> state;
        int buttons;
        int to;
        int memberCommand;  // -1: not looked at
        int targeting;
    };
    auto none = [](PartyBattler&, GameVariables&) {};
    // Each row starts in `from` with a fully grown window and runs one frame. Note the precedence:
    // with both buttons down, cancel wins in the command phase but confirm wins in the target
    // phase. Cancel in the target phase goes back to the list if one is open and otherwise to the
    // command window.
    const Case cases[] = {
        {"opened, confirm held", kPhaseOpened, 0, none, kConfirm, kPhaseOpened, -1, 0},
        {"opened, cancel held", kPhaseOpened, 0, none, kCancel, kPhaseOpened, -1, 0},
        {"opened, released", kPhaseOpened, 0, none, 0, kPhaseCommand, -1, 0},
        {"attack", kPhaseCommand, kCommandAttack, none, kConfirm, kPhaseTargetPending, 0, 1},
        {"defend", kPhaseCommand, kCommandDefend, none, kConfirm, kPhaseClosing, 2, 0},
        {"row change", kPhaseCommand, kCommandRowChange, none, kConfirm, kPhaseClosing, 4, 0},
        {"escape", kPhaseCommand, kCommandEscape, none, kConfirm, kPhaseClosing, 5, 0},
        {"magic", kPhaseCommand, kCommandMagic, none, kConfirm, kPhaseListPending, 1, 0},
        {"item", kPhaseCommand, kCommandItem, none, kConfirm, kPhaseListPending, 3, 0},
        {"magic while silenced", kPhaseCommand, kCommandMagic,
         [](PartyBattler& m, GameVariables&) { m.silenced = 1; }, kConfirm, kPhaseCommand, 1, 0},
        {"magic without MP or EN", kPhaseCommand, kCommandMagic,
         [](PartyBattler& m, GameVariables&) {
             // Magic is refused when both values are 0; the next row shows that EN alone is
             // enough. The command is still stored although the phase does not move on.
             m.mp = 0;
             m.en = 0;
         },
         kConfirm, kPhaseCommand, 1, 0},
        {"magic on EN alone", kPhaseCommand, kCommandMagic,
         [](PartyBattler& m, GameVariables&) {
             m.mp = 0;
             m.en = 1;
         },
         kConfirm, kPhaseListPending, 1, 0},
        {"cancel", kPhaseCommand, 0, none, kCancel, kPhaseBack, -1, 0},
        {"cancel wins over confirm", kPhaseCommand, 0, none, kConfirm | kCancel, kPhaseBack, -1, 0},
        {"back, cancel held", kPhaseBack, 0, none, kCancel, kPhaseBack, -1, 0},
        {"back, released", kPhaseBack, 0, none, 0, kPhaseClosed, -1, 0},
        {"list pending, held", kPhaseListPending, kCommandMagic, none, kConfirm, kPhaseListPending,
         -1, 0},
        {"list pending, released", kPhaseListPending, kCommandMagic, none, 0, kPhaseList, -1, 0},
        {"target pending, held", kPhaseTargetPending, 0, none, kConfirm, kPhaseTargetPending, -1,
         0},
        {"target pending, released", kPhaseTargetPending, 0, none, 0, kPhaseTarget, -1, 0},
        {"target pending from a list", kPhaseTargetPending, kCommandItem,
         [](PartyBattler&, GameVariables& v) { v.itemListOpen = 1; }, 0, kPhaseTarget, -1, 1},
        {"target, confirm wins", kPhaseTarget, 0, none, kConfirm | kCancel, kPhaseClosing, -1, 0},
        {"target, cancel on an attack", kPhaseTarget, 0,
         [](PartyBattler&, GameVariables& v) { v.battleTargeting = 1; }, kCancel, kPhaseOpened, -1,
         0},
        {"target, cancel back to the list", kPhaseTarget, kCommandMagic,
         [](PartyBattler&, GameVariables& v) { v.magicListOpen = 1; }, kCancel, kPhaseListPending,
         -1, 0},
        {"done, confirm held", kPhaseDone, 0, none, kConfirm, kPhaseDone, -1, 0},
        {"done, released", kPhaseDone, 0, none, 0, kPhaseClosed, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        // A value that no command uses, so a stored attack, which is 0, can be told from no store
        // at all.
        vars().memberCommand[0] = -1;
        sounds = 0;
        phase() = c.from;
        // Full size, as the window is in the phases past its opening.
        opened() = 8;
        cursor() = c.command;
        c.state(member(0), vars());
        Frame(c.buttons);
        EXPECT_EQ(phase(), c.to);
        if (c.memberCommand >= 0) {
            EXPECT_EQ(vars().memberCommand[0], c.memberCommand);
        }
        EXPECT_EQ(vars().battleTargeting, c.targeting);
        // Entering the list phases opens the list window, with the sound.
        const bool listOpens = c.to == kPhaseListPending || c.to == kPhaseList;
        EXPECT_EQ(sounds, listOpens ? 1 : 0);
    }
}

// Confirming a target, or a command that needs none, shrinks the window and then sets the member's
// stance. Magic 86 gives the cast stance and 87 the strike stance, which attack and defend also
// get.
TEST_F(BattleMenuInputTest, SettlingShrinksTheWindowSetsTheStanceAndMovesOn) {
    struct Case {
        int command;
        int magicId;
        int stance;
    };
    for (const Case c :
         {Case{kCommandAttack, 0, kStanceStrike}, Case{kCommandMagic, 86, kStanceCast},
          Case{kCommandMagic, 87, kStanceStrike}, Case{kCommandDefend, 0, kStanceStrike}}) {
        SCOPED_TRACE(c.command * 100 + c.magicId);
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        // Defend has no target to confirm, so it starts directly in closing.
        phase() = c.command == kCommandDefend ? kPhaseClosing : kPhaseTarget;
        opened() = 8;
        cursor() = c.command;
        vars().magicListOpen = c.command == kCommandMagic ? 1 : 0;
        member(0).magicId[0] = c.magicId;
        battlemenu::ListOpenCounter(menu()) = 8;
        battlemenu::ListWindowState(menu()) = kWindowActive;
        int frames = 0;
        Frame(kConfirm);
        // Confirm stays down all the while, which shows that closing does not wait for a release
        // and that done does.
        for (++frames; phase() == kPhaseClosing && frames < 20; ++frames) Frame(kConfirm);
        // The same count for both starting phases: the frame that confirms a target is already the
        // first frame of the closing.
        EXPECT_EQ(frames, 9);
        EXPECT_EQ(phase(), kPhaseDone);
        EXPECT_EQ(opened(), 0);
        EXPECT_EQ(vars().Stance()[0], c.stance);
        if (c.command == kCommandMagic) {
            EXPECT_EQ(battlemenu::ListWindowState(menu()), kWindowReleased);
        }
        // The release closes the window and hands the choice to member 1.
        Frame();
        EXPECT_EQ(phase(), kPhaseClosed);
        EXPECT_EQ(control().choosingMember, 1);
        EXPECT_EQ(menu().messageWindow, 0);
    }
}

// A single frame passes over all four members and opens the window of member 4. Knocked out,
// absent and escaped members are given kCommandCannotAct, while a sleeper keeps the command it
// had.
TEST_F(BattleMenuInputTest, MembersWhoCannotChooseAreSkipped) {
    member(0).knockedOut = 1;
    member(1).asleep = 1;
    member(2).absent = 1;
    member(3).escaped = 1;
    vars().memberCommand[1] = kCommandItem;
    Frame();
    EXPECT_EQ(control().choosingMember, 4);
    EXPECT_EQ(vars().memberCommand[0], kCommandCannotAct);
    EXPECT_EQ(vars().memberCommand[1], kCommandItem);  // acts by its ailment
    EXPECT_EQ(vars().memberCommand[2], kCommandCannotAct);
    EXPECT_EQ(vars().memberCommand[3], kCommandCannotAct);
    EXPECT_EQ(member(4).choosing, 1);
    EXPECT_EQ(member(0).choosing, 0);
    EXPECT_EQ(vars().battleRoundRunning, 0);
}

TEST_F(BattleMenuInputTest, WithNobodyAbleToChooseTheFirstFrameStartsTheRound) {
    for (int m = 0; m < kPartySlotCount; ++m) member(m).paralysed = 1;
    member(4).absent = 1;
    Frame();
    // The sound is played even though no window stays open.
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(vars().battleRoundRunning, 1);
    EXPECT_EQ(control().choosingMember, 0);
    EXPECT_EQ(opened(), 0);
    EXPECT_EQ(phase(), kPhaseOpening);
    // Member 4 is paralysed as well, but being absent decides: its command is overwritten.
    EXPECT_EQ(vars().memberCommand[4], kCommandCannotAct);
    Frame();  // the menu rests while the round runs
    EXPECT_EQ(sounds, 1);
}

TEST_F(BattleMenuInputTest, CancelStepsBackOverMembersWhoCannotChoose) {
    Choose(kCommandDefend);
    Choose(kCommandEscape);
    EXPECT_EQ(control().choosingMember, 2);
    // Done after member 1 has already chosen, so the step back from member 2 has to pass over it
    // to member 0.
    member(1).confused = 1;
    OpenWindow();
    const int before = sounds;
    // Going back takes two frames: the press enters kPhaseBack, and the release closes the window
    // and picks the earlier member. The frame after that opens its window, with the sound.
    Frame(kCancel);
    Frame();
    EXPECT_EQ(control().choosingMember, 0);
    EXPECT_EQ(phase(), kPhaseClosed);
    Frame();
    EXPECT_EQ(sounds, before + 1);
    // The cursor starts at the top again and does not return to the command chosen before.
    EXPECT_EQ(cursor(), kCommandAttack);
    EXPECT_EQ(vars().memberCommand[0], kCommandDefend);  // until it confirms again

    OpenWindow();  // cancel on the first member reopens the same window, already grown
    Frame(kCancel);
    Frame();
    Frame();
    EXPECT_EQ(control().choosingMember, 0);
    EXPECT_EQ(phase(), kPhaseOpened);
    EXPECT_EQ(sounds, before + 2);
}

TEST_F(BattleMenuInputTest, AfterTheLastMemberTheRoundStarts) {
    const int commands[5] = {kCommandAttack, kCommandDefend, kCommandRowChange, kCommandEscape,
                             kCommandAttack};
    for (int m = 0; m < 5; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(control().choosingMember, m);
        Choose(commands[m]);
    }
    EXPECT_EQ(vars().battleRoundRunning, 1);
    EXPECT_EQ(control().choosingMember, 0);
    // One sound for each of the five windows; confirming commands and targets adds none.
    EXPECT_EQ(sounds, 5);
    for (int m = 0; m < 5; ++m) EXPECT_EQ(vars().memberCommand[m], commands[m]);
}

TEST_F(BattleMenuInputTest, TheListOpensAndClosesWithTheSoundAndRefusesEveryEntry) {
    OpenWindow();
    const int before = sounds;
    cursor() = kCommandItem;
    Frame(kConfirm);
    EXPECT_EQ(phase(), kPhaseListPending);
    EXPECT_EQ(sounds, before + 1);  // the list starts to open
    // The free frames both release confirm, which moves the phase on, and give the list window
    // time to grow until it is active.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(phase(), kPhaseList);
    EXPECT_EQ(vars().itemListOpen, 1);
    EXPECT_EQ(battlemenu::ListWindowState(menu()), kWindowActive);
    Frame(kConfirm);
    EXPECT_EQ(phase(), kPhaseList);  // refused, no sound
    Frame();
    EXPECT_EQ(sounds, before + 1);
    Frame(kCancel);
    // The list flag drops at once, but the phase stays here while the window shrinks and until the
    // buttons are free.
    EXPECT_EQ(phase(), kPhaseListCancel);
    EXPECT_EQ(vars().itemListOpen, 0);
    EXPECT_EQ(battlemenu::ListWindowState(menu()), kWindowClosing);
    EXPECT_EQ(sounds, before + 2);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(phase(), kPhaseCommand);
    // Released until the list step runs again, which reopens it with the sound.
    EXPECT_EQ(battlemenu::ListWindowState(menu()), kWindowReleased);
    EXPECT_EQ(cursor(), kCommandItem);
    Frame(kConfirm);
    Frame();
    EXPECT_EQ(battlemenu::ListWindowState(menu()), kWindowOpening);
    EXPECT_EQ(sounds, before + 3);
}

TEST_F(BattleMenuInputTest, ACancelledListLetGoUnderAHeldConfirmStaysClosed) {
    // The window frames of the battle menu, by place and size.
    const auto frames = [this] {
        // Keeps just the window-skin sprites, so two calls can be compared to see whether a list
        // window is still drawn.
        ClearSprites();
        CMenuVqDXBtl().DrawBattleMenu();
        std::vector<std::vector<int>> out;
        for (const menutest::Drawn& d : Sprites())
            if (d.slot == texslot::kWindowSkinSlot) out.push_back({d.x, d.y, d.w, d.h});
        return out;
    };
    OpenWindow();
    cursor() = kCommandItem;
    const std::vector<std::vector<int>> commandWindow = frames();
    Frame(kConfirm);
    for (int i = 0; i < 20 && battlemenu::ListWindowState(menu()) != kWindowActive; ++i) Frame();
    ASSERT_EQ(phase(), kPhaseList);
    const int before = sounds;
    // Cancel stays down, so the window can finish closing while the phase is still held in
    // kPhaseListCancel.
    for (int i = 0; i < 20 && battlemenu::ListWindowState(menu()) != kWindowReleased; ++i)
        Frame(kCancel);
    ASSERT_EQ(battlemenu::ListWindowState(menu()), kWindowReleased);
    EXPECT_EQ(phase(), kPhaseListCancel);
    // Confirm goes down before cancel is let go, so no frame is free of buttons and the phase
    // cannot move on. The list window must then go from released to closed instead of opening
    // again.
    Frame(kCancel | kConfirm);
    for (int i = 0; i < 12; ++i) Frame(kConfirm);
    EXPECT_EQ(battlemenu::ListWindowState(menu()), kWindowClosed);
    EXPECT_EQ(battlemenu::ListOpenCounter(menu()), 0);
    Frame();
    EXPECT_EQ(phase(), kPhaseCommand);
    EXPECT_EQ(sounds, before + 1);  // the close only
    // A list window left over would show up as extra frames beside the command window's.
    EXPECT_EQ(frames(), commandWindow);

    Frame(kConfirm);  // the item command again opens the list afresh, with the sound
    EXPECT_EQ(phase(), kPhaseListPending);
    EXPECT_EQ(battlemenu::ListWindowState(menu()), kWindowOpening);
    EXPECT_EQ(battlemenu::ListOpenCounter(menu()), 1);
    EXPECT_EQ(sounds, before + 2);
}

TEST_F(BattleMenuInputTest, AHeldDirectionMovesAtOnceAfter56FramesThenEveryFourth) {
    OpenWindow();
    std::vector<int> movedOn;
    int last = cursor();
    for (int frame = 1; frame <= 70; ++frame) {
        Frame(0, kDown);
        if (cursor() != last) movedOn.push_back(frame);
        last = cursor();
    }
    // The press itself moves on frame 1, the repeat begins at 1 + 56 = 57, and further moves
    // follow every 4 frames. Five moves within 70 frames take the cursor from 0 to 5.
    EXPECT_EQ(movedOn, (std::vector<int>{1, 57, 61, 65, 69}));
    EXPECT_EQ(cursor(), 5);
    Frame();
    Frame(0, kUp);  // a fresh press moves at once
    EXPECT_EQ(cursor(), 4);
}

TEST_F(BattleMenuInputTest, TheCommandCursorWrapsBothWays) {
    OpenWindow();
    Frame(0, kUp);
    EXPECT_EQ(cursor(), 5);
    // Free frame between the two directions, so that the second counts as a fresh press.
    Frame();
    Frame(0, kDown);
    EXPECT_EQ(cursor(), 0);
}

}  // namespace
