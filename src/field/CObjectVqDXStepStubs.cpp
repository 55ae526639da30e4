// Placeholders until collision and non-player walking are in.
#include "field/CObjectVqDX.h"

void CObjectVqDX::CheckMapActorStep(int) {}
int CObjectVqDX::ThinkMapActor(ActorCommand*) {
    return 0;
}
