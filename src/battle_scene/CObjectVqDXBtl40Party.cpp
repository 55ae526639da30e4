// The party's battle state written back into the characters, and the HUD
// lines of the party window.
#include <cstdio>

#include "battle/BattleTerms.h"
#include "battle_scene/CObjectVqDXBtl40.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

constexpr int kHudLinesPerMember = 3;
// Has the width of a line of short numbers: three characters of label, five, a slash and five make
// fourteen.
constexpr char kBlankLine[] = "              ";  // fourteen blanks

// Cuts the text to leave room for a terminator and zero-fills the rest, so the line ends in zero
// even when cut and keeps no tail of a longer earlier text.
void SetLine(char16_t* line, const char* text) {
    int i = 0;
    for (; text[i] != 0 && i < kHudLineUnits - 1; ++i) line[i] = static_cast<char16_t>(text[i]);
    for (; i < kHudLineUnits; ++i) line[i] = 0;
}

}  // namespace

void CObjectVqDXBtl40::WriteBackParty() {
    GameVariables& v = mapScene->GetVariables();
    for (int m = 0; m < kPartyCount; ++m) {
        // Battlers are indexed by party position, characters by the id found there; an id out of
        // range means there is no record to write to.
        const int c = v.partyOrder[m];
        if (c < 0 || c >= kCharacterCount) continue;
        PartyBattler& b = battleScene->partyBattlers[m];
        CharacterRecord& ch = mapScene->GetCharacters()[c];
        ch.hp = b.hp;
        ch.en = b.en;
        ch.mp = b.mp;
        // Must come before the status copy below, which reads down and not knockedOut.
        b.down = b.knockedOut;
        ch.status[kKnockedOut] = b.down;
        ch.status[kPoison] = b.poisoned;
        ch.status[kStone] = b.stoned;
        ch.status[kSilence] = b.silenced;
        ch.backRow = b.backRow;
    }
}

void CObjectVqDXBtl40::WriteHudLines() {
    GameVariables& v = mapScene->GetVariables();
    for (int m = 0; m < kPartyCount; ++m) {
        const int c = v.partyOrder[m];
        auto line = [&v, m](int k) { return v.HudLines[kHudLinesPerMember * m + 1 + k]; };
        const bool present = c >= 0 && c < kCharacterCount && v.absent[c] == 0;
        if (!present) {
            for (int k = 0; k < kHudLinesPerMember; ++k) SetLine(line(k), kBlankLine);
            continue;
        }
        const PartyBattler& b = battleScene->partyBattlers[m];
        char text[kHudLineUnits];
        std::snprintf(text, sizeof text, "HP %5d/%5d", b.hp, b.maxHp);
        SetLine(line(0), text);
        std::snprintf(text, sizeof text, "EN %5d/%5d", b.en, b.maxEn);
        SetLine(line(1), text);
        std::snprintf(text, sizeof text, "MP %5d/%5d", b.mp, b.maxMp);
        SetLine(line(2), text);
    }
}
