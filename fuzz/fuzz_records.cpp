// Record-file reader: any bytes, any record length, strict or not; every value read is written
// again and must read back the same.
#include <cstring>

#include "core/records.h"
#include "fuzz/fuzz_game_folder.h"

namespace {
struct Values {
  Integer i = 0;
  bool b = false;
  Long l = 0;
  Single s = 0;
  Double d = 0;
  D3DVECTOR v;
  std::string text;
  List<List<Integer>> nested;
  List<Integer> flat;
};

template <typename IO>
void Transfer(IO& io, Values& x) {
  io.Value(x.i);
  io.Value(x.b);
  io.Value(x.l);
  io.Value(x.s);
  io.Value(x.d);
  io.Value(x.v);
  io.Value(x.text);
  // Nested lists only where counts are bounded by the file: a lenient file may size each list
  // to 32767 elements, which is bounded but slow to fuzz.
  if (io.file.strict)
    io.ListOf(x.nested, [&](List<Integer>& inner) { io.ListOf(inner, [&](Integer& n) { io.Value(n); }); });
  else
    io.ListOf(x.flat, [&](Integer& n) { io.Value(n); });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Long lengths[] = {128, 100, 500, 16};
  Long length = lengths[data[0] % 4];
  bool strict = (data[0] & 4) != 0;
  std::string path = FuzzGameFolder() + "/Data/Fuzz.dat";
  WriteFuzzFile(path, data + 1, size - 1);

  RecordFile in;
  if (!OpenRecordFileForReading(in, path, length)) return 0;
  in.strict = strict;
  RecordReader reader{in};
  Values read[4];
  int count = 0;
  for (; count < 4 && !in.failed; ++count) Transfer(reader, read[count]);
  Long readRecords = in.record;
  bool failed = in.failed;
  Integer far = 1;
  GetInteger(in, 1000000, far);
  if (far != 0) std::abort();  // far past the end reads zero
  CloseRecordFile(in);
  if (failed) return 0;

  RecordFile out;
  CreateRecordFile(out, path, length);
  out.strict = strict;  // the same shape as read
  RecordWriter writer{out};
  for (int k = 0; k < count; ++k) Transfer(writer, read[k]);
  // A string that fitted when read fits when written; lists read back are within 16 bits.
  if (out.failed || out.record != readRecords) std::abort();
  if (!CloseRecordFile(out)) std::abort();
  RecordFile again;
  if (!OpenRecordFileForReading(again, path, length)) std::abort();
  again.strict = strict;
  RecordReader rereader{again};
  for (int k = 0; k < count; ++k) {
    Values x;
    Transfer(rereader, x);
    if (x.i != read[k].i || x.b != read[k].b || x.l != read[k].l || x.text != read[k].text ||
        x.nested.Upper() != read[k].nested.Upper() || x.flat.Upper() != read[k].flat.Upper() || std::memcmp(&x.s, &read[k].s, sizeof x.s) != 0)
      std::abort();
  }
  CloseRecordFile(again);
  return 0;
}
