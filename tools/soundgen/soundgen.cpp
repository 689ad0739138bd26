// The game's 24 sound effects, synthesised from oscillators, noise and filters. Each effect has a
// recipe of its own so that it is recognisable in battle: the five bolts are one family of zaps
// at falling pitches, the four explosions grow from a crack to a long rumble, and the devices
// (EMP, gravity well, tesseract) each get a distinct colour. Fixed seeds make the files
// reproducible.
//
// Usage: kalvyn_soundgen <sound folder>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "dsp.h"
#include "wav.h"

namespace {

constexpr double kRate = kWaveRate;

using Samples = std::vector<StereoSample>;

Samples MakeSamples(double seconds) { return Samples(static_cast<size_t>(seconds * kRate)); }

// Attack then exponential decay to -60 dB at the end of `length` seconds.
double Envelope(double t, double attack, double length) {
  if (t < attack) return t / attack;
  const double u = (t - attack) / (length - attack);
  if (u >= 1) return 0;
  return std::exp(-6.9 * u) * (1 - u * u * u);
}

// Adds a mono voice to both channels, with a pan of -1 (left) .. 1 (right).
void AddVoice(Samples& out, size_t at, double value, double pan = 0) {
  if (at >= out.size()) return;
  out[at].left += static_cast<float>(value * (pan <= 0 ? 1 : 1 - pan));
  out[at].right += static_cast<float>(value * (pan >= 0 ? 1 : 1 + pan));
}

// Scales the effect so its loudest sample reaches peak.
void Normalise(Samples& s, double peak) {
  double most = 1e-9;
  for (const StereoSample& v : s) most = std::max({most, (double)std::fabs(v.left), (double)std::fabs(v.right)});
  const double k = peak / most;
  for (StereoSample& v : s) {
    v.left = static_cast<float>(v.left * k);
    v.right = static_cast<float>(v.right * k);
  }
  // Short fades at both ends so no effect clicks when it starts or is cut off.
  const size_t fade = std::min<size_t>(s.size() / 4, 64);
  for (size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / fade;
    s[i].left *= g;
    s[i].right *= g;
    s[s.size() - 1 - i].left *= g;
    s[s.size() - 1 - i].right *= g;
  }
}

// A tone whose frequency follows freq(t); shape mixes sine (0) towards a bright saw (1).
double ToneStep(double& phase, double hz, double shape) {
  phase += hz / kRate;
  phase -= std::floor(phase);
  const double sine = std::sin(2 * kPi * phase);
  const double saw = 2 * phase - 1;
  return sine * (1 - shape) + saw * shape;
}

// --- interface ---

Samples Beep() {
  Samples s = MakeSamples(0.09);
  double p1 = 0, p2 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double env = Envelope(t, 0.003, 0.09);
    AddVoice(s, i, env * (ToneStep(p1, 1320, 0) * 0.8 + ToneStep(p2, 2640, 0) * 0.2));
  }
  Normalise(s, 0.55);
  return s;
}

Samples Fail() {
  Samples s = MakeSamples(0.34);
  double p = 0;
  Biquad lp;
  SetBiquad(lp, FilterKind::LowPass, 1800, 0.7, kRate);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const bool second = t >= 0.15;
    const double local = second ? t - 0.15 : t;
    const double hz = second ? 155 : 196;
    const double env = local < 0.13 || second ? Envelope(local, 0.004, second ? 0.19 : 0.15) : 0;
    AddVoice(s, i, env * RunBiquad(lp, ToneStep(p, hz, 0.7)));
  }
  Normalise(s, 0.6);
  return s;
}

// --- explosions: noise through a falling low-pass, a sub thump, and crackle for the big ones ---

struct Blast {
  double length;      // seconds
  double cutoffStart; // Hz of the noise low-pass at the blast
  double cutoffEnd;
  double thumpHz;     // 0: none
  double crackle;     // 0..1 sparse crackle density
  double width;       // stereo spread 0..1
  uint64_t seed;
};

Samples Explosion(const Blast& b) {
  Samples s = MakeSamples(b.length);
  NoiseSource noise = MakeNoise(b.seed);
  Biquad lpL, lpR;
  double thumpPhase = 0;
  double crackleLevel = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double u = t / b.length;
    const double cutoff = b.cutoffEnd + (b.cutoffStart - b.cutoffEnd) * std::exp(-5 * u);
    if (i % 32 == 0) {
      SetBiquad(lpL, FilterKind::LowPass, cutoff, 0.9, kRate);
      SetBiquad(lpR, FilterKind::LowPass, cutoff * 0.93, 0.9, kRate);
    }
    const double env = Envelope(t, 0.004, b.length);
    const double body = std::pow(env, 0.8);
    const double n0 = NextWhite(noise);
    const double n1 = NextWhite(noise) * b.width + n0 * (1 - b.width);
    double left = RunBiquad(lpL, n0) * body;
    double right = RunBiquad(lpR, n1) * body;
    if (b.thumpHz > 0) {
      const double hz = b.thumpHz * (1 + 1.5 * std::exp(-t * 18));
      const double thump = ToneStep(thumpPhase, hz, 0) * std::exp(-t * 5.0 / b.length) * 0.9;
      left += thump;
      right += thump;
    }
    if (b.crackle > 0) {
      if (NextUnit(noise) < b.crackle * 0.004 * (1 - u)) crackleLevel = 0.8 * (1 - u);
      const double c = crackleLevel * NextWhite(noise);
      crackleLevel *= 0.985;
      const double side = NextWhite(noise);
      left += c * (0.6 + 0.4 * side);
      right += c * (0.6 - 0.4 * side);
    }
    s[i].left = static_cast<float>(SoftClip(left * 1.4));
    s[i].right = static_cast<float>(SoftClip(right * 1.4));
  }
  Normalise(s, 0.9);
  return s;
}

// --- hits ---

Samples ShieldHit() {
  Samples s = MakeSamples(0.55);
  NoiseSource noise = MakeNoise(707);
  Biquad bp;
  double carrier = 0, mod = 0, shimmer = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double env = Envelope(t, 0.002, 0.55);
    if (i % 32 == 0) SetBiquad(bp, FilterKind::BandPass, 2400 - 1400 * t, 3.0, kRate);
    const double ring = ToneStep(carrier, 620 - 180 * t, 0) * ToneStep(mod, 93, 0);
    const double glass = ToneStep(shimmer, 2950 + 40 * std::sin(t * 60), 0) * std::exp(-t * 9);
    const double fizz = RunBiquad(bp, NextWhite(noise)) * std::exp(-t * 7);
    AddVoice(s, i, env * (ring * 0.6 + glass * 0.35 + fizz * 1.2), 0.15 * std::sin(t * 40));
  }
  Normalise(s, 0.75);
  return s;
}

Samples HullHit() {
  // A struck plate: a few inharmonic partials over a dull thud.
  Samples s = MakeSamples(0.7);
  NoiseSource noise = MakeNoise(808);
  Biquad lp;
  SetBiquad(lp, FilterKind::LowPass, 900, 0.8, kRate);
  const double partials[] = {187, 431, 689, 1023, 1544};
  const double decays[] = {5, 7, 9, 12, 16};
  double phases[5] = {};
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    double clang = 0;
    for (int k = 0; k < 5; ++k) clang += ToneStep(phases[k], partials[k], 0) * std::exp(-t * decays[k]) / (1 + k * 0.4);
    const double thud = RunBiquad(lp, NextWhite(noise)) * std::exp(-t * 22) * 3;
    AddVoice(s, i, (clang * 0.5 + thud) * Envelope(t, 0.001, 0.7));
  }
  Normalise(s, 0.8);
  return s;
}

// --- weapons ---

// An energy bolt: a fast falling sweep with a hint of saw and a noisy edge; higher = lighter gun.
Samples Bolt(double startHz, double endHz, double length, double grit, uint64_t seed) {
  Samples s = MakeSamples(length);
  NoiseSource noise = MakeNoise(seed);
  Biquad hp;
  SetBiquad(hp, FilterKind::HighPass, 2500, 0.7, kRate);
  double p = 0, sub = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double u = t / length;
    const double hz = endHz + (startHz - endHz) * std::exp(-u * 4.5);
    const double env = Envelope(t, 0.002, length);
    const double tone = ToneStep(p, hz, 0.35) + 0.5 * ToneStep(sub, hz * 0.5, 0);
    const double edge = RunBiquad(hp, NextWhite(noise)) * std::exp(-u * 12) * grit;
    AddVoice(s, i, env * (tone * 0.7 + edge));
  }
  Normalise(s, 0.7);
  return s;
}

// A beam: a steady buzzing tone with a slow chorus, rising in at the start.
Samples Beam(double hz, double length, double buzz, uint64_t seed) {
  Samples s = MakeSamples(length);
  NoiseSource noise = MakeNoise(seed);
  Biquad lp;
  SetBiquad(lp, FilterKind::LowPass, hz * 6, 0.9, kRate);
  double p1 = 0, p2 = 0, p3 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double rise = std::min(1.0, t / 0.05);
    const double fall = std::min(1.0, (length - t) / 0.25);
    const double wob = 1 + 0.01 * std::sin(2 * kPi * 5.5 * t);
    const double v = ToneStep(p1, hz * wob, buzz) + ToneStep(p2, hz * 1.006, buzz) * 0.8 +
                     ToneStep(p3, hz * 2.01, 0) * 0.3 + NextWhite(noise) * 0.15;
    const double zap = std::exp(-t * 25) * ToneStep(p3, 3000 - 20000 * t, 0) * 0.5;
    const double x = RunBiquad(lp, v) * rise * fall + zap;
    s[i].left = static_cast<float>(x * (1 + 0.2 * std::sin(2 * kPi * 3 * t)));
    s[i].right = static_cast<float>(x * (1 - 0.2 * std::sin(2 * kPi * 3 * t)));
  }
  Normalise(s, 0.6);
  return s;
}

// A launch: band-passed noise sweeping past, with an ignition pop and a motor tone.
Samples Launch(double length, double sweepFrom, double sweepTo, double motorHz, double pop, uint64_t seed) {
  Samples s = MakeSamples(length);
  NoiseSource noise = MakeNoise(seed);
  Biquad bp, popLp;
  SetBiquad(popLp, FilterKind::LowPass, 400, 0.8, kRate);
  double motor = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double u = t / length;
    if (i % 32 == 0) SetBiquad(bp, FilterKind::BandPass, sweepFrom * std::pow(sweepTo / sweepFrom, u), 1.6, kRate);
    const double env = std::min(1.0, t / 0.03) * std::pow(1 - u, 1.5);
    const double whoosh = RunBiquad(bp, NextWhite(noise)) * 2.2;
    const double tone = ToneStep(motor, motorHz * (1 + 0.6 * u), 0.5) * 0.25;
    const double bang = RunBiquad(popLp, NextWhite(noise)) * std::exp(-t * 30) * pop * 4;
    AddVoice(s, i, env * (whoosh + tone) + bang, 0.6 * (u - 0.3));
  }
  Normalise(s, 0.75);
  return s;
}

Samples DroneLaunch() {
  // A small craft spinning up: a buzzing saw with a rising, wobbling pitch.
  Samples s = MakeSamples(0.9);
  Biquad lp;
  SetBiquad(lp, FilterKind::LowPass, 2200, 1.2, kRate);
  double p = 0, p2 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double hz = 140 + 380 * (t / 0.9) + 25 * std::sin(2 * kPi * 14 * t);
    const double env = Envelope(t, 0.05, 0.9);
    const double v = ToneStep(p, hz, 0.9) + ToneStep(p2, hz * 1.5, 0.9) * 0.4;
    AddVoice(s, i, env * RunBiquad(lp, v), 0.5 * std::sin(t * 7));
  }
  Normalise(s, 0.65);
  return s;
}

// --- travel ---

Samples Jump() {
  // Through a jump point: a rising whoosh that folds into a bright chime.
  Samples s = MakeSamples(1.4);
  NoiseSource noise = MakeNoise(1919);
  Biquad bp;
  double p1 = 0, p2 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double u = t / 1.4;
    if (i % 32 == 0) SetBiquad(bp, FilterKind::BandPass, 200 * std::pow(20.0, std::min(u * 1.6, 1.0)), 2.5, kRate);
    const double swell = u < 0.6 ? std::pow(u / 0.6, 2) : std::exp(-(u - 0.6) * 7);
    const double whoosh = RunBiquad(bp, NextWhite(noise)) * 2.5 * swell;
    const double chime = u > 0.55 ? (ToneStep(p1, 880, 0) + ToneStep(p2, 1318.5, 0) * 0.7) * std::exp(-(u - 0.55) * 6) * 0.5 : 0;
    AddVoice(s, i, whoosh + chime, 0.5 * std::sin(t * 5));
  }
  Normalise(s, 0.75);
  return s;
}

Samples Ftl() {
  // Arrival from faster-than-light: a falling tone that lands in a deep boom.
  Samples s = MakeSamples(1.6);
  NoiseSource noise = MakeNoise(2020);
  Biquad lp;
  double p = 0, sub = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double hz = 60 + 2400 * std::exp(-t * 9);
    const double tone = ToneStep(p, hz, 0.3) * std::min(1.0, t / 0.02) * std::exp(-t * 3);
    if (i % 32 == 0) SetBiquad(lp, FilterKind::LowPass, 300 + 3000 * std::exp(-t * 4), 0.8, kRate);
    const double boom = RunBiquad(lp, NextWhite(noise)) * (t > 0.12 ? std::exp(-(t - 0.12) * 3.2) : 0) * 2;
    const double body = ToneStep(sub, 48, 0) * (t > 0.12 ? std::exp(-(t - 0.12) * 2.5) : 0);
    AddVoice(s, i, tone * 0.5 + boom + body * 0.8);
  }
  Normalise(s, 0.85);
  return s;
}

// --- science devices ---

Samples Emp() {
  // A capacitor dump: a charge whine cut by a crackling electric discharge.
  Samples s = MakeSamples(1.3);
  NoiseSource noise = MakeNoise(2121);
  Biquad hp, lp;
  SetBiquad(hp, FilterKind::HighPass, 1200, 0.7, kRate);
  SetBiquad(lp, FilterKind::LowPass, 700, 0.7, kRate);
  double whine = 0, arc = 0, level = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    double v = 0;
    if (t < 0.25) v += ToneStep(whine, 800 + 5000 * t / 0.25, 0) * 0.3 * (t / 0.25);
    if (t >= 0.25) {
      const double u = (t - 0.25) / 1.05;
      if (NextUnit(noise) < 0.02 * (1 - u)) level = 1 - u;
      level *= 0.993;
      const double crackle = RunBiquad(hp, NextWhite(noise)) * level * 2;
      const double zap = ToneStep(arc, 50 + 900 * std::exp(-u * 6), 1) * std::exp(-u * 4);
      const double thump = RunBiquad(lp, NextWhite(noise)) * std::exp(-u * 10) * 3;
      v += crackle + zap * 0.6 + thump;
    }
    AddVoice(s, i, v, 0.7 * NextWhite(noise) * level);
  }
  Normalise(s, 0.85);
  return s;
}

Samples GravWell() {
  // A deep throbbing pull: a low tone beating against itself with a sinking pitch.
  Samples s = MakeSamples(2.0);
  Biquad lp;
  SetBiquad(lp, FilterKind::LowPass, 500, 1.5, kRate);
  double p1 = 0, p2 = 0, p3 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double hz = 70 - 25 * t / 2.0;
    const double throb = 0.6 + 0.4 * std::sin(2 * kPi * (3 + 3 * t) * t);
    const double v = ToneStep(p1, hz, 0.6) + ToneStep(p2, hz * 1.02, 0.6) + ToneStep(p3, hz * 3.97, 0) * 0.15;
    const double env = Envelope(t, 0.15, 2.0);
    const double x = RunBiquad(lp, v) * throb * env;
    s[i].left = static_cast<float>(x * (1 + 0.3 * std::sin(2 * kPi * 0.7 * t)));
    s[i].right = static_cast<float>(x * (1 - 0.3 * std::sin(2 * kPi * 0.7 * t)));
  }
  Normalise(s, 0.85);
  return s;
}

Samples Tesseract() {
  // A folding field: a shimmering, phasing chord of fifths that rises and glitters.
  Samples s = MakeSamples(2.2);
  const double notes[] = {220, 330, 495, 742.5, 1113.75};
  double phases[5][2] = {};
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double env = std::min(1.0, t / 0.4) * std::exp(-std::max(0.0, t - 1.0) * 2.5);
    double l = 0, r = 0;
    for (int k = 0; k < 5; ++k) {
      const double rise = 1 + 0.06 * t;
      const double gate = 0.5 + 0.5 * std::sin(2 * kPi * (4 + k * 1.3) * t + k);
      l += ToneStep(phases[k][0], notes[k] * rise, 0) * gate / (1 + k * 0.3);
      r += ToneStep(phases[k][1], notes[k] * rise * 1.004, 0) * (1 - gate * 0.5) / (1 + k * 0.3);
    }
    s[i].left = static_cast<float>(l * env);
    s[i].right = static_cast<float>(r * env);
  }
  Normalise(s, 0.7);
  return s;
}

Samples Mine() {
  // The mining laser biting ore: a gritty mid buzz with crunching noise.
  Samples s = MakeSamples(0.45);
  NoiseSource noise = MakeNoise(2424);
  Biquad bp;
  SetBiquad(bp, FilterKind::BandPass, 1500, 1.2, kRate);
  double p = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kRate;
    const double env = Envelope(t, 0.01, 0.45);
    const double buzz = ToneStep(p, 310 + 30 * std::sin(2 * kPi * 23 * t), 1);
    const double grit = RunBiquad(bp, NextWhite(noise)) * (0.5 + 0.5 * std::sin(2 * kPi * 37 * t));
    AddVoice(s, i, env * (buzz * 0.35 + grit * 1.5));
  }
  Normalise(s, 0.6);
  return s;
}

struct Effect {
  const char* name;
  std::function<Samples()> make;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kalvyn_soundgen <sound folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  // The order of the game's sound numbers 1..24.
  const std::vector<Effect> effects = {
      {"Beep", Beep},
      {"Fail", Fail},
      {"Explode01", [] { return Explosion({0.55, 5000, 400, 0, 0.0, 0.3, 301}); }},
      {"Explode02", [] { return Explosion({0.9, 3500, 250, 70, 0.3, 0.5, 302}); }},
      {"Explode03", [] { return Explosion({1.8, 2500, 150, 52, 0.6, 0.7, 303}); }},
      {"Explode04", [] { return Explosion({3.0, 2000, 90, 40, 1.0, 0.9, 304}); }},
      {"Shield", ShieldHit},
      {"Hull", HullHit},
      {"Bolt01", [] { return Bolt(2600, 900, 0.16, 0.5, 901); }},
      {"Bolt02", [] { return Bolt(1900, 600, 0.2, 0.45, 902); }},
      {"Bolt03", [] { return Bolt(1300, 380, 0.25, 0.4, 903); }},
      {"Bolt04", [] { return Bolt(850, 230, 0.3, 0.35, 904); }},
      {"Bolt05", [] { return Bolt(520, 120, 0.38, 0.3, 905); }},
      {"Beam01", [] { return Beam(220, 1.0, 0.6, 1401); }},
      {"Beam02", [] { return Beam(110, 1.2, 0.85, 1402); }},
      {"Missile", [] { return Launch(1.1, 3000, 500, 180, 0.6, 1601); }},
      {"Torpedo", [] { return Launch(1.4, 1400, 200, 70, 1.0, 1701); }},
      {"Drone", DroneLaunch},
      {"Jump", Jump},
      {"FTL", Ftl},
      {"EMP", Emp},
      {"GravWell", GravWell},
      {"Tesseract", Tesseract},
      {"Mine", Mine},
  };
  for (const Effect& e : effects) {
    const std::string path = folder + "/" + e.name + ".wav";
    if (!WriteWav(path, e.make())) {
      std::fprintf(stderr, "kalvyn_soundgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
