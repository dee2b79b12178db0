#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace vidtest {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The folder a test writes its clips into.
using TempDir = testsupport::TempDir;

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void PutBE(Bytes& out, uint64_t v, int n) {
  for (int i = n - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

// One MP4 box: 32-bit size, four-character type, payload.
inline Bytes Box(const char* type, const Bytes& payload) {
  Bytes b;
  PutBE(b, payload.size() + 8, 4);
  b.insert(b.end(), type, type + 4);
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// The same with the 64-bit "largesize" header.
inline Bytes LargeBox(const char* type, const Bytes& payload) {
  Bytes b;
  PutBE(b, 1, 4);
  b.insert(b.end(), type, type + 4);
  PutBE(b, payload.size() + 16, 8);
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// A movie header payload of the given version, with the fields after the
// duration (rate, volume, matrix...) zero-filled to the real size.
inline Bytes Mvhd(int version, uint32_t timescale, uint64_t duration) {
  Bytes p;
  p.push_back(uint8_t(version));
  PutBE(p, 0, 3);
  const int t = version == 1 ? 8 : 4;
  PutBE(p, 0, t);  // creation time
  PutBE(p, 0, t);  // modification time
  PutBE(p, timescale, 4);
  PutBE(p, duration, t);
  p.resize(p.size() + 80, 0);
  return p;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
  return out;
}

inline Bytes Ftyp() { return Box("ftyp", Bytes{'i', 's', 'o', 'm', 0, 0, 2, 0}); }

// A minimal file the simulated player accepts: ftyp, mdat, then moov/mvhd.
inline std::string WriteMp4(const TempDir& dir, const std::string& name, double seconds) {
  std::string path = dir.At(name);
  WriteBytes(path, Concat({Ftyp(), Box("mdat", Bytes(64, 0xAB)),
                           Box("moov", Box("mvhd", Mvhd(0, 1000, uint64_t(seconds * 1000 + 0.5))))}));
  return path;
}

// Runs a program with an argument vector (no shell); false when it cannot be
// started, fails, or is still running after timeoutSeconds (then it is killed).
inline bool RunProgram(const std::vector<std::string>& args, double timeoutSeconds) {
  testsupport::ProcessOptions options;
  options.timeoutSeconds = timeoutSeconds;
  return testsupport::RunProcess(args, options).status == 0;
}

// A two-second clip made by ffmpeg from a lavfi picture source (320x160 test
// picture by default) with a tone; empty when ffmpeg is missing or fails.
inline std::string MakeClip(const TempDir& dir, const std::string& name,
                            const std::string& picture = "testsrc2=size=320x160:rate=30") {
  const std::string path = dir.At(name);
  const bool ok = RunProgram({"ffmpeg",
                              "-nostdin",
                              "-y",
                              "-loglevel",
                              "error",
                              "-f",
                              "lavfi",
                              "-i",
                              picture,
                              "-f",
                              "lavfi",
                              "-i",
                              "sine=frequency=440:sample_rate=44100",
                              "-t",
                              "2",
                              "-c:v",
                              "libx264",
                              "-pix_fmt",
                              "yuv420p",
                              "-preset",
                              "ultrafast",
                              "-c:a",
                              "aac",
                              "-shortest",
                              path},
                             60);
  return ok ? path : std::string();
}

// A silent 1920x960 30 fps clip `seconds` long: the moving test picture with the
// ffmpeg filter chain `filters` over it. False when ffmpeg is missing or fails.
inline bool MakeSphereClip(const std::string& path, double seconds, const std::string& filters) {
  return RunProgram({"ffmpeg",
                     "-nostdin",
                     "-y",
                     "-loglevel",
                     "error",
                     "-f",
                     "lavfi",
                     "-i",
                     "testsrc2=size=1920x960:rate=30",
                     "-t",
                     std::to_string(seconds),
                     "-vf",
                     filters,
                     "-c:v",
                     "libx264",
                     "-preset",
                     "ultrafast",
                     "-pix_fmt",
                     "yuv420p",
                     path},
                    60);
}

}  // namespace vidtest
