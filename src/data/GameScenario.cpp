// Loading an area: its map, actor pages and start cells, formations,
// graphics and the pending music restart.
#include <algorithm>
#include <vector>

#include "app/Game.h"
#include "app/System.h"
#include "audio/RewindBgmTrack.h"
#include "data/CLoadFile.h"
#include "data/DataPath.h"
#include "data/GraphicsListFiles.h"
#include "data/MapSceneEntity.h"
#include "data/ScenarioFiles.h"
#include "field/CBGVqDX.h"
#include "platform/WStr.h"
#include "render/CReSur.h"

namespace {

// Loads one area by number, in a fixed order. The number becomes file names, and the first of
// those files lists the area's other files by row: map, actor pages and formations. The map's
// planes then give the actors their start cells, and the two graphics lists are each read just
// before their texture step. The first failing step ends the load with false, and what earlier
// steps wrote to the shared world state stays.
constexpr int kNameUnits = 100;
constexpr int kNameCopyUnits = 42;
constexpr int kDigitCount = 3;

constexpr int kMapFileRow = 0;
// Page p is read from row 1 + p, so the formations at row 9 leave room for eight pages.
constexpr int kFirstPageFileRow = 1;
constexpr int kFormationFileRow = 9;

std::u16string_view ListRow(const MapSceneEntity& world, int row) {
    // The result looks into the list itself, so the scenario file list has to be read before any
    // row is asked for.
    return wstr::View(world.sceneTables.scenarioFileList.rows[row], kFileNameUnits);
}

// "scn\scn" + three digits + suffix; a digit outside 0..9 is written as '0'.
void BuildScenarioName(char16_t (&out)[kNameUnits], int n, std::u16string_view suffix) {
    // 12 gives 0, 1, 2. For 1234 the first value is 12, which is no digit, so the name gets 034; a
    // negative number gives zeros or values that are written as 0.
    const int digits[kDigitCount] = {n / 100, (n % 100) / 10, n % 10};
    std::u16string name = u"scn\\scn";
    for (int d : digits) name += static_cast<char16_t>(u'0' + (d >= 0 && d <= 9 ? d : 0));
    name += suffix;
    if (name.size() > kNameCopyUnits) name.resize(kNameCopyUnits);
    wstr::Copy(out, kNameUnits, name);
}

// Without a map the area has none: the previous area's planes go too.
bool LoadMap(System& sys, MapSceneEntity& world, CLoadFile& files) {
    if (files.ReadMapFile(DataPath(sys, ListRow(world, kMapFileRow)).View())) return true;
    world.FreeMapPlanes();
    MapPlanes& map = world.GetVariables().mapPlanes;
    // The sizes are cleared with the planes, because the cell count comes from width x height and
    // must not outlive the memory it describes.
    map.width = 0;
    map.height = 0;
    return false;
}

bool LoadActorPages(System& sys, MapSceneEntity& world, CLoadFile& files) {
    std::vector<unsigned char> buffer(scenariofile::kPageReadBytes);
    for (int p = 0; p < kMapActorPageCount; ++p) {
        // The buffer is shared by all pages. Clearing it keeps bytes that a read does not fill
        // from carrying over from the page before.
        std::fill(buffer.begin(), buffer.end(), 0);
        const DataPath path(sys, ListRow(world, kFirstPageFileRow + p));
        if (!files.ReadFileBytes(path.View(), buffer.data(), buffer.size())) return false;
        scenariofile::FillActorPage(buffer.data(), p, world.actors);
    }
    return true;
}

// Plane 18 holds actor + 1 on the actor's start cell; the first cell from the
// top left wins.
void PlaceActorsOnStartCells(MapSceneEntity& world) {
    const MapPlanes& map = world.GetVariables().mapPlanes;
    const size_t cells = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
    // Planes follow one another, each width x height units long. On a 40 x 30 map, plane 18 starts
    // at unit 18 x 1200 = 21600.
    const uint16_t* plane = map.planes + cells * scenariofile::kStartCellPlane;
    std::vector<long> startCell(kMapActorCount + 1, -1);
    for (size_t i = 0; i < cells; ++i) {
        // 0 means no actor and becomes -1. A 1 stands for actor 0, the player, who is skipped here
        // and placed by LoadScenarioData.
        const int actor = plane[i] - 1;
        // The range test guards the index into startCell, and the last test keeps a later
        // duplicate from replacing the first cell.
        if (actor >= 1 && actor < kMapActorCount && startCell[actor] < 0)
            startCell[actor] = static_cast<long>(i);
    }
    CBGVqDX view;
    for (int a = 1; a < kMapActorCount; ++a) {
        MapActor& actor = world.actors[a];
        actor.unplaced = 0;
        if (startCell[a] >= 0) {
            // With a width of 40, cell 85 is column 5, row 2. A found cell implies a non-zero
            // width, so the division is sound.
            actor.mapX = kCellPixels * static_cast<int>(startCell[a] % map.width);
            actor.mapY = kCellPixels * static_cast<int>(startCell[a] / map.width);
        } else {
            actor.unplaced = 1;
            actor.mapX = 0;
            actor.mapY = 0;
        }
        // Runs after mapX and mapY are set, and for unplaced actors too.
        view.PlaceActor(a);
    }
}

bool LoadFormations(System& sys, MapSceneEntity& world, CLoadFile& files) {
    std::vector<unsigned char> buffer(scenariofile::kFormationReadBytes, 0);
    const DataPath path(sys, ListRow(world, kFormationFileRow));
    if (!files.ReadFileBytes(path.View(), buffer.data(), buffer.size())) return false;
    scenariofile::FillFormations(buffer.data(), world.GetVariables());
    return true;
}

}  // namespace

// Number 12 gives scn\scn012_0.txt for the file list and scn\scn012_1.txt for the graphics; the
// shared list is the same for every area.
bool Game::LoadScenario(int scenarioNumber) {
    char16_t fileList[kNameUnits];
    char16_t graphicsList[kNameUnits];
    char16_t sharedList[kNameUnits];
    BuildScenarioName(fileList, scenarioNumber, u"_0.txt");
    BuildScenarioName(graphicsList, scenarioNumber, u"_1.txt");
    wstr::Copy(sharedList, kNameUnits, kSharedGraphicsList);
    return LoadScenarioData(wstr::View(fileList, kNameUnits), wstr::View(graphicsList, kNameUnits),
                            wstr::View(sharedList, kNameUnits));
}

bool Game::LoadScenarioData(std::u16string_view fileListName, std::u16string_view graphicsListName,
                            std::u16string_view sharedListName) {
    System& sys = *system;
    MapSceneEntity& world = *mapScene;
    CLoadFile files(system, mapScene);

    // The temporary DataPath lives until the call returns, so the view into it stays valid during
    // the read.
    if (!files.ReadScenarioFileList(DataPath(sys, fileListName).View())) return false;
    if (!LoadMap(sys, world, files)) return false;
    if (!LoadActorPages(sys, world, files)) return false;
    // The player first: the other actors' screen positions follow its scroll.
    CBGVqDX().PlaceActor(0);
    // Needs the map for plane 18, and comes after the actor pages because both steps work on
    // world.actors.
    PlaceActorsOnStartCells(world);
    if (!files.ReadScenarioGraphicsList(DataPath(sys, graphicsListName).View())) return false;
    CReSur textures(graphics, system, mapScene);
    if (!textures.LoadStep(kLoadScenarioRows)) return false;
    if (!files.ReadSharedGraphicsList(DataPath(sys, sharedListName).View())) return false;
    if (!textures.LoadStep(kLoadSharedRows)) return false;
    if (!LoadFormations(sys, world, files)) return false;
    RuntimeState& rt = sys.GetRuntime();
    // Reached only when every step succeeded: after a failed load the request stays pending. Only
    // the value 1 rewinds the current track, but any value is cleared afterwards.
    if (rt.bgmRestart == 1) RewindBgmTrack(*system, rt.currentBgm);
    rt.bgmRestart = 0;
    return true;
}
