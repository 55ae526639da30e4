#include "render/CDx_Gr.h"

#include "app/Game.h"

void CDx_Gr::AttachGame() {
    system = theGame->system;
    mapScene = theGame->mapScene;
}
int CDx_Gr::InitDevice() { return 0; }
bool CDx_Gr::ReleaseAll() { return true; }
void CDx_Gr::ResetPointers() {}
void CDx_Gr::LeaveFullScreen() {}
int CDx_Gr::RenderFrame() { return 1; }
void CDx_Gr::ClearSprites() {}
long CDx_Gr::GetDeviceRemovedReason() { return 0; }
