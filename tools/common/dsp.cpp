// Filter coefficient set-up.
#include "dsp.h"

// Computes the coefficients RunBiquad uses, keeping hz between 5 and 0.45 of the rate; the
// filter's sample history is left alone, so it can be retuned mid-stream.
void SetBiquad(Biquad& f, FilterKind kind, double hz, double q, double rate) {
  if (hz > rate * 0.45) hz = rate * 0.45;
  if (hz < 5) hz = 5;
  const double w = 2.0 * kPi * hz / rate;
  const double cw = std::cos(w), sw = std::sin(w);
  const double alpha = sw / (2.0 * q);
  double b0, b1, b2;
  switch (kind) {
    case FilterKind::LowPass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
    case FilterKind::HighPass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
    default: b0 = alpha; b1 = 0; b2 = -alpha; break;
  }
  // RunBiquad has no a0 term, so every coefficient is divided by it here.
  const double a0 = 1 + alpha;
  f.b0 = b0 / a0;
  f.b1 = b1 / a0;
  f.b2 = b2 / a0;
  f.a1 = -2 * cw / a0;
  f.a2 = (1 - alpha) / a0;
}
