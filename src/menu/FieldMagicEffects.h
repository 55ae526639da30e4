// What a spell does when cast from the field menu.
#pragma once

class MapSceneEntity;
class RollSource;
struct CharacterRecord;

// Magic kinds with a field effect. The field numbers two of the cures the other
// way round from the battle (7 Silence, 9 Confusion), hence a type of its own.
enum FieldMagicKind {
    kMagicHeal = 1,
    kMagicRestoreMp = 3,
    kMagicCurePoison = 4,
    kMagicCureParalysis = 5,
    kMagicCureSleep = 6,
    kMagicCureSilence = 7,
    kMagicCureStone = 8,
    kMagicCureConfusion = 9,
    kMagicCureAilments = 10,
    kMagicRevive = 11,
    kMagicFullRevive = 12,
};

// `strength` is the caster's fourth growth-times-level value. False when the
// spell does not apply (nothing changed). Revives draw their dice from `dice`.
bool CastOnMember(CharacterRecord& t, int kind, int power, int strength, RollSource& dice);
// Over the present party; each revived member draws his own die.
bool CastOnParty(MapSceneEntity& world, int kind, int power, int strength, RollSource& dice);
// Magic ids that always act on the whole party.
bool IsPartyWideMagic(int magicId);
