// The packed 65,536-byte save file and its unpacked slot image.
#pragma once
#include <cstddef>

#include "data/SaveSlotImage.h"

namespace savefile {

constexpr size_t kFileBytes = 65536;

// Unpacks a whole (zero-padded) file. Bytes widen without sign.
void Unpack(const unsigned char* file, SaveSlotImage& image);
// Packs the image at the file's offsets, the event flags last; the rest stays
// as the buffer held it.
void Pack(const SaveSlotImage& image, unsigned char* file);
// True when every id, count and party byte lies inside the tables it indexes
// (the entry count within the entries the file holds),
// the HP, EN and MP lie between 0 and the largest maximum a character can
// have, the row, status and absent bytes are 0 or 1 and the player's cell
// lies inside the largest map.
bool IsValid(const SaveSlotImage& image);
// True for an image that was cleared, not read from a file.
bool IsEmpty(const SaveSlotImage& image);

}  // namespace savefile
