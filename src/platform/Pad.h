// Game pads read like XInput: users 0..3, a state with a packet number and the
// gamepad's buttons, triggers and thumb axes. SDL's GameController API below.
#pragma once
#include <cstdint>

namespace plat {

constexpr int kPadUserCount = 4;
constexpr uint32_t kPadSuccess = 0;
constexpr uint32_t kPadNotConnected = 1167;  // ERROR_DEVICE_NOT_CONNECTED

// Button word bits.
constexpr uint16_t kPadDpadUp = 0x0001;
constexpr uint16_t kPadDpadDown = 0x0002;
constexpr uint16_t kPadDpadLeft = 0x0004;
constexpr uint16_t kPadDpadRight = 0x0008;
constexpr uint16_t kPadStart = 0x0010;
constexpr uint16_t kPadBack = 0x0020;
constexpr uint16_t kPadLeftThumb = 0x0040;
constexpr uint16_t kPadRightThumb = 0x0080;
constexpr uint16_t kPadLeftShoulder = 0x0100;
constexpr uint16_t kPadRightShoulder = 0x0200;
constexpr uint16_t kPadA = 0x1000;
constexpr uint16_t kPadB = 0x2000;
constexpr uint16_t kPadX = 0x4000;
constexpr uint16_t kPadY = 0x8000;

struct PadGamepad {
    uint16_t buttons;
    uint8_t leftTrigger;
    uint8_t rightTrigger;
    int16_t thumbLX;
    int16_t thumbLY;  // up is positive
    int16_t thumbRX;
    int16_t thumbRY;
};

struct PadReading {
    uint32_t packetNumber;  // changes whenever the gamepad's state changes
    PadGamepad gamepad;
};

// Fills out and returns kPadSuccess, or returns kPadNotConnected (out
// untouched) when no controller serves that user.
uint32_t GetPadState(int user, PadReading* out);

// Closes every opened controller (shutdown and tests).
void ClosePads();

}  // namespace plat
