// A Game for the event script, the area settings and the encounters: the menu
// fixture's recording device and counted sound effects, the script's own
// flags cleared, the player standing on a cell, and the input and window
// words a test drives in place of the message window.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioTestSupport.h"
#include "audio/COggVStm.h"
#include "audio/OggTrack.h"
#include "field/CEvent001.h"
#include "field/EventOneShots.h"
#include "menu/MenuTestSupport.h"
#include "menu/WindowProtocol.h"
#include "support/TempDir.h"

namespace eventtest {

class EventFixture : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        for (int n = 1; n < kSeCount; ++n)
            game->sound->seVoices[n] = std::make_unique<menutest::CountingVoice>(&se[n]);
        world().actors[0].stepProgress = 48;
    }
    void TearDown() override {
        for (int t : openTracks) COggVStm(&sys()).Close(t);
    }

    // Music track t opened and played some way in, so that a rewind shows.
    void OpenPlayedTrack(int t) {
        const std::string name = "bgm" + std::to_string(t) + ".ogg";
        trackDir.Write(name, EncodeOgg(NoiseFrames(4410, 2), 2, 44100));
        ASSERT_TRUE(COggVStm(&sys()).Open(trackDir.ProgramPath(name), t));
        openTracks.push_back(t);
        Play(t);
    }
    static void Play(int t) {
        oggTracks[t].lastRead = 4096;
        oggTracks[t].posInLoop = 12345;
    }
    static bool Rewound(int t) { return oggTracks[t].posInLoop == 0 && oggTracks[t].lastRead == 0; }

    // The player faces `actor` of `area`, as the step check leaves it.
    void Face(int area, int actor) {
        vars().scenarioNumber = area;
        vars().previousScenario = area;
        writer().talkActor = actor;
    }
    void Hold(int buttons) { sys().input.buttons = buttons; }
    bool Run() { return CEvent001().Run(); }
    // Confirm held against the actor the player bumped into.
    bool PressAgainst() {
        Hold(kConfirmButton);
        vars().bumped = 1;
        return Run();
    }
    // The message window as the message driver leaves it once its last page
    // is closed; confirm is still held, so nothing else moves it this call.
    void ReleaseMessage() {
        Hold(kConfirmButton);
        menu().messageWindow = kWindowReleased;
    }
    // The field frame's close step, confirm let go.
    void CloseMessage() {
        Hold(0);
        menu().messageWindow = kWindowClosed;
    }

    MapActorPage& Page(int actor) { return world().actors[actor].pages[0]; }
    MessageWriterState& writer() { return world().GetTables().messageWriter; }
    int* flags() { return vars().EventFlagTable; }
    int CountOf(int item) {
        const GameTables& t = world().GetTables();
        for (int i = 0; i < t.inventoryCount; ++i)
            if (t.inventory[i].itemId == item) return t.itemCounts[i];
        return 0;
    }

    int se[kSeCount] = {};
    TempDir trackDir;
    std::vector<int> openTracks;
};

}  // namespace eventtest
