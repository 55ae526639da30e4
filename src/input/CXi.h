// Placeholder input: replaced by the keyboard and game-pad input.
#pragma once

class System;

class CXi {
public:
    CXi() = default;
    virtual ~CXi() = default;
    void AttachSystem(System* sys) { system = sys; }
    void Poll() {}

    System* system = nullptr;
};
