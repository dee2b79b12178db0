// Covers src/engine/mp4_duration.cpp.
#include "engine/mp4_duration.h"

#include <gtest/gtest.h>

#include "support/video_test_files.h"

using namespace eng;
using namespace vidtest;

namespace {

// Feeds small hand-built MP4 files to the duration reader and checks the seconds it finds or the
// error it reports. The bytes are put together from nested boxes in memory, written to a temporary
// folder and read back through ReadMp4Duration, so the reader works on real files.
struct GoodCase {
  const char* name;
  Bytes bytes;
  double seconds;
};

TEST(Mp4Duration, ReadsTheMovieHeaderWhereverItIs) {
  // The arguments of Mvhd are version, timescale and duration, and the length is duration over
  // timescale: 1200 / 600 = 2 seconds.
  const Bytes moovV0 = Box("moov", Box("mvhd", Mvhd(0, 600, 1200)));
  const GoodCase cases[] = {
      {"version 0 after the media", Concat({Ftyp(), Box("mdat", Bytes(100, 1)), moovV0}), 2.0},
      {"version 0 before the media", Concat({Ftyp(), moovV0, Box("mdat", Bytes(100, 1))}), 2.0},
      // A 64-bit duration beyond 32 bits: 5e9 / 1e6 = 5000 s.
      {"version 1", Concat({Ftyp(), Box("moov", Box("mvhd", Mvhd(1, 1000000, 5000000000ull)))}), 5000.0},
      {"64-bit box sizes",
       Concat({Ftyp(), LargeBox("mdat", Bytes(40, 2)), LargeBox("moov", Box("mvhd", Mvhd(0, 30, 45)))}), 1.5},
      {"header after other movie boxes",
       Concat({Ftyp(), Box("moov", Concat({Box("udta", Bytes(12, 0)), Box("mvhd", Mvhd(0, 1000, 250))}))}), 0.25},
  };
  TempDir dir;
  for (const GoodCase& c : cases) {
    const std::string path = dir.At("clip.mp4");
    WriteBytes(path, c.bytes);
    Mp4Duration d = ReadMp4Duration(path);
    EXPECT_TRUE(d.ok) << c.name << ": " << d.error;
    EXPECT_DOUBLE_EQ(d.seconds, c.seconds) << c.name;
  }
}

// Carries no expected message: a refusal only has to come with some error text.
struct BadCase {
  const char* name;
  Bytes bytes;
};

TEST(Mp4Duration, ReportsFilesItCannotRead) {
  Bytes truncatedMdat = Concat({Ftyp(), Box("mdat", Bytes(100, 1)), Box("moov", Box("mvhd", Mvhd(0, 600, 1200)))});
  // The media box alone is 8 + 100 = 108 bytes, so the cut also drops the movie box behind it.
  truncatedMdat.resize(60);  // the media box now claims more than the file holds
  // A version 0 header has the timescale after 12 bytes; these 8 end before it.
  Bytes shortHeader = Box("moov", Box("mvhd", Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
  // A box's size counts its own 8 header bytes, so a size of 4 is impossible. A zero timescale
  // would mean dividing by zero, and a 32-bit duration with all bits set stands for unknown, not
  // for a length.
  const BadCase cases[] = {
      {"empty", {}},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}},
      {"garbage", Bytes(4096, 0xFF)},
      {"no movie box", Concat({Ftyp(), Box("mdat", Bytes(10, 0))})},
      {"movie box without header", Concat({Ftyp(), Box("moov", Box("trak", Bytes(8, 0)))})},
      {"truncated", truncatedMdat},
      {"box smaller than its header", Bytes{0, 0, 0, 4, 'f', 't', 'y', 'p', 0, 0, 0, 0}},
      {"header too short", shortHeader},
      {"unknown version", Box("moov", Box("mvhd", Mvhd(2, 600, 1200)))},
      {"zero timescale", Box("moov", Box("mvhd", Mvhd(0, 0, 1200)))},
      {"unknown duration", Box("moov", Box("mvhd", Mvhd(0, 600, 0xFFFFFFFFu)))},
  };
  TempDir dir;
  for (const BadCase& c : cases) {
    const std::string path = dir.At("bad.mp4");
    WriteBytes(path, c.bytes);
    Mp4Duration d = ReadMp4Duration(path);
    EXPECT_FALSE(d.ok) << c.name;
    EXPECT_FALSE(d.error.empty()) << c.name;
  }
  EXPECT_FALSE(ReadMp4Duration(dir.At("missing.mp4")).ok);
  EXPECT_FALSE(ReadMp4Duration(dir.At("")).ok);  // a folder
}

}  // namespace
