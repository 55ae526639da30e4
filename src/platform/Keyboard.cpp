/*
 * Turns SDL key events into per-key flags that can be polled by Windows virtual-key code.
 * StartKeyboard registers Watch, which hands key events to OnKey; OnKey picks a code, updates the
 * held and pressed flags, and then derives the generic Shift, Control and Alt codes from their
 * left and right sides. GetAsyncKeyState reads the flags and uses up the pressed one. The queries
 * work without the watch, but then report every key as up.
 */
#include "platform/Keyboard.h"

#include <SDL.h>

#include <array>
#include <atomic>

namespace plat {
namespace {

// Generic modifier codes, down while either side is.
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12;
constexpr int kVkLShift = 0xA0;
constexpr int kVkRShift = 0xA1;
constexpr int kVkLControl = 0xA2;
constexpr int kVkRControl = 0xA3;
constexpr int kVkLMenu = 0xA4;
constexpr int kVkRMenu = 0xA5;

// Pairs a physical key with its code; several keys may share one, as Return and keypad Enter do
// with 0x0D.
struct ScanToVk {
    SDL_Scancode scan;
    uint8_t vk;
};

// Keys by physical position (US layout), for keys whose code does not depend
// on the layout. Letters are taken from the layout when it gives a Latin one.
constexpr ScanToVk kScanTable[] = {
    {SDL_SCANCODE_BACKSPACE, 0x08},
    {SDL_SCANCODE_TAB, 0x09},
    {SDL_SCANCODE_CLEAR, 0x0C},
    {SDL_SCANCODE_RETURN, 0x0D},
    {SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_LANG1, 0x15},
    {SDL_SCANCODE_LANG2, 0x19},
    {SDL_SCANCODE_ESCAPE, 0x1B},
    {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_HOME, 0x24},
    {SDL_SCANCODE_LEFT, 0x25},
    {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_RIGHT, 0x27},
    {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_SELECT, 0x29},
    {SDL_SCANCODE_EXECUTE, 0x2B},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDL_SCANCODE_INSERT, 0x2D},
    {SDL_SCANCODE_DELETE, 0x2E},
    {SDL_SCANCODE_HELP, 0x2F},
    {SDL_SCANCODE_0, 0x30},
    {SDL_SCANCODE_1, 0x31},
    {SDL_SCANCODE_2, 0x32},
    {SDL_SCANCODE_3, 0x33},
    {SDL_SCANCODE_4, 0x34},
    {SDL_SCANCODE_5, 0x35},
    {SDL_SCANCODE_6, 0x36},
    {SDL_SCANCODE_7, 0x37},
    {SDL_SCANCODE_8, 0x38},
    {SDL_SCANCODE_9, 0x39},
    {SDL_SCANCODE_A, 0x41},
    {SDL_SCANCODE_B, 0x42},
    {SDL_SCANCODE_C, 0x43},
    {SDL_SCANCODE_D, 0x44},
    {SDL_SCANCODE_E, 0x45},
    {SDL_SCANCODE_F, 0x46},
    {SDL_SCANCODE_G, 0x47},
    {SDL_SCANCODE_H, 0x48},
    {SDL_SCANCODE_I, 0x49},
    {SDL_SCANCODE_J, 0x4A},
    {SDL_SCANCODE_K, 0x4B},
    {SDL_SCANCODE_L, 0x4C},
    {SDL_SCANCODE_M, 0x4D},
    {SDL_SCANCODE_N, 0x4E},
    {SDL_SCANCODE_O, 0x4F},
    {SDL_SCANCODE_P, 0x50},
    {SDL_SCANCODE_Q, 0x51},
    {SDL_SCANCODE_R, 0x52},
    {SDL_SCANCODE_S, 0x53},
    {SDL_SCANCODE_T, 0x54},
    {SDL_SCANCODE_U, 0x55},
    {SDL_SCANCODE_V, 0x56},
    {SDL_SCANCODE_W, 0x57},
    {SDL_SCANCODE_X, 0x58},
    {SDL_SCANCODE_Y, 0x59},
    {SDL_SCANCODE_Z, 0x5A},
    {SDL_SCANCODE_LGUI, 0x5B},
    {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D},
    {SDL_SCANCODE_SLEEP, 0x5F},
    {SDL_SCANCODE_KP_0, 0x60},
    {SDL_SCANCODE_KP_1, 0x61},
    {SDL_SCANCODE_KP_2, 0x62},
    {SDL_SCANCODE_KP_3, 0x63},
    {SDL_SCANCODE_KP_4, 0x64},
    {SDL_SCANCODE_KP_5, 0x65},
    {SDL_SCANCODE_KP_6, 0x66},
    {SDL_SCANCODE_KP_7, 0x67},
    {SDL_SCANCODE_KP_8, 0x68},
    {SDL_SCANCODE_KP_9, 0x69},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_COMMA, 0x6C},
    {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_F1, 0x70},
    {SDL_SCANCODE_F2, 0x71},
    {SDL_SCANCODE_F3, 0x72},
    {SDL_SCANCODE_F4, 0x73},
    {SDL_SCANCODE_F5, 0x74},
    {SDL_SCANCODE_F6, 0x75},
    {SDL_SCANCODE_F7, 0x76},
    {SDL_SCANCODE_F8, 0x77},
    {SDL_SCANCODE_F9, 0x78},
    {SDL_SCANCODE_F10, 0x79},
    {SDL_SCANCODE_F11, 0x7A},
    {SDL_SCANCODE_F12, 0x7B},
    {SDL_SCANCODE_F13, 0x7C},
    {SDL_SCANCODE_F14, 0x7D},
    {SDL_SCANCODE_F15, 0x7E},
    {SDL_SCANCODE_F16, 0x7F},
    {SDL_SCANCODE_F17, 0x80},
    {SDL_SCANCODE_F18, 0x81},
    {SDL_SCANCODE_F19, 0x82},
    {SDL_SCANCODE_F20, 0x83},
    {SDL_SCANCODE_F21, 0x84},
    {SDL_SCANCODE_F22, 0x85},
    {SDL_SCANCODE_F23, 0x86},
    {SDL_SCANCODE_F24, 0x87},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_LSHIFT, kVkLShift},
    {SDL_SCANCODE_RSHIFT, kVkRShift},
    {SDL_SCANCODE_LCTRL, kVkLControl},
    {SDL_SCANCODE_RCTRL, kVkRControl},
    {SDL_SCANCODE_LALT, kVkLMenu},
    {SDL_SCANCODE_RALT, kVkRMenu},
    {SDL_SCANCODE_AC_BACK, 0xA6},
    {SDL_SCANCODE_AC_FORWARD, 0xA7},
    {SDL_SCANCODE_AC_REFRESH, 0xA8},
    {SDL_SCANCODE_AC_STOP, 0xA9},
    {SDL_SCANCODE_AC_SEARCH, 0xAA},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xAB},
    {SDL_SCANCODE_AC_HOME, 0xAC},
    {SDL_SCANCODE_MUTE, 0xAD},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xAF},
    {SDL_SCANCODE_AUDIONEXT, 0xB0},
    {SDL_SCANCODE_AUDIOPREV, 0xB1},
    {SDL_SCANCODE_AUDIOSTOP, 0xB2},
    {SDL_SCANCODE_AUDIOPLAY, 0xB3},
    {SDL_SCANCODE_MAIL, 0xB4},
    {SDL_SCANCODE_MEDIASELECT, 0xB5},
    {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE},
    {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_INTERNATIONAL1, 0xC1},
};

// Turns the table into an array indexed by scancode, so a lookup needs no search. Positions the
// table does not list stay 0, which the rest of the code takes as "no code".
std::array<uint8_t, SDL_NUM_SCANCODES> BuildScanMap() {
    std::array<uint8_t, SDL_NUM_SCANCODES> map{};
    for (const ScanToVk& e : kScanTable) map[e.scan] = e.vk;
    return map;
}

const std::array<uint8_t, SDL_NUM_SCANCODES> kScanMap = BuildScanMap();

// Atomic because SDL may run an event watch on another thread than the one asking for key states.
std::array<std::atomic<bool>, kVirtualKeyCount> held{};
// Set when a key goes down and cleared by the query that reports it, not by the release; this is
// what keeps a short tap visible.
std::array<std::atomic<bool>, kVirtualKeyCount> pressed{};
// The code each physical key went down as, so its release lifts the same code
// even if the layout changed meanwhile.
std::array<uint8_t, SDL_NUM_SCANCODES> downAs{};
bool watching = false;

// Letters follow the layout: the key that types "c" gives 0x41 + 2 = 0x43 wherever it sits. Other
// keys go by position, and 0 means the key has no code.
int VkFor(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return kVkA + (key.sym - SDLK_a);
    if (key.scancode < 0 || key.scancode >= SDL_NUM_SCANCODES) return 0;
    return kScanMap[key.scancode];
}

// Keeps the generic code held until both sides are up: with both Shift keys down, releasing the
// left one leaves kVkShift held.
void UpdateGeneric(int generic, int left, int right) {
    held[generic] = held[left].load() || held[right].load();
}

void OnKey(const SDL_KeyboardEvent& ev) {
    SDL_Scancode scan = ev.keysym.scancode;
    // The scancode indexes downAs below, so one outside the array must be dropped here.
    if (scan < 0 || scan >= SDL_NUM_SCANCODES) return;
    if (ev.type == SDL_KEYDOWN) {
        // A repeated key-down keeps the code of the first one, even if the layout changed while
        // the key was held.
        int vk = downAs[scan] != 0 ? downAs[scan] : VkFor(ev.keysym);
        if (vk == 0) return;
        downAs[scan] = static_cast<uint8_t>(vk);
        // Auto-repeat sends more key-downs while the key is held; testing held first keeps them
        // from counting as new presses.
        if (!held[vk]) pressed[vk] = true;
        held[vk] = true;
        // The generic press has to be noted before UpdateGeneric runs, since that sets the generic
        // held flag tested here. Pressing the second Shift while the first is down is thus no new
        // press of kVkShift.
        if (vk == kVkLShift || vk == kVkRShift) {
            if (!held[kVkShift]) pressed[kVkShift] = true;
        } else if (vk == kVkLControl || vk == kVkRControl) {
            if (!held[kVkControl]) pressed[kVkControl] = true;
        } else if (vk == kVkLMenu || vk == kVkRMenu) {
            if (!held[kVkMenu]) pressed[kVkMenu] = true;
        }
    } else {
        int vk = downAs[scan];
        // No code was noted for this key, for instance because it went down before the watch was
        // installed, so there is nothing to lift.
        if (vk == 0) return;
        downAs[scan] = 0;
        held[vk] = false;
    }
    UpdateGeneric(kVkShift, kVkLShift, kVkRShift);
    UpdateGeneric(kVkControl, kVkLControl, kVkRControl);
    UpdateGeneric(kVkMenu, kVkLMenu, kVkRMenu);
}

// Sees events as they are added to SDL's queue, before the program takes them out. SDL ignores a
// watch's return value, so the events go on as usual.
int SDLCALL Watch(void*, SDL_Event* ev) {
    if (ev->type == SDL_KEYDOWN || ev->type == SDL_KEYUP) OnKey(ev->key);
    return 0;
}

void Forget() {
    for (int i = 0; i < kVirtualKeyCount; ++i) {
        held[i] = false;
        pressed[i] = false;
    }
    downAs.fill(0);
}

}  // namespace

bool StartKeyboard() {
    if (watching) return true;
    // Without the event loop there is nothing to watch yet; a later call retries.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    // Cleared before the watch is added, so that no fresh event is wiped.
    Forget();
    SDL_AddEventWatch(Watch, nullptr);
    watching = true;
    return true;
}

void StopKeyboard() {
    if (!watching) return;
    // The watch goes first; an event arriving after Forget could otherwise leave a key marked as
    // held.
    SDL_DelEventWatch(Watch, nullptr);
    watching = false;
    Forget();
}

int16_t GetAsyncKeyState(int vk) {
    if (vk < 0 || vk >= kVirtualKeyCount) return 0;
    int16_t state = 0;
    // Reads and clears in one step, so a press is reported once. A key tapped between queries
    // gives 0x0001 and then 0; one still held gives 0x8001 and then 0x8000.
    if (pressed[vk].exchange(false)) state |= kKeyPressedBit;
    if (held[vk]) state |= kKeyHeldBit;
    return state;
}

}  // namespace plat
