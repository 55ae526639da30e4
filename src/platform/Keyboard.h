// The keyboard as the program queries it: 256 keys in Windows virtual-key
// numbering, read like GetAsyncKeyState. Filled from SDL key events by an event
// watch, so a key tapped and released between two queries still reads as down.
#pragma once
#include <cstdint>

namespace plat {

// Virtual-key codes the program names.
constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkRight = 0x27;
constexpr int kVkDown = 0x28;
constexpr int kVkA = 0x41;
constexpr int kVkC = 0x43;
constexpr int kVkD = 0x44;
constexpr int kVkF = 0x46;
constexpr int kVkS = 0x53;
constexpr int kVkV = 0x56;
constexpr int kVkX = 0x58;
constexpr int kVkZ = 0x5A;

constexpr int kVirtualKeyCount = 256;
constexpr int16_t kKeyHeldBit = static_cast<int16_t>(0x8000);
constexpr int16_t kKeyPressedBit = 0x0001;

// Installs the event watch (idempotent). False while SDL's event subsystem is
// not running; call again later.
bool StartKeyboard();
// Removes the watch and forgets every key.
void StopKeyboard();

// kKeyHeldBit while the key is held, plus kKeyPressedBit when it went down since
// the previous query of the same key; 0 for a code outside 0..255.
int16_t GetAsyncKeyState(int vk);

}  // namespace plat
