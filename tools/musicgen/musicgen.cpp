// The music tracks, composed by rule from a style per track: a key and mode, a chord progression,
// a tempo, a set of voices and drum patterns, and a list of sections that bring layers in and out.
// Melodies are drawn from seeded random walks over the mode that land on chord tones on the
// strong beats; a motif is repeated and varied so each track has a recognisable theme.
//
// Every track is loopable: the sections return to the opening texture, whatever rings past the
// last bar (releases) is folded back onto the first bars, and the reverb is that of the loop
// playing on, so the end flows into the start; the track is cut just before the first downbeat
// where the music is quiet and smooth.
//
// Usage: kalvyn_musicgen <track name without .mp3> <output file>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "instruments.h"
#include "mp3.h"

namespace {

const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kPhrygian = {0, 1, 3, 5, 7, 8, 10};
const std::vector<int> kLydian = {0, 2, 4, 6, 7, 9, 11};
const std::vector<int> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};

// Section layer letters: P pad, B bass, A arpeggio, L lead melody, C counter-melody (bells),
// K kick, S snare, H hats, T toms, X a crash at the section's start, F a drum fill at its end.
struct Style {
  uint64_t seed;
  double bpm;
  int root;  // MIDI note of the tonic in the pad's octave
  std::vector<int> scale;
  std::vector<int> progression;  // scale degree of each bar's chord, cycled
  int barsPerSection;
  std::vector<std::string> sections;
  Voice pad, bass, arp, lead, counter;
  std::string kick, snare, hat, tom;  // 16 steps per bar, 'x' loud, 'o' soft, '.' rest
  std::string bassRhythm;             // 'x' onset, '-' hold, '.' rest
  std::vector<std::string> leadRhythms;
  int arpEvery;  // steps between arpeggio notes
  int leadOctave;  // octaves above the pad's
  double reverb, brightness;
};

std::map<std::string, Style> Styles() {
  std::map<std::string, Style> s;
  // Menus: spacious and hopeful, D dorian, slow arpeggios over a warm pad.
  s["Intro"] = {101, 84, 62, kDorian, {0, 2, 6, 3}, 8,
                {"PA", "PABHK", "PABLKSHX", "PABCHK"},
                Voice::Pad, Voice::Bass, Voice::Pluck, Voice::Lead, Voice::Bell,
                "x.......x.......", "........o.......", "..o...o...o...o.", "",
                "x-------x---x---", {"x---x-x-x-------", "x-x---x---x-x---", "x-----x-x---x---"}, 2, 1, 0.8, 0.8};
  // Terran: martial and driving, C minor, brass over marching snares.
  s["Terran"] = {202, 112, 60, kMinor, {0, 5, 2, 6, 0, 5, 3, 4}, 8,
                 {"PBKS", "PBKSHA", "PBKSHLX", "PBKSHLAF", "PBKT"},
                 Voice::Strings, Voice::Bass, Voice::Pluck, Voice::Brass, Voice::Bell,
                 "x.......x.x.....", "....x..o....x.xo", "x.x.x.x.x.x.x.x.", "",
                 "x.x.x.x.x.x.x-x-", {"x--x-x--x-------", "x-x-x---x--x-x--", "x---x-x-x--x----"}, 2, 1, 0.45, 1.1};
  // Velari: elegant and alien, E lydian, glassy bells and a choir.
  s["Velari"] = {303, 92, 64, kLydian, {0, 1, 5, 4}, 8,
                 {"PC", "PCAH", "PCABHKL", "PCABHKLX"},
                 Voice::Choir, Voice::Bass, Voice::Bell, Voice::Bell, Voice::Pluck,
                 "x.....x...x.....", "", "..o...o...o...oo", "",
                 "x-----x---x-----", {"x---x---x-x-----", "x-x-x---x-------", "x-----x-x-x-x---"}, 2, 1, 0.9, 0.9};
  // Arcalian: dark and heavy, C# phrygian, sub bass, war drums and a low choir.
  s["Arcalian"] = {404, 76, 61, kPhrygian, {0, 1, 0, 6}, 4,
                   {"PB", "PBT", "PBTK", "PBTKL", "PBTKLAX", "PBTKA", "PBK"},
                   Voice::Choir, Voice::SubBass, Voice::Pluck, Voice::Brass, Voice::Bell,
                   "x.........x.....", "", "", "x.....x...x.x...",
                   "x-------------x-", {"x-------x---x---", "x---x-------x---", "x-----x-x-------"}, 4, 0, 0.85, 0.6};
  // Omega: tense and fast, A harmonic minor, sixteenth-note arpeggios and pounding drums.
  s["Omega"] = {505, 124, 57, kHarmonicMinor, {0, 5, 3, 4}, 8,
                {"PA", "PAKH", "PABKSH", "PABKSHLX", "PABKSHLTF", "PAKH"},
                Voice::Strings, Voice::Bass, Voice::Pluck, Voice::Lead, Voice::Bell,
                "x...x...x...x...", "....x.......x...", "xoxoxoxoxoxoxoxo", "..........x.x.x.",
                "x.xxx.xxx.xxx.xx", {"x-x-x-x-x---x---", "x--x--x-x-x-x---", "x-x---x-x-x-----"}, 1, 1, 0.5, 1.2};
  // Technology unlocked: bright wonder, G major, bells and a rising arpeggio.
  s["Unlock"] = {606, 100, 67, kMajor, {0, 4, 5, 3}, 4,
                 {"PA", "PAC", "PACBH", "PACBHKL", "PACBHKLX", "PACBH", "PA"},
                 Voice::Pad, Voice::Bass, Voice::Pluck, Voice::Bell, Voice::Bell,
                 "x.......x.......", "", "..o...o...o...o.", "",
                 "x-------x-------", {"x---x---x-x-x---", "x-x-x---x-------"}, 2, 1, 0.85, 1.0};
  // Victory: triumphant fanfare, B flat major, brass and timpani.
  s["Victory"] = {707, 108, 58, kMajor, {0, 3, 4, 0, 5, 3, 4, 4}, 4,
                  {"PBLTX", "PBLTKSH", "PBLAKSHC", "PBLAKSHX", "PBATKSF", "PBLTKH", "PBC"},
                  Voice::Strings, Voice::Bass, Voice::Pluck, Voice::Brass, Voice::Bell,
                  "x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "x.......x...x.x.",
                  "x---x---x---x---", {"x--x-x-x-----x-x", "x-----x-x-x-x---", "x--x-x--x-------"}, 2, 1, 0.6, 1.2};
  // Defeat: slow and sombre, D minor, strings and a distant heartbeat.
  s["Defeat"] = {808, 66, 62, kMinor, {0, 5, 3, 4}, 4,
                 {"P", "PT", "PTBL", "PTBLC", "PB"},
                 Voice::Strings, Voice::SubBass, Voice::Bell, Voice::Lead, Voice::Bell,
                 "", "", "", "x..x............",
                 "x---------------", {"x-------x---x---", "x-----------x---", "x---x---x-------"}, 4, 1, 0.95, 0.6};
  return s;
}

struct Rng {
  NoiseSource n;
};
int Pick(Rng& r, int count) { return static_cast<int>(NextUnit(r.n) * count); }

// MIDI pitch of an absolute scale degree (degree 0 = the root note).
double DegreePitch(const Style& st, int degree) {
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int inScale = degree - octave * 7;
  return st.root + 12 * octave + st.scale[inScale];
}

bool IsChordTone(int degree, int chord) {
  const int d = ((degree - chord) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

// One bar of melody: onsets with lengths in steps and scale degrees.
struct MelodyNote {
  int step, length, degree;
};
using MelodyBar = std::vector<MelodyNote>;

MelodyBar MakeMelodyBar(const Style& st, Rng& rng, const std::string& rhythm, int chord, int& degree,
                        bool cadence) {
  MelodyBar bar;
  for (int step = 0; step < 16; ++step) {
    if (rhythm[step] != 'x') continue;
    int length = 1;
    while (step + length < 16 && rhythm[step + length] == '-') ++length;
    if (cadence && step == 0) {
      // End of a phrase: settle on the nearest root of the chord.
      int best = degree;
      for (int d = degree - 4; d <= degree + 4; ++d)
        if (((d - chord) % 7 + 7) % 7 == 0) { best = d; break; }
      degree = best;
      bar.push_back({0, 16, degree});
      return bar;
    }
    if (step % 8 == 0) {
      // Strong beats: the nearest chord tone, up or down.
      const int dir = Pick(rng, 2) == 0 ? 1 : -1;
      for (int k = 0; k < 4; ++k) {
        if (IsChordTone(degree + dir * k, chord)) { degree += dir * k; break; }
        if (IsChordTone(degree - dir * k, chord)) { degree -= dir * k; break; }
      }
    } else {
      const int moves[] = {-2, -1, -1, 1, 1, 2, 0, 3};
      degree += moves[Pick(rng, 8)];
    }
    // Keep the line in a singable range around the tonic.
    while (degree < 0) degree += 2;
    while (degree > 11) degree -= 2;
    bar.push_back({step, length, degree});
  }
  return bar;
}

// A four-bar phrase from a motif: bars 1 and 3 share a rhythm, bar 4 is a cadence.
std::vector<MelodyBar> MakePhrase(const Style& st, Rng& rng, const std::vector<int>& chords) {
  std::vector<MelodyBar> bars;
  int degree = 4;
  const std::string& r1 = st.leadRhythms[Pick(rng, static_cast<int>(st.leadRhythms.size()))];
  const std::string& r2 = st.leadRhythms[Pick(rng, static_cast<int>(st.leadRhythms.size()))];
  bars.push_back(MakeMelodyBar(st, rng, r1, chords[0], degree, false));
  bars.push_back(MakeMelodyBar(st, rng, r2, chords[1], degree, false));
  bars.push_back(MakeMelodyBar(st, rng, r1, chords[2], degree, false));
  bars.push_back(MakeMelodyBar(st, rng, "x---------------", chords[3], degree, true));
  return bars;
}

// Seconds before the first downbeat in which the loop's cut is sought.
constexpr double kLoopCutSearch = 0.03;

// Adds what was rendered past the loop's end onto its start and shortens the bus to the loop.
void FoldTail(Bus& bus, size_t loopFrames) {
  for (size_t i = loopFrames; i < bus.left.size(); ++i) {
    bus.left[i - loopFrames] += bus.left[i];
    bus.right[i - loopFrames] += bus.right[i];
  }
  bus.left.resize(loopFrames);
  bus.right.resize(loopFrames);
}

// The frame of the loop to start the track at: within `search` frames before the loop's start,
// where both channels are nearest zero and change least from the frame before (the loop is one
// period, so the frame before the first is the last). The earliest such frame wins a tie.
size_t FindLoopCut(const std::vector<StereoSample>& loop, size_t search) {
  const size_t count = loop.size();
  search = std::min(search, count - 1);
  size_t best = 0;
  double bestCost = 0;
  for (size_t back = search; back >= 1; --back) {
    const size_t at = count - back;
    const StereoSample& s = loop[at];
    const StereoSample& before = loop[at - 1];
    const double cost = std::fabs(s.left) + std::fabs(s.right) + std::fabs(s.left - before.left) +
                        std::fabs(s.right - before.right);
    if (back == search || cost < bestCost) {
      best = at;
      bestCost = cost;
    }
  }
  return best;
}

std::vector<StereoSample> Compose(const Style& st) {
  Rng rng{MakeNoise(st.seed)};
  const double stepSec = 60.0 / st.bpm / 4;
  const double barSec = stepSec * 16;
  const int bars = st.barsPerSection * static_cast<int>(st.sections.size());
  const double length = bars * barSec;
  const double tail = 4.0;
  std::vector<Note> notes;
  auto chordOf = [&](int bar) { return st.progression[bar % st.progression.size()]; };

  // Two phrases of melody, used as A A B A over the lead sections.
  std::vector<int> c1, c2;
  for (int b = 0; b < 4; ++b) c1.push_back(chordOf(b));
  for (int b = 4; b < 8; ++b) c2.push_back(chordOf(b));
  const std::vector<MelodyBar> phraseA = MakePhrase(st, rng, c1);
  const std::vector<MelodyBar> phraseB = MakePhrase(st, rng, c2);
  const std::vector<MelodyBar> phraseA2 = MakePhrase(st, rng, c1);
  int leadPhrase = 0;

  for (int bar = 0; bar < bars; ++bar) {
    const std::string& layers = st.sections[bar / st.barsPerSection];
    auto has = [&](char c) { return layers.find(c) != std::string::npos; };
    const int chord = chordOf(bar);
    const double t0 = bar * barSec;
    const int inSection = bar % st.barsPerSection;
    const bool lastBarOfSection = inSection == st.barsPerSection - 1;
    auto human = [&]() { return 0.85 + 0.15 * NextUnit(rng.n); };

    if (has('P')) {
      for (int k = 0; k < 3; ++k) {
        double pitch = DegreePitch(st, chord + 2 * k);
        while (pitch > st.root + 8) pitch -= 12;  // close voicing around the tonic
        notes.push_back({t0, barSec * 0.98, pitch, 0.55, (k - 1) * 0.5, st.pad, st.brightness});
      }
    }
    if (has('B')) {
      for (int step = 0; step < 16; ++step) {
        if (st.bassRhythm[step] != 'x') continue;
        int len = 1;
        while (step + len < 16 && st.bassRhythm[step + len] == '-') ++len;
        const int degree = (step == 14 && bar % 2 == 1) ? chord + 4 : chord;
        notes.push_back({t0 + step * stepSec, len * stepSec * 0.9, DegreePitch(st, degree) - 24, 0.8 * human(), 0,
                         st.bass, st.brightness});
      }
    }
    if (has('A')) {
      const int pattern[] = {0, 2, 4, 7, 4, 2, 0, 4};
      for (int step = 0, k = 0; step < 16; step += st.arpEvery, ++k) {
        const int degree = chord + pattern[(k + bar) % 8];
        notes.push_back({t0 + step * stepSec, st.arpEvery * stepSec, DegreePitch(st, degree) + 12 * (st.arpEvery >= 4 ? 0 : 1) - (st.arp == Voice::Bell ? 0 : 12),
                         0.5 * human(), std::sin(k * 0.8) * 0.6, st.arp, st.brightness});
      }
    }
    if (has('C')) {
      const int steps[] = {0, 6, 12};
      for (int k = 0; k < 3; ++k)
        notes.push_back({t0 + steps[k] * stepSec, 4 * stepSec, DegreePitch(st, chord + 7 + 2 * ((k + bar) % 3)),
                         0.35 * human(), k == 1 ? -0.6 : 0.6, st.counter, st.brightness});
    }
    if (has('L')) {
      const int slot = inSection % 4;
      const int whichPhrase = (bar / 4) % 4;  // A A B A'
      const std::vector<MelodyBar>& phrase = whichPhrase == 2 ? phraseB : (whichPhrase == 3 ? phraseA2 : phraseA);
      for (const MelodyNote& m : phrase[slot])
        notes.push_back({t0 + m.step * stepSec, m.length * stepSec * 0.92, DegreePitch(st, m.degree) + 12 * st.leadOctave,
                         0.75 * human(), 0.1, st.lead, st.brightness});
      leadPhrase++;
    }
    auto drums = [&](char layer, const std::string& pattern, Voice voice, double pitch, double pan) {
      if (!has(layer) || pattern.empty()) return;
      for (int step = 0; step < 16; ++step) {
        const char c = pattern[step];
        if (c == '.') continue;
        if (lastBarOfSection && has('F') && step >= 8 && voice == Voice::Snare) continue;
        const double swingPush = (step % 2 == 1) ? stepSec * 0.04 : 0;
        notes.push_back({t0 + step * stepSec + swingPush, stepSec, pitch, (c == 'x' ? 0.9 : 0.45) * human(), pan, voice, 1});
      }
    };
    drums('K', st.kick, Voice::Kick, 36, 0);
    drums('S', st.snare, Voice::Snare, 38, 0.05);
    drums('H', st.hat, Voice::Hat, 42, 0.3);
    drums('T', st.tom, Voice::Tom, DegreePitch(st, chord) - 24, -0.2);
    if (has('F') && lastBarOfSection)
      for (int step = 8; step < 16; ++step)
        notes.push_back({t0 + step * stepSec, stepSec, 38, 0.4 + 0.05 * (step - 8), (step - 12) * 0.1, Voice::Snare, 1.2});
    if (has('X') && inSection == 0) notes.push_back({t0, 1, 49, 0.8, -0.3, Voice::Crash, 1});
  }

  // Render: a dry bus and a reverb send, each folding what rings past the loop's end back onto
  // its start, so both hold one period of the endlessly repeated loop.
  const size_t loopFrames = static_cast<size_t>(length * kMusicRate);
  const size_t frames = static_cast<size_t>((length + tail) * kMusicRate);
  Bus dry = MakeBus(frames), send = MakeBus(frames);
  uint64_t seed = st.seed * 7919;
  for (const Note& n : notes) {
    const bool drum = n.voice == Voice::Kick || n.voice == Voice::Snare || n.voice == Voice::Hat ||
                      n.voice == Voice::Tom || n.voice == Voice::Crash;
    RenderNote(dry, n, ++seed);
    if (!drum || n.voice == Voice::Snare || n.voice == Voice::Tom) RenderNote(send, n, seed);
  }
  FoldTail(dry, loopFrames);
  FoldTail(send, loopFrames);
  AddLoopReverb(send, dry, 0.5 + 0.5 * st.reverb, 0.35 + 0.5 * st.reverb);
  double peak = 1e-9;
  for (size_t i = 0; i < loopFrames; ++i) peak = std::max({peak, (double)std::fabs(dry.left[i]), (double)std::fabs(dry.right[i])});
  const double gain = 1.1 / peak;
  std::vector<StereoSample> loop(loopFrames);
  for (size_t i = 0; i < loopFrames; ++i) {
    loop[i].left = static_cast<float>(std::tanh(dry.left[i] * gain) * 0.85);
    loop[i].right = static_cast<float>(std::tanh(dry.right[i] * gain) * 0.85);
  }
  // The track begins a moment before the first downbeat, at the quietest, smoothest point of the
  // last few milliseconds: its end runs on into its start there without a jump, away from any
  // attack on the beat, and a player that leaves a gap at the loop hears a soft one.
  const size_t cut = FindLoopCut(loop, static_cast<size_t>(kLoopCutSearch * kMusicRate));
  std::vector<StereoSample> out(loopFrames);
  for (size_t i = 0; i < loopFrames; ++i) out[i] = loop[(cut + i) % loopFrames];
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: kalvyn_musicgen <track> <output.mp3> [--wav]\n");
    return 2;
  }
  const std::map<std::string, Style> styles = Styles();
  const auto it = styles.find(argv[1]);
  if (it == styles.end()) {
    std::fprintf(stderr, "kalvyn_musicgen: no track named %s\n", argv[1]);
    return 2;
  }
  const std::vector<StereoSample> samples = Compose(it->second);
  // --wav writes the raw mix for listening tests instead of encoding it.
  const bool wav = argc == 4 && std::string(argv[3]) == "--wav";
  if (wav ? !WriteWav(argv[2], samples) : !WriteMp3(argv[2], samples, static_cast<int>(kMusicRate), 80)) {
    std::fprintf(stderr, "kalvyn_musicgen: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%s: %.1f s\n", argv[1], samples.size() / kMusicRate);
  return 0;
}
