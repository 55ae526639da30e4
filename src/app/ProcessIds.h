// The process and window-thread ids start-up takes; the dice seed from them.
#pragma once
#include <cstdint>

extern uint32_t processId;
extern uint32_t windowThreadId;
