#pragma once

class CLoadFile;

// The program entry: start-up, main loop, normal or failure exit. Returns the
// exit code: 0 for the normal exit and for a second instance that leaves at
// once, 1 for every failure exit.
int wWinMain();

// Start-up steps on theGame, shared with the in-process play tests.
// Game.ini (optional), dir.txt and every save file of the program folder
// already in System; false when dir.txt cannot be read.
bool ReadProgramFolderFiles(CLoadFile& files);
// The data folder from dir.txt, after the program folder when it is relative;
// false when the path does not fit.
bool ResolveDataFolder();
