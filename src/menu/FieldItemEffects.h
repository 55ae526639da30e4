// What an item does when used from the field menu.
#pragma once
#include "data/ItemUseType.h"

class MapSceneEntity;
class RollSource;
struct CharacterRecord;

// The effect on one member; false when it does not apply (nothing changed).
// A revive draws its 0..8 die from `dice`.
bool UseItemOnMember(CharacterRecord& t, int useType, int power, RollSource& dice);
// The party forms (19 and 20) over the present members; false when nobody
// would be helped.
bool UseItemOnParty(MapSceneEntity& world, int useType, int power);
