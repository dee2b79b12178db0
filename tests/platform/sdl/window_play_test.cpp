// Covers src/platform/mpv/mpv_video_player.cpp, src/platform/gl/video_sphere.cpp, src/app/window_start.cpp.
// --play in the window (a virtual display with software OpenGL): the clip,
// decoded by mpv, is what the sphere shows straight ahead.
#include <gtest/gtest.h>

#include <string>

#include "support/video_test_files.h"
#include "support/window_harness.h"

namespace {

using render_test::Picture;
using render_test::Rgb;

// The clip's centre, where the camera looks first, is one flat colour that
// neither the sphere's test pattern nor the window's clear colour has.
const Rgb kCentre{255, 128, 0};

// A 1920x960 30 fps clip: the moving test picture, an orange box over its
// centre and the frame number below it.
std::string MakeClip(const vidtest::TempDir& dir) {
  const std::string path = dir.At("clip.mp4");
  const std::string filters =
      "drawbox=x=720:y=360:w=480:h=240:color=0xFF8000:t=fill,"
      "drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:text='aed360 %{n}':"
      "x=760:y=800:fontsize=64:fontcolor=white";
  const bool ok = vidtest::MakeSphereClip(path, 8, filters);
  return ok ? path : std::string();
}

TEST(WindowPlay, TheVideoIsOnTheSphere) {
  if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  vidtest::TempDir dir;
  const std::string clip = MakeClip(dir);
  if (clip.empty()) GTEST_SKIP() << "ffmpeg could not make the test clip";
  const std::string shot = dir.At("play.png");

  int rc = render_test::RunUnderXvfb({render_test::ApplicationPath(), "--data-dir", dir.At("data"), "--play", clip,
                                      "--window-size", "640x360", "--quit-after", "4", "--screenshot", shot},
                                     {}, 60);
  ASSERT_EQ(rc, 0) << "aed360 did not run in the virtual display";

  Picture p(shot);
  ASSERT_TRUE(p.valid()) << "no screenshot at " << shot;
  const int w = p.width(), h = p.height();
  ASSERT_GT(w * h, 0);
  // Not black: the sphere fills the window.
  EXPECT_LT(p.Count(0, 0, w, h, {0, 0, 0}, 24), w * h / 10);
  EXPECT_LT(p.Count(0, 0, w, h, {13, 13, 15}, 4), w * h / 10);
  // Straight ahead: the clip's box, not the test pattern.
  const int x0 = w / 2 - w / 10, x1 = w / 2 + w / 10, y0 = h / 2 - h / 10, y1 = h / 2 + h / 10;
  EXPECT_GT(p.Count(x0, y0, x1, y1, kCentre, 40), (x1 - x0) * (y1 - y0) * 9 / 10);
}

}  // namespace
