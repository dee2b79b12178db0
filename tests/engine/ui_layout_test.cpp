// Covers src/engine/ui_layout.cpp.
#include "engine/ui_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "canvas_fixture.h"
#include "engine/layout_group.h"
#include "engine/scroll_view.h"

namespace {

using canvas_test::CanvasFixture;
using eng::UiRect;
using eng::Vec2;

// Builds small canvases in memory and checks the rects, pixels, rays and walk records that the
// layout code computes for them. Most tests place objects with the canvas fixture, get a rect
// through RectOf and compare its four sides here, within a thousandth of a unit. Canvas rects have
// y up, from the bottom left of a screen canvas or around the pivot of a world one; window pixels
// have y down. Expected numbers are worked out by hand from anchors, pivots and sizes, so changing
// a size in a test means working out its rects again.
void ExpectRect(const UiRect& r, float xMin, float yMin, float xMax, float yMax) {
  EXPECT_NEAR(r.xMin, xMin, 1e-3);
  EXPECT_NEAR(r.yMin, yMin, 1e-3);
  EXPECT_NEAR(r.xMax, xMax, 1e-3);
  EXPECT_NEAR(r.yMax, yMax, 1e-3);
}

// An object without a frame is recorded as a failure and yields a default rect, so the test goes
// on instead of reading an empty optional.
UiRect RectOf(CanvasFixture& f, eng::Object* o) {
  auto frame = eng::FrameOf(*o, eng::ScreenSizeOf(f.engine));
  EXPECT_TRUE(frame.has_value());
  return frame ? frame->rect : UiRect{};
}

TEST(ScreenCanvasFit, ReferenceFitsInsideTheWindowAndTheCanvasSpansIt) {
  eng::Canvas c;
  c.referenceSize = {1080, 1920};
  // Both ratios are 0.5 (540 / 1080 and 960 / 1920), so the canvas keeps its reference size.
  eng::ScreenFit same = eng::FitScreenCanvas(c, {540, 960});
  EXPECT_FLOAT_EQ(same.pixelsPerUnit, 0.5f);
  EXPECT_FLOAT_EQ(same.size.x, 1080);
  EXPECT_FLOAT_EQ(same.size.y, 1920);

  // A landscape window: the height limits; the canvas grows sideways.
  eng::ScreenFit wide = eng::FitScreenCanvas(c, {1280, 720});
  // The smaller ratio wins: 1280 / 1080 is about 1.19 and 720 / 1920 is 0.375. The width then
  // becomes 1280 / 0.375, about 3413 units, instead of 1080.
  EXPECT_FLOAT_EQ(wide.pixelsPerUnit, 0.375f);
  EXPECT_NEAR(wide.size.x, 1280 / 0.375f, 1e-2);
  EXPECT_FLOAT_EQ(wide.size.y, 1920);

  // Canvas y is up, window pixels are down from the top.
  eng::ScreenSize s{1280, 720};
  Vec2 px = eng::CanvasToPixel(wide, s, {100, 1920});
  EXPECT_FLOAT_EQ(px.x, 37.5f);
  EXPECT_FLOAT_EQ(px.y, 0);
  Vec2 back = eng::PixelToCanvas(wide, s, {37.5f, 720});
  EXPECT_FLOAT_EQ(back.x, 100);
  EXPECT_FLOAT_EQ(back.y, 0);
  // Flipping y swaps the roles of the edges: the canvas top at 400 becomes the smaller pixel y,
  // 720 - 400 * 0.375 = 570, and the canvas bottom at 0 becomes 720.
  ExpectRect(eng::CanvasRectToPixels(wide, s, {0, 0, 200, 400}), 0, 570, 75, 720);
}

// The window equals the reference size, so the canvas is 1080 x 1920 units. The fixture's Rect
// uses the anchor as the pivot too, which is why an object anchored in a corner lies inside the
// canvas until its pivot is changed.
TEST(RectLayout, AnchorsPivotSizeAndPosition) {
  CanvasFixture f(1080, 1920);
  eng::Object* canvas = f.ScreenCanvas();
  eng::Object* full = f.FullRect(canvas, "full");
  // With stretched anchors sizeDelta is added to the parent's size, so negative values make an
  // inset.
  full->transform().sizeDelta = {-100, -200};  // 50 and 100 in from each side

  eng::Object* centred = f.Rect(canvas, "centred", {0.5f, 0.5f}, {200, 100}, {10, -20});
  eng::Object* topLeft = f.Rect(canvas, "topLeft", {0, 1}, {300, 80}, {20, -30});
  // Anchored at the bottom centre, pivot at its own top.
  eng::Object* hanging = f.Rect(canvas, "hanging", {0.5f, 0}, {100, 50});
  hanging->transform().pivot = {0.5f, 1};
  // Stretched across, fixed height, at the top of `full`.
  eng::Object* bar = f.engine.CreateObject("bar", full);
  bar->transform().anchorMin = {0, 1};
  bar->transform().anchorMax = {1, 1};
  bar->transform().pivot = {0.5f, 1};
  bar->transform().sizeDelta = {0, 120};

  ExpectRect(RectOf(f, full), 50, 100, 1030, 1820);
  // The centre is (540 + 10, 960 - 20) = (550, 940), with half sizes of 100 and 50 around it.
  ExpectRect(RectOf(f, centred), 450, 890, 650, 990);
  ExpectRect(RectOf(f, topLeft), 20, 1810, 320, 1890);
  // The pivot is the object's top edge and rests on the canvas bottom, so the rect reaches below
  // 0. Layout does not clamp it to the canvas.
  ExpectRect(RectOf(f, hanging), 490, -50, 590, 0);
  // Takes its width from full, not from the canvas: 1030 - 50 = 980, with 120 units hanging down
  // from 1820.
  ExpectRect(RectOf(f, bar), 50, 1700, 1030, 1820);
}

TEST(RectLayout, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
  CanvasFixture f(1080, 1920);
  eng::Object* canvas = f.ScreenCanvas();
  eng::Object* panel = f.Rect(canvas, "panel", {0.5f, 0.5f}, {400, 200});
  panel->transform().localScale = {0.5f, 0.5f, 1};
  eng::Object* child = f.Rect(panel, "child", {0, 0}, {100, 40}, {20, 10});

  // 400 x 200 at half scale is 200 x 100 around the centre (540, 960).
  ExpectRect(RectOf(f, panel), 440, 910, 640, 1010);
  // Child sizes and offsets shrink with the parent.
  ExpectRect(RectOf(f, child), 450, 915, 500, 935);
}

TEST(RectLayout, WorldCanvasIsItsReferenceSizeAroundThePivot) {
  // The canvas has no window to span: its own pivot is the origin, so 1600 x 900 runs from -800 to
  // 800 and from -450 to 450.
  CanvasFixture f;
  eng::Object* vr = f.engine.CreateObject("Canvas_VR");
  auto* c = vr->AddComponent<eng::Canvas>();
  c->mode = eng::Canvas::Mode::World;
  c->referenceSize = {1600, 900};
  eng::Object* b = f.Rect(vr, "b", {1, 1}, {100, 100});
  ExpectRect(RectOf(f, vr), -800, -450, 800, 450);
  ExpectRect(RectOf(f, b), 700, 350, 800, 450);
  // Outside any canvas there is no frame.
  EXPECT_FALSE(eng::FrameOf(*f.engine.CreateObject("loose"), eng::ScreenSizeOf(f.engine)).has_value());
}

TEST(ScreenCentre, IsWhereATapOnTheObjectLandsAndNothingOffTheScreenCanvas) {
  // A wide window: the canvas is fitted by its height (0.375 pixels a unit).
  CanvasFixture f(1280, 720);
  eng::Object* canvas = f.ScreenCanvas();
  eng::Object* button = f.Rect(canvas, "button", {0, 1}, {200, 100}, {100, -50});
  const std::optional<Vec2> centre = eng::ScreenCentreOf(*button, eng::ScreenSizeOf(f.engine));
  ASSERT_TRUE(centre.has_value());
  // The button spans x 100 to 300 and y 1770 to 1870, so its centre is (200, 1820). In pixels that
  // is 200 * 0.375 = 75 across and (1920 - 1820) * 0.375 = 37.5 down.
  EXPECT_NEAR(centre->x, 75, 1e-3);
  EXPECT_NEAR(centre->y, 37.5f, 1e-3);

  // From here on there is no point to give: the object is hidden, then on a world canvas, then on
  // no canvas.
  button->SetActive(false);
  EXPECT_FALSE(eng::ScreenCentreOf(*button, eng::ScreenSizeOf(f.engine)).has_value());
  eng::Object* vr = f.engine.CreateObject("Canvas_VR");
  vr->AddComponent<eng::Canvas>()->mode = eng::Canvas::Mode::World;
  eng::Object* gazed = f.Rect(vr, "gazed", {0.5f, 0.5f}, {100, 100});
  EXPECT_FALSE(eng::ScreenCentreOf(*gazed, eng::ScreenSizeOf(f.engine)).has_value());
  EXPECT_FALSE(eng::ScreenCentreOf(*f.engine.CreateObject("loose"), eng::ScreenSizeOf(f.engine)).has_value());
}

TEST(WorldCanvas, RaysMeetThePanelWhereItIsDrawn) {
  CanvasFixture f;
  eng::Object* vr = f.engine.CreateObject("Canvas_VR");
  auto* c = vr->AddComponent<eng::Canvas>();
  c->mode = eng::Canvas::Mode::World;
  c->worldScale = 0.01f;
  // 2 m ahead, turned a quarter to the right: it faces the viewer at +x.
  vr->transform().localPosition = {2, 0, 0};
  vr->transform().localRotation = eng::Quat::AngleAxis(90, {0, 1, 0});

  eng::Vec3 p = eng::WorldCanvasToScene(*c, {100, 50});  // 1 m along the panel's x, 0.5 m up
  // A quarter turn about y sends the panel's x axis to -z. At 0.01 m a unit, 100 units along it
  // lead to z = -1, and x stays at the panel's 2.
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.y, 0.5, 1e-5);
  EXPECT_NEAR(p.z, -1, 1e-5);

  // The round trip: a ray from the origin through the scene point must give back the canvas point
  // it was made from.
  auto hit = eng::RayToWorldCanvas(*c, {0, 0, 0}, eng::Normalized(p));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->x, 100, 1e-3);
  EXPECT_NEAR(hit->y, 50, 1e-3);
  // The panel's plane is x = 2. A ray towards -x would meet it only behind the origin, and a ray
  // along z runs parallel to it; neither is a hit.
  EXPECT_FALSE(eng::RayToWorldCanvas(*c, {0, 0, 0}, {-1, 0, 0}));  // looking away
  EXPECT_FALSE(eng::RayToWorldCanvas(*c, {0, 0, 0}, {0, 0, 1}));   // along the plane
}

// One setting of a layout group with the rects it should give. The rects are written with y down,
// so their yMin is the top edge and yMax the bottom one; the test turns them round before
// comparing.
struct GroupCase {
  const char* name;
  bool vertical;
  Vec2 alignment;
  bool expand;
  // Expected rects of the three children, relative to the group's top left.
  std::map<std::string, UiRect> rects;
};

class LayoutGroupTable : public ::testing::TestWithParam<GroupCase> {};

TEST_P(LayoutGroupTable, PlacesActiveChildrenInOrder) {
  const GroupCase& gc = GetParam();
  CanvasFixture f(1000, 1000);
  eng::Object* canvas = f.ScreenCanvas({1000, 1000});
  // The group spans (0,0)-(400,300).
  eng::Object* group = f.Rect(canvas, "group", {0, 0}, {400, 300});
  // The cast gives both branches of the conditional a common type; pointers to the two sibling
  // classes would not convert to each other.
  eng::LayoutGroup* g = gc.vertical ? static_cast<eng::LayoutGroup*>(group->AddComponent<eng::VerticalLayoutGroup>())
                                    : group->AddComponent<eng::HorizontalLayoutGroup>();
  // The order is left, right, top, bottom. Four different values make a mix-up visible, and they
  // leave an inner area of 370 x 230 in the 400 x 300 group.
  g->padding = {10, 20, 30, 40};
  g->spacing = 5;
  g->childAlignment = gc.alignment;
  g->expandCrossAxis = gc.expand;
  // Anchors and positions of group children are ignored.
  eng::Object* a = f.Rect(group, "a", {1, 1}, {100, 50}, {999, 999});
  // A hidden child takes neither room nor spacing. In the top-left column a ends at 80 and b
  // starts at 85; if this one counted, b would start at 160.
  f.Rect(group, "hidden", {0, 0}, {70, 70})->SetActive(false);
  eng::Object* b = f.Rect(group, "b", {0, 0}, {60, 20});
  eng::Object* c = f.Rect(group, "c", {0, 0}, {80, 30});

  for (auto [name, o] : {std::pair{"a", a}, {"b", b}, {"c", c}}) {
    SCOPED_TRACE(std::string(gc.name) + " " + name);
    UiRect want = gc.rects.at(name);
    // Flips y within the 300-unit group. A child from 30 to 80 below the top is expected at canvas
    // y 220 to 270, so the bottom edge supplies the lower value.
    ExpectRect(RectOf(f, o), want.xMin, 300 - want.yMax, want.xMax, 300 - want.yMin);
  }
}

// Rects below as (left, top, right, bottom) measured from the group's top left.
INSTANTIATE_TEST_SUITE_P(
    Groups, LayoutGroupTable,
    ::testing::Values(GroupCase{"vertical top-left",
                                true,
                                {0, 0},
                                false,
                                {{"a", {10, 30, 110, 80}}, {"b", {10, 85, 70, 105}}, {"c", {10, 110, 90, 140}}}},
                      // Inner width 370: centred children; inner height 230, children 110.
                      GroupCase{"vertical centred",
                                true,
                                {0.5f, 0.5f},
                                false,
                                {{"a", {145, 90, 245, 140}}, {"b", {165, 145, 225, 165}}, {"c", {155, 170, 235, 200}}}},
                      GroupCase{"vertical expanded",
                                true,
                                {0, 0},
                                true,
                                {{"a", {10, 30, 380, 80}}, {"b", {10, 85, 380, 105}}, {"c", {10, 110, 380, 140}}}},
                      GroupCase{"horizontal top-left",
                                false,
                                {0, 0},
                                false,
                                {{"a", {10, 30, 110, 80}}, {"b", {115, 30, 175, 50}}, {"c", {180, 30, 260, 60}}}},
                      // Children 240 + 10 spacing in 370: start at 10 + 120.
                      GroupCase{
                          "horizontal right-bottom",
                          false,
                          {1, 1},
                          false,
                          {{"a", {130, 210, 230, 260}}, {"b", {235, 240, 295, 260}}, {"c", {300, 230, 380, 260}}}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "vertical top-left" becomes
      // "vertical_top_left". Case names must still differ after this change.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ' || ch == '-') ch = '_';
      return n;
    });

// Sizes flow both ways here: the list gives its width to the label, the label's fitter turns that
// width into a height, and the list's fitter adds up the heights of its children.
TEST(ContentSizeFitter, GroupAndLabelTakeTheirContentSize) {
  CanvasFixture f(1000, 1000);
  eng::Object* canvas = f.ScreenCanvas({1000, 1000});
  // A vertical list anchored at the top, children stretched across.
  eng::Object* list = f.Rect(canvas, "list", {0, 1}, {200, 0});
  auto* g = list->AddComponent<eng::VerticalLayoutGroup>();
  g->padding = {0, 0, 10, 10};
  g->spacing = 4;
  g->expandCrossAxis = true;
  list->AddComponent<eng::ContentSizeFitter>();
  f.Rect(list, "row", {0, 0}, {0, 30});
  // A label that wraps at the list's width: 40 chars of 10 units = 400 -> 2 lines.
  eng::Object* text = f.Rect(list, "text", {0, 0}, {0, 0});
  auto* label = text->AddComponent<eng::RichTextLabel>();
  label->fontSize = 20;
  // The text breaks at the space: 19 characters take 190 units, and the 20 on the second line fill
  // the 200 units exactly, which must still fit.
  label->text = std::string(19, 'a') + " " + std::string(20, 'b');
  text->AddComponent<eng::ContentSizeFitter>();

  // 10 + 30 + 4 + 2 lines of 24 + 10.
  ExpectRect(RectOf(f, list), 0, 1000 - 102, 200, 1000);
  // The label starts below the padding, the row and the spacing, 10 + 30 + 4 = 44 from the top,
  // and is 48 high.
  ExpectRect(RectOf(f, text), 0, 1000 - 92, 200, 1000 - 44);

  // The fitted size follows a text change.
  label->text = "short";
  // One line instead of two takes 24 units off, 102 - 24 = 78. No rebuild is asked for: the rect
  // is worked out from the current text.
  ExpectRect(RectOf(f, list), 0, 1000 - 78, 200, 1000);
}

// Records every node a walk meets.
struct Recorder : eng::UiVisitor {
  // Keyed by object name, so names within one walked canvas must be unique or a later node
  // replaces an earlier one.
  std::map<std::string, eng::UiNode> nodes;
  std::string order;
  bool Enter(const eng::UiNode& n) override {
    nodes[n.object->name()] = n;
    order += n.object->name() + " ";
    // Returning false keeps the walk out of the node's children while the node itself is still
    // recorded.
    return n.object->name() != "pruned";
  }
};

TEST(CanvasWalk, AlphaMultipliesDownGroupsAndRaycastsFollowThem) {
  CanvasFixture f;
  eng::Object* canvas = f.ScreenCanvas();
  eng::Object* page = f.FullRect(canvas, "page");
  page->AddComponent<eng::UiGroup>()->alpha = 0.5f;
  eng::Object* panel = f.FullRect(page, "panel");
  auto* pg = panel->AddComponent<eng::UiGroup>();
  pg->alpha = 0.5f;
  pg->blocksRaycasts = false;
  eng::Object* leaf = f.FullRect(panel, "leaf");
  eng::Object* own = f.FullRect(panel, "own");
  auto* og = own->AddComponent<eng::UiGroup>();
  og->alpha = 0.8f;
  // This group starts afresh: neither the 0.25 from above nor the panel's blocked raycasts reach
  // it.
  og->ignoreParentGroups = true;
  f.FullRect(page, "off")->SetActive(false);
  eng::Object* pruned = f.FullRect(canvas, "pruned");
  f.FullRect(pruned, "under");

  Recorder r;
  eng::WalkCanvas(*canvas, eng::ScreenSizeOf(f.engine), eng::ActiveTextMeasurer(), r);
  // Parents come before children and siblings follow in creation order. The inactive "off" is not
  // entered at all, and "under" is missing because its parent was pruned.
  EXPECT_EQ(r.order, "Canvas_MO page panel leaf own pruned ");
  EXPECT_FLOAT_EQ(r.nodes["leaf"].alpha, 0.25f);
  // The walk multiplies alpha on the way down, while EffectiveAlpha is asked about the leaf alone.
  // Both must agree on 0.5 * 0.5.
  EXPECT_FLOAT_EQ(r.nodes["leaf"].alpha, eng::UiGroup::EffectiveAlpha(*leaf));
  EXPECT_FALSE(r.nodes["leaf"].raycasts);
  EXPECT_FLOAT_EQ(r.nodes["own"].alpha, 0.8f);
  EXPECT_TRUE(r.nodes["own"].raycasts);
  EXPECT_TRUE(r.nodes["page"].raycasts);
}

TEST(ScrollViewLayout, ContentMovesWithThePositionAndIsClipped) {
  CanvasFixture f(1000, 1000);
  eng::Object* canvas = f.ScreenCanvas({1000, 1000});
  eng::Object* viewport = f.Rect(canvas, "viewport", {0, 0}, {300, 200});
  auto* sv = viewport->AddComponent<eng::ScrollView>();
  eng::Object* content = f.engine.CreateObject("content", viewport);
  content->transform().anchorMin = {0, 1};
  content->transform().anchorMax = {1, 1};
  content->transform().pivot = {0.5f, 1};
  content->transform().sizeDelta = {0, 500};
  eng::Object* item = f.Rect(content, "item", {0, 1}, {100, 50});

  // Content 500 high in a viewport of 200 leaves 300 units to scroll. At position 1 the tops meet
  // at 200, so the content reaches down to -300.
  ExpectRect(RectOf(f, content), 0, -300, 300, 200);  // top aligned: position 1
  sv->verticalNormalizedPosition = 0;                 // bottom: moved up by 500 - 200
  ExpectRect(RectOf(f, content), 0, 0, 300, 500);
  sv->verticalNormalizedPosition = 0.5f;
  // Halfway, the content is 150 units up with its top at 350, and the 50-unit item hangs from
  // there.
  ExpectRect(RectOf(f, item), 0, 300, 100, 350);

  Recorder r;
  eng::WalkCanvas(*canvas, eng::ScreenSizeOf(f.engine), eng::ActiveTextMeasurer(), r);
  EXPECT_FALSE(r.nodes["viewport"].clipped);
  // Clipping applies to what is inside the viewport, not to the viewport itself. The item lies
  // wholly above the clip, yet the walk still reports it with its full rect; cutting it is left to
  // the visitor.
  EXPECT_TRUE(r.nodes["item"].clipped);
  ExpectRect(r.nodes["item"].clip, 0, 0, 300, 200);
  ExpectRect(r.nodes["item"].frame.rect, 0, 300, 100, 350);

  // Dragging moves within the range only.
  EXPECT_TRUE(sv->ScrollBy({0, 150}, {300, 200}, {300, 500}));
  // Moving up by 150 of the 300 units takes 0.5 off the position and lands on the bottom end. A
  // further drag the same way changes nothing, and ScrollBy says so by returning false.
  EXPECT_FLOAT_EQ(sv->verticalNormalizedPosition, 0);
  EXPECT_FALSE(sv->ScrollBy({0, 10}, {300, 200}, {300, 500}));
  // Content smaller than the viewport does not scroll.
  EXPECT_FALSE(sv->ScrollBy({0, -50}, {300, 200}, {300, 100}));
}

// The origin is the top left of the text block, with y up, and a piece's x counts from there. Two
// characters of 5 units in a width of 100 start at (100 - 10) / 2 = 45.
TEST(LabelLayout, BlockIsCentredVerticallyInTheRect) {
  CanvasFixture f(1000, 1000);
  eng::Object* canvas = f.ScreenCanvas({1000, 1000});
  eng::Object* o = f.Rect(canvas, "label", {0, 0}, {100, 100});
  auto* label = o->AddComponent<eng::RichTextLabel>();
  label->fontSize = 10;
  label->text = "ab";
  auto frame = eng::FrameOf(*o, eng::ScreenSizeOf(f.engine));
  ASSERT_TRUE(frame);
  eng::LabelLayout l = eng::LayOutLabel(*label, *frame, eng::ActiveTextMeasurer());
  EXPECT_FLOAT_EQ(l.origin.x, 0);
  EXPECT_FLOAT_EQ(l.origin.y, 56);  // centre 50 + half of one 12-unit line
  EXPECT_FLOAT_EQ(l.layout.pieces[0].x, 45);
}

}  // namespace
