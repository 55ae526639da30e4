// Attribute codes (0..25) of items, magic and monsters and the masks of the
// battlers' attribute words they stand for.
#pragma once
#include <cstdint>

constexpr int kAttributeCodeCount = 26;
constexpr int kLastActionCode = 20;  // codes above name defences only

// Word 0 (the current action): the mask of codes 1..20, and nothing for every
// other code, so an action never carries a mask it does not name.
uint32_t ActionCodeMask(int code);
// Words 1 to 3 (weak, resist, nullify): the mask of codes 0..25, nothing for
// a code outside the table.
uint32_t DefenceCodeMask(int code);
