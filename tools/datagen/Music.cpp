/*
 * Synthesises music and sound effects from notes. RenderTune reads a text score, holds its voices
 * until the last line is in, then adds their notes to one Mix. RenderEffect builds a numbered
 * effect from a few fixed notes, given through Tone or as a full Note. Both normalise only after
 * the last note is added. Errors in a score are thrown as DataError with the file's path.
 */
#include "Music.h"

#include <cctype>
#include <sstream>

#include "Bytes.h"
#include "Text.h"

namespace datagen {

namespace {

Wave ParseWave(const std::string& w, const std::string& where) {
    if (w == "square") return Wave::kSquare;
    if (w == "pulse") return Wave::kPulse;
    if (w == "triangle") return Wave::kTriangle;
    if (w == "sine") return Wave::kSine;
    if (w == "saw") return Wave::kSaw;
    if (w == "noise") return Wave::kNoise;
    throw DataError(where + ": unknown wave " + w);
}

// "c4", "f#5", "bb3" to a MIDI number; -1 for a rest ("r").
int ParsePitch(const std::string& p, const std::string& where) {
    if (p == "r") return -1;
    // An unpitched hit. 0 can't clash with a real note, since the lowest that parses, cb0, gives
    // 12 * 1 + 0 - 1 = 11.
    if (p == "x") return 0;
    // Offsets count from c, where the octave number changes, so a and b are the highest. c4 gives
    // 60 + 0, f#5 gives 72 + 5 + 1 = 78 and bb3 gives 48 + 11 - 1 = 58.
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (p.size() < 2 || p[0] < 'a' || p[0] > 'g') throw DataError(where + ": bad note " + p);
    int n = kSemitones[p[0] - 'a'];
    size_t i = 1;
    if (p[i] == '#')
        n += 1, ++i;
    else if (p[i] == 'b' && i + 1 < p.size())
        n -= 1, ++i;
    // Catches a missing octave: in f# the index has run past the end, and in cb the b is left
    // unread because nothing follows it.
    if (i >= p.size() || !std::isdigit(static_cast<unsigned char>(p[i])))
        throw DataError(where + ": bad octave in " + p);
    return 12 * (p[i] - '0' + 1) + n;
}

}  // namespace

Track RenderTune(const std::filesystem::path& source) {
    const std::string where = source.string();
    double tempo = 120;
    int steps = 64;
    struct Voice {
        Wave wave;
        double volume, pan;
        std::vector<std::pair<int, int>> notes;  // pitch, length in steps
    };
    // Voices wait here because tempo and steps may come after them in the score.
    std::vector<Voice> voices;
    for (const std::string& line : ReadSourceLines(source)) {
        std::istringstream in(line);
        std::string key;
        if (!(in >> key)) continue;
        if (key == "tempo") {
            in >> tempo;
        } else if (key == "steps") {
            in >> steps;
        } else if (key == "voice") {
            Voice v;
            std::string wave, colon;
            in >> wave >> v.volume >> v.pan >> colon;
            // A space must follow the colon: ':c4' would be read as one word and rejected.
            if (!in || colon != ":")
                throw DataError(where + ": voice line needs 'wave volume pan :'");
            v.wave = ParseWave(wave, where);
            std::string pitch;
            int len;
            while (in >> pitch >> len) v.notes.emplace_back(ParsePitch(pitch, where), len);
            // An empty list would make the remainder in the mixing loop divide by zero.
            if (v.notes.empty()) throw DataError(where + ": voice without notes");
            voices.push_back(std::move(v));
        } else {
            throw DataError(where + ": unknown line " + line);
        }
    }
    // A step is a quarter of a beat: 0.125 s at tempo 120, so the default 64 steps last 8 seconds.
    const double stepSeconds = 60.0 / tempo / 4.0;
    const int frames = static_cast<int>(steps * stepSeconds * kSampleRate);
    Track track{Mix(frames, true), 0, frames};
    for (const Voice& v : voices) {
        int at = 0;
        // Repeats the voice's notes until the tune is full. Three notes of 4 steps go round five
        // times, and one more note fills steps 60 to 63.
        for (size_t k = 0; at < steps; k = (k + 1) % v.notes.size()) {
            auto [pitch, len] = v.notes[k];
            // A rest adds no sound, but its length still moves the position on.
            if (pitch >= 0) {
                Note n{};
                n.start = at * stepSeconds;
                // Notes stop short so that they stay apart: of two steps at tempo 120, 0.25 s,
                // noise sounds for 0.0875 s and other waves for 0.23 s.
                n.length = len * stepSeconds * (v.wave == Wave::kNoise ? 0.35 : 0.92);
                n.freq = pitch > 0 ? NoteFrequency(pitch) : 1000;
                n.wave = v.wave;
                n.volume = v.volume;
                n.pan = v.pan;
                n.attack = 0.005;
                n.release = std::min(0.08, n.length * 0.6);
                track.mix.Add(n);
            }
            at += len;
        }
    }
    track.mix.Normalise(0.7f);
    return track;
}

Track SilentTrack() {
    const int frames = kSampleRate / 2;
    return Track{Mix(frames, true), 0, frames};
}

namespace {

Note Tone(double start, double len, double f, Wave w, double vol, double fEnd = 0, double pan = 0) {
    // The values go in by position and must match the order of Note's fields. The release is 0.15
    // s, or 0.7 of a shorter tone: 0.042 s for one of 0.06 s.
    return Note{start, len, f, fEnd, w, vol, pan, 0.004, std::min(0.15, len * 0.7)};
}

}  // namespace

Mix RenderEffect(int n) {
    // Lengths stay well under the three seconds an effect voice holds.
    Mix mix(static_cast<int>(1.6 * kSampleRate), false);
    // The 1.6 seconds must hold the longest effect; the inn's last chime starts at 0.72 and ends
    // at 1.32.
    switch (n) {
        case 0:  // cursor and window: a short bright blip
            mix.Add(Tone(0, 0.06, 1318.5, Wave::kSquare, 0.5));
            mix.Add(Tone(0.03, 0.05, 1760, Wave::kSquare, 0.3));
            break;
        case 1:  // the inn: a gentle rising chime
            // The pitches are 72, 76, 80, 84 and 88: the remainder falls back to 0 after three
            // notes and i / 3 adds the octave.
            for (int i = 0; i < 5; ++i)
                mix.Add(Tone(0.18 * i, 0.6, NoteFrequency(72 + (i * 4) % 12 + (i / 3) * 12),
                             Wave::kSine, 0.5, 0, i % 2 ? 0.3 : -0.3));
            break;
        case 4:  // a physical hit: noise thump
            mix.Add(Tone(0, 0.12, 1000, Wave::kNoise, 0.9));
            mix.Add(Tone(0, 0.15, 180, Wave::kTriangle, 0.8, 60));
            break;
        case 5:  // fire: crackling noise with a rising roar
            mix.Add(Tone(0, 0.7, 1000, Wave::kNoise, 0.6));
            mix.Add(Tone(0, 0.7, 110, Wave::kSaw, 0.4, 330));
            break;
        case 6:  // ice: glassy falling sparkles
            for (int i = 0; i < 6; ++i)
                mix.Add(
                    Tone(0.07 * i, 0.25, 2637 - 180 * i, Wave::kSine, 0.45, 0, (i % 3 - 1) * 0.5));
            break;
        case 7:  // thunder: sharp crack then rumble
            mix.Add(Tone(0, 0.08, 1000, Wave::kNoise, 1.0));
            mix.Add(Tone(0.05, 0.9, 70, Wave::kSaw, 0.6, 40));
            mix.Add(Tone(0.05, 0.9, 1000, Wave::kNoise, 0.3));
            break;
        case 8:  // wind: swelling hiss with a sweeping whistle
            // Written as a full Note because Tone's attack of 0.004 s is too abrupt for a swell.
            mix.Add(Note{0, 0.9, 1000, 0, Wave::kNoise, 0.5, 0, 0.3, 0.4});
            mix.Add(Note{0, 0.9, 600, 1200, Wave::kSine, 0.25, 0, 0.3, 0.4});
            break;
        case 9:  // earth: deep falling rumble
            mix.Add(Tone(0, 0.8, 120, Wave::kSquare, 0.5, 40));
            mix.Add(Tone(0, 0.5, 1000, Wave::kNoise, 0.4));
            break;
        case 13: {  // holy: bright major arpeggio
            static const int kChord[] = {0, 4, 7, 12};
            for (int i = 0; i < 4; ++i)
                mix.Add(Tone(0.06 * i, 0.5, NoteFrequency(84 + kChord[i]), Wave::kTriangle, 0.45));
            break;
        }
        case 14:  // healing: soft rising sweep
            // Both sweeps end together at 0.7 s, the second having started 0.1 s later.
            mix.Add(Note{0, 0.7, 440, 1320, Wave::kSine, 0.5, 0, 0.05, 0.3});
            mix.Add(Note{0.1, 0.6, 660, 1760, Wave::kSine, 0.3, 0, 0.05, 0.3});
            break;
        case 15:  // item and treasure: a little fanfare
            mix.Add(Tone(0, 0.09, NoteFrequency(79), Wave::kSquare, 0.4));
            mix.Add(Tone(0.09, 0.09, NoteFrequency(84), Wave::kSquare, 0.4));
            mix.Add(Tone(0.18, 0.35, NoteFrequency(88), Wave::kSquare, 0.4));
            break;
        case 16:  // field cure: two-note shimmer
            mix.Add(Tone(0, 0.3, NoteFrequency(81), Wave::kSine, 0.5));
            mix.Add(Tone(0.15, 0.45, NoteFrequency(88), Wave::kSine, 0.5));
            break;
        default: {  // the other numbers: distinct short tones
            // Each number lies a semitone above the one before and glides up to 1.5 times its
            // frequency.
            const double f = NoteFrequency(60 + n);
            mix.Add(Tone(0, 0.15, f, Wave::kPulse, 0.4, f * 1.5));
            break;
        }
    }
    mix.Normalise(0.8f);
    mix.FadeOut(kSampleRate / 50);
    return mix;
}

}  // namespace datagen
