// What the open field menu keeps consistent every frame: the party's pools,
// KO flags, levels, learning and maxima, and the caps on counts and
// experience.
#pragma once

class MapSceneEntity;

// Over every party position, absent members included: pools lowered to the
// maxima (of the previous frame) and the KO flag for living members, then
// level and learning, then the level values and the maxima.
void UpkeepParty(MapSceneEntity& world);
// Counts of the first 304 entries at most 99; experience at most 999,999,999;
// no negative experience to the next level.
void ApplyCaps(MapSceneEntity& world);
