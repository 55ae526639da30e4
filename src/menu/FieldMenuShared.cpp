// What the field menu's input and pages ask of the party, the inventory and
// the learned magic.
#include "data/MapSceneEntity.h"
#include "menu/FieldMenu.h"

namespace {

// Inclusive ranges, first and last: 12 and 26 pass, 13 and 25 do not.
constexpr int kFieldMagicKinds[][2] = {{1, 12}, {26, 27}};

}  // namespace

FieldMenuStatics& FieldMenu() {
    static FieldMenuStatics statics;
    return statics;
}

// Bad positions and bad ids give 0, so the result can index the character tables without a further
// check. As 0 may also be a real member, IsPresentAt is needed to tell the two apart.
int MemberAt(const GameVariables& vars, int position) {
    if (position < 0 || position >= kPartySlotCount) return 0;
    const int id = vars.partyOrder[position];
    return id >= 0 && id < kCharacterCount ? id : 0;
}

bool IsPresentAt(const GameVariables& vars, int position) {
    if (position < 0 || position >= kPartySlotCount) return false;
    const int id = vars.partyOrder[position];
    return id >= 0 && id < kCharacterCount && vars.absent[id] == 0;
}

int ItemEntryIndex(const MenuState& m, const GameVariables& vars) {
    // itemListTop is added as it is, so it counts entries, not rows. No range check is made here;
    // ItemAtEntry does that.
    return kListColumns * m.rowCursor + vars.itemListTop + m.columnCursor;
}

int ChosenMagicId(const MenuState& m, const GameVariables& vars, const GameTables& tables) {
    const int c = MemberAt(vars, m.memberCursor);
    // Each member has a list top of their own, so the cursor is added to the one for c.
    const int k = vars.magicListTop[c] + kListColumns * m.rowCursor + m.columnCursor;
    if (k < 0 || k >= kLearnedMagicCapacity) return 0;
    const int id = tables.LearnedMagicList[c][k].magicId;
    return id >= 0 && id < kMagicRecordCapacity ? id : 0;
}

bool IsFieldMagicKind(int kind) {
    for (const auto& range : kFieldMagicKinds)
        if (kind >= range[0] && kind <= range[1]) return true;
    return false;
}

bool CanPayMagic(const CharacterRecord& caster, int mpCost, int enCost) {
    return caster.mp >= mpCost && caster.en >= enCost;
}

bool IsFieldItemUseType(int useType) {
    // The last two are the party forms; 14 to 18 are refused.
    return (useType >= 2 && useType <= 13) || useType == 19 || useType == 20;
}

bool WindowInRange(int state, int low, int high) {
    return state >= low && state <= high;
}

const ItemRecord& ItemAtEntry(const GameTables& tables, int index) {
    if (index < 0 || index >= kInventoryCapacity) return tables.items[0];
    return ItemRecordOf(tables, tables.inventory[index].itemId);
}
