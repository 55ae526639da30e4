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
void CDx_Gr::ReleaseTexture(int) {}
int CDx_Gr::CreateTexture16FromDib8(int, const Dib*) { return 0; }
int CDx_Gr::CreateTexture32FromDib8(int, const Dib*) { return 0; }
int CDx_Gr::CreateTexture16FromDib16(int, const Dib*, int, int) { return 0; }
int CDx_Gr::CreateTexture32FromDib32(int, const Dib*, int, int) { return 0; }
