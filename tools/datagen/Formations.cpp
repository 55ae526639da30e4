// The formation file all areas share (world/formations.txt), checked against the battle's
// layout table and the monster groups of the random encounters.
#include <map>
#include <set>
#include <sstream>

#include "Areas.h"
#include "Bytes.h"
#include "Text.h"

namespace datagen {

namespace {

constexpr int kFormationCount = 200;
constexpr int kFormationBytes = 256;
constexpr int kEnemySlots = 6;
constexpr int kEncounterGroups = 5;     // base formation 16 g, monsters 16 g .. 16 g + 3
constexpr int kFormationsPerGroup = 3;  // base, base + 1, base + 2
constexpr int kBossFlag = 2;            // only Sleep lands on the boss
constexpr int kBossFormations[] = {80, 81};

// The battle places enemies by formation: the tall layout (rows 282 apart) shows slots 0
// and 1 only; a formation outside the table puts everyone at (0, 0).
const std::set<int> kNormalLayout = {0, 16, 64, 66, 80, 81, 17, 32, 33, 48, 49};
// Shares no id with the normal layout. Membership here is what limits a formation to its first two
// slots.
const std::set<int> kTallLayout = {1, 2, 3, 18, 34, 50, 65};

// Size class: source size 64 x 80, 128 x 80, 64 x 160, 128 x 160; the variants each adds.
constexpr int kVariants[] = {4, 3, 2, 1};

// Turns one field into exactly six numbers, with -1 for an empty slot, so that the same index
// means the same enemy in all five slot fields.
std::vector<int> Slots(const std::string& field, const std::string& where) {
    std::vector<int> out;
    std::istringstream in(field);
    for (std::string w; in >> w;) out.push_back(w == "-" ? -1 : ToInt(w, where));
    if (out.size() != kEnemySlots) throw DataError(where + ": six slots ('-' for empty)");
    return out;
}

}  // namespace

// Builds a table of 200 records of 256 bytes, placed by formation id whatever the order of the
// source lines. Each record holds five arrays of 16-bit values at offsets 0, 16, 32, 48 and 64,
// then the flag at 80. Ids that the source does not give stay zero.
std::vector<uint8_t> SharedFormationFile(const std::filesystem::path& world) {
    const auto file = world / "formations.txt";
    ByteBuffer out(static_cast<size_t>(kFormationCount) * kFormationBytes);
    std::set<int> seen;
    // f | monsters | sheets | size classes | quarters | variants | flag
    for (const std::string& line : ReadSourceLines(file)) {
        if (line.empty()) continue;
        auto f = SplitFields(line);
        const std::string where = file.string() + " formation " + (f.empty() ? "" : f[0]);
        if (f.size() != 7) throw DataError(where + ": expected 7 fields");
        const int id = ToInt(f[0], where);
        // Also keeps the writes inside the buffer, since the largest id in either layout is 81.
        if (!kNormalLayout.count(id) && !kTallLayout.count(id))
            throw DataError(where + ": the battle has no layout for this formation");
        if (!seen.insert(id).second) throw DataError(where + ": given twice");
        const auto monsters = Slots(f[1], where), sheets = Slots(f[2], where),
                   sizes = Slots(f[3], where), quarters = Slots(f[4], where),
                   variants = Slots(f[5], where);
        const int flag = ToInt(f[6], where);
        const bool boss = id == kBossFormations[0] || id == kBossFormations[1];
        if (flag != (boss ? kBossFlag : 0))
            throw DataError(where + ": the formation flag is 2 for the bosses, 0 otherwise");
        // Sixteen ids per group: formation 34 belongs to group 2 and may use monsters 32 to 35.
        // Boss formations do not use this value.
        const int group = id / 16;
        const size_t base = static_cast<size_t>(id) * kFormationBytes;
        int present = 0;
        for (int e = 0; e < kEnemySlots; ++e) {
            const std::string slot = where + " slot " + std::to_string(e);
            const int m = monsters[e];
            // Empty slots may come before filled ones. Their entries keep the zeros of the new
            // buffer.
            if (m < 0) {
                if (sheets[e] >= 0 || sizes[e] >= 0 || quarters[e] >= 0 || variants[e] >= 0)
                    throw DataError(slot + ": an empty slot has no picture");
                continue;
            }
            ++present;
            if (e == kEnemySlots - 1) throw DataError(slot + ": the battle gives slot 5 no place");
            if (kTallLayout.count(id) && e >= 2)
                throw DataError(slot + ": the tall layout shows slots 0 and 1 only");
            // A boss formation demands the monster whose number equals its own id, so formation 80
            // holds monster 80.
            if (boss ? (e != 0 || m != id) : (m < 16 * group || m > 16 * group + 3))
                throw DataError(slot + ": monster " + std::to_string(m) +
                                (boss ? " (a boss formation holds its boss alone in slot 0)"
                                      : " is not of the formation's group"));
            // The size class is checked before it serves as index into kVariants. Class 2 allows
            // variants 0 and 1.
            if (sheets[e] < 0 || sizes[e] < 0 || sizes[e] > 3 || quarters[e] < 0 ||
                quarters[e] > 3 || variants[e] < 0 || variants[e] >= kVariants[sizes[e]])
                throw DataError(slot +
                                ": sheet, size class 0..3, quarter 0..3 and a variant of "
                                "the size class are needed");
            // Stored plus one so that monster 0 differs from an empty slot. Monster 18 in slot 2
            // of formation 17 is written as 19 at 17 * 256 + 4 = 4356.
            out.PutI16(base + 2 * e, m + 1);
            out.PutI16(base + 16 + 2 * e, sheets[e]);
            out.PutI16(base + 32 + 2 * e, sizes[e]);
            out.PutI16(base + 48 + 2 * e, quarters[e]);
            out.PutI16(base + 64 + 2 * e, variants[e]);
        }
        if (present == 0) throw DataError(where + ": no monster");
        out.PutI16(base + 80, flag);
    }
    // Requires 0, 1, 2, then 16, 17, 18 and so on up to 66. Formation 3 has a layout but may be
    // left out.
    for (int g = 0; g < kEncounterGroups; ++g)
        for (int k = 0; k < kFormationsPerGroup; ++k)
            if (!seen.count(16 * g + k))
                throw DataError(file.string() + ": random formation " + std::to_string(16 * g + k) +
                                " is missing");
    for (int b : kBossFormations)
        if (!seen.count(b))
            throw DataError(file.string() + ": boss formation " + std::to_string(b) +
                            " is missing");
    return out.Bytes();
}

}  // namespace datagen
