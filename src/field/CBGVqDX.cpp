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

int CBGVqDX::UpdateCamera() {
    const ScreenMetrics& m = system->GetScreenMetrics();
    const MapPlanes& map = mapScene->GetVariables().mapPlanes;
    MapActor& p = mapScene->actors[0];
    p.screenStepX = 0;
    p.screenStepY = 0;
    p.scrollsX = 1;
    p.scrollsY = 1;

    // Near an edge the map stays and the sprite walks; on the cell where the
    // scroll would start or stop, a step toward the edge is already the sprite's.
    const int x = p.mapX;
    const int halfX = m.viewWidth / 2;
    const int right = map.width * kCellPixels - halfX;
    if (x <= halfX - kCellPixels || x >= right - kCellPixels) {
        p.screenStepX = p.speed;
        p.scrollsX = 0;
    } else if ((x == halfX && p.dirX == -1) || (x == right - 2 * kCellPixels && p.dirX == 1)) {
        p.screenStepX = p.speed;
        p.scrollsX = 0;
        p.scrollX = x - halfX;
    } else {
        p.scrollX = x - halfX;
    }

    const int y = p.mapY;
    const int halfY = m.viewHeight / 2;
    const int bottom = map.height * kCellPixels - halfY;
    const int halfCell = kCellPixels / 2;
    if (y <= halfY - halfCell || y >= bottom - halfCell) {
        p.screenStepY = p.speed;
        p.scrollsY = 0;
    } else if ((y == halfY + halfCell && p.dirY == -1) ||
               (y == bottom - kCellPixels - halfCell && p.dirY == 1)) {
        p.screenStepY = p.speed;
        p.scrollsY = 0;
        p.scrollY = y - halfY;
    } else {
        p.scrollY = y - halfY;
    }
    return 1;
}
