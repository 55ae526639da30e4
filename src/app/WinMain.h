#pragma once
#include <functional>

#include "app/MainLoop.h"

class CLoadFile;
class System;

// The program entry: start-up, main loop, normal or failure exit. Returns the
// exit code: 0 for the normal exit and for a second instance that leaves at
// once, 1 for every failure exit.
int wWinMain();

// The two halves of wWinMain around the main loop, shared with the start-up
// benchmark.
struct StartupState {
    bool classRegistered = false;
};
enum class StartResult { Ready, SecondInstance, Failed };
// Every step from the instance check to the data load. A failure has already
// shown its message and left through the failure exit. `adjust`, when given,
// changes the settings just after they are read.
StartResult StartProgram(StartupState& st, const std::function<void(System&)>& adjust = {});
// The exit after the loop: the settings written and everything released;
// returns the exit code.
int EndProgram(StartupState& st, LoopEnd end);

// Start-up steps on theGame, shared with the in-process play tests.
// Game.ini (optional), dir.txt and every save file of the program folder
// already in System; false when dir.txt cannot be read.
bool ReadProgramFolderFiles(CLoadFile& files);
// The data folder from dir.txt, after the program folder when it is relative;
// false when the path does not fit.
bool ResolveDataFolder();
