/*
 * Finds the playing time of an MP4 file by hopping from box header to box header until the movie
 * box, then the movie header inside it, and dividing the duration there by its timescale. Each
 * search is confined to the byte range of its container, and each box must fit that range.
 * Failures come back as a result with a reason, and a damaged structure is told apart from a box
 * that is simply absent.
 */
#include "engine/mp4_duration.h"

#include <cstdint>
#include <fstream>
#include <optional>

namespace eng {

namespace {

// Enough for any real file; stops a damaged one from walking forever.
constexpr int kMaxBoxes = 4096;

struct BoxHeader {
  uint32_t type = 0;
  uint64_t start = 0;    // offset of the header
  uint64_t payload = 0;  // offset of the contents
  uint64_t end = 0;      // offset just past the box
};

// The array of five is four characters and the terminator. Packing the first character highest
// matches what BigEndian makes of the type bytes, so the two compare directly.
constexpr uint32_t FourCc(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
         uint32_t(uint8_t(s[3]));
}

bool ReadBytes(std::ifstream& in, uint64_t at, unsigned char* out, size_t n) {
  // An earlier short read leaves the stream in a failed state, in which seeking and reading would
  // fail as well.
  in.clear();
  in.seekg(std::streamoff(at));
  in.read(reinterpret_cast<char*>(out), std::streamsize(n));
  return in.gcount() == std::streamsize(n);
}

uint64_t BigEndian(const unsigned char* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

// The box starting at `at`, which must lie within [at, limit).
std::optional<BoxHeader> ReadBox(std::ifstream& in, uint64_t at, uint64_t limit) {
  // Subtracting is sound only because at is not past limit; these are unsigned and would wrap.
  if (limit - at < 8) return std::nullopt;
  unsigned char h[16];
  if (!ReadBytes(in, at, h, 8)) return std::nullopt;
  BoxHeader box;
  box.start = at;
  box.type = uint32_t(BigEndian(h + 4, 4));
  uint64_t size = BigEndian(h, 4);
  box.payload = at + 8;
  if (size == 1) {  // 64-bit size follows the type
    if (limit - at < 16 || !ReadBytes(in, at + 8, h + 8, 8)) return std::nullopt;
    size = BigEndian(h + 8, 8);
    box.payload = at + 16;
  } else if (size == 0) {  // runs to the end of its container
    size = limit - at;
  }
  // A box must cover its own header and end inside its container. A size of 4 with an 8-byte
  // header is refused, so a walk moves forward with each box. Comparing with limit - at also
  // avoids overflow in at + size.
  if (size < box.payload - at || size > limit - at) return std::nullopt;
  box.end = at + size;
  return box;
}

// The first child of type `type` among the boxes in [from, to).
std::optional<BoxHeader> FindBox(std::ifstream& in, uint64_t from, uint64_t to, uint32_t type, bool* damaged) {
  uint64_t at = from;
  // Running out of boxes, or reaching the cap, returns nullopt with *damaged untouched, which the
  // caller reports as absent.
  for (int n = 0; at < to && n < kMaxBoxes; ++n) {
    auto box = ReadBox(in, at, to);
    if (!box) {
      *damaged = true;
      return std::nullopt;
    }
    if (box->type == type) return box;
    at = box->end;
  }
  return std::nullopt;
}

Mp4Duration Fail(std::string why) { return Mp4Duration{false, 0, std::move(why)}; }

Mp4Duration ParseMovieHeader(std::ifstream& in, const BoxHeader& mvhd) {
  // version(1) flags(3), then creation and modification times, timescale, duration.
  unsigned char b[32];
  if (mvhd.end - mvhd.payload < 4 || !ReadBytes(in, mvhd.payload, b, 4)) return Fail("movie header too short");
  const int version = b[0];
  if (version != 0 && version != 1) return Fail("unsupported movie header version " + std::to_string(version));
  const size_t timeBytes = version == 1 ? 8 : 4;
  // Version 0 needs 4 + 8 + 4 + 4 = 20 bytes and version 1 needs 4 + 16 + 4 + 8 = 32, which
  // exactly fills b.
  const size_t need = 4 + 2 * timeBytes + 4 + timeBytes;
  if (mvhd.end - mvhd.payload < need || !ReadBytes(in, mvhd.payload, b, need)) return Fail("movie header too short");
  const unsigned char* p = b + 4 + 2 * timeBytes;
  const uint64_t timescale = BigEndian(p, 4);
  const uint64_t duration = BigEndian(p + 4, timeBytes);
  if (timescale == 0) return Fail("movie header has no timescale");
  // A duration with all bits set means that the length is not known, so it must not be turned into
  // seconds.
  const uint64_t unknown = version == 1 ? UINT64_MAX : UINT32_MAX;
  if (duration == unknown) return Fail("movie header gives no duration");
  // With timescale 1000, a duration of 5500 is 5.5 seconds.
  return Mp4Duration{true, double(duration) / double(timescale), {}};
}

}  // namespace

Mp4Duration ReadMp4Duration(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot open file");
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  // tellg gives -1 when it fails, so this also keeps a negative size out of the unsigned
  // conversion below.
  if (size <= 0) return Fail("empty file");
  const uint64_t fileSize = uint64_t(size);

  bool damaged = false;
  auto moov = FindBox(in, 0, fileSize, FourCc("moov"), &damaged);
  if (!moov) return Fail(damaged ? "damaged box structure" : "no movie box");
  auto mvhd = FindBox(in, moov->payload, moov->end, FourCc("mvhd"), &damaged);
  if (!mvhd) return Fail(damaged ? "damaged movie box" : "no movie header");
  return ParseMovieHeader(in, *mvhd);
}

}  // namespace eng
