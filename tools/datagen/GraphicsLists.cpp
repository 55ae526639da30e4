// The graphics lists (base rows, start-up scenario rows, shared rows), the areas, and the
// pictures they name.
#include <atomic>
#include <mutex>
#include <sstream>
#include <thread>

#include "Areas.h"
#include "Bytes.h"
#include "Generate.h"
#include "Image.h"
#include "Pictures.h"
#include "Text.h"
#include "TextTables.h"

namespace datagen {

namespace {

constexpr int kBaseRows = 160;        // grp\grp_0003.txt: rows 0..159
constexpr int kSharedFirstRow = 184;  // scn\scn000_2.txt: rows 184..423
constexpr int kSharedRows = 240;      // rows 424..543 belong to the glyph atlas and stay empty
constexpr const char* kStartTileset = "town";
constexpr int kPictureWorkers = 4;

// "first [last] | name [name ...]": rows first..last take the names in turn.
std::vector<std::u16string> ReadRowSource(const std::filesystem::path& file, int firstRow,
                                          int rows) {
    // Rows that no line names keep the blank picture, so the list has its full length even for an
    // empty source.
    std::vector<std::u16string> names(rows, kBlankPicture);
    for (const std::string& line : ReadSourceLines(file)) {
        if (line.empty()) continue;
        auto f = SplitFields(line);
        const std::string where = file.string() + " '" + line + "'";
        if (f.size() != 2) throw DataError(where + ": expected 'first [last] | names'");
        std::istringstream range(f[0]), list(f[1]);
        int first, last;
        if (!(range >> first)) throw DataError(where + ": bad row");
        // Without a second number the range is a single row.
        if (!(range >> last)) last = first;
        std::vector<std::u16string> cycle;
        for (std::string n; list >> n;) cycle.push_back(Utf16(n));
        if (cycle.empty() || first < firstRow || last >= firstRow + rows || last < first)
            throw DataError(where + ": rows outside the list or no name");
        // Names repeat when the range is longer than the list: "10 14 | a b" gives a, b, a, b, a.
        // A later line overwrites rows set by an earlier one.
        for (int r = first; r <= last; ++r) names[r - firstRow] = cycle[(r - first) % cycle.size()];
    }
    return names;
}

// Every name written also goes into pictures, where duplicates fall together. Blank rows add the
// blank picture too, so it needs a drawing like the others.
void WriteList(const RunPaths& p, const std::u16string& name,
               const std::vector<std::u16string>& rows, std::set<std::u16string>& pictures) {
    WriteFile(DataPath(p.data, name), FileListFile(rows, Utf8(name)));
    pictures.insert(rows.begin(), rows.end());
}

}  // namespace

// Adds to pictures without clearing it. WritePictures checks that set against the drawings, so it
// needs the set filled here first.
void WriteListsAndAreas(const RunPaths& p, std::set<std::u16string>& pictures) {
    const auto g = p.world / "graphics";
    WriteList(p, u"grp\\grp_0003.txt", ReadRowSource(g / "base.txt", 0, kBaseRows), pictures);
    WriteList(p, u"scn\\scn000_1.txt", TilesetGraphicsRows(kStartTileset), pictures);
    WriteList(p, u"scn\\scn000_2.txt",
              ReadRowSource(g / "shared.txt", kSharedFirstRow, kSharedRows), pictures);
    const Script script = ReadScript(p.world / "script.txt");
    WriteFile(DataPath(p.data, kSharedFormationFile), SharedFormationFile(p.world));
    std::set<int> areas;
    // Folders come in no fixed order, so the warps can be checked only after the loop has seen all
    // areas.
    for (const auto& entry : std::filesystem::directory_iterator(p.world / "areas")) {
        if (!entry.is_directory()) continue;
        // A folder's name is its area number; plain files beside the folders are skipped.
        const int area = ToInt(entry.path().filename().string(), "area folder");
        areas.insert(area);
        const auto rows = WriteArea(p.world, area, script, p.data);
        pictures.insert(rows.begin(), rows.end());
    }
    for (const Warp& w : script.warps)
        if (!areas.count(w.area) || !areas.count(w.destination))
            throw DataError("the script warps from area " + std::to_string(w.area) + " to area " +
                            std::to_string(w.destination) + ", which has no folder");
}

void WritePictures(const RunPaths& p, const std::set<std::u16string>& pictures) {
    const auto& all = AllPictures();
    // Checked before any thread starts, so a name without a drawing ends the run before a picture
    // is written.
    for (const auto& name : pictures)
        if (!all.count(name)) throw DataError("no drawing for the listed picture " + Utf8(name));
    // Every drawing is written, listed or not: the areas still to come name the field and
    // dungeon sheets.
    // Drawing and encoding take most of the run: a few threads share the pictures, each with
    // its own font face.
    std::vector<std::pair<std::u16string, PictureMaker>> jobs(all.begin(), all.end());
    std::atomic<size_t> next{0};
    std::mutex failMutex;
    std::string failure;
    // An exception leaving a thread would end the program, so it is kept as text for the caller.
    // The worker that failed stops, while the others carry on with the remaining jobs.
    auto work = [&] {
        try {
            const FontText font(p.font);
            // The atomic increment hands each index to one worker only. An index past the end
            // tells the worker to stop.
            for (size_t job; (job = next++) < jobs.size();)
                WriteFile(DataPath(p.data, jobs[job].first), EncodePng(jobs[job].second(font)));
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(failMutex);
            // If several workers fail, the last message stored is the one reported.
            failure = e.what();
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < kPictureWorkers; ++i) workers.emplace_back(work);
    for (auto& w : workers) w.join();
    // All threads are joined by now, so failure can be read without the lock.
    if (!failure.empty()) throw DataError(failure);
}

void CopyFont(const RunPaths& p) {
    const auto to = p.data / "VLGothic" / "VL-Gothic-Regular.ttf";
    std::filesystem::create_directories(to.parent_path());
    std::error_code ec;
    // Without overwrite_existing a second run into the same folder would fail on the font already
    // there.
    std::filesystem::copy_file(p.font, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) throw DataError("cannot copy the font " + p.font.string() + ": " + ec.message());
}

}  // namespace datagen
