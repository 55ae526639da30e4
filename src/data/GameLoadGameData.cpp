// The start-up data loader: every table of the world state that comes from
// the data folder or from a fixed rule, the sounds, and the first load step.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/Game.h"
#include "app/MessageTexts.h"
#include "app/ParallelJobs.h"
#include "app/System.h"
#include "audio/CLoadSnd.h"
#include "audio/COggVStm.h"
#include "audio/CXa2.h"
#include "audio/SoundConstants.h"
#include "data/CLoadFile.h"
#include "data/DataPath.h"
#include "data/GlyphRanges.h"
#include "data/GraphicsListFiles.h"
#include "data/ItemMagicRecords.h"
#include "data/MapSceneEntity.h"
#include "data/MonsterTables.h"
#include "data/SoundEffectsAhead.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "render/CReSur.h"

namespace {

constexpr char16_t kGraphicsListFailed[] = u"失敗しました。1";
constexpr char16_t kScenarioListFailed[] = u"失敗しました。2";
constexpr char16_t kSharedListFailed[] = u"失敗しました。3";

void BuildExpTable(ExpTable& e) {
    int sum = 0;
    for (int i = 0; i < kExpTableSize; ++i) {
        e.steps[i] = 2 * i * i;
        e.thresholds[i] = sum;
        sum += e.steps[i];
    }
}

void BuildGlyphRepertoire(GameTables& t) {
    FillGlyphRepertoire(t.GlyphRepertoire, kGlyphRepertoireUnits);
}

// One effect or music track of the sound list, opened on a worker and held
// until the main thread reaches its row.
struct SoundRow {
    bool pathFits = false;
    bool ok = false;
    SeRead effect;
    plat::HeldMessages messages;
};

// Rows 0..31 are the effects, 32..95 the music tracks.
constexpr int kSoundRowCount = kSeCount + kMusicTrackCount;

void OpenSoundRow(System& sys, const FileNameList& list, int i, SoundRow& row) {
    const bool effect = i < kSeCount;
    const int listRow = effect ? kSoundEffectRowsFirst + i : i - kSeCount;
    DataPath p(sys, wstr::View(list.rows[listRow], kFileNameUnits));
    row.pathFits = p.ok;
    if (!p.ok) return;
    const int mode = sys.runtime.soundMode;
    plat::HoldMessages hold(row.messages);
    if (effect)
        row.ok = TheSoundEffectsAhead().Take(i, p.View(), mode, row.effect) ||
                 CXa2::ReadSe(p.View(), mode, row.effect);
    else
        row.ok = CLoadSnd(theGame->sound, &sys).OpenBgmTrack(p.View(), mode, i - kSeCount);
}

// The effects are decoded and the tracks opened on several threads (each
// touches only its own voice-less buffer or its own track); then, in row
// order on this thread, each effect gets its voice and each row's messages are
// shown, up to the first row that fails, as if the rows had been loaded one
// after the other. Tracks past that row are closed again.
bool LoadSounds(System& sys, CLoadFile& files, MapSceneEntity& world) {
    const int mode = sys.runtime.soundMode;
    DataPath listPath(sys, mode == kSoundWave ? u"wav\\wav_0000.txt" : u"ogg\\ogg_0000.txt");
    if (!listPath.ok || !files.ReadSoundList(listPath.View())) return false;
    const FileNameList& list = world.GetSceneTables().soundList;

    int loopStart[kMusicTrackCount], loopLength[kMusicTrackCount];
    for (int t = 0; t < kMusicTrackCount; ++t) {
        loopStart[t] = sys.runtime.loopStart[t];
        loopLength[t] = sys.runtime.loopLength[t];
    }
    std::vector<SoundRow> rows(kSoundRowCount);
    RunJobs(kSoundRowCount, StartupThreads(), [&](int i) { OpenSoundRow(sys, list, i, rows[i]); });

    CXa2& xa2 = *theGame->sound;
    int failed = kSoundRowCount;
    for (int i = 0; i < kSoundRowCount && failed == kSoundRowCount; ++i) {
        SoundRow& row = rows[i];
        bool ok = row.pathFits;
        if (ok && i < kSeCount) {
            ok = xa2.AttachSe(i, mode, row.effect, row.messages);
        } else if (ok) {
            row.messages.Show();
            ok = row.ok;
        }
        if (!ok) failed = i;
    }
    if (failed < kSoundRowCount) {
        CLoadSnd snd;
        for (int t = std::max(failed + 1 - kSeCount, 0); t < kMusicTrackCount; ++t) {
            if (mode == kSoundOgg)
                COggVStm(&sys).Close(t);
            else
                snd.CloseBgmTrack(t);
            sys.runtime.loopStart[t] = loopStart[t];
            sys.runtime.loopLength[t] = loopLength[t];
        }
        return false;
    }
    CLoadSnd snd;
    if (!snd.CreateBgmVoice()) return false;
    return snd.StartBgmThread();
}

// A text table reader given the data-folder name of its file.
template <typename Reader>
bool ReadText(const System& sys, CLoadFile& files, std::u16string_view name, Reader read) {
    DataPath p(sys, name);
    return p.ok && (files.*read)(p.View());
}

}  // namespace

int Game::LoadGameData() {
    System& sys = *system;
    MapSceneEntity& world = *mapScene;
    GameTables& tables = world.GetTables();
    CLoadFile files(system, mapScene);

    BuildTrigTables(world.GetSceneTables());
    if (!LoadItemAndMagicRecords(files, sys, tables)) return false;
    BuildExpTable(tables.expTable);

    if (!ReadText(sys, files, u"sys\\item0001.txt", &CLoadFile::ReadItemDescriptions)) return false;
    if (!ReadText(sys, files, u"sys\\magi0001.txt", &CLoadFile::ReadMagicDescriptions))
        return false;

    DeriveAllMonsterStats(world);

    const bool soundsLoaded = !SoundIsOn(sys) || LoadSounds(sys, files, world);
    TheSoundEffectsAhead().Drop();
    if (!soundsLoaded) return false;

    files.FreeMap();
    sys.runtime.currentBgm = 0;
    GameVariables& vars = world.GetVariables();
    vars.scenarioNumber = 0;
    vars.previousScenario = 0;

    if (!ReadText(sys, files, u"scn\\talk0000.txt", &CLoadFile::ReadEventText)) return false;

    if (!ReadText(sys, files, kBaseGraphicsList, &CLoadFile::ReadGraphicsList)) {
        plat::MessageBox(kGraphicsListFailed, kCaptionError);
        return false;
    }
    if (!ReadText(sys, files, kFirstScenarioGraphicsList, &CLoadFile::ReadScenarioGraphicsList)) {
        plat::MessageBox(kScenarioListFailed, kCaptionError);
        return false;
    }
    if (!ReadText(sys, files, kSharedGraphicsList, &CLoadFile::ReadSharedGraphicsList)) {
        plat::MessageBox(kSharedListFailed, kCaptionError);
        return false;
    }

    if (!ReadText(sys, files, u"sys\\item0000.txt", &CLoadFile::ReadItemNames) ||
        !ReadText(sys, files, u"sys\\magi0000.txt", &CLoadFile::ReadMagicNames) ||
        !ReadText(sys, files, u"sys\\mons0000.txt", &CLoadFile::ReadMonsterNames) ||
        !ReadText(sys, files, u"sys\\sys_0000.txt", &CLoadFile::ReadSystemText) ||
        !ReadText(sys, files, u"sys\\name0003.txt", &CLoadFile::ReadCharacterNames))
        return false;

    BuildGlyphRepertoire(tables);

    // Only the first texture-load step: the title runs the rest, one a frame.
    if (!CReSur().LoadStep(kLoadStartup)) {
        plat::MessageBox(kLoadStepFailed, kCaptionError);
        return false;
    }
    return true;
}
