/*
 * Builds the argument vector of one ffmpeg run that makes an entry's test video and its half-size
 * copy; the caller runs it. A single filter graph draws a still panorama, lays a moving pattern
 * and running clocks over it, adds a tone and splits picture and sound in two, one pair for each
 * output.
 */
#include "sample_video.h"

#include "sample_texts.h"

namespace tool {
namespace {

// The width spans 360 degrees. The still source below spells out 1920x960 and its line positions,
// so they must change along with these.
constexpr int kWidth = 1920;
constexpr int kHeight = 960;

// x is the middle of the text, not its left edge. The text goes between single quotes in the
// filter, so it must not contain one.
std::string Text(const std::string& text, int x, int y, int size, const std::string& colour, bool box) {
  std::string f = "drawtext=fontfile=" + std::string(kSampleFont) + ":text='" + text +
                  "':fontsize=" + std::to_string(size) + ":fontcolor=" + colour + ":x=" + std::to_string(x) +
                  "-text_w/2:y=" + std::to_string(y);
  if (box) f += ":box=1:boxcolor=black@0.6:boxborderw=10";
  return f;
}

// Where a yaw (degrees clockwise from north) lies across the picture.
int YawX(int degrees) { return kWidth / 2 + degrees * kWidth / 360; }

}  // namespace

std::vector<std::string> SampleVideoCommand(const SampleEntry& entry, double duration, const std::string& videoOut,
                                            const std::string& lowOut) {
  const std::string d = Decimal(duration);
  const std::string title = entry.scenario + " · " + entry.dae + " · " + entry.language;
  const std::string background = entry.Paediatric() ? "0x1f3a2a" : "0x1d2a3a";

  // The still part is drawn once and repeated: drawing it on every frame costs
  // more than the encoding.
  std::string still = "color=c=" + background + ":s=1920x960:r=30:d=1" +
                      ",drawgrid=w=80:h=80:t=1:c=0x3c4c66"  // a line every 15 degrees
                      ",drawbox=x=0:y=478:w=iw:h=4:c=0xc8c8c8:t=fill";
  struct Mark {
    const char* letter;
    int yaw;
  };
  // South is drawn at x 1920 and x 0, half cut off at each edge; the halves meet where the picture
  // wraps round.
  for (const Mark& m : {Mark{"N", 0}, Mark{"E", 90}, Mark{"S", 180}, Mark{"S", -180}, Mark{"W", -90}}) {
    still += "," + Text(m.letter, YawX(m.yaw), 250, 150, m.yaw == 0 ? "red" : "white", false);
    still += "," + Text(title, YawX(m.yaw), 420, 36, "white", false);
  }
  still += "," + Text("VICTIM", YawX(0), 545, 44, "orange", true);
  still += "," + Text("BYSTANDER", YawX(90), 500, 44, "orange", true);
  still += "," + Text("AED", YawX(-90), 515, 44, "orange", true);
  // One frame is repeated without end, so setpts gives the frames rising times and trim sets the
  // length.
  still += ",loop=loop=-1:size=1:start=0,setpts=N/30/TB,trim=duration=" + d + "[still]";

  std::string graph = still + ";testsrc2=s=384x216:r=30:d=" + d +
                      "[motion];[still][motion]overlay=x=" + std::to_string(YawX(0) - 192) + ":y=730:shortest=1";
  graph += "," + Text("%{pts\\:hms}", YawX(0), 630, 72, "yellow", true);
  for (int yaw : {90, 180, -180, -90}) graph += "," + Text("%{pts\\:hms}", YawX(yaw), 620, 40, "yellow", true);
  graph += ",split=2[hi][lo0];[lo0]scale=" + std::to_string(kWidth / 2) + ":" + std::to_string(kHeight / 2) + "[lo]";
  graph += ";sine=frequency=220:beep_factor=4:sample_rate=48000:duration=" + d + ",volume=0.2,asplit=2[ahi][alo]";

  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-hide_banner", "-v", "error", "-y", "-filter_complex", graph};
  auto output = [&](const std::string& video, const std::string& audio, const std::string& crf,
                    const std::string& bitrate, const std::string& out) {
    // The format is named because RunSample's output names end in .part, from which ffmpeg cannot
    // tell it.
    const std::vector<std::string> o = {
        "-map",           video,       "-map",       audio,      "-c:v",    "libx264", "-preset",
        "veryfast",       "-crf",      crf,          "-pix_fmt", "yuv420p", "-g",      "60",
        "-c:a",           "aac",       "-b:a",       bitrate,    "-t",      d,         "-metadata",
        "title=" + title, "-movflags", "+faststart", "-f",       "mp4",     out};
    argv.insert(argv.end(), o.begin(), o.end());
  };
  // ffmpeg applies options to the output file that follows them, so each call adds a complete
  // group.
  output("[hi]", "[ahi]", "30", "96k", videoOut);
  output("[lo]", "[alo]", "34", "64k", lowOut);
  return argv;
}

}  // namespace tool
