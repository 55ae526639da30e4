// The field menu's input: its six windows stepped on the protocol and its
// cursors moved; what a confirm chooses is carried out by UpdateFieldMenu.
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "input/CXi.h"
#include "menu/CMenuVqDX.h"
#include "menu/FieldMenu.h"
#include "menu/WindowProtocol.h"

namespace {

// Settings rows are known here by number: StepPageWindow holds off cancel on rows 6 to 9, and
// StepSetting stops rows 4 and 5 at their ends instead of wrapping.
constexpr int kLastPadButtonRow = 9;
constexpr int kFirstPadButtonRow = 6;
constexpr int kMusicVolumeRow = 4;
constexpr int kEffectVolumeRow = 5;
constexpr int kVolumeTop = 20;
// Choices per settings row, indexed by rowCursor. The two volume rows have 21 because 0 to
// kVolumeTop is inclusive; StepSetting does not read those two entries, but the column cursor
// still wraps on them, so they must follow kVolumeTop.
constexpr int kSettingCounts[kSettingsRows] = {2, 2, 4, 2, 21, 21, 10, 10, 10, 10, 10};

// The buttons and directions of this frame.
struct Keys {
    bool confirm, cancel, menu, page;
    DirectionPair upDown, leftRight;
};

// Decodes the input words once per frame. Both halves of a direction pair can be true together;
// StepRepeat is left to settle that.
Keys ReadKeys(const InputWords& in) {
    Keys k{};
    k.confirm = (in.buttons & kConfirmButton) != 0;
    k.cancel = (in.buttons & kCancelButton) != 0;
    k.menu = (in.buttons & kMenuButton) != 0;
    k.page = (in.buttons & kPageButton) != 0;
    k.upDown = {(in.directions & kDirUp) != 0, (in.directions & kDirDown) != 0};
    k.leftRight = {(in.directions & kDirLeft) != 0, (in.directions & kDirRight) != 0};
    return k;
}

bool Shown(int state) {
    return IsWindowShown(state);
}
// True from kWindowActive up to kWindowReleased, so a window past its active state still counts,
// while one not yet active does not.
bool OpenOrAfter(int state) {
    return WindowInRange(state, kWindowActive, kWindowReleased);
}

// A sub-window of the menu: confirm opens it, cancel closes it, both sounded,
// and it is released when confirm and cancel are up.
WindowRule SubWindow(const Keys& k, bool canClose) {
    // canClose is how an outer window ignores a cancel meant for the one inside it; without it a
    // single press could close several levels. Release waits for both buttons, so the press that
    // closed this window is over before its parent may react.
    WindowRule r;
    r.open = k.confirm;
    r.openSound = true;
    r.openHeld = k.confirm;
    r.close = k.cancel && canClose;
    r.closeSound = true;
    r.releaseUp = !k.confirm && !k.cancel;
    return r;
}

// A window closed by confirm because its entry was used up.
WindowRule UsedUpWindow(const Keys& k, bool sound) {
    // Cancel does not close here, yet it must be up, like confirm, before the window is released.
    WindowRule r;
    r.close = k.confirm;
    r.closeSound = sound;
    r.releaseUp = !k.confirm && !k.cancel;
    return r;
}

// Returns the new value of a settings row. A volume of 0 stepped down stays 0, and 20 stepped up
// gives 21 and is cut back to 20. Any other row wraps: with 4 choices, stepping up from 3 leads
// back to the first.
int StepSetting(int value, int delta, int row) {
    if (row == kMusicVolumeRow || row == kEffectVolumeRow) {
        const int next = value + delta;
        if (next < 1 && delta < 0) return 0;
        if (next >= kVolumeTop && delta > 0) return kVolumeTop;
        return next;
    }
    return WrapCursor(value, delta, kSettingCounts[row]);
}

// One frame of menu input, built and run once by HandleFieldMenuInput. The window states in
// MenuState decide which step may act, and the nesting runs from command to member or page, then
// to action, target and discard. What must outlast the frame lives in MenuState, the game
// variables and FieldMenuStatics, reached by reference.
class FieldMenuInput {
  public:
    FieldMenuInput(CMenuVqDX& view)
        : view_(view),
          m_(view.mapScene->menuState),
          v_(view.mapScene->vars),
          t_(view.mapScene->tables),
          keys_(ReadKeys(view.system->input)),
          s_(FieldMenu()) {}

    // The command window goes first, and the others are stepped only once it is active. Cursors
    // come last, so they see the states just stepped, and they already move while the command
    // window is in its opened state.
    void Run() {
        StepCommandWindow();
        if (m_.commandWindow == kWindowActive) {
            StepPageWindow();
            StepMemberWindow();
            StepTargetWindow();
            StepActionWindow();
            StepDiscardWindow();
            CloseUsedUpEntry();
        }
        if (m_.commandWindow == kWindowOpened || m_.commandWindow == kWindowActive) MoveCursors();
    }

  private:
    int Command() const { return m_.commandCursor; }
    // Maps the cursor's party position to a character index. The two differ, so characters and
    // magicListTop must be indexed with this and not with memberCursor.
    int Member() const { return MemberAt(v_, m_.memberCursor); }
    bool MemberPresent() const { return IsPresentAt(v_, m_.memberCursor); }
    const CharacterRecord& MemberRecord() const { return view_.mapScene->characters[Member()]; }
    // A use type of 0 marks an entry with nothing in it. This splits the work: StepActionWindow
    // and StepDiscardWindow handle filled entries, CloseUsedUpEntry empty ones.
    bool EntryHoldsItem() const { return ItemAtEntry(t_, ItemEntryIndex(m_, v_)).useType != 0; }

    WindowEvent Step(int& state, int& counter, const WindowRule& rule) {
        return StepWindow(state, counter, rule, view_.sound);
    }

    void StepCommandWindow() {
        WindowRule r;
        r.open = keys_.menu;
        r.openSound = true;
        r.openHeld = keys_.menu;
        // Both states are read before those windows are stepped this frame, so a cancel that
        // starts closing one of them cannot also close the whole menu.
        r.close = keys_.cancel && m_.memberWindow == 0 && m_.pageWindow == 0;
        r.releaseUp = !keys_.cancel;
        const WindowEvent ev = Step(m_.commandWindow, m_.topOpen, r);
        // Message and shop windows stay locked from the first opening step; the Closed branch
        // below sets them back to 0.
        if (ev == WindowEvent::OpenStarted || ev == WindowEvent::Opening ||
            ev == WindowEvent::Opened) {
            m_.messageWindow = kWindowLocked;
            m_.shopMainWindow = kWindowLocked;
        }
        if (ev == WindowEvent::Closed) {
            m_.messageWindow = 0;
            m_.shopMainWindow = 0;
            m_.commandCursor = 0;
            m_.memberCursor = 0;
            m_.buySellCursor = 0;
            m_.quantityCursor = 0;
            RestartMessageWriter(t_.messageWriter);
        }
    }

    // Tells whether the page window may be stepped under the current command. Status, settings and
    // save need no member, and items only needs its target window closed.
    bool PageMayStep() const {
        const int c = Command();
        if (c == kCommandStatus || c == kCommandSettings || c == kCommandSave) return true;
        if (c == kCommandItems && m_.targetWindow == 0) return true;
        // Magic, equipment and order act on a chosen member, so the member window must have become
        // active first. Stone bars both magic and equipment; silence or no hit points bar magic
        // alone.
        if (!OpenOrAfter(m_.memberWindow)) return false;
        const CharacterRecord& r = MemberRecord();
        if (c == kCommandMagic)
            return r.hp >= 1 && r.status[kStone] == 0 && r.status[kSilence] == 0 && MemberPresent();
        if (c == kCommandEquipment) return r.status[kStone] == 0 && MemberPresent();
        // Row and quit end here with false and so never step a page, as does items while its
        // target window is open.
        return c == kCommandOrder;
    }

    void StepPageWindow() {
        if (!PageMayStep()) return;
        // The pad-button rows may be assigning the cancel button itself.
        const bool assigningPad =
            Command() == kCommandSettings &&
            WindowInRange(m_.rowCursor, kFirstPadButtonRow, kLastPadButtonRow);
        const WindowRule r =
            SubWindow(keys_, m_.targetWindow == 0 && m_.actionWindow == 0 && !assigningPad);
        if (Step(m_.pageWindow, m_.pageOpen, r) != WindowEvent::Released) return;
        // The next page must start at the top, since these cursors are shared by the different
        // commands. Member() is still the one whose magic was shown: the member window cannot
        // close while pageWindow is nonzero, so memberCursor has not been reset yet.
        v_.itemListTop = 0;
        v_.magicListTop[Member()] = 0;
        m_.rowCursor = 0;
        m_.targetCursor = 0;
        m_.columnCursor = 0;
        m_.targetColumn = 0;
        m_.actionCursor = 0;
        m_.pageWindow = 0;
        RestartMessageWriter(t_.messageWriter);
    }

    void StepMemberWindow() {
        const int c = Command();
        if (c != kCommandMagic && c != kCommandEquipment && c != kCommandOrder &&
            c != kCommandRow && c != kCommandQuit)
            return;
        // This runs after StepPageWindow, which may just have set pageWindow to 0. The page's
        // release needed cancel to be up, so that same press cannot close the member window as
        // well.
        WindowRule r = SubWindow(keys_, m_.pageWindow == 0);
        // Quit uses this window for its answers, so confirm must close it as well as open it.
        if (c == kCommandQuit && keys_.confirm) r.close = true;
        const WindowEvent ev = Step(m_.memberWindow, m_.memberOpen, r);
        // memberOnce limits the placement to once per opening; otherwise it would be repeated on
        // each opening frame. It is cleared on release, ready for the next opening.
        if (m_.memberWindow == kWindowOpening && !s_.memberOnce) {
            m_.memberCursor = FirstPresentMember(v_, m_.memberCursor);
            s_.memberOnce = true;
        }
        if (ev == WindowEvent::Released) {
            m_.memberCursor = 0;
            m_.quantityCursor = 0;
            s_.memberOnce = false;
        }
    }

    // The target window's step; `onMembers` for the item and magic targets,
    // whose cursor starts on the first present member.
    void StepTarget(const WindowRule& r, bool onMembers) {
        const WindowEvent ev = Step(m_.targetWindow, m_.targetOpen, r);
        if (!onMembers) {
            // The equipment list resets only its state here. Its cursor and column are kept, and
            // are cleared when the page is released.
            if (ev == WindowEvent::Released) m_.targetWindow = 0;
            return;
        }
        if (m_.targetWindow == kWindowOpening && !s_.targetOnce) {
            m_.targetCursor = FirstPresentMember(v_, m_.targetCursor);
            s_.targetOnce = true;
        }
        if (ev == WindowEvent::Released) {
            m_.targetCursor = 0;
            m_.targetColumn = 0;
            s_.targetOnce = false;
        }
    }

    // Which rule applies depends on the command: equipment opens a list of items, items and magic
    // open a choice of party member. Each case requires the windows around it to be active.
    void StepTargetWindow() {
        const int c = Command();
        if (c == kCommandEquipment) {
            if (m_.memberWindow == kWindowActive && m_.pageWindow == kWindowActive &&
                MemberPresent())
                StepTarget(SubWindow(keys_, true), false);
            return;
        }
        if (m_.pageWindow != kWindowActive) return;
        if (c == kCommandItems) {
            // An item without a field use gets no target window from the branches below, even with
            // the cursor on use.
            if (m_.actionWindow != kWindowActive || m_.actionCursor != kActionUse) return;
            const int useType = ItemAtEntry(t_, ItemEntryIndex(m_, v_)).useType;
            if (IsFieldItemUseType(useType)) {
                StepTarget(SubWindow(keys_, true), true);
            } else if (useType != 0 && Shown(m_.targetWindow)) {
                // The last of the item was used and one without a field use moved
                // under the cursor: the open window must still take cancel, or
                // nothing would let the player out of the menu.
                WindowRule r = SubWindow(keys_, true);
                r.open = false;
                StepTarget(r, true);
            }
            return;
        }
        if (c != kCommandMagic) return;
        const MagicRecord& magic = t_.magic[ChosenMagicId(m_, v_, t_)];
        // Clearing open also keeps confirm from opening the window at all when the caster cannot
        // afford the chosen magic.
        if (!CanPayMagic(MemberRecord(), magic.mpCost, magic.enCost)) {
            // Paid out by the last cast: confirm closes the window instead.
            WindowRule r = SubWindow(keys_, true);
            r.open = false;
            r.close = keys_.confirm || keys_.cancel;
            StepTarget(r, true);
        } else if (IsFieldMagicKind(magic.kind)) {
            StepTarget(SubWindow(keys_, true), true);
        }
    }

    // Stepped after the target window: while that one is open or closing its state is nonzero, so
    // this one stands still and cannot take the same cancel. An open discard window blocks only
    // the closing.
    void StepActionWindow() {
        if (m_.pageWindow != kWindowActive || m_.targetWindow != 0 || Command() != kCommandItems ||
            !EntryHoldsItem())
            return;
        if (Step(m_.actionWindow, m_.actionOpen, SubWindow(keys_, m_.discardWindow == 0)) ==
            WindowEvent::Released)
            ReleaseAction();
    }

    // Comes after StepActionWindow, which therefore still sees discardWindow nonzero on the frame
    // a cancel closes it, and leaves the action window open.
    void StepDiscardWindow() {
        if (m_.pageWindow != kWindowActive || m_.targetWindow != 0 ||
            m_.actionWindow != kWindowActive || Command() != kCommandItems ||
            (m_.actionCursor != kActionDiscardOne && m_.actionCursor != kActionDiscardAll) ||
            !EntryHoldsItem())
            return;
        if (Step(m_.discardWindow, m_.discardOpen, SubWindow(keys_, true)) == WindowEvent::Released)
            ReleaseDiscard();
    }

    void ReleaseAction() {
        m_.spare17 = 0;
        m_.actionCursor = 0;
        m_.actionWindow = 0;
    }
    void ReleaseDiscard() {
        m_.spare18 = 0;
        m_.discardCursor = 0;
        m_.discardWindow = 0;
    }

    // The last of the entry is gone: its windows close on confirm.
    void CloseUsedUpEntry() {
        // StepActionWindow and StepDiscardWindow ignore an empty entry, so without this their
        // windows would stay open. The first branch follows a use and closes target and action
        // silently; the second follows a discard and closes action and discard with sound.
        if (Command() != kCommandItems || m_.pageWindow != kWindowActive || EntryHoldsItem())
            return;
        if (m_.discardWindow == 0 && Shown(m_.targetWindow) && Shown(m_.actionWindow)) {
            StepTarget(UsedUpWindow(keys_, false), true);
            if (Step(m_.actionWindow, m_.actionOpen, UsedUpWindow(keys_, false)) ==
                WindowEvent::Released)
                ReleaseAction();
        } else if (m_.targetWindow == 0 && Shown(m_.actionWindow) && Shown(m_.discardWindow)) {
            if (Step(m_.actionWindow, m_.actionOpen, UsedUpWindow(keys_, true)) ==
                WindowEvent::Released)
                ReleaseAction();
            if (Step(m_.discardWindow, m_.discardOpen, UsedUpWindow(keys_, true)) ==
                WindowEvent::Released)
                ReleaseDiscard();
        }
    }

    // First and Second differ in the repeat phase they share among their cursors. Where two
    // cursors move in one frame, as row and column do, they take one each, so neither disturbs the
    // other's phase.
    int First(int& counter, DirectionPair pair) {
        return StepRepeat(counter, s_.firstPhase, pair, keys_.confirm);
    }
    int Second(int& counter, DirectionPair pair) {
        return StepRepeat(counter, s_.secondPhase, pair, keys_.confirm);
    }

    // The window states in each condition give the directions to the innermost open window.
    // Loosening one would let a single press move two cursors, such as the action bar and the list
    // column, which both follow left and right.
    void MoveCursors() {
        const int c = Command();
        if (!Shown(m_.memberWindow) && !Shown(m_.pageWindow))
            m_.commandCursor =
                WrapCursor(m_.commandCursor, First(m_.commandRepeat, keys_.upDown), kCommandCount);
        MoveMemberCursor(c);
        if (Shown(m_.pageWindow) && m_.targetWindow == 0 && MemberPresent() &&
            c == kCommandEquipment)
            m_.rowCursor =
                WrapCursor(m_.rowCursor, Second(m_.rowRepeat, keys_.upDown), kEquipSlots);
        if (m_.pageWindow == kWindowActive && Shown(m_.targetWindow) &&
            (c == kCommandMagic || (c == kCommandItems && m_.actionWindow == kWindowActive &&
                                    m_.actionCursor == kActionUse)))
            m_.targetCursor =
                StepPartyCursor(m_.targetCursor, Second(m_.targetRepeat, keys_.upDown), v_);
        if (c == kCommandItems && m_.pageWindow == kWindowActive && m_.targetWindow == 0 &&
            m_.discardWindow == 0 && Shown(m_.actionWindow))
            m_.actionCursor =
                WrapCursor(m_.actionCursor, First(m_.actionRepeat, keys_.leftRight), kActionCount);
        if (c == kCommandItems && m_.pageWindow == kWindowActive &&
            m_.actionWindow == kWindowActive && m_.targetWindow == 0 &&
            (m_.actionCursor == kActionDiscardOne || m_.actionCursor == kActionDiscardAll) &&
            Shown(m_.discardWindow))
            m_.discardCursor =
                WrapCursor(m_.discardCursor, First(m_.discardRepeat, keys_.leftRight), 2);
        MoveListCursors(c);
        MoveEquipmentList(c);
        MovePageRows(c);
    }

    void MoveMemberCursor(int c) {
        if (!Shown(m_.memberWindow)) return;
        if (c == kCommandQuit) {
            m_.memberCursor =
                WrapCursor(m_.memberCursor, First(m_.memberRepeat, keys_.upDown), kQuitRows);
            // StepMemberWindow has just put the cursor on the first present member, which means
            // nothing among the quit rows, so it is held at 0 until the window has opened.
            if (m_.memberWindow == kWindowOpening) m_.memberCursor = 0;
            return;
        }
        // Once the page is open the member choice is fixed; the page, its list top and its release
        // all depend on it.
        if (m_.pageWindow != 0) return;
        if (c == kCommandMagic || c == kCommandEquipment || c == kCommandRow)
            m_.memberCursor =
                StepPartyCursor(m_.memberCursor, First(m_.memberRepeat, keys_.upDown), v_);
        else if (c == kCommandOrder)
            m_.memberCursor =
                WrapCursor(m_.memberCursor, First(m_.memberRepeat, keys_.upDown), kPartySlotCount);
    }

    // The item list and the magic list: rows scroll, columns wrap, the page
    // button pages.
    void MoveListCursors(int c) {
        // Any state but 0 stops the list, so the entry stays put under the action and target
        // windows even while they close.
        if (!Shown(m_.pageWindow) || m_.targetWindow != 0 || m_.actionWindow != 0) return;
        int* top;
        int positions, rows;
        if (c == kCommandItems) {
            top = &v_.itemListTop;
            positions = kItemListPositions;
            rows = kItemListRows;
        } else if (c == kCommandMagic && MemberPresent()) {
            top = &v_.magicListTop[Member()];
            positions = kMagicListPositions;
            rows = kMagicListRows;
        } else {
            return;
        }
        StepScrolledList(*top, m_.rowCursor, Second(m_.rowRepeat, keys_.upDown), positions, rows);
        // The step is taken before the page button is looked at: with it held, left and right turn
        // pages and the column stays where it is.
        const int d = First(m_.columnRepeat, keys_.leftRight);
        if (keys_.page)
            *top = PageListTop(*top, d, positions, rows);
        else
            m_.columnCursor = WrapCursor(m_.columnCursor, d, kListColumns);
    }

    void MoveEquipmentList(int c) {
        if (c != kCommandEquipment || !Shown(m_.targetWindow) || !MemberPresent()) return;
        // This list scrolls with the same itemListTop as the items page; releasing the page sets
        // it to 0, so neither inherits the other's position.
        StepScrolledList(v_.itemListTop, m_.targetCursor, Second(m_.targetRepeat, keys_.upDown),
                         kEquipListPositions, kEquipListRows);
        const int d = First(m_.targetColumnRepeat, keys_.leftRight);
        if (keys_.page)
            v_.itemListTop = PageListTop(v_.itemListTop, d, kEquipListPositions, kEquipListRows);
        else
            m_.targetColumn = WrapCursor(m_.targetColumn, d, kListColumns);
    }

    void MovePageRows(int c) {
        if (!Shown(m_.pageWindow)) return;
        if (c == kCommandOrder) {
            m_.rowCursor =
                WrapCursor(m_.rowCursor, Second(m_.rowRepeat, keys_.upDown), kPartySlotCount);
        } else if (c == kCommandSettings) {
            m_.rowCursor =
                WrapCursor(m_.rowCursor, Second(m_.rowRepeat, keys_.upDown), kSettingsRows);
            const int d = First(m_.columnRepeat, keys_.leftRight);
            if (d != 0) {
                // Read after the row has moved, so a diagonal press changes the value of the new
                // row and not the old one.
                const int row = m_.rowCursor;
                int& value = view_.system->metrics.optionValues[row];
                value = StepSetting(value, d, row);
                m_.columnCursor = WrapCursor(m_.columnCursor, d, kSettingCounts[row]);
            }
        } else if (c == kCommandSave) {
            m_.rowCursor = WrapCursor(m_.rowCursor, Second(m_.rowRepeat, keys_.upDown), kSaveRows);
            m_.columnCursor =
                WrapCursor(m_.columnCursor, First(m_.columnRepeat, keys_.leftRight), kSaveColumns);
        }
    }

    CMenuVqDX& view_;
    MenuState& m_;
    GameVariables& v_;
    GameTables& t_;
    Keys keys_;
    FieldMenuStatics& s_;
};

}  // namespace

// Builds a fresh FieldMenuInput on each call, so all windows are stepped on one reading of the
// buttons.
int CMenuVqDX::HandleFieldMenuInput() {
    FieldMenuInput(*this).Run();
    return 1;
}

// Turns a released command window into a closed one. Other states are left alone, so calling it on
// every frame is harmless to an open menu.
int CMenuVqDX::ClearClosedMenu() {
    if (mapScene->menuState.commandWindow == kWindowReleased)
        mapScene->menuState.commandWindow = kWindowClosed;
    return 1;
}
