// Sample data generator: writes the data folder, dir.txt and a first Game.ini.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::string out = ".";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    fs::create_directories(fs::path(out) / "data");
    // dir.txt: UTF-16LE with byte-order mark, "data\", no line break.
    std::ofstream dir(fs::path(out) / "dir.txt", std::ios::binary);
    const char bytes[] = {'\xFF', '\xFE', 'd', 0, 'a', 0, 't', 0, 'a', 0, '\\', 0};
    dir.write(bytes, sizeof bytes);
    return dir ? 0 : 1;
}
