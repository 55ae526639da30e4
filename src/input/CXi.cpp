/*
 * Samples the keys once and turns that snapshot into the direction and button words held by
 * System. Poll clears and refills rt.keyState, and both device branches read it instead of asking
 * the keyboard again. With the pad selected, ReadPad refreshes pads[0] first, and the two sources
 * are merged bit by bit. AttachSystem must come before the first Poll, which uses system without a
 * null check.
 */
#include "input/CXi.h"

#include <cstring>

#include "app/System.h"
#include "platform/Keyboard.h"

namespace {

constexpr int kDirectionCount = 4;
constexpr int kMappedButtonCount = 4;  // buttons 1, 2, 4, 8 may come from the pad
constexpr int kPadButtonShiftLimit = 4;

struct KeyBit {
    int vk;
    int bit;
};

constexpr KeyBit kDirectionKeys[] = {
    {plat::kVkUp, kDirUp},
    {plat::kVkDown, kDirDown},
    {plat::kVkLeft, kDirLeft},
    {plat::kVkRight, kDirRight},
};

// InputButtons by key; the first four may also come from the pad.
constexpr KeyBit kButtonKeys[] = {
    {plat::kVkZ, 1},  {plat::kVkX, 2},  {plat::kVkA, 4},  {plat::kVkS, 8},
    {plat::kVkC, 16}, {plat::kVkV, 32}, {plat::kVkD, 64}, {plat::kVkF, 128},
};

// Same order as kDirectionKeys: Poll reads both tables with one index, so reordering one alone
// would cross the directions.
constexpr uint16_t kPadDirectionBits[] = {
    plat::kPadDpadUp,
    plat::kPadDpadDown,
    plat::kPadDpadLeft,
    plat::kPadDpadRight,
};

// The pad button a padButtonMap byte names: A, B, X, Y for 0..3, none beyond.
uint16_t PadButtonFor(uint8_t m) {
    // A byte of 2 gives kPadA << 2, which is X. The 0 for larger bytes matches no pad bit, so that
    // button is left to its key.
    return m < kPadButtonShiftLimit ? static_cast<uint16_t>(plat::kPadA << m) : 0;
}

}  // namespace

CXi::CXi() : system(nullptr) {
    std::memset(pads, 0, sizeof pads);
    // Starts at 1 because ReadPad skips a slot marked 0 and would never ask for it.
    for (PadState& p : pads) p.connected = 1;
}

CXi::~CXi() {
    plat::StopKeyboard();
}

void CXi::AttachSystem(System* sys) {
    system = sys;
}

void CXi::ReadPad(int user) {
    PadState& pad = pads[user];
    if (pad.connected == 0) return;
    if (plat::GetPadState(user, &pad.state) == plat::kPadNotConnected) {
        pad.connected = 0;
        // A pad pulled out while a button was held must not leave it held.
        pad.state.gamepad.buttons = 0;
    }
}

void CXi::Poll() {
    plat::StartKeyboard();
    RuntimeState& rt = system->GetRuntime();
    InputWords& in = system->GetInputWords();

    // The loop below writes just the keys that are down, so released ones must be cleared here.
    std::memset(rt.keyState, 0, sizeof rt.keyState);
    for (int vk = 0; vk < kKeyStateCount; ++vk) {
        if (plat::GetAsyncKeyState(vk) != 0) rt.keyState[vk] = kKeyDown;
    }
    auto down = [&rt](int vk) { return rt.keyState[vk] != 0; };

    if (in.inputDevice == kInputKeyboard) {
        int directions = 0;
        for (const KeyBit& k : kDirectionKeys) {
            if (down(k.vk)) directions |= k.bit;
        }
        int buttons = 0;
        for (const KeyBit& k : kButtonKeys) {
            if (down(k.vk)) buttons |= k.bit;
        }
        in.directions = directions;
        in.buttons = buttons;
    } else if (in.inputDevice == kInputKeyboardAndPad) {
        uint16_t mapped[kMappedButtonCount];
        for (int i = 0; i < kMappedButtonCount; ++i) mapped[i] = PadButtonFor(in.padButtonMap[i]);
        ReadPad(0);
        // Once the pad is missing this word is 0, and the keys work alone.
        uint16_t padWord = pads[0].state.gamepad.buttons;
        int directions = 0;
        for (int i = 0; i < kDirectionCount; ++i) {
            if (down(kDirectionKeys[i].vk) || (padWord & kPadDirectionBits[i]) != 0)
                directions |= kDirectionKeys[i].bit;
        }
        int buttons = 0;
        for (int i = 0; i < kMappedButtonCount; ++i) {
            if (down(kButtonKeys[i].vk) || (padWord & mapped[i]) != 0)
                buttons |= kButtonKeys[i].bit;
        }
        in.directions = directions;
        in.buttons = buttons;
    }
}

void CXi::PollPads() {
    for (int user = 0; user < plat::kPadUserCount; ++user) ReadPad(user);
}
