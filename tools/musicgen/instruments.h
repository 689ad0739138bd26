// The synthesiser voices of the music generator: each renders one note (or drum hit) into a
// stereo mix buffer at a given start sample. Voices are plain functions over a note record.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp.h"
#include "wav.h"

constexpr double kMusicRate = 22050;

enum class Voice { Pad, Strings, Bass, SubBass, Pluck, Bell, Brass, Lead, Choir, Kick, Snare, Hat, Tom, Crash };

struct Note {
  double start = 0;     // seconds
  double length = 0;    // seconds the key is held
  double pitch = 60;    // MIDI note number (fractional allowed)
  double velocity = 1;  // 0..1
  double pan = 0;       // -1 left .. 1 right
  Voice voice = Voice::Pad;
  double brightness = 1;  // filter opening factor of the voice
};

// A stereo bus of float samples.
struct Bus {
  std::vector<float> left, right;
};
Bus MakeBus(size_t frames);

double MidiToHz(double pitch);
// Renders one note into bus (seeded noise for drums comes from seed).
void RenderNote(Bus& bus, const Note& note, uint64_t seed);
// Schroeder-style stereo reverb of the send bus, added into out with the given wet level. The
// send bus holds one period of a loop: the reverb runs over it twice and adds only the second
// pass, whose echoes already hold the end of the first, so the reverb repeats with the loop
// however long it rings (its longest decays last longer than the tail a note leaves).
void AddLoopReverb(const Bus& send, Bus& out, double roomSize, double wet);
