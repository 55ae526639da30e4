// The area's binary files as bytes: the map, the actor pages and the
// formations. Kept apart from file access so every byte pattern can be fed in.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/GameVariables.h"
#include "data/MapActor.h"

namespace scenariofile {

constexpr size_t kMapHeaderBytes = 20;
constexpr int kMapPlaneCount = 19;
constexpr int kStartCellPlane = 18;
// The tile window draws 28 columns and 17 rows.
constexpr int kMinMapColumns = 28;
constexpr int kMinMapRows = 17;
// The largest map taken: its pixel coordinates (48 per cell) and the offsets
// into its 19 planes stay well inside an int.
constexpr int kMaxMapColumns = 4096;
constexpr int kMaxMapRows = 4096;

constexpr size_t kPageRecordBytes = 256;
constexpr size_t kPageReadBytes = 262144;
constexpr size_t kFormationRecordBytes = 256;
constexpr size_t kFormationReadBytes = 65536;

// Width, height and a new plane buffer (new[]) from a whole map file. False,
// with `out` untouched, for a size below the drawn window, above the largest
// map or past the file.
bool ParseMap(const unsigned char* bytes, size_t size, MapPlanes& out);

// Page `page` of every actor from a zero-padded buffer of kPageReadBytes.
void FillActorPage(const unsigned char* records, int page, MapActor* actors);

// All formations from a zero-padded buffer of kFormationReadBytes.
void FillFormations(const unsigned char* records, GameVariables& vars);

}  // namespace scenariofile
