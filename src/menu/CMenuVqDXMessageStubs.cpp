// Placeholders until the message window and the choice are in.
#include "menu/CMenuVqDX.h"

// Every method here ignores its arguments, changes nothing and returns 1. Three of them are also
// defined in CMenuVqDXMessage.cpp, so one program can link only one of the two files.
int CMenuVqDX::WriteMessageText(int, int, int, int) {
    return 1;
}
int CMenuVqDX::DrawPageMarker(int) {
    return 1;
}
int CMenuVqDX::DrawDescription(int, int, int) {
    return 1;
}
int CMenuVqDX::DrawMessageWindow() {
    return 1;
}
int CMenuVqDX::ResetMessageWriter() {
    return 1;
}
int CMenuVqDX::DrawMapOverlay() {
    return 1;
}
int CMenuVqDX::CloseMessage() {
    return 1;
}
int CMenuVqDX::RunEventMessage(int, int, int, int) {
    return 1;
}
int CMenuVqDX::UpdateChoice() {
    return 1;
}
int CMenuVqDX::FaceTalkPartners() {
    return 1;
}
