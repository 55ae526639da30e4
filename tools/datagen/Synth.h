// Stereo sample synthesis for the music tracks and sound effects.
#pragma once
#include <cstdint>
#include <vector>

namespace datagen {

constexpr int kSampleRate = 44100;

enum class Wave { kSquare, kPulse, kTriangle, kSine, kSaw, kNoise };

struct Note {
    double start;    // seconds
    double length;   // seconds
    double freq;     // Hz; ignored for noise
    double freqEnd;  // Hz at the end (a sweep); 0 keeps freq
    Wave wave;
    double volume;   // 0..1
    double pan;      // -1 left .. 1 right
    double attack;   // seconds
    double release;  // seconds of fade at the end
};

class Mix {
  public:
    // wrap: notes running past the end continue at the start (a seamless loop).
    Mix(int frames, bool wrap) : left_(frames, 0.f), right_(frames, 0.f), wrap_(wrap) {}
    void Add(const Note& n);
    int Frames() const { return static_cast<int>(left_.size()); }
    // Scales to the given peak and clamps.
    void Normalise(float peak);
    // Gentle fade over the last frames (effects only).
    void FadeOut(int frames);
    const std::vector<float>& Left() const { return left_; }
    const std::vector<float>& Right() const { return right_; }

  private:
    std::vector<float> left_, right_;
    bool wrap_;
};

double NoteFrequency(int midi);

}  // namespace datagen
