/*
 * Turns notes into stereo samples by adding each one to a pair of float buffers. Add computes the
 * wave, its envelope and its share of each channel, and notes may overlap because samples are
 * summed. The sum can exceed full scale, so Normalise belongs after the last Add.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace datagen {

// Equal temperament: 69 gives 440 Hz, and 81, twelve semitones up, gives 880.
double NoteFrequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void Mix::Add(const Note& n) {
    const int frames = Frames();
    const int first = static_cast<int>(n.start * kSampleRate);
    const int count = static_cast<int>(n.length * kSampleRate);
    // Square roots keep the summed power constant: pan 0 gives each side about 0.707 of the
    // volume, -1 gives all to the left. Pan must stay within -1 to 1.
    const double gl = n.volume * std::sqrt(0.5 * (1.0 - n.pan));
    const double gr = n.volume * std::sqrt(0.5 * (1.0 + n.pan));
    double phase = 0.0;
    // Seeded from the start frame, so a noise note is the same in every run.
    uint32_t noise = 0x12345u + static_cast<uint32_t>(first);
    float held = 0.f;
    for (int i = 0; i < count; ++i) {
        int at = first + i;
        if (at >= frames) {
            if (!wrap_) break;
            // With 44100 frames, a 200-frame note starting at 44000 puts its last 100 samples at 0
            // to 99.
            at %= frames;
        }
        const double t = static_cast<double>(i) / kSampleRate;
        const double u = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        // The sweep is even in pitch: 800 to 200 Hz passes 400 halfway.
        const double f = n.freqEnd > 0 ? n.freq * std::pow(n.freqEnd / n.freq, u) : n.freq;
        // Summing the phase keeps the wave free of jumps while the frequency changes.
        phase += f / kSampleRate;
        phase -= std::floor(phase);
        double s = 0.0;
        switch (n.wave) {
            case Wave::kSquare:
                s = phase < 0.5 ? 0.6 : -0.6;
                break;
            case Wave::kPulse:
                s = phase < 0.25 ? 0.6 : -0.6;
                break;
            case Wave::kTriangle:
                s = 4.0 * std::fabs(phase - 0.5) - 1.0;
                break;
            case Wave::kSine:
                s = std::sin(2.0 * M_PI * phase);
                break;
            case Wave::kSaw:
                s = 0.7 * (2.0 * phase - 1.0);
                break;
            case Wave::kNoise:
                // A new random value every few samples gives a softer hiss than white noise.
                if (i % 2 == 0) {
                    noise = noise * 1664525u + 1013904223u;
                    held = static_cast<float>((noise >> 8) & 0xFFFF) / 32768.f - 1.f;
                }
                s = held;
                break;
        }
        double env = 1.0;
        if (n.attack > 0 && t < n.attack) env = t / n.attack;
        const double left = n.length - t;
        // Multiplied, so a short note whose attack and release overlap obeys both.
        if (n.release > 0 && left < n.release) env *= std::max(0.0, left / n.release);
        left_[at] += static_cast<float>(s * env * gl);
        right_[at] += static_cast<float>(s * env * gr);
    }
}

void Mix::Normalise(float peak) {
    float m = 0.f;
    for (size_t i = 0; i < left_.size(); ++i)
        m = std::max({m, std::fabs(left_[i]), std::fabs(right_[i])});
    // One gain for both channels keeps the stereo balance; a silent mix stays silent instead of
    // dividing by zero.
    const float g = m > 0.f ? peak / m : 0.f;
    for (size_t i = 0; i < left_.size(); ++i) {
        left_[i] = std::clamp(left_[i] * g, -1.f, 1.f);
        right_[i] = std::clamp(right_[i] * g, -1.f, 1.f);
    }
}

void Mix::FadeOut(int frames) {
    const int n = Frames();
    for (int i = std::max(0, n - frames); i < n; ++i) {
        // The last frame gets exactly 0. With 100 fade frames the first gets 0.99.
        const float g = static_cast<float>(n - 1 - i) / frames;
        left_[i] *= g;
        right_[i] *= g;
    }
}

}  // namespace datagen
