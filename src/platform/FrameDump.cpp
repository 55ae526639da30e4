#include "platform/FrameDump.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace plat {

namespace {

struct DumpRequest {
    unsigned frame = 0;  // 0: none asked for
    std::string file;
};

const DumpRequest& Request() {
    static const DumpRequest request = [] {
        DumpRequest r;
        const char* s = std::getenv("TAVO_SAVE_FRAME");
        if (!s) return r;
        const std::string text(s);
        const size_t colon = text.find(':');
        if (colon == std::string::npos) return r;
        r.frame = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
        r.file = text.substr(colon + 1);
        return r;
    }();
    return request;
}

}  // namespace

bool FrameDumpWanted(unsigned presentNumber) {
    const DumpRequest& r = Request();
    return r.frame != 0 && presentNumber == r.frame;
}

void WriteFrameDump(const std::vector<uint8_t>& rgb, int width, int height) {
    std::FILE* f = std::fopen(Request().file.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    std::fwrite(rgb.data(), 1, rgb.size(), f);
    std::fclose(f);
}

}  // namespace plat
