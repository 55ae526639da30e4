// Loads PNG images (512x512, palette) into texture slots.
#pragma once
#include <string_view>

class CDx_Gr;
struct Dib;

class CLoadTex {
  public:
    CLoadTex();  // renderer from the Game, bit depth 16
    explicit CLoadTex(CDx_Gr* graphics) : graphics(graphics) {}
    virtual ~CLoadTex() = default;

    // False after a message box (path and reason), or when the texture
    // cannot be made.
    bool LoadPngTexture(int slot, std::u16string_view path);
    // The two halves of LoadPngTexture: the image into an 8-bit bitmap (false
    // after the message box), and the bitmap into a texture of the slot.
    bool DecodePng(std::u16string_view path, Dib& out);
    bool MakeTexture(int slot, const Dib& dib);

    CDx_Gr* graphics = nullptr;
    int bitDepth = 16;  // 16 or 32: the texture format made
};
