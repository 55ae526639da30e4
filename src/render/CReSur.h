// Brings the graphics-list images into their texture slots: the start-up
// schedule one step per call, the reload of rows whose names changed after a
// scenario load, the leader's map sheet, and everything again after the GPU
// device was re-created. A view built on the stack; it owns nothing.
#pragma once
#include <string_view>
#include <vector>

#include "data/SceneTables.h"
#include "render/CFontDX.h"
#include "render/StepPrefetch.h"

class CDx_Gr;
class System;
class MapSceneEntity;

constexpr int kLoadStartup = 0;       // one step of the start-up schedule
constexpr int kLoadScenarioRows = 2;  // rows 160..183 whose names changed
constexpr int kLoadSharedRows = 3;    // rows 184..423 whose names changed
constexpr int kLoadStepTotal = 96;    // steps of the start-up schedule

// Steps of the start-up schedule done so far; never reset during a run.
extern int loadStepCount;

class CReSur {
  public:
    CReSur();  // the three pointers from theGame
    CReSur(CDx_Gr* gr, System* sys, MapSceneEntity* map)
        : graphics(gr), system(sys), mapScene(map) {}
    virtual ~CReSur() = default;

    // One load step of the given kind; false when an image fails to load.
    bool LoadStep(int kind);
    // The leader's map sheet into slot 184; true when nobody is present.
    bool ReloadLeaderSheet();
    // After a device re-creation: every row named in the loaded-name list, the
    // ASCII and atlas pages rendered so far, and the leader's sheet.
    bool ReloadHeldTextures();
    // Before the data loader runs: the whole schedule handed to the prefetch
    // worker from the graphics list read here quietly, so that the first steps
    // find their work done too. The loader's own reading and its messages stay
    // as they are; whatever differs from what it reads is done again.
    void PrefetchBeforeLoad();

    CDx_Gr* graphics;
    System* system;
    MapSceneEntity* mapScene;

  private:
    bool LoadRow(int row);
    bool LoadImage(int slot, std::u16string_view name);
    bool ReloadChangedRows(int first, int last);
    void RenderAtlasPage(int page);
    void RenderAsciiPages();
    // The font view on this view's renderer and world.
    void PointAt(CFontDX& font) const;
    CFontDX::AtlasPageInput AtlasInput(int page) const;
    // The rows step `step` of the start-up schedule loads (none: last < first).
    static void StepRows(int step, int& first, int& last);
    // Hands steps first..95 to the program's prefetch worker, unless it
    // already works on them.
    void PrefetchFrom(int first);
    // The schedule of steps first..95 over the rows of `list`.
    std::vector<StepPrefetch::Step> StepsFrom(int first, const FileNameList& list) const;
};
