// Sample data generator: writes the data folder, dir.txt and a first Game.ini from the
// readable sources of tools/datagen/world.
#include <cstdio>
#include <cstring>
#include <exception>

#include "Bytes.h"
#include "Generate.h"

int main(int argc, char** argv) {
    datagen::RunPaths p;
    p.world = "world";
    p.out = ".";
    p.font = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
    // Arguments are read as flag and value pairs. A last flag without a value ends the loop
    // unread, so a lone --out keeps the default.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--source") == 0)
            p.world = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0)
            p.out = argv[i + 1];
        else if (std::strcmp(argv[i], "--font") == 0)
            p.font = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: tavo_datagen --source DIR --out DIR --font FILE\n");
            return 2;
        }
    }
    // Derived after the loop so that it follows --out.
    p.data = p.out / "data";
    try {
        // The set starts empty and goes through WriteListsAndAreas first; called earlier,
        // WritePictures would get an empty set.
        std::set<std::u16string> pictures;
        datagen::WriteSettings(p);
        datagen::WriteTexts(p);
        datagen::WriteListsAndAreas(p, pictures);
        datagen::WritePictures(p, pictures);
        datagen::CopyFont(p);
        datagen::WriteSounds(p);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavo_datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
