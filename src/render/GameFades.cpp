// The screen fade and the music fade, one step per call.
#include <algorithm>

#include "app/Game.h"
#include "app/System.h"
#include "audio/CXa2.h"
#include "audio/SoundConstants.h"
#include "data/MapSceneEntity.h"
#include "render/FadeState.h"

namespace {

constexpr int kFadeStep = 5;
constexpr int kFadeFull = 255;
constexpr int kFadeClear = 0;

constexpr int kBgmFadeSteps = 100;
constexpr int kBgmStepForLowVolume = 500;

// With sound off or no sound object nothing is sent, yet the fade counters still run and clear
// their requests.
void SetBgmVolume(Game& game, int volume) {
    if (SoundIsOn(*game.system) && game.sound) game.sound->SetBgmVolumeRaw(volume);
}

}  // namespace

bool fadeOutRunning = false;
bool fadeInRunning = false;

int Game::UpdateScreenFade() {
    GameVariables& v = mapScene->GetVariables();
    int level = v.fadeLevel;
    // The level is an int and clamped before it goes back into a byte: 253 + 5 ends at 255 instead
    // of wrapping to 2.
    if (v.fadeOutRequest != 0 && level < kFadeFull) level = std::min(level + kFadeStep, kFadeFull);
    if (v.fadeInRequest != 0) {
        if (level > kFadeClear) {
            level = std::max(level - kFadeStep, kFadeClear);
        } else {
            v.fadeOutRequest = 0;
            v.fadeInRequest = 0;
        }
    }
    v.fadeLevel = static_cast<uint8_t>(level);
    return 1;
}

int Game::UpdateBgmFade() {
    RuntimeState& r = system->runtime;
    // Below 100 the quotient would be 0 and the divisions by step would fail. With 500, volume /
    // step is 0, so such a fade completes on its first call.
    const int step =
        r.bgmVolume < kBgmFadeSteps ? kBgmStepForLowVolume : r.bgmVolume / kBgmFadeSteps;
    if (r.bgmFadeOut != 0) {
        if (!fadeOutRunning) {
            fadeOutRunning = true;
            r.bgmFadeCounter = r.bgmVolume / step;
        }
        // Volume 1055 gives step 10 and counter 105: the calls send 1050, 1040 and so on down to
        // 10, and one more sends 0.
        if (r.bgmFadeCounter > 0) {
            SetBgmVolume(*this, r.bgmFadeCounter * step);
            r.bgmFadeCounter -= 1;
        } else {
            r.bgmFadeCounter = 0;
            r.bgmFadeOut = 0;
            SetBgmVolume(*this, 0);
            fadeOutRunning = false;
        }
    }
    if (r.bgmFadeIn != 0) {
        if (!fadeInRunning) {
            r.bgmFadeCounter = 0;
            fadeInRunning = true;
        }
        if (r.bgmFadeCounter < r.bgmVolume / step) {
            SetBgmVolume(*this, r.bgmFadeCounter * step);
            r.bgmFadeCounter += 1;
        } else {
            r.bgmFadeCounter = 0;
            r.bgmFadeIn = 0;
            // The steps stop short of the target, so it is sent exactly: 1055 with step 10 rises
            // to 1040, then 1055.
            SetBgmVolume(*this, r.bgmVolume);
            fadeInRunning = false;
        }
    }
    return 1;
}
