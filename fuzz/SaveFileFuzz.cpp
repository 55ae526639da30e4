// Any bytes as a save file: unpacking, checking and packing again must stay in
// bounds and give back what was read, and a slot that passes the check must
// apply to the live state without undefined behaviour. An applied slot is then
// played as a continue goes on: its statistics derived, one field frame on a
// small map, and one battle round against three monsters (with the rewards
// when the party wins in it).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzFiles.h"
#include "FuzzPlay.h"
#include "app/Game.h"
#include "app/SceneTable.h"
#include "app/System.h"
#include "battle_scene/RunBattleFrame.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "data/SaveFileLayout.h"
#include "field/RunFieldFrame.h"
#include "menu/WindowProtocol.h"
#include "platform/WStr.h"

namespace {

constexpr int kMapColumns = 40;
constexpr int kMapRows = 30;
constexpr int kPlaneCount = 19;
constexpr int kBattleFrames = 6000;  // far more than a round and the result pages take
constexpr int kLeaderSheetsFirst = 24;
constexpr int kCharacters = 48;

void UseSmallMap(MapSceneEntity& world) {
    MapPlanes& m = world.GetVariables().mapPlanes;
    m.width = kMapColumns;
    m.height = kMapRows;
    m.planes = new uint16_t[size_t{kMapColumns} * kMapRows * kPlaneCount]();
}

// The save is played on: a field frame, then a random battle in formation 0
// for its first round and, when that round decides it, on to its end with the
// rewards; the first command is confirmed for every member, and so is every
// result page.
void PlayOn(Game& game) {
    MapSceneEntity& world = *game.mapScene;
    GameVariables& v = world.GetVariables();
    SceneTables& scene = world.GetSceneTables();
    for (int id = 0; id < kCharacters; ++id)
        wstr::Copy(scene.graphicsList.rows[kLeaderSheetsFirst + id], kFileListRowUnits,
                   u"sheet000.png");
    if (!game.RecalcCharacters()) std::abort();
    UseSmallMap(world);
    v.SceneId = kSceneField;
    RunFieldFrame();

    fuzzplay::StartBattle(world);
    int roundsStarted = 0;
    bool running = false;
    for (int frame = 0; frame < kBattleFrames && v.SceneId == kSceneBattle; ++frame) {
        game.system->input.buttons = frame % 2 == 0 ? kConfirmButton : 0;
        RunBattleFrame();
        if (v.battleRoundRunning == 1 && !running && ++roundsStarted == 2) break;
        running = v.battleRoundRunning == 1;
    }
    game.system->input.buttons = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::Folder folder;
    Game& game = fuzzplay::FuzzGame(folder);
    MapSceneEntity& world = *game.mapScene;
    world.FreeMapPlanes();
    world.ResetForTitle();
    fuzzplay::Rolls().next = 0;
    std::vector<unsigned char> file(savefile::kFileBytes, 0);
    std::memcpy(file.data(), data, size < file.size() ? size : file.size());
    SaveSlotImage& image = world.saveSlots[0];
    savefile::Unpack(file.data(), image);
    const bool valid = savefile::IsValid(image);
    const bool empty = savefile::IsEmpty(image);

    // Packed over the bytes it came from, the image gives them back; the bytes
    // between the fields (the tail of each character block) are left alone.
    std::vector<unsigned char> over = file;
    savefile::Pack(image, over.data());
    if (over != file) std::abort();
    // Packed alone, every field is written: unpacked again, it is the same image.
    std::vector<unsigned char> alone(savefile::kFileBytes, 0);
    savefile::Pack(image, alone.data());
    static SaveSlotImage again;
    savefile::Unpack(alone.data(), again);
    if (std::memcmp(&again, &image, sizeof image) != 0) std::abort();

    fuzzfiles::Messages messages;
    CLoadFile files(game.system, game.mapScene);
    if (files.ApplySaveSlot(0) != (valid && !empty)) std::abort();
    if (valid && !empty) PlayOn(game);
    return 0;
}
