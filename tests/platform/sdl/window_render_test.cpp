// Covers src/platform/gl/renderer.cpp, src/platform/sdl/window_loop.cpp.
// The renderer in a real window (a virtual display with software OpenGL):
// one run draws a scene with every kind of element, and the picture is
// checked where the layout puts each of them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/debug_label.h"
#include "engine/engine.h"
#include "engine/scroll_view.h"
#include "engine/ui.h"
#include "engine/ui_focus.h"
#include "engine/ui_input.h"
#include "platform/desktop/machine_devices.h"
#include "platform/gl/renderer.h"
#include "platform/sdl/window_loop.h"
#include "support/allocation_count.h"
#include "support/temp_dir.h"
#include "support/window_harness.h"

namespace {

namespace fs = std::filesystem;
using render_test::Picture;
using render_test::Rgb;

constexpr int kW = 800, kH = 600;

// A rect given in window pixels from the top left (the canvas has one unit
// per pixel, y up).
eng::Object* PixelRect(eng::Engine& e, eng::Object* parent, const std::string& name, float x, float y, float w, float h,
                       float parentHeight = kH) {
  eng::Object* o = e.CreateObject(name, parent);
  auto& t = o->transform();
  t.anchorMin = t.anchorMax = t.pivot = {0, 0};
  t.anchoredPosition = {x, parentHeight - y - h};
  t.sizeDelta = {w, h};
  return o;
}

eng::UiImage* Image(eng::Object* o, eng::Color c) {
  auto* i = o->AddComponent<eng::UiImage>();
  i->color = c;
  return i;
}

eng::Object* FullRect(eng::Engine& e, eng::Object* parent, const std::string& name) {
  eng::Object* o = e.CreateObject(name, parent);
  o->transform().anchorMin = {0, 0};
  o->transform().anchorMax = {1, 1};
  o->transform().sizeDelta = {0, 0};
  return o;
}

// 2 x 2: red, green / blue, white.
void WriteQuadPicture(const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  const unsigned char px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  for (int y = 0; y < 2; ++y) std::memcpy(static_cast<unsigned char*>(s->pixels) + y * s->pitch, px + y * 8, 8);
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

plat::Renderer* g_renderer = nullptr;

// Counts frames, draws a debug label, and watches how often texts are rebuilt.
struct Probe : eng::Component {
  eng::RichTextLabel* label = nullptr;
  int frame = 0;
  size_t steadyFrom = 0, steadyTo = 0, afterChange = 0;
  long long allocationsAt10 = 0, allocationsAt20 = 0;
  int clicks = 0;
  bool escapeSeen = false;
  bool focusedInSteadyFrames = false;
  void Update() override {
    ++frame;
    engine().RequestFrame();  // it counts frames
    escapeSeen |= eng::Input::GetKeyDown(eng::Key::Escape);
    // Window events as a user makes them: a click on the red button, Escape,
    // then Tab: the steady frames draw the focus ring.
    if (frame == 3) {
      PushMouse(SDL_MOUSEBUTTONDOWN, 60, 35);
      PushMouse(SDL_MOUSEBUTTONUP, 60, 35);
      SDL_Event key{};
      key.type = SDL_KEYDOWN;
      key.key.keysym.sym = SDLK_ESCAPE;
      SDL_PushEvent(&key);
      key.key.keysym.sym = SDLK_TAB;
      SDL_PushEvent(&key);
    }
    if (frame == 20) focusedInSteadyFrames = eng::UiFocus::Focused(engine()) != nullptr;
    if (frame == 10) allocationsAt10 = render_test::Allocations();
    if (frame == 20) allocationsAt20 = render_test::Allocations();
    if (!g_renderer) return;
    if (frame == 20) steadyFrom = g_renderer->textRebuilds();
    if (frame == 30) {
      steadyTo = g_renderer->textRebuilds();
      label->text = "<color=#FF0000>Red</color> <u>changed</u>";
    }
    if (frame == 40) afterChange = g_renderer->textRebuilds();
  }
  void OnGUI() override { eng::DebugLabel(600, 550, 150, 20, "debug text"); }
  static void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
};

void BuildDemoScene(eng::Engine& e, Probe*& probe) {
  e.CreateObject("Camera")->tag = "MainCamera";

  // A panel 2 m x 1.5 m, 3 m ahead: green with a red corner at its top left.
  eng::Object* vr = e.CreateObject("Canvas_VR");
  auto* world = vr->AddComponent<eng::Canvas>();
  world->mode = eng::Canvas::Mode::World;
  world->referenceSize = {400, 300};
  world->worldScale = 0.005f;
  vr->transform().localPosition = {0, 0, 3};
  Image(FullRect(e, vr, "panel"), {0, 1, 0, 1});
  eng::Object* corner = e.CreateObject("corner", vr);
  corner->transform().anchorMin = corner->transform().anchorMax = corner->transform().pivot = {0, 1};
  corner->transform().sizeDelta = {50, 50};
  Image(corner, {1, 0, 0, 1});

  eng::Object* mo = e.CreateObject("Canvas_MO");
  auto* screen = mo->AddComponent<eng::Canvas>();
  screen->referenceSize = {kW, kH};
  probe = mo->AddComponent<Probe>();

  eng::Object* red = PixelRect(e, mo, "red", 10, 10, 100, 50);
  Image(red, {1, 0, 0, 1});
  red->AddComponent<eng::UiButton>()->onClick.AddListener([probe] { ++probe->clicks; });
  auto* half = Image(PixelRect(e, mo, "half", 130, 10, 100, 50), {0, 0, 1, 1});
  half->fill = eng::UiImage::Fill::Horizontal;
  half->fillAmount = 0.5f;
  auto* quarter = Image(PixelRect(e, mo, "quarter", 250, 10, 100, 100), {1, 1, 0, 1});
  quarter->fill = eng::UiImage::Fill::Radial360;
  quarter->fillAmount = 0.25f;
  eng::Object* dark = PixelRect(e, mo, "dark", 370, 10, 100, 50);
  Image(dark, {0, 0, 0, 1});
  eng::Object* faded = FullRect(e, dark, "faded");
  faded->AddComponent<eng::UiGroup>()->alpha = 0.5f;
  Image(faded, {1, 1, 1, 1});
  Image(PixelRect(e, mo, "picture", 490, 10, 100, 100), {1, 1, 1, 1})->texture = "quad";
  // The same picture turned a quarter clockwise in the canvas plane.
  eng::Object* turned = PixelRect(e, mo, "turned", 620, 10, 100, 100);
  Image(turned, {1, 1, 1, 1})->texture = "quad";
  turned->transform().localRotation = eng::Quat::AngleAxis(-90, {0, 0, 1});

  eng::Object* text = PixelRect(e, mo, "text", 10, 130, 400, 60);
  Image(text, {0, 0, 0, 1});
  auto* label = text->AddComponent<eng::RichTextLabel>();
  label->text = "<color=#FF0000>Red</color> <u>under</u>";
  label->color = {1, 1, 1, 1};
  label->fontSize = 40;
  label->align = eng::RichTextLabel::Align::Left;
  probe->label = label;

  // A 200 x 100 viewport on a 300-high content: only the top third shows.
  eng::Object* viewport = PixelRect(e, mo, "viewport", 10, 220, 200, 100);
  viewport->AddComponent<eng::ScrollView>();
  eng::Object* content = e.CreateObject("content", viewport);
  content->transform().anchorMin = {0, 1};
  content->transform().anchorMax = {1, 1};
  content->transform().pivot = {0.5f, 1};
  content->transform().sizeDelta = {0, 300};
  Image(content, {1, 0, 1, 1});
  eng::Object* top = e.CreateObject("top", content);
  top->transform().anchorMin = {0, 1};
  top->transform().anchorMax = {1, 1};
  top->transform().pivot = {0.5f, 1};
  top->transform().sizeDelta = {0, 20};
  Image(top, {0, 1, 1, 1});
}

TEST(WindowRender, DISABLED_ChildDrawsTheDemoScene) {
  const char* out = std::getenv("AED360_RENDER_OUT");
  ASSERT_TRUE(out) << "run by WindowRender.DrawsEveryKindOfElement";
  fs::create_directories(fs::path(out) / "assets");
  WriteQuadPicture((fs::path(out) / "assets" / "quad.png").string());

  eng::Engine engine;
  engine.readOnlyDataPath = (fs::path(out) / "assets").string();
  Probe* probe = nullptr;
  BuildDemoScene(engine, probe);

  // The window's own screen: the canvases are laid out on its drawable area.
  auto device = std::make_unique<plat::DesktopDevice>("http://127.0.0.1/");
  plat::WindowOptions w;
  w.device = device.get();
  engine.Install(std::move(device));
  w.width = kW;
  w.height = kH;
  w.quitAfter = 2.5;
  w.screenshotPath = (fs::path(out) / "demo.png").string();
  w.onGlReady = [](plat::Renderer& r) {
    g_renderer = &r;
    r.SetSphereSource([&r](plat::SphereFrame& f) {
      f.texture = r.sphere().testPattern();
      return true;
    });
  };
  w.onGlRelease = [] { g_renderer = nullptr; };
  ASSERT_EQ(plat::RunWindow(engine, w), 0);

  ASSERT_GE(probe->frame, 40) << "too few frames in the run";
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_TRUE(probe->escapeSeen);
  EXPECT_TRUE(probe->focusedInSteadyFrames) << "Tab focused the button";
  EXPECT_GT(probe->steadyFrom, 0u);
  EXPECT_EQ(probe->steadyTo, probe->steadyFrom) << "texts were rebuilt while nothing changed";
  EXPECT_EQ(probe->afterChange, probe->steadyTo + 1) << "a changed text is rebuilt once";
  if (probe->allocationsAt10 >= 0) {
    EXPECT_GT(probe->allocationsAt10, 0);  // the counter counts
    EXPECT_EQ(probe->allocationsAt20, probe->allocationsAt10) << "steady frames allocate";
  }
}

TEST(WindowRender, DrawsEveryKindOfElement) {
  if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  testsupport::TempDir tmp("render");
  const fs::path& out = tmp.path();
  int rc =
      render_test::RunUnderXvfb({render_test::SelfPath(), "--gtest_filter=WindowRender.DISABLED_ChildDrawsTheDemoScene",
                                 "--gtest_also_run_disabled_tests"},
                                {"AED360_RENDER_OUT=" + out.string()});
  ASSERT_EQ(rc, 0) << "the window run failed";

  Picture p((out / "demo.png").string());
  ASSERT_TRUE(p.valid());
  ASSERT_EQ(p.width(), kW);
  ASSERT_EQ(p.height(), kH);
  auto near = [&](int x, int y, Rgb c, int tolerance = 30) { return Picture::Near(p.At(x, y), c, tolerance); };
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0}, white{255, 255, 255},
      magenta{255, 0, 255}, cyan{0, 255, 255};

  EXPECT_TRUE(near(60, 35, red));
  // Fills: the left half; the first quarter turn clockwise from the top.
  EXPECT_TRUE(near(150, 35, blue));
  EXPECT_FALSE(near(210, 35, blue));
  EXPECT_TRUE(near(325, 35, yellow));
  EXPECT_FALSE(near(275, 35, yellow));
  EXPECT_FALSE(near(325, 85, yellow));
  // Half-transparent white over black.
  EXPECT_TRUE(near(420, 35, {128, 128, 128}, 12));
  // The picture with its top row first.
  EXPECT_TRUE(near(515, 35, red));
  EXPECT_TRUE(near(565, 35, green));
  EXPECT_TRUE(near(515, 85, blue));
  EXPECT_TRUE(near(565, 85, white));
  // Turned about its centre: the bottom left quarter is now at the top left.
  EXPECT_TRUE(near(645, 35, blue));
  EXPECT_TRUE(near(695, 35, red));
  EXPECT_TRUE(near(695, 85, green));
  EXPECT_TRUE(near(645, 85, white));

  // Text: red and white glyphs on the label's black rect.
  EXPECT_GT(p.Count(10, 130, 410, 190, red, 60), 30);
  EXPECT_GT(p.Count(10, 130, 410, 190, white, 60), 30);
  EXPECT_GT(p.Count(10, 130, 410, 190, {0, 0, 0}, 10), 1000);

  // The scroll view shows the top of its content and nothing below itself.
  EXPECT_TRUE(near(100, 225, cyan));
  EXPECT_TRUE(near(100, 300, magenta));
  EXPECT_EQ(p.Count(10, 322, 210, 520, magenta, 30), 0);

  // The world panel in front of the camera, not mirrored: red corner top left.
  EXPECT_TRUE(near(400, 300, green));
  EXPECT_TRUE(near(245, 190, red));
  EXPECT_TRUE(near(555, 410, green));

  // The sphere's pattern behind everything.
  EXPECT_GT(p.DistinctColours(), 20);
  EXPECT_EQ(p.Count(700, 400, 800, 540, {13, 13, 15}, 3), 0);

  // The debug label.
  EXPECT_GT(p.Count(600, 550, 750, 570, white, 40), 10);
}

}  // namespace
