// A field menu on the recording device: a party of five (ids 40..44), a few
// items and texts, frames run as the field scene runs them, and the sound
// effects the menu plays counted.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "app/RollSource.h"
#include "input/CXi.h"
#include "menu/CMenuVqDX.h"
#include "menu/FieldMenu.h"
#include "menu/MenuTestSupport.h"
#include "menu/WindowProtocol.h"
#include "support/ScriptedRolls.h"

namespace menutest {

constexpr int kHero = 40;
// Items of the fixture: id -> use type.
constexpr int kPotion = 3;      // heal one, power 50
constexpr int kRevive = 5;      // revive
constexpr int kHealAll = 7;     // heal the party, power 30
constexpr int kSword = 20;      // weapon, power 12
constexpr int kAxe = 21;        // weapon, power 30, forbidden for hero 41
constexpr int kHelmet = 30;     // armour slot 1, power 4
constexpr int kKeyItem = 40;    // no field use, discard lock 2
constexpr int kHealSpell = 10;  // kind 1, power 5, cost 4 MP
constexpr int kCureSpell = 11;  // kind 4, cost 2 MP, 1 EN

class FieldMenuFixture : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        game->rolls = &fixedRolls;
        for (int n : {14, 15, 16})
            game->sound->seVoices[n] = std::make_unique<CountingVoice>(&se[n]);
        FieldMenu() = FieldMenuStatics{};
        sys().metrics.viewHeight = 720;
        GameVariables& v = vars();
        v.partyCount = 5;
        for (int p = 0; p < 5; ++p) {
            const int id = kHero + p;
            v.partyOrder[p] = id;
            v.absent[id] = 0;
            CharacterRecord& c = world().characters[id];
            c = CharacterRecord{};
            c.level = 1;
            c.growth[0] = 3, c.growth[1] = 2, c.growth[2] = 25, c.growth[3] = 48;
            c.maxHp = c.hp = 100;
            c.maxEn = c.en = 6;
            c.maxMp = c.mp = 12;
            c.levelAttack = 3, c.levelVitality = 25, c.levelMagic = 48;
            Name(world().tables.characterNames, id, u"Hero");
        }
        GameTables& t = world().tables;
        for (int L = 0; L < kExpTableSize; ++L) t.expTable.thresholds[L] = 1000 * L;
        Item(kPotion, 2, 50, 1);
        Item(kRevive, 12, 0, 1);
        Item(kHealAll, 20, 30, 1);
        Item(kSword, 14, 12, 0, 2);
        Item(kAxe, 14, 30, 0, 8);
        t.items[kAxe].equipForbidden[kHero + 1] = 1;
        Item(kHelmet, 15, 4, 0, 1);
        Item(kKeyItem, 1, 0, 0);
        t.items[kKeyItem].discardLock = 2;
        Magic(kHealSpell, 1, 5, 4, 0);
        Magic(kCureSpell, 4, 0, 2, 1);
        for (int line = 0; line < 61; ++line) Name(t.systemText, line, u"ab");
        Inventory({});
    }

    template <typename Table>
    static void Name(Table& table, int row, std::u16string_view text) {
        std::copy(text.begin(), text.end(), table.Row(row));
        table.lengths[row] = static_cast<int>(text.size());
    }
    void Item(int id, int useType, int power, int consumable, int subType = 0) {
        ItemRecord& r = world().tables.items[id];
        r = ItemRecord{};
        r.id = id;
        r.useType = useType;
        r.power = power;
        r.consumable = consumable;
        r.weaponSubType = subType;
        Name(world().tables.itemNames, id, u"it");
    }
    void Magic(int id, int kind, int power, int mp, int en) {
        MagicRecord& r = world().tables.magic[id];
        r = MagicRecord{id, 0, kind, 0, power, mp, en};
        Name(world().tables.magicNames, id, u"mg");
    }
    void Inventory(std::initializer_list<std::pair<int, int>> entries) {
        GameTables& t = world().tables;
        for (int k = 0; k < 320; ++k) t.inventory[k] = {0, 0}, t.itemCounts[k] = 0;
        int k = 0;
        for (auto [id, count] : entries) {
            t.inventory[k].itemId = id;
            t.itemCounts[k] = count;
            ++k;
        }
        t.inventoryCount = k;
    }
    void Learn(int character, std::initializer_list<int> ids) {
        GameTables& t = world().tables;
        t.learnedMagicCount[character] = 0;
        for (int id : ids)
            t.LearnedMagicList[character][t.learnedMagicCount[character]++].magicId = id;
    }
    CharacterRecord& Hero(int p = 0) { return world().characters[vars().partyOrder[p]]; }
    int Count(int entry) { return world().tables.itemCounts[entry]; }
    int Id(int entry) { return world().tables.inventory[entry].itemId; }

    // One field frame: the input, the menu while it is shown, the clean-up.
    int Frame(int buttons = 0, int directions = 0) {
        InputWords& in = sys().input;
        in.buttons = buttons;
        in.directions = directions;
        ClearSprites();
        CMenuVqDX view;
        view.HandleFieldMenuInput();
        int result = 1;
        if (IsWindowShown(menu().commandWindow)) result = view.UpdateFieldMenu();
        view.ClearClosedMenu();
        return result;
    }
    // A press of one frame, then frames with nothing held until every window
    // has stopped moving.
    void Tap(int buttons, int directions = 0) {
        Frame(buttons, directions);
        Frame();
        Settle();
    }
    void Settle() {
        for (int f = 0; f < 40 && Moving(); ++f) Frame();
        ASSERT_FALSE(Moving()) << "windows still moving";
    }
    bool Moving() {
        const MenuState& m = menu();
        for (int s : {m.commandWindow, m.memberWindow, m.pageWindow, m.targetWindow, m.actionWindow,
                      m.discardWindow})
            if (s == kWindowOpening || s == kWindowOpened || s == kWindowClosing ||
                s == kWindowReleased)
                return true;
        return false;
    }
    void OpenMenu() {
        Tap(kMenuButton);
        ASSERT_EQ(menu().commandWindow, kWindowActive);
    }
    // Opens the menu and moves the command cursor to `command`.
    void OpenCommand(int command) {
        OpenMenu();
        for (int k = 0; k < command; ++k) Tap(0, kDirDown);
        ASSERT_EQ(menu().commandCursor, command);
    }

    FixedSeedRolls fixedRolls{7};
    int se[32] = {};
};

}  // namespace menutest
