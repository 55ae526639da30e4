// The sample world's balance target (world/tables/balance.txt): its stage and boss lines, and
// the figures and carried items the measured battles are held to.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace balancetable {

inline std::filesystem::path File() {
    return std::filesystem::path(TAVO_SOURCE_DIR) / "tools/datagen/world/tables/balance.txt";
}

struct Member {
    int id;
    int gear[5];  // weapon, shield, head, body, arms
};

struct Line {
    bool boss;
    std::vector<int> areas;  // a boss line: its formation
    int level;
    std::vector<Member> party;
    std::string text;
};

inline std::vector<Line> ReadBalance() {
    std::vector<Line> out;
    std::ifstream in(File());
    for (std::string s; std::getline(in, s);) {
        if (s.empty() || s[0] == '#') continue;
        Line l{};
        l.text = s;
        std::vector<std::string> f;
        std::stringstream ss(s);
        for (std::string part; std::getline(ss, part, '|');) f.push_back(part);
        std::istringstream head(f.at(0));
        std::string key;
        head >> key;
        if (key != "stage" && key != "boss") continue;
        l.boss = key == "boss";
        for (int a; head >> a;) l.areas.push_back(a);
        l.level = std::stoi(f.at(1));
        for (size_t k = 2; k < f.size(); ++k) {
            Member m{};
            char colon;
            std::istringstream mi(f[k]);
            mi >> m.id >> colon;
            for (int& g : m.gear) mi >> g;
            l.party.push_back(m);
        }
        out.push_back(l);
    }
    return out;
}

// The figures the measured battles are held to ("figure NAME | n | ..."), and the items the
// party carries into a boss ("carry FORMATION | item count | ...").
inline std::map<std::string, std::vector<int>> ReadFigures() {
    std::map<std::string, std::vector<int>> out;
    std::ifstream in(File());
    for (std::string s; std::getline(in, s);) {
        std::istringstream ss(s);
        std::string key, name;
        ss >> key >> name;
        if (key != "figure" && key != "carry") continue;
        if (key == "carry") name = "carry " + name;
        std::vector<int>& v = out[name];
        for (std::string part; std::getline(ss, part, '|');) {
            std::istringstream ns(part);
            for (int n; ns >> n;) v.push_back(n);
        }
    }
    return out;
}

}  // namespace balancetable
