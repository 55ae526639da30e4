#include "field/CBGVqDX.h"

#include "app/Game.h"
#include "app/System.h"
#include "data/MapSceneEntity.h"

namespace {

// The drawn window reaches one cell past the view on each side and the top
// row of the map stays under the view's edge.
constexpr int kScrollMarginX = 96;
constexpr int kScrollMarginY = 72;
constexpr int kTopScrollY = 24;

}  // namespace

CBGVqDX::CBGVqDX() : system(theGame->system), mapScene(theGame->mapScene) {}

int CBGVqDX::PlaceActor(int actor) {
    const ScreenMetrics& m = system->GetScreenMetrics();
    const MapPlanes& map = mapScene->GetVariables().mapPlanes;
    const MapActor& player = mapScene->actors[0];
    MapActor& a = mapScene->actors[actor];
    const int x = player.mapX;
    const int y = player.mapY;
    const int mapWidth = map.width * kCellPixels;
    const int mapHeight = map.height * kCellPixels;
    const int halfX = m.viewWidth / 2;
    const int halfY = m.viewHeight / 2;
    const int right = mapWidth - halfX;

    int scrollX;
    if (x <= halfX)
        scrollX = 0;
    else if (x >= right - kCellPixels)
        scrollX = mapWidth - m.viewWidth - kScrollMarginX;
    else
        scrollX = x - halfX;
    a.screenX = a.mapX - scrollX;

    int scrollY;
    if (y <= halfY) {
        scrollY = kTopScrollY;
        a.screenY = a.mapY - kTopScrollY;
    } else if (y >= mapHeight - kCellPixels - halfY) {
        scrollY = mapHeight - m.viewHeight - kScrollMarginY;
        a.screenY = a.mapY - scrollY;
    } else {
        scrollY = y - halfY - kTopScrollY;
        a.screenY = a.mapY - (y - halfY);
    }
    a.scrollX = scrollX;
    a.scrollY = scrollY;
    return 1;
}
