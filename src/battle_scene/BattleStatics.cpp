/*
 * Holds the one BattleStatics object, built on the first call.
 */
#include "battle_scene/BattleStatics.h"

BattleStatics& Battle() {
    static BattleStatics statics;
    return statics;
}
