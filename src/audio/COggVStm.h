// View over the Ogg music tracks: open, fill one stream half, close.
#pragma once
#include <cstdint>
#include <string_view>

class System;

class COggVStm {
  public:
    COggVStm();  // System from theGame
    explicit COggVStm(System* sys) : system(sys) {}
    virtual ~COggVStm() = default;

    // Opens Ogg track t; the loader then reads its loop file and rewinds it.
    bool Open(std::u16string_view path, int t);
    // n bytes of track t into half, jumping back to the loop start at the loop end.
    void FillHalf(int n, int t, uint8_t* half);
    void Close(int t);
    void ClearOpenFlag(int t);

    System* system;
};
