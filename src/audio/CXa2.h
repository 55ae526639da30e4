// Placeholder sound engine: replaced by the real one.
#pragma once

class System;

class CXa2 {
public:
    CXa2() = default;
    virtual ~CXa2() = default;
    void AttachSystem(System* sys) { system = sys; }
    // 1 on success or when the engine is missing (audioFailed set); 0 when the
    // output cannot be created.
    int Init() { return 1; }
    void RearmIdleSe() {}
    // Stops the stream thread and releases voices, buffers and the engine.
    void Release() {}
    // Closes every open music track.
    void CloseAllTracks() {}
    // Marks all 64 music track slots closed.
    void MarkTracksClosed() {}

    System* system = nullptr;
};
