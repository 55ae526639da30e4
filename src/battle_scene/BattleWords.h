// The words a pop-up can show: nine cells each, right-aligned with leading
// blanks.
#pragma once

constexpr int kBattleWordCount = 24;
constexpr int kBattleWordUnits = 12;

// The ailment words come first, in the order of the elements 14..20.
enum BattleWordId {
    kWordPoison = 0,
    kWordSilence = 5,
    kWordPowUp = 7,
    kWordRelease = 17,
    kWordGuard = 20,
    kWordEscape = 21,
    kWordNoPower = 22,
    kWordNoAction = 23,
};

inline constexpr char16_t BattleWordTable[kBattleWordCount][kBattleWordUnits] = {
    u"   Poison", u"Paralysis", u"    Sleep", u"Confusion", u"    Stone", u"  Silence",
    u"     Down", u"    PowUp", u"    DefUp", u"   SpdUp",  u" MgcPowUp", u" MgcDefUp",
    u"   PowDwn", u"   DefDwn", u"   SpdDwn", u" MgcPwDwn", u" MgcDfDwn", u" release!",
    u" invalid!", u" reflect!", u"  guard!!", u" escape!!", u" MgcNoPow", u" NoAction",
};

inline constexpr char16_t kMissText[] = u"   miss!!";
