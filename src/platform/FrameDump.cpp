/*
 * Saves chosen frames as PPM images: the request list is parsed from the environment on first use,
 * FrameDumpWanted remembers the number that matched, and WriteFrameDump writes the files listed
 * for it, so it has to follow a call that returned true.
 */
#include "platform/FrameDump.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace plat {

namespace {

struct DumpRequest {
    unsigned frame;
    std::string file;
};

// "N:file,M:file": the frames asked for, read once.
const std::vector<DumpRequest>& Requests() {
    static const std::vector<DumpRequest> requests = [] {
        std::vector<DumpRequest> r;
        const char* s = std::getenv("TAVO_SAVE_FRAME");
        if (!s) return r;
        const std::string text(s);
        size_t i = 0;
        while (i < text.size()) {
            size_t j = text.find(',', i);
            if (j == std::string::npos) j = text.size();
            const std::string item = text.substr(i, j - i);
            // Splits at the first colon, so a file name may hold colons but no comma; an item
            // without a colon is skipped. "3:a.ppm,7:b.ppm" gives frames 3 and 7.
            const size_t colon = item.find(':');
            if (colon != std::string::npos)
                r.push_back({static_cast<unsigned>(std::strtoul(item.c_str(), nullptr, 10)),
                             item.substr(colon + 1)});
            i = j + 1;
        }
        return r;
    }();
    return requests;
}

unsigned g_wanted = 0;

}  // namespace

bool FrameDumpWanted(unsigned presentNumber) {
    for (const DumpRequest& r : Requests())
        if (r.frame == presentNumber) {
            g_wanted = presentNumber;
            return true;
        }
    return false;
}

void WriteFrameDump(const std::vector<uint8_t>& rgb, int width, int height) {
    for (const DumpRequest& r : Requests()) {
        // Several requests may name the same frame, so the loop goes on after a match.
        if (r.frame != g_wanted) continue;
        std::FILE* f = std::fopen(r.file.c_str(), "wb");
        if (!f) return;
        std::fprintf(f, "P6\n%d %d\n255\n", width, height);
        std::fwrite(rgb.data(), 1, rgb.size(), f);
        std::fclose(f);
    }
}

}  // namespace plat
