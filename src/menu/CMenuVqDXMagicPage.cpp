// The magic page: the chosen member's learned magic with icons, names and
// costs, the description under the cursor, and casting on one member or the
// whole party.
#include <cstdio>

#include "app/System.h"
#include "audio/CXa2.h"
#include "data/MapSceneEntity.h"
#include "input/CXi.h"
#include "menu/CMenuVqDX.h"
#include "menu/FieldListPage.h"
#include "menu/FieldMagicEffects.h"
#include "menu/FieldMenu.h"
#include "menu/MagicIcons.h"
#include "menu/WindowProtocol.h"

namespace {

using namespace fieldlist;

// Draws the magic page and carries out casts from it. CastMagic and the two text passes each build
// a Page, which turns the menu cursors into the caster and the chosen magic and refers to the
// shared scene state. DrawMagicPageWindows works from the member cursor alone. In CastMagic the
// target choice is run only for a payable field magic, and the cost is taken once an effect has
// applied. The names and the costs walk the same stretch of the learned list, starting at the
// caster's magicListTop, so their cells line up.
constexpr int kBoxX = 28;
constexpr int kBoxY = 218;
constexpr int kBoxW = 158;
constexpr int kBoxH = 88;
constexpr int kMemberPitch = 96;

constexpr int kIconX = 318;
constexpr int kIconY = 88;
constexpr int kIconSize = 16;
constexpr int kNameX = 338;
constexpr int kNameY = 84;
constexpr int kCostX = 554;
constexpr int kCostY = 83;
constexpr int kCostUnits = 2;
constexpr int kShownEntries = kMagicListRows * kListColumns;

constexpr int kCureSound = 16;
constexpr int kHealSound = 14;
constexpr int kFirstCureKind = 4;
constexpr int kLastCureKind = 12;
constexpr int kOneMember = 0;
constexpr int kWholeParty = 1;

// The members are initialised in the order they are declared, and the later ones use the earlier:
// casterId needs m and v, caster needs casterId, magic needs magicId. Reordering the declarations
// would read references that are not bound yet.
struct Page {
    explicit Page(CMenuVqDX& view)
        : view(view),
          m(view.mapScene->menuState),
          v(view.mapScene->vars),
          t(view.mapScene->tables),
          in(view.system->input),
          casterId(MemberAt(v, m.memberCursor)),
          caster(view.mapScene->characters[casterId]),
          magicId(ChosenMagicId(m, v, t)),
          magic(t.magic[magicId]) {}
    CMenuVqDX& view;
    MenuState& m;
    GameVariables& v;
    GameTables& t;
    InputWords& in;
    int casterId;
    CharacterRecord& caster;
    int magicId;
    const MagicRecord& magic;

    // Reads the caster through the reference, so the same Page gives a new answer once a cast has
    // taken its cost. CastMagic relies on this when it asks a second time.
    bool Payable() const { return CanPayMagic(caster, magic.mpCost, magic.enCost); }
};

// A fresh press of one direction bit, tracked by the direction latch.
bool FreshPress(InputWords& in, int bit) {
    // Letting go clears only this direction's latch bit, so left and right are tracked apart and a
    // held direction counts once.
    if ((in.directions & bit) == 0) {
        in.directionLatch &= ~bit;
        return false;
    }
    if ((in.directionLatch & bit) != 0) return false;
    in.directionLatch |= bit;
    return true;
}

// Frames the one member under the target cursor, or in whole-party mode each present member. An
// absent member leaves a gap, because the position comes from the party slot and not from a
// running count.
void DrawTargetBoxes(CMenuVqDX& view) {
    MenuState& m = view.mapScene->menuState;
    const GameVariables& v = view.mapScene->vars;
    if (m.targetColumn != kWholeParty) {
        view.DrawLargeCursorFrame(kBoxX, kBoxY + kMemberPitch * m.targetCursor, kBoxW, kBoxH,
                                  &m.targetOpen);
        return;
    }
    for (int p = 0; p < kPartySlotCount && p < v.partyCount; ++p)
        if (IsPresentAt(v, p))
            view.DrawLargeCursorFrame(kBoxX, kBoxY + kMemberPitch * p, kBoxW, kBoxH, &m.targetOpen);
}

// Expects the caller to have checked Payable, since the cost is subtracted below without another
// test.
void ChooseTargetsAndCast(CMenuVqDX& view, Page& p, RollSource& dice) {
    MenuState& m = p.m;
    const int kind = p.magic.kind;
    if (kind == kMagicHeal) {
        // Only this kind lets the player switch between one member and the party. The expression
        // turns 0 into 1 and any other value into 0, so fresh presses of both directions in one
        // frame cancel out.
        if (FreshPress(p.in, kDirLeft)) m.targetColumn = 1 - (m.targetColumn != 0);
        if (FreshPress(p.in, kDirRight)) m.targetColumn = 1 - (m.targetColumn != 0);
    } else if (kind >= kMagicRestoreMp && kind <= kMagicFullRevive) {
        // Set on every pass, so a whole-party choice left from a heal does not carry over to these
        // kinds.
        m.targetColumn = kOneMember;
    }
    // Comes after the choice by kind, so a party-wide magic overrides whatever that choice set.
    if (IsPartyWideMagic(p.magicId)) m.targetColumn = kWholeParty;
    DrawTargetBoxes(view);

    const bool onParty = m.targetColumn == kWholeParty;
    // TakeConfirm stands last in the chain, so it is reached only with a valid target and an
    // active window.
    if (!(onParty || IsPresentAt(p.v, m.targetCursor)) || m.targetWindow != kWindowActive ||
        !TakeConfirm(p.in))
        return;
    const int strength = p.caster.levelMagic;
    const bool applied =
        onParty ? CastOnParty(*view.mapScene, kind, p.magic.power, strength, dice)
                : CastOnMember(view.mapScene->characters[MemberAt(p.v, m.targetCursor)], kind,
                               p.magic.power, strength, dice);
    // A cast that changed nothing costs nothing and plays no sound.
    if (!applied) return;
    p.caster.mp -= p.magic.mpCost;
    p.caster.en -= p.magic.enCost;
    view.sound->StopSe(kCureSound);
    view.sound->StopSe(kHealSound);
    // Kinds 4 to 12 play sound 16 and the others sound 14. Both were stopped just before, so
    // repeated casts do not overlap.
    view.sound->PlaySe(kind >= kFirstCureKind && kind <= kLastCureKind ? kCureSound : kHealSound);
}

// Counts the learned entries from the scroll position on, cut to one page. A scroll position past
// the end gives a negative number, for example 3 - 5 = -2, and the callers' loops then draw
// nothing.
int ShownCount(const Page& p) {
    int n = p.t.learnedMagicCount[p.casterId] - p.v.magicListTop[p.casterId];
    return n > kShownEntries ? kShownEntries : n;
}

}  // namespace

void DrawMagicPageWindows(CMenuVqDX& view) {
    MenuState& m = view.mapScene->menuState;
    if (!IsPresentAt(view.mapScene->vars, m.memberCursor)) return;
    view.DrawWindowGrowing(kPageX, 0, kPageW, kHeaderH, &m.pageOpen);
    view.DrawWindowGrowing(kPageX, kListY, kPageW, kListH, &m.pageOpen);
    view.DrawCursorFrame(kBarX + kColumnPitch * m.columnCursor, kBarY + kRowPitch * m.rowCursor,
                         kBarW, kRowPitch, &m.pageOpen);
}

void CastMagic(CMenuVqDX& view, RollSource& dice) {
    Page p(view);
    MenuState& m = p.m;
    if (m.commandCursor != kCommandMagic || m.pageWindow != kWindowActive ||
        !IsWindowShown(m.targetWindow))
        return;
    // The confirm latch is released inside this branch, after the cast has had its chance at the
    // press.
    if (p.Payable() && IsFieldMagicKind(p.magic.kind)) {
        ChooseTargetsAndCast(view, p, dice);
        ReleaseConfirmLatch(p.in);
    }
    // Paid out, before this frame or by its cast: the boxes stay while the input
    // closes the window, drawn once more over the ones of the last cast.
    if (!p.Payable()) DrawTargetBoxes(view);
}

void DrawMagicPageTexts(CMenuVqDX& view) {
    Page p(view);
    const int top = p.v.magicListTop[p.casterId];
    const int n = ShownCount(p);
    for (int i = 0; i < n; ++i) {
        const int g = p.t.LearnedMagicList[p.casterId][top + i].magicId;
        const MagicRecord& magic = p.t.magic[g];
        const int column = i % kListColumns, row = i / kListColumns;
        // The icon and the name turn grey on MP alone, while the number in DrawMagicCosts weighs
        // the EN cost as well.
        const uint32_t colour = p.caster.mp < magic.mpCost ? kTextGrey : kTextWhite;
        // The icons start one cell into the sheet: index 0 reads from x = 16 and index 3 from x =
        // 64.
        DrawSystemCell(view, kIconSize * (MagicIconIndex(magic.kind, magic.element) + 1),
                       kMagicIconY, kIconX + kColumnPitch * column, kIconY + kRowPitch * row,
                       kIconSize, kIconSize, colour);
        DrawGlyphText(view, p.t.magicNames.Row(g), p.t.magicNames.lengths[g],
                      kNameX + kColumnPitch * column, kNameY + kRowPitch * row, colour);
    }
    view.DrawDescription(0, 1, 0);
}

void DrawMagicCosts(CMenuVqDX& view) {
    Page p(view);
    if (!IsPresentAt(p.v, p.m.memberCursor)) return;
    const int top = p.v.magicListTop[p.casterId];
    const int n = ShownCount(p);
    for (int i = 0; i < n; ++i) {
        const MagicRecord& magic = p.t.magic[p.t.LearnedMagicList[p.casterId][top + i].magicId];
        char text[kHudLineUnits] = {};
        // A free magic prints two spaces, which keeps the text at the two units that are drawn.
        if (magic.mpCost == 0)
            std::snprintf(text, sizeof text, "  ");
        else
            std::snprintf(text, sizeof text, "%2d", magic.mpCost);
        const uint32_t colour =
            CanPayMagic(p.caster, magic.mpCost, magic.enCost) ? kTextWhite : kTextGrey;
        DrawNumberText(view, text, kCostUnits, kCostX + kColumnPitch * (i % kListColumns),
                       kCostY + kRowPitch * (i / kListColumns), colour);
    }
}
