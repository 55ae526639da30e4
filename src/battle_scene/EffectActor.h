// The acting battler as the effect animation sees it: who casts, with which
// action slot, what it uses and where it and its target stand.
#pragma once

class BattleSceneEntity;

struct EffectActor {
    bool isMember = true;
    int index = 0;  // party position or enemy slot
    int slot = 0;   // action slot
    int magicId = 0;
    int itemId = 0;
    int ownSide = 0;
    int allTargets = 0;
    int foeTarget = 0;   // a battler of the other side, inside its side's range
    int allyTarget = 0;  // a battler of the own side, inside its side's range
    int casterX = 0, casterY = 0;
    int targetX = 0, targetY = 0;  // screen position of the one target

    // The action hits every party member: a member's own-side or an enemy's
    // other-side all-target action.
    bool HitsWholeParty() const { return allTargets == 1 && (ownSide == 1) == isMember; }
};

// actorId below the party count is that member, any other value the enemy in
// actorEnemyIndex; indices out of their range fall back to 0.
EffectActor ActingBattler(const BattleSceneEntity& battle);
