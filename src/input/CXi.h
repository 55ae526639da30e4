// Keyboard and game-pad input: once per main-loop iteration the keyboard is
// copied into System's key snapshot and folded, with pad 0 when the pad is the
// selected device, into the direction and button words.
#pragma once
#include <cstdint>

#include "platform/Pad.h"

class System;

// InputDirections.
constexpr int kDirUp = 1;
constexpr int kDirDown = 2;
constexpr int kDirLeft = 4;
constexpr int kDirRight = 8;

constexpr int kInputKeyboard = 0;
constexpr int kInputKeyboardAndPad = 1;

constexpr uint8_t kKeyDown = 0x80;  // a keyState byte for a key that is down

struct PadState {
    plat::PadReading state;
    uint8_t connected;  // cleared for good once the pad reports itself missing
};

class CXi {
  public:
    CXi();
    virtual ~CXi();
    CXi(const CXi&) = delete;
    CXi& operator=(const CXi&) = delete;

    void AttachSystem(System* sys);
    void Poll();
    void PollPads();

    System* system;
    PadState pads[plat::kPadUserCount];

  private:
    void ReadPad(int user);
};
