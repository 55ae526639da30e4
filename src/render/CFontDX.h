// Text rendered into textures: glyph atlas pages, the two ASCII pages and the
// message glyphs, each drawn white on black into a bitmap and handed to the
// renderer, which makes black transparent. A view built on the stack; it owns
// no textures.
#pragma once
#include <cstddef>  // Dib.h uses size_t
#include <cstdint>
#include <string>

#include "platform/FontRaster.h"
#include "render/Dib.h"

class CDx_Gr;
class System;
class MapSceneEntity;

constexpr int kAsciiPagePlain = 1;
constexpr int kAsciiPageOutlined = 2;

constexpr int kFaceNameUnits = 64;
constexpr int kFaceCount = 2;

class CFontDX {
  public:
    CFontDX();
    virtual ~CFontDX();
    CFontDX(const CFontDX&) = delete;
    CFontDX& operator=(const CFontDX&) = delete;

    bool RenderGlyph(int slot, const char16_t* code, int fontHeight, int fontWidth, int face);
    bool RenderAtlasPage(int fontHeight, int fontWidth, int face, int slot);
    bool RenderAsciiPage(int pageKind);

    // The bitmaps the renderers above convert, made without touching a texture.
    Dib PaintGlyph(const char16_t* code, int fontHeight, int fontWidth, int face) const;
    Dib PaintAtlasPage(int fontHeight, int fontWidth, int face, int slot) const;
    Dib PaintAsciiPage(int pageKind) const;

    // Everything an atlas page's bitmap is painted from, so that it can be
    // painted away from the Game (on a worker thread) and checked before use.
    struct AtlasPageInput {
        plat::FontSpec spec;
        std::u16string codes;  // the page's 400 repertoire entries
        int bitDepth = 16;
        bool operator==(const AtlasPageInput&) const = default;
    };
    AtlasPageInput AtlasInput(int fontHeight, int fontWidth, int face, int slot) const;
    static Dib PaintAtlasPage(const AtlasPageInput& input);
    // A page painted already into its slot, as RenderAtlasPage would leave it.
    void MakePageTexture(int slot, const Dib& painted);

    CDx_Gr* renderer;
    System* system;
    MapSceneEntity* world;
    char16_t faceNames[kFaceCount][kFaceNameUnits];
    int bitDepth;

  private:
    Dib NewBitmap(int size) const;
    void Convert(int slot, const Dib& dib, int size);
};
