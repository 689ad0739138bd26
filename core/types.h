// The number types, rounding rules and list conventions that every module shares.
//
// Integer/Long/Single/Double are the sizes the data files store. Booleans are stored as -1 / 0
// (VBool) and any non-zero value reads true. Every conversion of a Single or Double to an integer
// rounds half to even (RoundInt/RoundLong) unless truncation is meant (TruncInt/TruncLong).
//
// Lists are 1-based: element 0 exists and stays empty, lookups return 0 for "none", and removal
// moves the last element into the hole (the remover renames every reference to it).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using Integer = int16_t;
using Long = int32_t;
using Single = float;
using Double = double;
using VBool = int16_t;  // -1 true, 0 false, as stored in every file

constexpr VBool kTrue = -1;
constexpr VBool kFalse = 0;
inline VBool ToVBool(bool value) { return value ? kTrue : kFalse; }
inline bool IsTrue(VBool value) { return value != 0; }

// Half-to-even rounding in the default rounding mode (never std::round).
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

// Clamped conversions: a value outside the target range saturates instead of wrapping; NaN gives 0.
inline Long RoundLong(double x) {
  if (std::isnan(x)) return 0;
  double r = std::nearbyint(x);
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<Long>(r);
}
inline Integer RoundInt(double x) {
  if (std::isnan(x)) return 0;
  double r = std::nearbyint(x);
  if (r >= 32767.0) return INT16_MAX;
  if (r <= -32768.0) return INT16_MIN;
  return static_cast<Integer>(r);
}
inline Long TruncLong(double x) {
  if (std::isnan(x)) return 0;
  double r = std::trunc(x);
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<Long>(r);
}
inline Integer TruncInt(double x) {
  if (std::isnan(x)) return 0;
  double r = std::trunc(x);
  if (r >= 32767.0) return INT16_MAX;
  if (r <= -32768.0) return INT16_MIN;
  return static_cast<Integer>(r);
}
// A Single read from a file, with NaN and the infinities replaced by the field's default.
inline Single FiniteOr(Single value, Single fallback) { return std::isfinite(value) ? value : fallback; }

// A 32-bit product or sum stored back into a 16-bit field.
inline Integer ClampToInteger(Long value) {
  return static_cast<Integer>(value > INT16_MAX ? INT16_MAX : (value < INT16_MIN ? INT16_MIN : value));
}

// A list whose element 0 exists and stays empty; Upper() is the last used index.
template <typename T>
struct List {
  std::vector<T> items = std::vector<T>(1);

  Long Upper() const { return static_cast<Long>(items.size()) - 1; }
  bool Empty() const { return items.size() <= 1; }
  // Back to element 0 alone. Lists emptied every frame are mostly empty already: reset element 0
  // in place rather than reassigning the vector.
  void Clear() {
    if (items.size() == 1) items[0] = T{};
    else items.assign(1, T{});
  }
  void Resize(Long upper) { items.resize(static_cast<size_t>(upper) + 1); }
  Long Append(const T& value = T{}) { items.push_back(value); return Upper(); }
  T& operator[](Long i) { return items.at(static_cast<size_t>(i)); }
  const T& operator[](Long i) const { return items.at(static_cast<size_t>(i)); }
  bool Valid(Long i) const { return i >= 1 && i <= Upper(); }
  // Moves the last element into index i and shrinks the list; returns the old index of the
  // moved element (0 when i was the last one), so the caller can rename references to it.
  Long RemoveSwapLast(Long i) {
    Long last = Upper();
    if (i < 1 || i > last) return 0;
    if (i != last) items[static_cast<size_t>(i)] = items[static_cast<size_t>(last)];
    items.pop_back();
    return i != last ? last : 0;
  }
};

// The world's vector and matrix records: row vectors, translation in the fourth row.
struct D3DVECTOR {
  Single x = 0, y = 0, z = 0;
};
struct D3DMATRIX {
  Single m[4][4] = {};  // m[row][column]; memory layout is what glLoadMatrixf expects
};

// Vertex colours are ARGB words (B, G, R, A in memory); surface colours are 0x00BBGGRR.
// Two types keep the two from being mixed up.
struct ColorARGBValue { uint32_t value = 0; };
struct SurfaceColor { uint32_t value = 0; };
