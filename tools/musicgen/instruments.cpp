// Note voices of the music generator: subtractive pads and basses, FM bells, a plucked arpeggio
// voice, a brassy lead and synthesised drums; and the reverb that glues them together.
#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace {

// The caller owns the phase, counted in cycles rather than radians, so each oscillator needs its
// own variable. It is advanced before it is read and wrapped into 0 .. 1.
double SawStep(double& phase, double hz) {
  phase += hz / kMusicRate;
  phase -= std::floor(phase);
  // A little polynomial smoothing at the wrap keeps the saw from aliasing too harshly.
  const double dt = hz / kMusicRate;
  double v = 2 * phase - 1;
  // Samples within one step of the wrap are bent towards zero. At phase 0 the raw value is -1 and
  // t is 0, so subtracting -1 gives 0, and the jump from 1 to -1 passes through the middle.
  if (phase < dt) {
    const double t = phase / dt;
    v -= t + t - t * t - 1;
  } else if (phase > 1 - dt) {
    const double t = (phase - 1) / dt;
    v -= t * t + t + t + 1;
  }
  return v;
}

double SineStep(double& phase, double hz) {
  phase += hz / kMusicRate;
  phase -= std::floor(phase);
  return std::sin(2 * kPi * phase);
}

// Attack, decay to sustain while held, then release.
double Adsr(double t, double held, double a, double d, double s, double r) {
  double level;
  if (t < a) level = t / a;
  else if (t < a + d) level = 1 - (1 - s) * (t - a) / d;
  else level = s;
  if (t > held) {
    // The release starts from the level reached when the note was let go, so a short note does not
    // jump to the sustain level: with a = 0.9 and held = 0.45 it falls from 0.5.
    double atRelease = held < a ? held / a : (held < a + d ? 1 - (1 - s) * (held - a) / d : s);
    // exp(-6.9) is about 0.001, so r is the time the release takes to fall by 60 dB. Voices that
    // render length + release therefore end almost silent.
    level = atRelease * std::exp(-(t - held) * 6.9 / r);
  }
  return level;
}

// Adds to what is already there, so notes overlap. Samples past the end are dropped, which cuts a
// tail that outlasts the bus. Only the left size is tested, so both channels must be equally long,
// as MakeBus makes them. Pan -1 is left only, 0 gives each side 0.707, 1 is right only.
void Put(Bus& bus, size_t at, double v, double pan) {
  if (at >= bus.left.size()) return;
  const double angle = (pan + 1) * kPi / 4;  // constant-power pan
  bus.left[at] += static_cast<float>(v * std::cos(angle));
  bus.right[at] += static_cast<float>(v * std::sin(angle));
}

}  // namespace

Bus MakeBus(size_t frames) {
  Bus b;
  b.left.assign(frames, 0);
  b.right.assign(frames, 0);
  return b;
}

double MidiToHz(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

// Start and length are in seconds, and length is the time the note is held; the sustained voices
// render their release on top of it. Phases, filters and noise are local, so no note disturbs the
// state of another.
void RenderNote(Bus& bus, const Note& n, uint64_t seed) {
  const size_t start = static_cast<size_t>(n.start * kMusicRate);
  const double hz = MidiToHz(n.pitch);
  const double v = n.velocity;
  NoiseSource noise = MakeNoise(seed);
  switch (n.voice) {
    case Voice::Pad:
    case Voice::Strings:
    case Voice::Choir: {
      // Detuned saws through a gently moving low-pass.
      const bool strings = n.voice == Voice::Strings;
      const bool choir = n.voice == Voice::Choir;
      const double attack = strings ? 0.25 : 0.9, release = strings ? 0.8 : 1.8;
      const double total = n.length + release;
      // Starting phases drawn from the seed keep the three saws from beginning in step.
      double p[3] = {NextUnit(noise), NextUnit(noise), NextUnit(noise)};
      const double detune[3] = {1.0, 1.0045, 0.9962};
      Biquad lp, formant;
      SetBiquad(formant, FilterKind::BandPass, choir ? 900 : 1000, 1.2, kMusicRate);
      const size_t frames = static_cast<size_t>(total * kMusicRate);
      for (size_t i = 0; i < frames; ++i) {
        const double t = i / kMusicRate;
        // The cutoff moves slowly enough to be refreshed in blocks. Sample 0 passes the test, so
        // the filter is set before its first use.
        if (i % 64 == 0) {
          // The sweep runs on song time, not note time, so the pads of a chord move together even
          // when they start apart. One cycle lasts about 6.7 seconds.
          const double cutoff = (strings ? 2200 : 900) * n.brightness * (1 + 0.35 * std::sin(2 * kPi * 0.15 * (n.start + t)));
          SetBiquad(lp, FilterKind::LowPass, cutoff + hz, 0.8, kMusicRate);
        }
        const double vib = 1 + (strings ? 0.003 * std::sin(2 * kPi * 5.2 * t) : 0);
        double x = 0;
        // At 440 Hz the two detuned saws lie near 442 and 438.3 Hz, so they beat slowly against
        // the first.
        for (int k = 0; k < 3; ++k) x += SawStep(p[k], hz * detune[k] * vib);
        x = RunBiquad(lp, x / 3);
        if (choir) x = 0.5 * x + 1.5 * RunBiquad(formant, x);
        const double env = Adsr(t, n.length, attack, 0.5, 0.85, release);
        Put(bus, start + i, x * env * v * 0.5, n.pan);
      }
      break;
    }
    case Voice::Bass:
    case Voice::SubBass: {
      const bool sub = n.voice == Voice::SubBass;
      const double release = 0.12;
      double p1 = 0, p2 = 0;
      Biquad lp;
      const size_t frames = static_cast<size_t>((n.length + release) * kMusicRate);
      for (size_t i = 0; i < frames; ++i) {
        const double t = i / kMusicRate;
        // At brightness 1 the bass cutoff drops from 2150 Hz towards 350, passing about 890 after
        // 0.1 s; the sub stays at 300.
        if (i % 32 == 0) SetBiquad(lp, FilterKind::LowPass, (sub ? 300 : 350 + 1800 * std::exp(-t * 12)) * n.brightness, 1.1, kMusicRate);
        // The sine bypasses the filter, so the fundamental keeps its weight however far the cutoff
        // closes.
        const double x = RunBiquad(lp, SawStep(p1, hz) * (sub ? 0.3 : 0.8)) + SineStep(p2, hz) * (sub ? 0.9 : 0.5);
        const double env = Adsr(t, n.length, 0.005, 0.3, 0.7, release);
        Put(bus, start + i, x * env * v * 0.55, n.pan);
      }
      break;
    }
    case Voice::Pluck: {
      double p1 = 0, p2 = 0;
      Biquad lp;
      // Length only sets how long the voice is rendered, as the decay is fixed. The floor gives
      // even the shortest note 0.65 s, by when it has faded to about 0.03.
      const double length = std::max(n.length, 0.35);
      const size_t frames = static_cast<size_t>((length + 0.3) * kMusicRate);
      for (size_t i = 0; i < frames; ++i) {
        const double t = i / kMusicRate;
        if (i % 32 == 0) SetBiquad(lp, FilterKind::LowPass, (500 + 4500 * std::exp(-t * 14)) * n.brightness, 1.3, kMusicRate);
        const double x = RunBiquad(lp, SawStep(p1, hz) * 0.6 + SawStep(p2, hz * 1.005) * 0.4);
        Put(bus, start + i, x * std::exp(-t * 5.5) * std::min(1.0, t / 0.003) * v * 0.45, n.pan);
      }
      break;
    }
    case Voice::Bell: {
      // Two-operator FM with an inharmonic ratio: glassy, alien.
      double pc = 0, pm = 0;
      const size_t frames = static_cast<size_t>((n.length + 2.0) * kMusicRate);
      for (size_t i = 0; i < frames; ++i) {
        const double t = i / kMusicRate;
        pm += hz * 3.5 / kMusicRate;
        pm -= std::floor(pm);
        // The modulation fades faster than the loudness, so the strike is rich in overtones and
        // the tail is close to a plain sine.
        const double index = 2.2 * std::exp(-t * 3) * n.brightness;
        pc += hz / kMusicRate;
        pc -= std::floor(pc);
        const double x = std::sin(2 * kPi * pc + index * std::sin(2 * kPi * pm));
        Put(bus, start + i, x * std::exp(-t * 2.2) * std::min(1.0, t / 0.002) * v * 0.3, n.pan);
      }
      break;
    }
    case Voice::Brass:
    case Voice::Lead: {
      const bool brass = n.voice == Voice::Brass;
      double p1 = 0, p2 = 0;
      Biquad lp;
      const double release = brass ? 0.15 : 0.25;
      const size_t frames = static_cast<size_t>((n.length + release) * kMusicRate);
      for (size_t i = 0; i < frames; ++i) {
        const double t = i / kMusicRate;
        // For brass the filter opens with the swell, from 400 to 3000 Hz over 80 ms at brightness
        // 1, before the note's own frequency is added.
        const double swell = brass ? std::min(1.0, t / 0.08) : 1;
        if (i % 32 == 0)
          SetBiquad(lp, FilterKind::LowPass, (brass ? 400 + 2600 * swell : 2500) * n.brightness + hz, 0.9, kMusicRate);
        // Vibrato fades in over 0.4 s, so short notes stay nearly steady.
        const double vib = 1 + 0.005 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.4);
        const double x = RunBiquad(lp, SawStep(p1, hz * vib) * 0.6 + (brass ? SawStep(p2, hz * 1.003) : SineStep(p2, hz * 2)) * 0.4);
        const double env = Adsr(t, n.length, brass ? 0.04 : 0.02, 0.2, 0.8, release);
        Put(bus, start + i, x * env * v * 0.35, n.pan);
      }
      break;
    }
    case Voice::Kick: {
      double p = 0;
      const size_t frames = static_cast<size_t>(0.45 * kMusicRate);
      for (size_t i = 0; i < frames; ++i) {
        const double t = i / kMusicRate;
        // The pitch falls from 155 Hz towards 45. SineStep accumulates phase, so the changing
        // frequency leaves no breaks in the wave.
        const double f = 45 + 110 * std::exp(-t * 30);
        Put(bus, start + i, SineStep(p, f) * std::exp(-t * 9) * v * 0.9 + (t < 0.004 ? NextWhite(noise) * 0.3 * v : 0), n.pan);
      }
      break;
    }
    case Voice::Snare: {
      double p = 0;
      Biquad bp;
      SetBiquad(bp, FilterKind::BandPass, 3000 * n.brightness, 0.7, kMusicRate);
      const size_t frames = static_cast<size_t>(0.3 * kMusicRate);
      for (size_t i = 0; i < frames; ++i) {
        const double t = i / kMusicRate;
        const double x = RunBiquad(bp, NextWhite(noise)) * std::exp(-t * 16) * 1.6 + SineStep(p, 190) * std::exp(-t * 25) * 0.6;
        Put(bus, start + i, x * v * 0.5, n.pan);
      }
      break;
    }
    case Voice::Hat: {
      Biquad hp;
      SetBiquad(hp, FilterKind::HighPass, 7000, 0.7, kMusicRate);
      // Here length only chooses between a ringing and a tight hat; the rendered time stays 0.25
      // s.
      const double decay = n.length > 0.1 ? 10 : 45;
      const size_t frames = static_cast<size_t>(0.25 * kMusicRate);
      for (size_t i = 0; i < frames; ++i) {
        const double t = i / kMusicRate;
        Put(bus, start + i, RunBiquad(hp, NextWhite(noise)) * std::exp(-t * decay) * v * 0.35, n.pan);
      }
      break;
    }
    case Voice::Tom: {
      double p = 0;
      Biquad lp;
      SetBiquad(lp, FilterKind::LowPass, 600, 0.7, kMusicRate);
      const size_t frames = static_cast<size_t>(0.8 * kMusicRate);
      for (size_t i = 0; i < frames; ++i) {
        const double t = i / kMusicRate;
        // The drum starts half as high again as its note and slides down: 150 Hz for a 100 Hz
        // note.
        const double f = hz * (1 + 0.5 * std::exp(-t * 20));
        const double x = SineStep(p, f) * std::exp(-t * 5) + RunBiquad(lp, NextWhite(noise)) * std::exp(-t * 30) * 0.6;
        Put(bus, start + i, x * v * 0.75, n.pan);
      }
      break;
    }
    case Voice::Crash: {
      Biquad hp;
      SetBiquad(hp, FilterKind::HighPass, 4000, 0.6, kMusicRate);
      const size_t frames = static_cast<size_t>(2.5 * kMusicRate);
      for (size_t i = 0; i < frames; ++i) {
        const double t = i / kMusicRate;
        const double x = RunBiquad(hp, NextWhite(noise)) * std::exp(-t * 1.8) * std::min(1.0, t / 0.003);
        Put(bus, start + i, x * v * 0.3, n.pan);
      }
      break;
    }
  }
}

void AddLoopReverb(const Bus& send, Bus& out, double roomSize, double wet) {
  // Four parallel feedback combs and two series all-passes per channel, with slightly different
  // delays left and right for width.
  const int combs[2][4] = {{1116, 1188, 1277, 1356}, {1139, 1211, 1300, 1379}};
  const int allpasses[2][2] = {{556, 441}, {579, 464}};
  // Room size 0 .. 1 maps to 0.7 .. 0.98. Feedback must stay below 1 or the combs would not die
  // away.
  const double feedback = 0.7 + 0.28 * roomSize;
  for (int ch = 0; ch < 2; ++ch) {
    const std::vector<float>& in = ch == 0 ? send.left : send.right;
    std::vector<float>& dst = ch == 0 ? out.left : out.right;
    std::vector<std::vector<double>> combBuf(4), apBuf(2);
    size_t combAt[4] = {}, apAt[2] = {};
    double damp[4] = {};
    for (int k = 0; k < 4; ++k) combBuf[k].assign(combs[ch][k] * 11 / 10, 0);
    for (int k = 0; k < 2; ++k) apBuf[k].assign(allpasses[ch][k] / 2, 0);
    const size_t period = in.size();
    // The loop is run twice. The first pass only fills the delay lines, so the second begins with
    // the tail of the loop's end already ringing and the seam is covered. An empty send runs no
    // steps.
    for (size_t step = 0; step < 2 * period; ++step) {
      const size_t i = step % period;
      const double x = in[i] * 0.2;
      double sum = 0;
      for (int k = 0; k < 4; ++k) {
        std::vector<double>& b = combBuf[k];
        const double y = b[combAt[k]];
        // The low-pass sits inside the feedback path, so high frequencies fade sooner with each
        // trip round the comb.
        damp[k] = y * 0.6 + damp[k] * 0.4;
        b[combAt[k]] = x + damp[k] * feedback;
        combAt[k] = (combAt[k] + 1) % b.size();
        sum += y;
      }
      for (int k = 0; k < 2; ++k) {
        std::vector<double>& b = apBuf[k];
        const double buffered = b[apAt[k]];
        // Each all-pass feeds its result to the next through sum, so this loop is in series, while
        // the combs above share the same input.
        const double y = -sum + buffered;
        b[apAt[k]] = sum + buffered * 0.5;
        apAt[k] = (apAt[k] + 1) % b.size();
        sum = y;
      }
      // Added to what out already holds, which must be at least as long as send.
      if (step >= period) dst[i] += static_cast<float>(sum * wet);
    }
  }
}
