// The one protocol of every window outside battle: the state cycle with its
// open counter, key repeat, the confirm latch and the cursor pulse. Screens
// say when a window may open or close; the steps here do the rest.
#pragma once

class CXa2;
struct InputWords;
struct GameVariables;
struct MessageWriterState;

// WindowState.
constexpr int kWindowLocked = -1;
constexpr int kWindowClosed = 0;
constexpr int kWindowOpening = 1;
constexpr int kWindowOpened = 2;
constexpr int kWindowActive = 4;
constexpr int kWindowBusy = 5;
constexpr int kWindowClosing = 8;
constexpr int kWindowReleased = 16;

// Button bits of InputWords::buttons.
constexpr int kConfirmButton = 1;
constexpr int kCancelButton = 2;
constexpr int kMenuButton = 4;
constexpr int kPageButton = 8;

constexpr int kWindowSound = 0;  // the protocol's only sound effect
constexpr int kRepeatIdle = 48;
constexpr int kPulseTop = 128;

// Drawn in states 1..16; a locked window (-1) is not.
inline bool IsWindowShown(int state) {
    return static_cast<unsigned>(state) - 1u < static_cast<unsigned>(kWindowReleased);
}

// What the screen says about one window this frame.
struct WindowRule {
    bool open = false;        // in state 0: its opening condition holds
    bool openSound = false;   // sound 0 when it opens
    bool openHeld = false;    // its opening button is still held (state 2 waits)
    bool close = false;       // in state 4: its cancel condition holds
    bool closeSound = false;  // sound 0 when it starts closing
    bool releaseUp = false;   // in state 16: its release buttons are all up
};

// What one step did, so that the screen can do its resets.
enum class WindowEvent {
    None,
    OpenStarted,   // 0 -> 1, counter 1
    Opening,       // counter up by 1
    Opened,        // counter at 8: state 2
    Activated,     // 2 -> 4
    CloseStarted,  // 4 -> 8, counter down by 1
    Closing,       // counter down by 1
    Closed,        // counter at 0: state 16 (closing-end resets)
    Released,      // 16 -> 0 (release resets)
};

// One step of a window: at most one of open, opened, close and release
// applies, opening and closing going on in the frame they start.
WindowEvent StepWindow(int& state, int& openCounter, const WindowRule& rule, CXa2* sound);

// Which of a direction pair the player holds this frame.
struct DirectionPair {
    bool first;   // up or left: wins when both are held
    bool second;  // down or right
};

// Key repeat of one cursor: -1 (first of the pair), +1 or 0. A held direction
// moves at once, again after 48 frames, then every 3 frames; nothing moves
// while confirm is held. phase is the flag of the cursor's group.
int StepRepeat(int& counter, bool& phase, DirectionPair pair, bool confirmHeld);

// A cursor over n values moved by delta, wrapping at both ends.
int WrapCursor(int cursor, int delta, int n);

// A party cursor over the present members (not `absent`): the next or
// previous present position, wrapping from the last present one to the first
// and back. delta is -1, 0 or +1.
int StepPartyCursor(int cursor, int delta, const GameVariables& vars);
// The first present party position, or `none` when nobody is present.
int FirstPresentMember(const GameVariables& vars, int none = 0);

// Entries per row of every scrolled list.
constexpr int kListColumns = 3;

// A list of `positions` entries shown `rows` rows of 3 at a time: the list
// top (a multiple of 3, 0 .. positions - 3 x rows) and the row cursor. Up on
// the first row scrolls the top, at top 0 it wraps to the last page's last
// row; down on the last row scrolls, at the last page it wraps to the start.
void StepScrolledList(int& top, int& row, int delta, int positions, int rows);
// Paging: the top moved by one page (rows x 3) per delta, clamped to the
// first and the last page's top.
int PageListTop(int top, int delta, int positions, int rows);

// The throb of cursor bars: 0, 4, ..., 128, ..., 4, 0 over 64 frames, with
// the stepping screen's own direction flag.
void StepPulse(int& pulse, bool& falling);

// One action per press: true once for a confirm press (it sets the latch).
bool TakeConfirm(InputWords& in);
// Clears the confirm latch while confirm is up.
void ReleaseConfirmLatch(InputWords& in);

// Restarts the typewriter so that the next description is typed afresh.
void RestartMessageWriter(MessageWriterState& writer);
