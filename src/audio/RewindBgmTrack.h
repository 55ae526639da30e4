// Music track t back to its start, on the main thread.
#pragma once

class System;

void RewindBgmTrack(int t);  // System from theGame
void RewindBgmTrack(System& sys, int t);
