// The fighting values a battler takes from its character or monster: at the
// battle's set-up, and again whenever its raised or lowered stats fall back.
#pragma once

struct PartyBattler;
struct EnemyBattler;
struct CharacterRecord;
struct MonsterStats;

void LoadBattlerStats(PartyBattler& b, const CharacterRecord& ch);
void LoadBattlerStats(EnemyBattler& b, const MonsterStats& s);
