// The status page: every present member side by side, and the number lines,
// values and ailment icons it shares with the equipment page.
#include <cstdio>
#include <iterator>

#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/FieldMenu.h"
#include "render/TextureSlots.h"

namespace {

// Lays out the party side by side, one column of 176 pixels per slot, in separate passes for
// frames, texts and faces, numbers, and ailments. The slot decides where to draw, and the
// character that MemberAt gives for it decides what. Frames appear for every slot but contents
// just for members who are present, so an absent member leaves a gap and nobody moves up. The
// helpers that take one record and a position know nothing of the party, which lets another page
// use them.
constexpr int kColumnX = 304;
constexpr int kColumnW = 176;
constexpr int kColumnH = 720;
constexpr int kNameX = 320;
constexpr int kNameY = 8;
constexpr int kFirstValueLabel = 45;
constexpr int kLastValueLabel = 55;
// Puts label 45 at 20 * 45 - 432 = 468, the same height as kValuesY, so labels and values share
// their rows down to label 55 and value 10 at 668.
constexpr int kLabelY = -432;
constexpr int kRowPitch = 20;
constexpr int kFaceX = 348;
constexpr int kFacePitch = 174;  // not the column pitch
constexpr int kFaceY = 228;
constexpr int kFaceW = 32;
constexpr int kFaceH = 80;
constexpr int kFaceScale = 3;
constexpr int kFacesPerRow = 8;
constexpr int kLinesX = 312;
constexpr int kLinesY = 64;
constexpr int kValuesX = 388;
constexpr int kValuesY = 468;
constexpr int kAilmentsX = 306;
constexpr int kAilmentsY = 262;

constexpr int kLineUnits = 16;
constexpr int kValueUnits = 8;
constexpr int kPercentValues = 6;  // values from here on are percentages
constexpr int kGapAfterExp = 20;   // the pools stand one line lower
constexpr int kAilmentCell = 16;
constexpr int kAilmentSrcX = 96;
constexpr int kAilmentSize = 32;
// Less than the icon size, so neighbouring icons overlap by 4 pixels. Six of them end at 306 + 5 *
// 28 + 32 = 478, just inside the first column, which ends at 480.
constexpr int kAilmentPitch = 28;
constexpr int kAilmentCount = 6;

int Party(const GameVariables& v) {
    return v.partyCount < kPartySlotCount ? v.partyCount : kPartySlotCount;
}

}  // namespace

// Each format fills 16 units, as in 5 + 5 + 1 + 5 for the HP line, to match kLineUnits. A number
// too wide for its field lengthens the text, while the count passed on stays 16.
void DrawCharacterLines(CMenuVqDX& view, const CharacterRecord& c, int x, int y0) {
    char text[kHudLineUnits];
    auto line = [&](int k, int gap) {
        DrawNumberText(view, text, kLineUnits, x, y0 + kRowPitch * k + gap);
    };
    std::snprintf(text, sizeof text, "Level   %8d", c.level);
    line(0, 0);
    std::snprintf(text, sizeof text, "Exp %12d", c.exp);
    line(1, 0);
    std::snprintf(text, sizeof text, "ExpNext %8d", c.expToNext);
    line(2, 0);
    std::snprintf(text, sizeof text, "HP   %5d/%5d", c.hp, c.maxHp);
    line(3, kGapAfterExp);
    std::snprintf(text, sizeof text, "EN   %5d/%5d", c.en, c.maxEn);
    line(4, kGapAfterExp);
    std::snprintf(text, sizeof text, "MP   %5d/%5d", c.mp, c.maxMp);
    line(5, kGapAfterExp);
}

void DrawCharacterValues(CMenuVqDX& view, const CharacterRecord& c, int x, int y) {
    // The order must follow labels 45 to 55, and the percentages must stay last, from accuracy at
    // index 6 on.
    const int values[] = {c.growth[0],     c.growth[1], c.growth[2],   c.growth[3],
                          c.attack,        c.defence,   c.accuracy,    c.evasion,
                          c.magicAccuracy, c.resist,    c.criticalRate};
    for (int j = 0; j < static_cast<int>(std::size(values)); ++j) {
        char text[kHudLineUnits] = {};
        std::snprintf(text, sizeof text, j < kPercentValues ? "%8d" : "%7d%%", values[j]);
        DrawNumberText(view, text, kValueUnits, x, y + kRowPitch * j);
    }
}

// The place follows the ailment's index and not the number of icons shown: ailments 0 and 3 alone
// stand at x and x + 84.
void DrawAilmentIcons(CMenuVqDX& view, const CharacterRecord& c, int x, int y) {
    for (int a = 0; a < kAilmentCount; ++a)
        if (c.status[a] != 0)
            DrawSystemCell(view, kAilmentSrcX + kAilmentCell * a, 0, x + kAilmentPitch * a, y,
                           kAilmentSize, kAilmentSize);
}

void DrawStatusPageWindows(CMenuVqDX& view) {
    // The frames share one counter, pageOpen, so they grow together. The shop's confirm window
    // steps the same counter.
    MenuState& m = view.mapScene->menuState;
    for (int p = 0; p < kPartySlotCount; ++p)
        view.DrawWindowGrowing(kColumnX + kColumnW * p, 0, kColumnW, kColumnH, &m.pageOpen);
}

void DrawStatusPageTexts(CMenuVqDX& view) {
    const GameVariables& v = view.mapScene->vars;
    const CharacterNameTable& names = view.mapScene->tables.characterNames;
    const int n = Party(v);
    for (int p = 0; p < n; ++p)
        if (IsPresentAt(v, p)) {
            const int c = MemberAt(v, p);
            DrawGlyphText(view, names.Row(c), names.lengths[c], kNameX + kColumnW * p, kNameY);
        }
    for (int p = 0; p < n; ++p)
        if (IsPresentAt(v, p))
            for (int line = kFirstValueLabel; line <= kLastValueLabel; ++line)
                DrawSystemLine(view, line, kNameX + kColumnW * p, kRowPitch * line + kLabelY);
    for (int p = 0; p < n; ++p) {
        if (!IsPresentAt(v, p)) continue;
        const int c = MemberAt(v, p);
        // Faces stand eight to a row in the sheet: character 10 is read from 64, 80 and drawn
        // three times as large, 96 by 240.
        DrawSheetCell(view, texslot::kFaceSheetSlot, kFaceW * (c % kFacesPerRow),
                      kFaceH * (c / kFacesPerRow), kFaceW, kFaceH, kFaceX + kFacePitch * p, kFaceY,
                      kFaceW * kFaceScale, kFaceH * kFaceScale);
    }
}

void DrawStatusPageValues(CMenuVqDX& view) {
    const GameVariables& v = view.mapScene->vars;
    const int n = Party(v);
    for (int p = 0; p < n; ++p)
        if (IsPresentAt(v, p))
            DrawCharacterLines(view, view.mapScene->characters[MemberAt(v, p)],
                               kLinesX + kColumnW * p, kLinesY);
    for (int p = 0; p < n; ++p)
        if (IsPresentAt(v, p))
            DrawCharacterValues(view, view.mapScene->characters[MemberAt(v, p)],
                                kValuesX + kColumnW * p, kValuesY);
}

void DrawStatusAilments(CMenuVqDX& view) {
    const GameVariables& v = view.mapScene->vars;
    const int n = Party(v);
    for (int p = 0; p < n; ++p)
        if (IsPresentAt(v, p))
            DrawAilmentIcons(view, view.mapScene->characters[MemberAt(v, p)],
                             kAilmentsX + kColumnW * p, kAilmentsY);
}
