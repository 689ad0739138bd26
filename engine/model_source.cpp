// The model text source ".a3d", parsed in developer mode and by the build's model compiler.
//
// Lines are read one by one; a line with ":" is a key line (key = text before the first ":",
// upper-cased, compared exactly; value = the lenient number after it). Some keys are followed by a
// data block read as a stream of values: a value ends at a comma or a line end, blanks before it
// are skipped, and a block may spread over any number of lines. Running out of text inside a block
// fails the parse. Counts must fit the 16-bit counts of the compiled file, and a part's vertex
// count (three per triangle) is formed in 16 bits, so a huge count fails instead of allocating.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/models.h"
#include "platform/files.h"

namespace {

// The lenient number reading of the text sources: blanks, TABs and line feeds are ignored
// anywhere; the leading number is read (sign, digits, ".", digits, exponent; "&H" and "&O" give
// hexadecimal and octal); no number gives 0. A number too large for a double fails (nullopt).
std::optional<double> LenientNumber(const std::string& text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  size_t i = 0;
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    bool hex = s[1] == 'H' || s[1] == 'h';
    uint64_t value = 0;
    size_t digits = 0;
    for (i = 2; i < s.size(); ++i) {
      char c = s[i];
      int d = -1;
      if (c >= '0' && c <= (hex ? '9' : '7')) d = c - '0';
      else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0) break;
      value = value * (hex ? 16 : 8) + d;
      if (value > 0xFFFFFFFFull) return std::nullopt;
      ++digits;
    }
    // Like the language's own literals: up to 16 bits read as an Integer, else as a Long.
    if (value <= 0xFFFF) return static_cast<double>(static_cast<int16_t>(value));
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value)));
  }
  std::string token;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) token += s[i++];
  size_t mantissaDigits = 0;
  bool nonZeroInteger = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    if (s[i] != '0') nonZeroInteger = true;
    token += s[i++];
    ++mantissaDigits;
  }
  if (i < s.size() && s[i] == '.') {
    token += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      token += s[i++];
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return 0.0;
  bool negativeExponent = false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      negativeExponent = s[j] == '-';
      exponent += s[j++];
    }
    size_t start = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') exponent += s[j++];
    if (j > start) token += exponent;
    else negativeExponent = false;
  }
  const char* first = token.data();
  if (*first == '+') ++first;
  double value = 0;
  auto result = std::from_chars(first, token.data() + token.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (negativeExponent || !nonZeroInteger) return 0.0;  // too small: reads as zero
    return std::nullopt;
  }
  if (result.ec != std::errc()) return 0.0;
  return value;
}

struct SourceStream {
  const std::string& text;
  size_t pos = 0;
  bool AtEnd() const { return pos >= text.size(); }
  bool AtLineEnd() const { return text[pos] == '\r' || text[pos] == '\n'; }
  void SkipLineEnd() {
    if (text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
};

// The next whole line (CR LF or LF); false when the text is used up.
bool ReadLine(SourceStream& in, std::string& line) {
  if (in.AtEnd()) return false;
  size_t start = in.pos;
  while (!in.AtEnd() && !in.AtLineEnd()) ++in.pos;
  line.assign(in.text, start, in.pos - start);
  if (!in.AtEnd()) in.SkipLineEnd();
  return true;
}

// The next value of a data block; false when the text is used up.
bool ReadField(SourceStream& in, std::string& field) {
  while (!in.AtEnd() && (in.text[in.pos] == ' ' || in.text[in.pos] == '\t' || in.AtLineEnd())) {
    if (in.AtLineEnd()) in.SkipLineEnd();
    else ++in.pos;
  }
  if (in.AtEnd()) return false;
  size_t start = in.pos;
  while (!in.AtEnd() && in.text[in.pos] != ',' && !in.AtLineEnd()) ++in.pos;
  field.assign(in.text, start, in.pos - start);
  if (!in.AtEnd()) {
    if (in.text[in.pos] == ',') ++in.pos;
    else in.SkipLineEnd();
  }
  return true;
}

bool ToSingle(std::optional<double> number, Single& out) {
  if (!number || !(std::fabs(*number) <= FLT_MAX)) return false;
  out = static_cast<Single>(*number);
  return true;
}
// Whole numbers are taken to the nearest integer, halves to the even one; outside 16 bits fails.
bool ToInteger(std::optional<double> number, Integer& out) {
  if (!number) return false;
  double r = RoundHalfEven(*number);
  if (!(r >= INT16_MIN && r <= INT16_MAX)) return false;
  out = static_cast<Integer>(r);
  return true;
}

struct BlockReader {
  SourceStream& in;
  std::string field;
  bool Single_(Single& out) { return ReadField(in, field) && ToSingle(LenientNumber(field), out); }
  bool Integer_(Integer& out) { return ReadField(in, field) && ToInteger(LenientNumber(field), out); }
  bool Vector(D3DVECTOR& out) { return Single_(out.x) && Single_(out.y) && Single_(out.z); }
};

// The number after the first blank of a line (of the whole line when it has none).
std::optional<double> NumberAfterBlank(const std::string& line) {
  size_t blank = line.find(' ');
  return LenientNumber(blank == std::string::npos ? line : line.substr(blank + 1));
}

bool ReadObject(SourceStream& in, Model& model) {
  std::string line;
  ModelObject part;
  if (!ReadLine(in, line) || !ToInteger(NumberAfterBlank(line), part.TextureIndex)) return false;
  if (!ReadLine(in, line)) return false;
  Integer triangles = 0;
  if (!ReadLine(in, line) || !ToInteger(NumberAfterBlank(line), triangles)) return false;
  Long count = Long(triangles) * 3;
  if (count < 0 || count > INT16_MAX) return false;
  part.Vertices.assign(static_cast<size_t>(count), D3DVERTEX{});
  BlockReader block{in, {}};
  Single dropped;
  for (D3DVERTEX& v : part.Vertices) {
    if (!block.Single_(dropped) || !block.Single_(v.x) || !block.Single_(v.y) || !block.Single_(v.z) ||
        !block.Single_(v.tu) || !block.Single_(v.tv) || !block.Single_(v.nx) || !block.Single_(v.ny) ||
        !block.Single_(v.nz))
      return false;
  }
  if (model.Objects.Upper() >= INT16_MAX) return false;
  model.Objects.Append(std::move(part));
  return true;
}

// The first of the four boxes that holds the point (on x and z alone when useY is false), or 0.
Integer FindSection(const Model& model, const DamagePoint& point, bool useY) {
  Single margin = static_cast<Single>(double(model.ScaleZ) * point.Size * 0.025);
  auto within = [margin](Single coordinate, Single centre, Single half) {
    Single low = static_cast<Single>(double(centre) - (double(margin) + half));
    Single high = static_cast<Single>(double(centre) + half + margin);
    return low <= coordinate && coordinate <= high;
  };
  for (Integer s = 1; s <= 4; ++s) {
    const ModelSection& box = model.Sections[s];
    if (within(point.Position.x, box.CentreX, box.HalfX) && (!useY || within(point.Position.y, box.CentreY, box.HalfY)) &&
        within(point.Position.z, box.CentreZ, box.HalfZ))
      return s;
  }
  return 0;
}

// A list key's count sizes its list to 0 .. n; a repeated key replaces the earlier list.
bool ReadCount(const std::string& value, Long& count) {
  Integer n = 0;
  if (!ToInteger(LenientNumber(value), n) || n < 0) return false;
  count = n;
  return true;
}

}  // namespace

bool ParseModelSourceText(Model& model, const std::string& text) {
  model.Points.Lights.Clear();
  model.Points.Engines.Clear();
  model.Points.Damage.Clear();
  model.Hardpoints.Clear();
  SourceStream in{text};
  BlockReader block{in, {}};
  Long objectsMet = 0;
  std::string line;
  while (ReadLine(in, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::string value = line.substr(colon + 1);
    Single* scalar = nullptr;
    if (key == "SCALEX") scalar = &model.ScaleX;
    else if (key == "SCALEY") scalar = &model.ScaleY;
    else if (key == "SCALEZ") scalar = &model.ScaleZ;
    else if (key == "SHIELDX") scalar = &model.ShieldExtents.x;
    else if (key == "SHIELDY") scalar = &model.ShieldExtents.y;
    else if (key == "SHIELDZ") scalar = &model.ShieldExtents.z;
    else if (key == "HULLX") scalar = &model.HullExtents.x;
    else if (key == "HULLY") scalar = &model.HullExtents.y;
    else if (key == "HULLZ") scalar = &model.HullExtents.z;
    if (scalar) {
      if (!ToSingle(LenientNumber(value), *scalar)) return false;
    } else if (key == "MATERIAL") {
      D3DMATERIAL7& m = model.Material;
      D3DCOLORVALUE* colours[3] = {&m.ambient, &m.diffuse, &m.emissive};
      for (D3DCOLORVALUE* c : colours)
        if (!block.Single_(c->a) || !block.Single_(c->r) || !block.Single_(c->g) || !block.Single_(c->b)) return false;
      if (!block.Single_(m.power) || !block.Single_(m.specular.a) || !block.Single_(m.specular.r) ||
          !block.Single_(m.specular.g) || !block.Single_(m.specular.b))
        return false;
    } else if (key == "OBJECT") {
      if (!ReadObject(in, model)) return false;
      ++objectsMet;
    } else if (key == "SECTIONS") {
      for (Integer s = 1; s <= 4; ++s) {
        ModelSection& box = model.Sections[s];
        if (!block.Single_(box.CentreX) || !block.Single_(box.CentreY) || !block.Single_(box.CentreZ) ||
            !block.Single_(box.HalfX) || !block.Single_(box.HalfY) || !block.Single_(box.HalfZ))
          return false;
      }
    } else if (key == "ENGINES") {
      Long n = 0;
      if (!ReadCount(value, n)) return false;
      model.Points.Engines.Clear();
      model.Points.Engines.Resize(n);
      for (Long i = 1; i <= n; ++i)
        if (!block.Vector(model.Points.Engines[i].Position) || !block.Single_(model.Points.Engines[i].Size)) return false;
    } else if (key == "LIGHTS") {
      Long n = 0;
      if (!ReadCount(value, n)) return false;
      model.Points.Lights.Clear();
      model.Points.Lights.Resize(n);
      for (Long i = 1; i <= n; ++i)
        if (!block.Vector(model.Points.Lights[i].Position) || !block.Integer_(model.Points.Lights[i].Kind)) return false;
    } else if (key == "DAMAGE") {
      Long n = 0;
      if (!ReadCount(value, n)) return false;
      model.Points.Damage.Clear();
      model.Points.Damage.Resize(n);
      for (Long i = 1; i <= n; ++i) {
        DamagePoint& p = model.Points.Damage[i];
        if (!block.Vector(p.Position) || !block.Vector(p.Direction) || !block.Integer_(p.Kind) || !block.Single_(p.Size))
          return false;
        p.Section = FindSection(model, p, true);
        if (p.Section == 0) p.Section = FindSection(model, p, false);
      }
    } else if (key == "HARDPOINTS") {
      Long n = 0;
      if (!ReadCount(value, n)) return false;
      model.Hardpoints.Clear();
      model.Hardpoints.Resize(n);
      for (Long i = 1; i <= n; ++i) {
        ModelHardpoint& h = model.Hardpoints[i];
        if (!block.Single_(h.A) || !block.Single_(h.B) || !block.Integer_(h.I1) || !block.Integer_(h.I2) ||
            !block.Integer_(h.I3) || !block.Integer_(h.I4) || !block.Integer_(h.I5))
          return false;
      }
    }
  }
  if (objectsMet > INT16_MAX) return false;
  model.ObjectCount = static_cast<Integer>(objectsMet);
  BringModelIntoRange(model);
  return true;
}

bool ParseModelSource(Model& model, const std::string& path) {
  std::string text;
  if (!ReadWholeFile(path, text, FileKind::ModelSource)) return false;  // a missing source fails the step
  return ParseModelSourceText(model, text);
}
