#include "render/CReSur.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Game.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/DataPath.h"
#include "data/GlyphRanges.h"
#include "data/GraphicsListFiles.h"
#include "data/MapSceneEntity.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "render/CDx_Gr.h"
#include "render/CFontDX.h"
#include "render/CLoadTex.h"
#include "render/DecodedImages.h"
#include "render/Dib.h"
#include "render/StepPrefetch.h"
#include "render/TextureSlots.h"

int loadStepCount = 0;

namespace {

static_assert(texslot::kGlyphAtlasPages == kLoadStepTotal);  // one atlas page per step

constexpr int kRowsPerStep = 10;
constexpr int kLastFullStep = 41;  // steps 0..41 load ten rows each
constexpr int kTailStep = 42;      // rows 420..423
constexpr int kTailRowsFirst = 420;
constexpr int kPngBitDepth = 16;
constexpr std::u16string_view kSkippedAtStartup = u"null0000.png";

struct AtlasFont {
    int height, width, face;
};
constexpr AtlasFont kFontStyle0{28, 18, 0};
constexpr AtlasFont kFontStyle1{26, 9, 1};
constexpr AtlasFont kFontOther{20, 10, 0};

AtlasFont FontFor(int fontStyle) {
    if (fontStyle == 0) return kFontStyle0;
    if (fontStyle == 1) return kFontStyle1;
    return kFontOther;
}

std::u16string_view RowName(const FileNameList& list, int row) {
    return wstr::View(list.rows[row], kFileNameUnits);
}

// The file whose texture slot 184 was last given, and that texture's stamp.
// The field frame asks for the sheet every frame: making it each time would
// cost about a tenth of the frame.
struct KeptSheet {
    std::u16string path;
    uint64_t stamp = 0;  // 0: slot 184 does not hold it
};
KeptSheet& KeptLeaderSheet() {
    static KeptSheet kept;
    return kept;
}

// Where each file's texture was last made, and that texture's stamp. Rows
// naming one file share its texture (most rows of a world name the same blank
// sheet), for as long as the slot it was made in still holds it.
struct MadeTexture {
    int slot;
    uint64_t stamp;
};
std::unordered_map<std::u16string, MadeTexture>& TexturesByFile() {
    static std::unordered_map<std::u16string, MadeTexture> made;
    return made;
}

// The file's image into the slot: the texture of another slot made from it,
// or one made from the decoded image the program's cache holds.
bool MakeFromFile(CDx_Gr* graphics, int slot, std::u16string_view file) {
    auto& made = TexturesByFile();
    const std::u16string key(file);
    auto it = made.find(key);
    if (it != made.end() && it->second.slot != slot &&
        graphics->TextureStamp(it->second.slot) == it->second.stamp &&
        graphics->HasTexture(it->second.slot) && graphics->ShareTexture(slot, it->second.slot))
        return true;
    CLoadTex loader(graphics);
    loader.bitDepth = kPngBitDepth;
    const std::shared_ptr<const Dib> dib = TheDecodedImages().Get(file, loader);
    if (!dib || !loader.MakeTexture(slot, *dib)) return false;
    made[key] = MadeTexture{slot, graphics->TextureStamp(slot)};
    return true;
}

void CopyRow(const FileNameList& from, FileNameList& to, int row) {
    std::copy(std::begin(from.rows[row]), std::end(from.rows[row]), to.rows[row]);
}

}  // namespace

CReSur::CReSur()
    : graphics(theGame->graphics), system(theGame->system), mapScene(theGame->mapScene) {}

bool CReSur::LoadImage(int slot, std::u16string_view name) {
    char16_t path[kPathUnits] = {};
    if (!wstr::Copy(path, kPathUnits, wstr::View(system->dataFolder, kPathUnits)) ||
        !wstr::Append(path, kPathUnits, name))
        return false;
    if (!MakeFromFile(graphics, slot, wstr::View(path, kPathUnits))) return false;
    plat::GetClock().SleepMs(0);
    return true;
}

bool CReSur::LoadRow(int row) {
    SceneTables& t = mapScene->GetSceneTables();
    graphics->ReleaseTexture(row);
    CopyRow(t.graphicsList, t.loadedGraphics, row);
    return LoadImage(row, RowName(t.loadedGraphics, row));
}

bool CReSur::ReloadChangedRows(int first, int last) {
    SceneTables& t = mapScene->GetSceneTables();
    for (int r = first; r <= last; ++r) {
        if (std::equal(std::begin(t.graphicsList.rows[r]), std::end(t.graphicsList.rows[r]),
                       t.loadedGraphics.rows[r]))
            continue;
        if (!LoadRow(r)) return false;
    }
    return true;
}

void CReSur::PointAt(CFontDX& font) const {
    font.renderer = graphics;
    font.system = system;
    font.world = mapScene;
}

void CReSur::RenderAtlasPage(int page) {
    const AtlasFont f = FontFor(system->runtime.fontStyle);
    CFontDX font;
    PointAt(font);
    font.RenderAtlasPage(f.height, f.width, f.face, texslot::kGlyphAtlas + page);
}

CFontDX::AtlasPageInput CReSur::AtlasInput(int page) const {
    const AtlasFont f = FontFor(system->runtime.fontStyle);
    CFontDX font;
    PointAt(font);
    return font.AtlasInput(f.height, f.width, f.face, texslot::kGlyphAtlas + page);
}

void CReSur::StepRows(int step, int& first, int& last) {
    first = 0;
    last = -1;
    if (step <= kLastFullStep) {
        first = kRowsPerStep * step;
        last = first + kRowsPerStep - 1;
    } else if (step == kTailStep) {
        first = kTailRowsFirst;
        last = texslot::kLoadableRowsLast;
    }
}

void CReSur::PrefetchFrom(int first) {
    std::vector<StepPrefetch::Step> steps =
        StepsFrom(first, mapScene->GetSceneTables().graphicsList);
    if (TheStepPrefetch().Runs(first, steps)) return;
    TheStepPrefetch().Start(first, std::move(steps));
}

void CReSur::PrefetchBeforeLoad() {
    auto list = std::make_unique<FileNameList>();
    {
        plat::HeldMessages dropped;  // the loader reports for itself
        plat::HoldMessages hold(dropped);
        // The rows the loader will read, from the same three files: a step
        // differing from the loader's is prepared again from that step on.
        const DataPath base(*system, kBaseGraphicsList);
        const DataPath scenario(*system, kFirstScenarioGraphicsList);
        const DataPath shared(*system, kSharedGraphicsList);
        if (!base.ok || !scenario.ok || !shared.ok ||
            !CLoadFile::ReadGraphicsListInto(base.View(), *list) ||
            !CLoadFile::ReadScenarioGraphicsListInto(scenario.View(), *list) ||
            !CLoadFile::ReadSharedGraphicsListInto(shared.View(), *list))
            return;
    }
    // The repertoire the loader builds, so that the pages are painted from
    // the very codes the steps will ask for.
    FillGlyphRepertoire(mapScene->GetTables().GlyphRepertoire, kGlyphRepertoireUnits);
    // The cache outlives the worker that fills it.
    TheDecodedImages();
    TheStepPrefetch().Start(0, StepsFrom(0, *list));
}

std::vector<StepPrefetch::Step> CReSur::StepsFrom(int first, const FileNameList& list) const {
    const std::u16string_view folder = wstr::View(system->dataFolder, kPathUnits);
    std::vector<StepPrefetch::Step> steps;
    for (int s = first; s < kLoadStepTotal; ++s) {
        StepPrefetch::Step step;
        int rowFirst, rowLast;
        StepRows(s, rowFirst, rowLast);
        for (int r = rowFirst; r <= rowLast; ++r) {
            const std::u16string_view name = RowName(list, r);
            if (name == kSkippedAtStartup) continue;
            std::u16string path(folder);
            path += name;
            step.files.push_back(std::move(path));
        }
        step.page = AtlasInput(s);
        steps.push_back(std::move(step));
    }
    return steps;
}

void CReSur::RenderAsciiPages() {
    CFontDX font;
    PointAt(font);
    font.RenderAsciiPage(kAsciiPagePlain);
    font.RenderAsciiPage(kAsciiPageOutlined);
}

bool CReSur::LoadStep(int kind) {
    GameVariables& v = mapScene->GetVariables();
    if (v.loadPending == 1) {
        if (kind == kLoadStartup) {
            if (loadStepCount >= kLoadStepTotal) {
                loadStepCount = kLoadStepTotal;
                v.loadPending = 0;
                TheStepPrefetch().Stop();
                return true;
            }
            const int s = loadStepCount;
            const CFontDX::AtlasPageInput pageInput = AtlasInput(s);
            std::optional<Dib> page = TheStepPrefetch().Reach(s, pageInput);
            int first, last;
            StepRows(s, first, last);
            const FileNameList& list = mapScene->GetSceneTables().graphicsList;
            for (int r = first; r <= last; ++r) {
                if (RowName(list, r) == kSkippedAtStartup) continue;
                if (!LoadRow(r)) return false;
            }
            if (s == 0) RenderAsciiPages();
            if (page) {
                CFontDX font;
                PointAt(font);
                font.MakePageTexture(texslot::kGlyphAtlas + s, *page);
            } else {
                RenderAtlasPage(s);
            }
            // From the end of the first step on, a worker decodes the next
            // steps' images and paints their pages ahead of them.
            if (s == 0) PrefetchFrom(1);
            ++loadStepCount;
        }
    } else if (v.loadPending == 0) {
        if (kind == kLoadScenarioRows) {
            if (!ReloadChangedRows(texslot::kScenarioRowsFirst, texslot::kScenarioRowsLast))
                return false;
        } else if (kind == kLoadSharedRows) {
            // Rows past 423 are never loaded: their slots hold the atlas pages.
            if (!ReloadChangedRows(texslot::kSharedRowsFirst, texslot::kLoadableRowsLast))
                return false;
        }
    }
    return ReloadLeaderSheet();
}

bool CReSur::ReloadLeaderSheet() {
    GameVariables& v = mapScene->GetVariables();
    const int count = std::min(v.partyCount, kPartySlotCount);
    for (int k = 0; k < count; ++k) {
        const int id = v.partyOrder[k];
        if (id < 0 || id >= kCharacterCount || v.absent[id] != 0) continue;
        SceneTables& t = mapScene->GetSceneTables();
        const int slot = texslot::kLeaderSheetSlot;
        std::copy(std::begin(t.graphicsList.rows[texslot::kCharacterMapSheetFirst + id]),
                  std::end(t.graphicsList.rows[texslot::kCharacterMapSheetFirst + id]),
                  t.loadedGraphics.rows[slot]);
        char16_t path[kPathUnits] = {};
        if (!wstr::Copy(path, kPathUnits, wstr::View(system->dataFolder, kPathUnits)) ||
            !wstr::Append(path, kPathUnits, RowName(t.loadedGraphics, slot)))
            return false;
        const std::u16string_view file = wstr::View(path, kPathUnits);
        KeptSheet& kept = KeptLeaderSheet();
        if (kept.path == file && kept.stamp != 0 && kept.stamp == graphics->TextureStamp(slot) &&
            graphics->HasTexture(slot))
            return true;
        graphics->ReleaseTexture(slot);
        kept.stamp = 0;
        if (!MakeFromFile(graphics, slot, file)) return false;
        kept.path = file;
        kept.stamp = graphics->TextureStamp(slot);
        plat::GetClock().SleepMs(0);
        return true;
    }
    return true;
}

bool CReSur::ReloadHeldTextures() {
    const FileNameList& loaded = mapScene->GetSceneTables().loadedGraphics;
    for (int r = 0; r <= texslot::kLoadableRowsLast; ++r) {
        std::u16string_view name = RowName(loaded, r);
        if (name.empty()) continue;
        graphics->ReleaseTexture(r);
        if (!LoadImage(r, name)) return false;
    }
    const int pages = std::clamp(loadStepCount, 0, kLoadStepTotal);
    if (pages > 0) RenderAsciiPages();
    for (int page = 0; page < pages; ++page) RenderAtlasPage(page);
    return true;
}
