// What a scenario load asks of the renderer and the music: the reload of the
// graphics rows whose names changed and the rewind of a track.
#pragma once

// CReSur::LoadStep with kind 2 (scenario rows) or 3 (shared rows).
bool ReloadChangedRows(int kind);
// RewindBgmTrack: the track plays again from its start.
void RestartBgmTrack(int track);
