// Covers src/platform/gl/renderer.cpp, src/platform/sdl/sdl_xr_session.cpp, src/platform/gl/stereo_layout.cpp,
// src/platform/gl/stereo_view.cpp, src/platform/sdl/window_loop.cpp, src/platform/sdl/window_shape.cpp.
// The stereo view in a real window (a virtual display with software OpenGL):
// two eyes side by side through the lenses, the separator and the close
// mark, measured from the picture, in landscape and portrait windows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "engine/ui_input.h"
#include "platform/desktop/machine_devices.h"
#include "platform/gl/renderer.h"
#include "platform/gl/stereo_layout.h"
#include "platform/gl/stereo_view.h"
#include "platform/sdl/sdl_xr_session.h"
#include "platform/sdl/window_loop.h"
#include "platform/sdl/window_shape.h"
#include "support/allocation_count.h"
#include "support/temp_dir.h"
#include "support/window_harness.h"

namespace {

namespace fs = std::filesystem;
using render_test::Picture;
using render_test::Rgb;

constexpr int kW = 1200, kH = 600;
constexpr float kMarkerDistance = 1.5f;  // metres ahead of the eyes
constexpr eng::Vec3 kMarkerCentre{0, -0.25f, kMarkerDistance};
constexpr eng::Vec3 kReticlePoint{-0.45f, 0.35f, 3.0f};
// A banner as wide as a pop-up above the middle: yellow at its left end, red
// at its right end.
constexpr eng::Vec3 kBannerCentre{0, 0.425f, kMarkerDistance};
constexpr float kBannerWidth = 1.0f;
const Rgb kMarker{255, 0, 0}, kScreenCanvas{255, 0, 255}, kAhead{255, 255, 255}, kGrid{229, 229, 229};
const Rgb kBannerLeft{255, 255, 0}, kBannerRight{255, 0, 0};

void PushMouse(Uint32 type, Uint8 button, int x, int y, int xrel = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.xrel = xrel;
    e.motion.state = SDL_BUTTON(button);
  } else {
    e.button.button = button;
    e.button.x = x, e.button.y = y;
  }
  SDL_PushEvent(&e);
}

SDL_Point WindowSize() {
  SDL_Point size{0, 0};
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(window, &size.x, &size.y);
  return size;
}

// The viewer as the application runs it: the session initialised and
// started, the camera following the head. A second after it started, the
// window's shape is noted (the viewer turns a portrait one) and, with
// `userShape`, the window is given back its first size as a user would; a drag of `drag` pixels with the right
// button turns the head, an arrow held from before the viewer is let go in
// it, and a click on the close mark presses the close button. Counts frames
// and the allocations of steady ones.
struct Viewer : eng::Component {
  plat::SdlXrSession* xr = nullptr;
  eng::Object* camera = nullptr;
  int drag = 0;
  SDL_Point opened{0, 0}, inViewer{0, 0};
  double viewerSince = -1;      // the engine's time when the stereo view came on
  SDL_Rect usable{0, 0, 0, 0};  // the display's
  bool userShape = false;
  int frame = 0;
  long long allocationsAt20 = 0, allocationsAt30 = 0;
  bool closePressed = false;
  bool arrowHeld = true;  // after its release, which the session's look takes

  void Start() override { StartRoutine(Enter()); }
  eng::Routine Enter() {
    co_await xr->InitializeLoader();
    xr->StartSubsystems();
    xr->Recenter();
  }
  void Update() override {
    ++frame;
    engine().RequestFrame();
    camera->transform().localRotation = xr->HeadRotation();
    closePressed |= xr->IsCloseButtonPressed();
    const SDL_Point size = WindowSize();
    if (frame == 1) {
      opened = size;
      SDL_GetDisplayUsableBounds(0, &usable);
    }
    if (viewerSince < 0 && xr->StereoViewOn()) viewerSince = engine().time();
    if (viewerSince >= 0 && inViewer.x == 0 && engine().time() - viewerSince >= 1.0) {
      inViewer = size;
      if (userShape) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), opened.x, opened.y);
    }
    if (frame == 10 && drag != 0) {
      PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, size.x / 2, size.y / 2);
      PushMouse(SDL_MOUSEMOTION, SDL_BUTTON_RIGHT, size.x / 2 + drag, size.y / 2, drag);
      PushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, size.x / 2 + drag, size.y / 2);
    }
    if (frame == 12) {
      eng::Input::PressKey(eng::Key::LeftArrow);  // went down on the phone screen
      SDL_Event up{};
      up.type = SDL_KEYUP;
      up.key.keysym.sym = SDLK_LEFT;
      SDL_PushEvent(&up);
    }
    if (frame == 14) arrowHeld = eng::Input::GetKey(eng::Key::LeftArrow);
    if (frame == 15) {
      const eng::Vec2 mark = plat::CloseMarkRect(size.x, size.y).center();
      PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, int(mark.x), int(mark.y));
      PushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, int(mark.x), int(mark.y));
    }
    if (frame == 20) allocationsAt20 = render_test::Allocations();
    if (frame == 30) allocationsAt30 = render_test::Allocations();
  }
};

eng::Object* FullRect(eng::Engine& e, eng::Object* parent, const std::string& name, eng::Color c) {
  eng::Object* o = e.CreateObject(name, parent);
  o->transform().anchorMin = {0, 0};
  o->transform().anchorMax = {1, 1};
  o->transform().sizeDelta = {0, 0};
  o->AddComponent<eng::UiImage>()->color = c;
  return o;
}

eng::Object* StripRect(eng::Engine& e, eng::Object* parent, float from, float to, eng::Color c) {
  eng::Object* o = FullRect(e, parent, "strip", c);
  o->transform().anchorMin = {from, 0};
  o->transform().anchorMax = {to, 1};
  return o;
}

// The camera; the sphere's test pattern; a small red world panel straight
// ahead, below the middle, and the banner above it; a magenta screen canvas
// over everything, which the viewer must not show.
Viewer* BuildScene(eng::Engine& e) {
  eng::Object* camera = e.CreateObject("Camera");
  camera->tag = "MainCamera";

  eng::Object* vr = e.CreateObject("Canvas_VR");
  auto* world = vr->AddComponent<eng::Canvas>();
  world->mode = eng::Canvas::Mode::World;
  world->referenceSize = {100, 100};
  world->worldScale = 0.001f;  // 10 cm square
  vr->transform().localPosition = kMarkerCentre;
  FullRect(e, vr, "marker", {1, 0, 0, 1});

  eng::Object* banner = e.CreateObject("Banner");
  auto* bannerCanvas = banner->AddComponent<eng::Canvas>();
  bannerCanvas->mode = eng::Canvas::Mode::World;
  bannerCanvas->referenceSize = {100, 15};
  bannerCanvas->worldScale = kBannerWidth / 100;
  banner->transform().localPosition = kBannerCentre;
  StripRect(e, banner, 0, 0.1f, {1, 1, 0, 1});
  StripRect(e, banner, 0.1f, 0.9f, {1, 0.5f, 0, 1});
  StripRect(e, banner, 0.9f, 1, {1, 0, 0, 1});

  eng::Object* mo = e.CreateObject("Canvas_MO");
  mo->AddComponent<eng::Canvas>()->referenceSize = {kW, kH};
  FullRect(e, mo, "cover", {1, 0, 1, 1});
  Viewer* viewer = mo->AddComponent<Viewer>();
  viewer->camera = camera;
  return viewer;
}

TEST(WindowStereoChild, DISABLED_DrawsTheViewer) {
  const char* out = std::getenv("AED360_STEREO_OUT");
  const char* drag = std::getenv("AED360_STEREO_DRAG");
  const char* size = std::getenv("AED360_STEREO_SIZE");  // WxH, and "user" after it: the user's shape
  ASSERT_TRUE(out && drag) << "run by the WindowStereo tests";
  eng::Engine engine;
  Viewer* viewer = BuildScene(engine);
  viewer->drag = std::atoi(drag);
  int width = kW, height = kH;
  if (size && *size) {
    char user[8] = "";
    ASSERT_GE(std::sscanf(size, "%dx%d%7s", &width, &height, user), 2) << size;
    viewer->userShape = std::string(user) == "user";
  }

  auto device = std::make_unique<plat::DesktopDevice>("http://127.0.0.1/");
  auto xr = std::make_unique<plat::SdlXrSession>(nullptr, false);
  plat::WindowOptions w;
  w.device = device.get();
  w.xr = viewer->xr = xr.get();
  engine.Install(std::move(device));
  engine.Install(std::move(xr));
  w.width = width;
  w.height = height;
  w.quitAfter = width < height ? 3.0 : 2.0;  // past the turn and the user's shape
  w.screenshotPath = (fs::path(out) / "stereo.png").string();
  static int pictures = 0;  // how often the sphere's picture is asked for
  w.onGlReady = [](plat::Renderer& r) {
    r.SetSphereSource([&r](plat::SphereFrame& f) {
      ++pictures;
      f.texture = r.sphere().testPattern();
      return true;
    });
    // The gaze rests on something up and to the right, its radial half full.
    r.SetReticleSource([](const eng::Engine&, plat::ReticleView& v) {
      v.point = kReticlePoint;
      v.radialActive = true;
      v.fill = 0.5f;
      return true;
    });
  };
  ASSERT_EQ(plat::RunWindow(engine, w), 0);
  ASSERT_GE(viewer->frame, 30) << "too few frames in the run";
  EXPECT_TRUE(viewer->closePressed) << "a click on the close mark is not the close button";
  EXPECT_FALSE(viewer->arrowHeld) << "the viewer took the key's release and the key stayed held";
  // A phone in a headset lies on its side: a portrait window turns landscape.
  EXPECT_EQ(viewer->opened.x, width);
  EXPECT_EQ(viewer->opened.y, height);
  ASSERT_NE(viewer->inViewer.x, 0) << "the viewer did not run for a second";
  if (width < height) {
    const SDL_Point turned = plat::FitToDisplay(float(height), float(width), viewer->usable);
    EXPECT_EQ(viewer->inViewer.x, turned.x);
    EXPECT_EQ(viewer->inViewer.y, turned.y);
  } else {
    EXPECT_EQ(viewer->inViewer.x, width);
    EXPECT_EQ(viewer->inViewer.y, height);
  }
  // Once a frame for both eyes: a video picture is converted and uploaded once.
  EXPECT_NEAR(pictures, viewer->frame, 1);
  // (A window that changes shape makes the view's picture anew.)
  if (viewer->allocationsAt20 >= 0 && width >= height) {
    EXPECT_EQ(viewer->allocationsAt30, viewer->allocationsAt20) << "steady frames allocate";
  }
}

struct Spot {
  float x = 0, y = 0;  // pixels from the left and from the bottom
  int pixels = 0;
};

// [x0, x1) x [y0, y1), y from the bottom.
struct Box {
  int x0, x1, y0, y1;
};

// The centre of the pixels of colour c in the box.
Spot Centroid(const Picture& p, Box b, Rgb c, int tolerance) {
  Spot s;
  double sx = 0, sy = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x)
      if (Picture::Near(p.At(x, p.height() - 1 - y), c, tolerance)) {
        sx += x + 0.5, sy += y + 0.5;
        ++s.pixels;
      }
  if (s.pixels) s.x = float(sx / s.pixels), s.y = float(sy / s.pixels);
  return s;
}

// Straight ahead of an eye's lens (the sphere's white mark), and the panel
// below it.
Box AheadBox(const plat::StereoLayout& l, int eye) {
  const int middle = int(l.lensCentreY);
  return {eye == 0 ? 0 : l.eyeWidth, eye == 0 ? l.eyeWidth : l.width, middle - 30, middle + 30};
}
Box BelowBox(const plat::StereoLayout& l, int eye) {
  const int middle = int(l.lensCentreY);
  return {eye == 0 ? 0 : l.eyeWidth, eye == 0 ? l.eyeWidth : l.width, 0, middle - 30};
}

// The first grid-line pixel along a row (from the bottom) from x0 towards x1.
int GridLineAt(const Picture& p, int row, int x0, int x1) {
  const int y = p.height() - 1 - row;
  for (int x = x0; x != x1; x += x1 > x0 ? 1 : -1)
    if (Picture::Near(p.At(x, y), kGrid, 8)) return x;
  return -1;
}

// Runs the child, the head turned by a drag of `drag` pixels, in a window of
// `size` ("WxH", "WxHuser": given back that shape in the viewer) on a screen
// of `screen`; its picture.
std::unique_ptr<Picture> DrawViewer(const testsupport::TempDir& tmp, const std::string& drag,
                                    const std::string& size = "", const std::string& screen = "1280x720") {
  const std::string dir = tmp.At("drag" + drag + "-" + size);
  fs::create_directories(dir);
  int rc = render_test::RunUnderXvfb(
      {render_test::SelfPath(), "--gtest_filter=WindowStereoChild.DISABLED_DrawsTheViewer",
       "--gtest_also_run_disabled_tests"},
      {"AED360_STEREO_OUT=" + dir, "AED360_STEREO_DRAG=" + drag, "AED360_STEREO_SIZE=" + size}, 120, screen);
  if (rc != 0) return nullptr;
  return std::make_unique<Picture>(dir + "/stereo.png");
}

class WindowStereo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  }
  // Where on the screen an eye sees a point of the scene (the camera at the
  // origin looking along +z): through the lens, from its picture.
  eng::Vec2 SeenAt(int eye, eng::Vec3 point) const {
    const float side = eye == 0 ? -0.5f : 0.5f;
    const float tx = (point.x - side * profile_.interpupillaryDistance) / point.z, ty = point.y / point.z;
    const float r = std::hypot(tx, ty), screen = eng::UndistortRadius(profile_, r);
    return {layout_.lensCentreX[eye] + tx / r * screen / layout_.tanPerPixel,
            layout_.lensCentreY + ty / r * screen / layout_.tanPerPixel};
  }

  testsupport::TempDir tmp_{"stereo"};
  const eng::ViewerProfile profile_{};
  const plat::StereoLayout layout_ = plat::MakeStereoLayout(profile_, kW, kH);
};

TEST_F(WindowStereo, TwoEyesThroughTheLensesWithSeparatorAndCloseMark) {
  std::unique_ptr<Picture> shot = DrawViewer(tmp_, "0");
  ASSERT_TRUE(shot && shot->valid()) << "the window run failed";
  const Picture& p = *shot;
  ASSERT_EQ(p.width(), kW);
  ASSERT_EQ(p.height(), kH);
  const int half = kW / 2;

  // No screen canvas in the viewer.
  EXPECT_EQ(p.Count(0, 0, kW, kH, kScreenCanvas, 30), 0);

  // The sphere is far away: straight ahead is on each lens's centre.
  const Spot aheadL = Centroid(p, AheadBox(layout_, 0), kAhead, 6),
             aheadR = Centroid(p, AheadBox(layout_, 1), kAhead, 6);
  ASSERT_GT(aheadL.pixels, 20);
  ASSERT_GT(aheadR.pixels, 20);
  EXPECT_NEAR(aheadL.x, layout_.lensCentreX[0], 1.5);
  EXPECT_NEAR(aheadR.x, layout_.lensCentreX[1], 1.5);
  EXPECT_NEAR(aheadL.y, layout_.lensCentreY, 1.5);
  EXPECT_NEAR(aheadR.y, aheadL.y, 1.0);
  EXPECT_GT(layout_.lensCentreX[1] - layout_.lensCentreX[0], 100);

  // The near panel is seen from two places: as far right of the left lens
  // centre as left of the right one, by what the eye distance makes of it.
  const Spot markL = Centroid(p, BelowBox(layout_, 0), kMarker, 40),
             markR = Centroid(p, BelowBox(layout_, 1), kMarker, 40);
  ASSERT_GT(markL.pixels, 50);
  ASSERT_GT(markR.pixels, 50);
  const float offsetL = markL.x - layout_.lensCentreX[0], offsetR = markR.x - layout_.lensCentreX[1];
  const float expected =
      eng::UndistortRadius(profile_, profile_.interpupillaryDistance / 2 / kMarkerDistance) / layout_.tanPerPixel;
  EXPECT_NEAR(offsetL, expected, 2.0);
  EXPECT_NEAR(offsetR, -expected, 2.0);
  EXPECT_NEAR(markL.y, markR.y, 1.0);
  EXPECT_NEAR(markL.pixels, markR.pixels, markL.pixels / 10.0);

  // The reticle where the gaze meets something 3 m away, up and to the
  // left, in each eye where that eye sees the point: its dot in the middle,
  // its ring filled on the right (half a turn clockwise from the top), not on
  // the left.
  for (int eye = 0; eye < 2; ++eye) {
    const eng::Vec2 at = SeenAt(eye, kReticlePoint);
    const int x = int(at.x), y = kH - 1 - int(at.y);
    const int ring = int(0.86f * 0.03f / layout_.tanPerPixel);  // across the ring's width
    EXPECT_TRUE(Picture::Near(p.At(x, y), kAhead, 40)) << "eye " << eye << ": no dot";
    EXPECT_TRUE(Picture::Near(p.At(x + ring, y), kAhead, 40)) << "eye " << eye << ": not filled";
    EXPECT_FALSE(Picture::Near(p.At(x - ring, y), kAhead, 40)) << "eye " << eye << ": filled";
    EXPECT_FALSE(Picture::Near(p.At(x - ring, y), p.At(x - 2 * ring, y), 10)) << "eye " << eye << ": no ring";
  }

  // Barrel: the grid's meridian 30 degrees right of ahead is a straight
  // vertical line in the eye's picture; on the screen it bows outwards,
  // nearest the lens centre far from the middle row.
  for (int eye = 0; eye < 2; ++eye) {
    const int lens = int(std::lround(layout_.lensCentreX[eye])), middle = int(layout_.lensCentreY);
    const int farEdge = eye == 0 ? half - 1 : kW - 1;
    const int nearRow = GridLineAt(p, middle + 40, lens + 60, farEdge);
    const int farRow = GridLineAt(p, middle + 150, lens + 60, farEdge);
    const int farRowBelow = GridLineAt(p, middle - 150, lens + 60, farEdge);
    ASSERT_GT(nearRow, 0) << "eye " << eye;
    ASSERT_GT(farRow, 0) << "eye " << eye;
    EXPECT_GT(nearRow - farRow, 8) << "eye " << eye << ": the line does not bend outwards";
    EXPECT_NEAR(farRow, farRowBelow, 1) << "eye " << eye;
  }

  // Black beyond each eye's picture: the corners.
  EXPECT_GT(p.Count(half - 30, 0, half - 5, 25, {0, 0, 0}, 4), 25 * 25 / 2);
  EXPECT_GT(p.Count(kW - 30, kH - 25, kW - 5, kH, {0, 0, 0}, 4), 25 * 25 / 2);

  // The separator down the middle, and the close mark at the top left.
  for (int y : {5, kH / 2 - 50, kH - 5}) EXPECT_TRUE(Picture::Near(p.At(half, y), {191, 191, 191}, 20)) << y;
  const eng::UiRect mark = plat::CloseMarkRect(kW, kH);
  const int white = p.Count(int(mark.xMin), int(mark.yMin), int(mark.xMax), int(mark.yMax), {255, 255, 255}, 30);
  EXPECT_GT(white, int(mark.width() * mark.height()) / 12);
  EXPECT_LT(white, int(mark.width() * mark.height()) / 2);
  // Its centre is the crossing of the two strokes.
  EXPECT_TRUE(Picture::Near(p.At(int(mark.center().x), int(mark.center().y)), {255, 255, 255}, 30));
}

TEST_F(WindowStereo, TurningTheHeadByMouseMovesBothViews) {
  // 75 pixels: 15 degrees to the right.
  std::unique_ptr<Picture> ahead = DrawViewer(tmp_, "0"), turned = DrawViewer(tmp_, "75");
  ASSERT_TRUE(ahead && ahead->valid() && turned && turned->valid()) << "the window runs failed";
  // The sphere's mark straight ahead goes left in both eyes, by the same.
  const Spot l0 = Centroid(*ahead, AheadBox(layout_, 0), kAhead, 6),
             r0 = Centroid(*ahead, AheadBox(layout_, 1), kAhead, 6);
  const Spot l1 = Centroid(*turned, AheadBox(layout_, 0), kAhead, 6),
             r1 = Centroid(*turned, AheadBox(layout_, 1), kAhead, 6);
  ASSERT_GT(l1.pixels, 20);
  ASSERT_GT(r1.pixels, 20);
  EXPECT_LT(l1.x - l0.x, -60);
  EXPECT_NEAR(r1.x - r0.x, l1.x - l0.x, 1.5);
  EXPECT_NEAR(l1.y, l0.y, 1.0);
  // So does the panel in the world.
  const Spot m0 = Centroid(*ahead, BelowBox(layout_, 1), kMarker, 40),
             m1 = Centroid(*turned, BelowBox(layout_, 1), kMarker, 40);
  EXPECT_LT(m1.x - m0.x, -60);
}

// Where an eye's picture lies along a row or a column (y from the bottom):
// its first and last pixel that is not the lens's black, from `from` to `to`.
struct Span {
  int first = -1, last = -1;
  float middle() const { return float(first + last + 1) / 2; }
  int length() const { return last - first + 1; }
};
Span PictureAlongRow(const Picture& p, int row, int from, int to) {
  Span s;
  for (int x = from; x < to; ++x)
    if (!Picture::Near(p.At(x, p.height() - 1 - row), {0, 0, 0}, 4)) {
      if (s.first < 0) s.first = x;
      s.last = x;
    }
  return s;
}
Span PictureAlongColumn(const Picture& p, int column) {
  Span s;
  for (int y = 0; y < p.height(); ++y)
    if (!Picture::Near(p.At(column, p.height() - 1 - y), {0, 0, 0}, 4)) {
      if (s.first < 0) s.first = y;
      s.last = y;
    }
  return s;
}

struct ShapeCase {
  const char* name;
  const char* size;    // as the child takes it
  const char* screen;  // the virtual display's
  int width, height;   // of the picture in the viewer
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class WindowStereoShape : public ::testing::TestWithParam<ShapeCase> {
 protected:
  void SetUp() override {
    if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  }
  testsupport::TempDir tmp_{"stereo-shape"};
};

// Measured from the picture alone: each eye shows its whole picture about its
// lens centre (letterboxed, never cut), the lens centres as far apart as the
// profile puts them for a picture of that height, and the whole banner in
// both eyes alike.
TEST_P(WindowStereoShape, EachEyeShowsTheWholePanelAboutItsLens) {
  const ShapeCase& c = GetParam();
  std::unique_ptr<Picture> shot = DrawViewer(tmp_, "0", c.size, c.screen);
  ASSERT_TRUE(shot && shot->valid()) << "the window run failed";
  const Picture& p = *shot;
  ASSERT_EQ(p.width(), c.width);
  ASSERT_EQ(p.height(), c.height);
  EXPECT_EQ(p.Count(0, 0, p.width(), p.height(), kScreenCanvas, 30), 0);
  const eng::ViewerProfile profile;
  const int half = p.width() / 2, middle = p.height() / 2;

  eng::Vec2 lens[2];
  Spot left[2], right[2];
  Span across[2], down[2];
  for (int eye = 0; eye < 2; ++eye) {
    SCOPED_TRACE(eye);
    const int x0 = eye == 0 ? 0 : half, x1 = eye == 0 ? half : p.width();
    // The lens centre is the middle of the picture along the middle row (the
    // separator left out) and down its column.
    across[eye] = PictureAlongRow(p, middle, eye == 0 ? 0 : half + 4, eye == 0 ? half - 3 : p.width());
    down[eye] = PictureAlongColumn(p, int(across[eye].middle()));
    lens[eye] = {across[eye].middle(), down[eye].middle()};
    EXPECT_NEAR(lens[eye].y, float(middle), 1.0);
    EXPECT_GT(down[eye].length(), 100);
    // Straight ahead (the sphere's white mark, far away) is on it: the
    // picture is whole about its centre, not cut.
    const Spot ahead = Centroid(p, {x0, x1, middle - 30, middle + 30}, kAhead, 6);
    ASSERT_GT(ahead.pixels, 20);
    EXPECT_NEAR(ahead.x, lens[eye].x, 2.0) << "the picture is cut across";
    EXPECT_NEAR(ahead.y, lens[eye].y, 2.0) << "the picture is cut up or down";
    // As large as the half allows: it reaches the outer edge, or the top and bottom.
    const int outer = eye == 0 ? across[eye].first : p.width() - 1 - across[eye].last;
    EXPECT_LE(std::min(outer, down[eye].first), 2);
    // Both ends of the banner.
    const Box above{x0, x1, middle + 30, p.height()};
    left[eye] = Centroid(p, above, kBannerLeft, 40);
    right[eye] = Centroid(p, above, kBannerRight, 40);
    EXPECT_GT(left[eye].pixels, 15) << "no left end of the banner";
    EXPECT_GT(right[eye].pixels, 15) << "no right end of the banner";
  }
  // Mirrored about the middle, the lenses' separation in pixels is to the
  // picture's height what the profile makes of it.
  EXPECT_NEAR(lens[0].x + lens[1].x, 2.0f * float(half), 1.5);
  EXPECT_NEAR(lens[0].y, lens[1].y, 1.0);
  const float tanY = std::tan(profile.fieldOfView * 3.14159265f / 360);
  const float expected = profile.lensSeparation / profile.screenToLens / (2 * eng::UndistortRadius(profile, tanY));
  EXPECT_NEAR((lens[1].x - lens[0].x) / float(down[0].length()), expected, expected * 0.02);
  EXPECT_NEAR(down[0].length(), down[1].length(), 1);
  EXPECT_NEAR(across[0].length(), across[1].length(), 1);
  // The banner alike in both eyes: as wide, as high, as large; each eye sees
  // it from its own place (as far right of the left lens as left of the right).
  EXPECT_NEAR(right[0].x - left[0].x, right[1].x - left[1].x, 2.0);
  EXPECT_GT(right[0].x - left[0].x, float(down[0].length()) * 0.2f);
  EXPECT_NEAR(left[0].y, left[1].y, 2.0);
  EXPECT_NEAR(right[0].y, right[1].y, 2.0);
  EXPECT_NEAR(left[0].pixels, left[1].pixels, left[0].pixels / 8.0 + 2);
  EXPECT_NEAR(right[0].pixels, right[1].pixels, right[0].pixels / 8.0 + 2);
  const float offsetL = (left[0].x + right[0].x) / 2 - lens[0].x, offsetR = (left[1].x + right[1].x) / 2 - lens[1].x;
  EXPECT_GT(offsetL, 0);
  EXPECT_NEAR(offsetL, -offsetR, 2.5);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowStereoShape,
                         ::testing::Values(
                             // The default window on a 1920x1080 screen, given back its portrait shape in the viewer.
                             ShapeCase{"default_portrait", "516x918user", "1920x1080", 516, 918},
                             ShapeCase{"portrait", "600x1000user", "1920x1080", 600, 1000},
                             // The same window as the viewer turns it.
                             ShapeCase{"turned", "516x918", "1920x1080", 1633, 918}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
