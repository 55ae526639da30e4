/*
 * Turns a palette PNG into an 8-bit bitmap and has the renderer make a texture from it. Decoding
 * needs no renderer, so the image cache can run that half on its own and the texture can be made
 * later from the held bitmap. A decode that fails releases the file and the libpng structures made
 * so far, shows one message box and leaves the caller's bitmap as it was.
 */
#include "render/CLoadTex.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "data/ShowFileError.h"
#include "platform/Files.h"
#include "render/CDx_Gr.h"
#include "render/Dib.h"

namespace {

constexpr int kImageSize = 512;
constexpr int kMaxBitDepth = 8;
constexpr int kDepth32 = 32;
constexpr int kPaletteEntries = 256;

constexpr char16_t kCannotCreate[] = u"PNG構造体を作成出来ません";
constexpr char16_t kCannotInit[] = u"PNG構造体を初期化出来ません";
constexpr char16_t kTooManyColours[] = u"色数が多すぎます";
constexpr char16_t kUnsupported[] = u"このパレットタイプには対応していません";

// libpng's own handler would end the process; a damaged file fails the load.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    // The 1 becomes setjmp's return value, which sends DecodePng into its cleanup branch.
    png_longjmp(png, 1);
}

}  // namespace

CLoadTex::CLoadTex() : graphics(theGame->graphics) {}

bool CLoadTex::LoadPngTexture(int slot, std::u16string_view path) {
    Dib dib;
    // A failed decode stops here, so the slot keeps its texture.
    return DecodePng(path, dib) && MakeTexture(slot, dib);
}

bool CLoadTex::MakeTexture(int slot, const Dib& dib) {
    // Only 32 selects the 32-bit format; every other value gives 16-bit.
    const int made = bitDepth == kDepth32 ? graphics->CreateTexture32FromDib8(slot, &dib)
                                          : graphics->CreateTexture16FromDib8(slot, &dib);
    return made != 0;
}

bool CLoadTex::DecodePng(std::u16string_view path, Dib& out) {
    std::FILE* file = plat::OpenRead(path);
    if (!file) {
        ShowFileError(kFileNotFound, path);
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, nullptr);
    if (!png) {
        std::fclose(file);
        ShowFileError(kCannotCreate, path);
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        std::fclose(file);
        png_destroy_read_struct(&png, nullptr, nullptr);
        ShowFileError(kCannotInit, path);
        return false;
    }

    // Everything that lives across a libpng error is made before setjmp.
    Dib dib(kImageSize, kImageSize, 8);
    std::vector<uint8_t> pixels(static_cast<size_t>(kImageSize) * kImageSize);
    std::vector<png_bytep> rows(kImageSize);

    // The three buffers above are still freed by the ordinary return, whereas a longjmp past them
    // would run no destructors.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        ShowFileError(kCannotInit, path);
        return false;
    }

    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0, compression = 0, filter = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, &compression,
                 &filter);
    // PNG palette images have at most 8 bits, so this catches 16-bit grey or true-colour files
    // before the palette test can report them.
    if (depth > kMaxBitDepth) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        ShowFileError(kTooManyColours, path);
        return false;
    }
    // Gives indices of 1, 2 or 4 bits a byte each: a 4-bit row would otherwise fill 256 bytes, not
    // 512.
    png_set_packing(png);
    // Only 512x512 palette images fit the bitmap and the conversions.
    if (colourType != PNG_COLOR_TYPE_PALETTE || width != kImageSize || height != kImageSize) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        ShowFileError(kUnsupported, path);
        return false;
    }
    png_colorp palette = nullptr;
    int paletteCount = 0;
    png_get_PLTE(png, info, &palette, &paletteCount);
    // Must come before png_read_update_info; png_read_image then runs the interlace passes itself.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    for (int i = 0; i < kImageSize; ++i)
        rows[i] = pixels.data() + static_cast<size_t>(i) * kImageSize;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);

    // The image's top row into the bitmap's top row (bitmaps are bottom-up).
    for (int i = 0; i < kImageSize; ++i) std::copy_n(rows[i], kImageSize, dib.Row(i));
    // Packed as 0x00RRGGBB: red 255, green 128, blue 0 gives 0xFF8000. The palette belongs to
    // info, so it is copied before the destroy call.
    for (int k = 0; k < paletteCount && k < kPaletteEntries; ++k)
        dib.colours[k] = (static_cast<uint32_t>(palette[k].red) << 16) |
                         (static_cast<uint32_t>(palette[k].green) << 8) | palette[k].blue;
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    out = std::move(dib);
    return true;
}
