// The result pages after the battle: the outcome, the drops and one page per
// member who rose a level with the spells it learned; and their advance by
// confirm or after three seconds.
#include <cstdio>

#include "app/System.h"
#include "battle/BattleTerms.h"
#include "battle_scene/BattleStatics.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "battle_scene/ResultPages.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "menu/ItemIcons.h"
#include "menu/MagicIcons.h"
#include "menu/WindowProtocol.h"
#include "render/CSetVerTex.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

// Counted in calls of TurnResultPages, which adds one each time: the 180th call on a page turns it
// with no button pressed.
constexpr int kPageTimeout = 180;
constexpr int kLastPage = 8;
constexpr int kTextX = 466;
constexpr int kTextY = 584;
constexpr int kRowStep = 20;
constexpr int kNameX = 486;
constexpr int kSuffixX = 686;
constexpr int kDropIconY = 587;
constexpr int kSpellIconY = 588;
constexpr int kLevelUpLineX = 626;
constexpr int kLineLevelUp = 41;
constexpr int kLineEnd = 28;
constexpr int kLineLearned = 39;
constexpr int kLineDropped = 42;
constexpr int kLineEscape = 40;
constexpr int kLineWipeOut = 43;
constexpr int kLineExpWon = 35;
constexpr int kLineUnit = 36;
constexpr int kLineGoldWon = 37;

bool AnyFlag(const int* flags, int n) {
    for (int i = 0; i < n; ++i)
        if (flags[i] == 1) return true;
    return false;
}

// Saturates at kLastPage: 6 gives 7, while 7 and 8 both give 8.
int NextPage(int page) {
    return page + 1 < kLastPage ? page + 1 : kLastPage;
}

// Callers index the character arrays with the result unchecked, so the fallback
// kLevelUpEndCharacter must be a valid row of them too.
int ValidCharacter(int c) {
    return c >= 0 && c < kCharacterCount ? c : kLevelUpEndCharacter;
}

}  // namespace

// Returns the kind ChooseResultPage picks and leaves behind what the other result methods read:
// battleNotWon or wipedOut, which let TurnResultPages skip from page 1 to the last, and for a
// level-up page the character EmitResultPage shows.
int CMenuVqDXBtl::DecideResultPage() {
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    const int page = battlemenu::ResultPage(mapScene->GetMenuState());
    const ResultPageKind kind = ChooseResultPage(*mapScene, *battleScene);
    if (kind == kResultEscape) v.battleNotWon = 1;
    if (kind == kResultWipeOut) bc.wipedOut = 1;
    if (kind != kResultLevelUp) return kind;

    v.levelUpCount = 0;
    for (int& c : v.levelUpCharacters) c = 0;
    // On the last page the end character takes the place of a member, and EmitResultPage then
    // prints kLineEnd beside its name.
    if (page == kLastPage) {
        v.levelUpPageCharacter = kLevelUpEndCharacter;
        return kind;
    }
    // levelUpFlag goes by party position while the list holds character numbers, hence the step
    // through partyOrder. A member who is not standing gets no page even with the flag set.
    for (int k = 0; k < kPartyCount; ++k)
        if (IsStanding(battleScene->partyBattlers[k]) && v.levelUpFlag[k] == 1)
            v.levelUpCharacters[v.levelUpCount++] = v.partyOrder[k];
    const int partyCount = v.partyCount < kPartyCount ? v.partyCount : kPartyCount;
    // Fills the places after the real entries with the last character: 1 and 3 in a party of four
    // become 1, 3, 3, 3. With no entry at all the places become 0.
    for (int k = v.levelUpCount; k < partyCount; ++k)
        v.levelUpCharacters[k] = k == 0 ? 0 : v.levelUpCharacters[k - 1];
    // Page 1 is the outcome and page 2 the drops if there are some, so level-ups start at 3 with
    // drops and at 2 without. With drops, page 4 gives index 1, the second character on the list.
    const int first = AnyFlag(v.dropFlag, kEnemySlotCount) ? 3 : 2;
    const int index = page - first;
    if (index >= 0 && index < v.levelUpCount) {
        v.levelUpPageCharacter = v.levelUpCharacters[index];
        // The value 2 tells TurnResultPages to go to kLastPage from here instead of to the next
        // page number.
        if (index + 1 == v.levelUpCount) v.lastLevelUpPage = 2;
    }
    return kind;
}

// Bounds the stored length to 0..kRowUnits so that EmitName stays inside the row; line itself must
// be a valid row.
void CMenuVqDXBtl::EmitLine(CSetVerTex& out, int line, int x, int y) {
    const SystemTextTable& text = mapScene->GetTables().systemText;
    int length = text.lengths[line];
    if (length < 0) length = 0;
    if (length > SystemTextTable::kRowUnits) length = SystemTextTable::kRowUnits;
    EmitName(out, text.Row(line), length, x, y);
}

// page is a result kind as DecideResultPage returns it, not the page number; a kind without a case
// draws nothing.
void CMenuVqDXBtl::EmitResultPage(CSetVerTex& out, int page) {
    const GameVariables& v = mapScene->GetVariables();
    GameTables& t = mapScene->GetTables();
    MenuState& ms = mapScene->GetMenuState();
    const int formation =
        v.battleFormation >= 0 && v.battleFormation < kFormationCount ? v.battleFormation : 0;
    // Formation cells hold monster ids counted from 1: a 5 reads stats entry 4, and a 0 becomes -1
    // and yields null, which the cases below skip.
    const auto monsterOf = [&](int e) -> const MonsterStats* {
        const int id = v.EncounterFormation[formation][e] - 1;
        return id >= 0 && id < kMonsterCount ? &mapScene->GetMonsterStats()[id] : nullptr;
    };
    switch (page) {
        case kResultLevelUp: {
            const int c = ValidCharacter(v.levelUpPageCharacter);
            const CharacterRecord& ch = mapScene->characters[c];
            const int sub = battlemenu::ResultSubPage(ms);
            int n = v.newMagicFirst[c];
            // Sub-page 0 spends its first row on the name, so its spells start one row lower.
            int first = 0, rows = kSpellsOnLevelUpPage, rowBase = 1;
            if (sub == 0) {
                const int length = t.characterNames.lengths[c];
                EmitName(out, t.characterNames.Row(c),
                         length < 0 ? 0
                                    : (length > CharacterNameTable::kRowUnits
                                           ? CharacterNameTable::kRowUnits
                                           : length),
                         kTextX, kTextY);
                EmitLine(out, c == kLevelUpEndCharacter ? kLineEnd : kLineLevelUp, kLevelUpLineX,
                         kTextY);
            } else {
                // With P rows to a sub-page, sub-page 1 starts at spell P - 1 and sub-page 2 at 2P
                // - 1. TurnResultPages uses the same formula to see whether a sub-page has a spell
                // to show, so the two must change together.
                first = kSpellsPerSubPage * sub - 1;
                n += first;
                rows = kSpellsPerSubPage;
                rowBase = 0;
            }
            for (int r = 0; r < rows; ++r, ++n) {
                if (n < 0 || n >= kLearnTableSize || first + r >= kNewMagicListSize) break;
                // Ends the list at the first entry above the character's level or with spell 0, so
                // a reachable entry behind it would not be shown.
                if (ch.level < ch.learnLevels[n] || ch.learnMagic[n] == 0) break;
                const int magic = v.newMagicList[c][first + r];
                const int y = kTextY + kRowStep * (r + rowBase);
                if (magic >= 0 && magic < kMagicRecordCapacity) {
                    const MagicRecord& rec = t.magic[magic];
                    const SpriteRecord icon = PlainSprite(
                        kTextX, kSpellIconY + kRowStep * (r + rowBase), kMagicIconSize,
                        kMagicIconSize, MagicIconSourceX(rec.kind, rec.element), kMagicIconY,
                        kMagicIconSize, kMagicIconSize, texslot::kSystemSheetSlot);
                    out.Submit(&icon);
                }
                if (magic >= 0 && magic < MagicNameTable::kRows) {
                    const int length = t.magicNames.lengths[magic];
                    EmitName(out, t.magicNames.Row(magic),
                             length < 0
                                 ? 0
                                 : (length > MagicNameTable::kRowUnits ? MagicNameTable::kRowUnits
                                                                       : length),
                             kNameX, y);
                }
                EmitLine(out, kLineLearned, kSuffixX, y);
            }
            DrawMessagePageMarker();
            break;
        }
        case kResultDrops: {
            // Counts rows drawn, not enemy slots, so skipped slots leave no gap: drops from slots
            // 1 and 4 land at y 584 and 604.
            int r = 0;
            for (int e = 0; e < kEnemyCount; ++e) {
                const EnemyBattler& b = battleScene->enemyBattlers[e];
                const MonsterStats* s = monsterOf(e);
                if (b.absent != 0 || b.escaped != 0 || v.dropFlag[e] != 1 || s == nullptr) continue;
                const int item = s->dropItem;
                if (item >= 0 && item < kItemRecordCapacity) {
                    const ItemRecord& rec = t.items[item];
                    const SpriteRecord icon = PlainSprite(
                        kTextX, kDropIconY + kRowStep * r, kItemIconSize, kItemIconSize,
                        ItemIconSourceX(rec.useType, rec.weaponSubType), kItemIconSourceY,
                        kItemIconSize, kItemIconSize, texslot::kSystemSheetSlot);
                    out.Submit(&icon);
                }
                if (item >= 0 && item < ItemNameTable::kRows) {
                    const int length = t.itemNames.lengths[item];
                    EmitName(out, t.itemNames.Row(item),
                             length < 0
                                 ? 0
                                 : (length > ItemNameTable::kRowUnits ? ItemNameTable::kRowUnits
                                                                      : length),
                             kNameX, kTextY + kRowStep * r);
                }
                EmitLine(out, kLineDropped, kSuffixX, kTextY + kRowStep * r);
                ++r;
            }
            DrawMessagePageMarker();
            break;
        }
        case kResultVictory: {
            EmitLine(out, kLineExpWon, 566, kTextY);
            EmitLine(out, kLineUnit, 746, kTextY);
            EmitLine(out, kLineGoldWon, 566, kTextY + kRowStep);
            EmitLine(out, kLineUnit, 626, kTextY + kRowStep);
            DrawMessagePageMarker();
            int exp = 0, gold = 0;
            for (int e = 0; e < kEnemyCount; ++e) {
                const EnemyBattler& b = battleScene->enemyBattlers[e];
                const MonsterStats* s = monsterOf(e);
                if (s == nullptr || b.absent != 0 || b.escaped != 0) continue;
                // A stoned enemy pays out like a knocked-out one; an enemy still up adds nothing.
                if (b.knockedOut == 0 && b.stoned == 0) continue;
                exp += s->exp;
                gold += s->gold;
            }
            for (int row = 0; row < 2; ++row) {
                char digits[16];
                // Nine columns, padded on the left, keep both totals right-aligned: 1250 becomes
                // five spaces and four digits.
                std::snprintf(digits, sizeof digits, "%9d", row == 0 ? exp : gold);
                char16_t text[16] = {};
                for (int i = 0; digits[i] != 0; ++i) text[i] = static_cast<char16_t>(digits[i]);
                EmitAscii(out, text, 9, kTextX, kTextY + kRowStep * row);
            }
            break;
        }
        case kResultEscape:
            EmitLine(out, kLineEscape, kTextX, kTextY);
            DrawMessagePageMarker();
            break;
        case kResultWipeOut:
            EmitLine(out, kLineWipeOut, kTextX, kTextY);
            DrawMessagePageMarker();
            break;
        default:
            break;
    }
}

// Works on two levels: while sub is at least 1 the spell sub-pages of one character advance until
// they run out, and with sub at 0 the next page is chosen.
void CMenuVqDXBtl::TurnResultPages() {
    MenuState& ms = mapScene->GetMenuState();
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    bool& latch = Battle().pageConfirmLatch;
    const bool confirm = (system->input.buttons & kConfirmButton) != 0;
    int& page = battlemenu::ResultPage(ms);
    int& sub = battlemenu::ResultSubPage(ms);
    const int c = ValidCharacter(v.levelUpPageCharacter);

    bc.pageFrames += 1;
    // The latch makes one press turn one page, but the timeout ignores it, so a button held down
    // still turns the page after 180 calls.
    const bool advance = (confirm && !latch) || bc.pageFrames >= kPageTimeout;
    if (sub >= 1) {
        // Tested before the input, so a sub-page that would start past the last new spell closes
        // without waiting for a press.
        if (kSpellsPerSubPage * sub - 1 >= v.newMagicCount[c]) {
            sub = 0;
            page = v.lastLevelUpPage == 2 ? kLastPage : NextPage(page);
            // A confirm held from the press that turned the last sub-page, or
            // pressed before this page showed, is not a press for this page.
            latch = confirm;
            bc.pageFrames = 0;
        } else if (advance) {
            sub += 1;
            bc.pageFrames = 0;
            if (confirm) latch = true;
        } else if (!confirm) {
            latch = false;
        }
        return;
    }
    if (!advance) {
        if (!confirm) latch = false;
        return;
    }
    // Without level-ups the path is 1, 2, 8 with drops and 1, 8 without. With them, a character
    // with more new spells than fit opens sub-page 1, and page stays the same until those are
    // through.
    const bool levelUp = AnyFlag(v.levelUpFlag, kPartySlotCount);
    const bool drop = AnyFlag(v.dropFlag, kEnemySlotCount);
    // An escape or a wipe-out goes straight to the last page, whatever the drop and level-up flags
    // say.
    if (page == 1 && (bc.wipedOut == 1 || v.battleNotWon == 1))
        page = kLastPage;
    else if (!levelUp)
        page = (page >= 2 && drop) || (page >= 1 && !drop) ? kLastPage : NextPage(page);
    else if (ChooseResultPage(*mapScene, *battleScene) == kResultLevelUp &&
             v.newMagicCount[c] > kSpellsOnLevelUpPage)
        sub = 1;
    else if (v.lastLevelUpPage == 2)
        page = kLastPage;
    else
        page = NextPage(page);
    latch = true;
    bc.pageFrames = 0;
}
