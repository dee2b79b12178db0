/*
 * Builds the page on which the trainee chooses between phone and viewer. The same content is built
 * twice, once under each canvas and with that canvas's own measures, and each build hands back its
 * title, buttons and captions in a small struct. The two structs are then joined part by part, so
 * that the page component deals with one button or text for both canvases.
 */
#include "app/scenes/device_page.h"

#include "app/scenes/scene_widgets.h"
#include "pages/page_device.h"

namespace aed::scenes {

namespace {

struct ChoiceButton {
  eng::Object* button;
  eng::RichTextLabel* caption;
};

struct DeviceSide {
  eng::RichTextLabel* title;
  ChoiceButton mobile;
  ChoiceButton vr;
};

// A button with its picture and caption: on the phone the picture sits left
// of the caption, on the viewer above it.
ChoiceButton Choice(eng::Engine& e, const char* name, const char* captionName, const char* picture, eng::Object* root,
                    Box box, bool phone) {
  ChoiceButton c{};
  c.button = Face(e, name, root, box, kGreenFace, CanvasControl(phone));
  // Picture and caption keep clear of each other: on the phone the picture ends at x = -210 and
  // the caption starts at -200; on the viewer the picture's lower edge is at y = -10 and the
  // caption's upper one at -25.
  const Box icon = phone ? Box{{-300, 0}, {180, 180}} : Box{{0, 45}, {110, 110}};
  Place(e, "icon", c.button, icon)->AddComponent<eng::UiImage>()->texture = picture;
  const Box caption = phone ? Box{{90, 0}, {580, 260}} : Box{{0, -65}, {620, 80}};
  c.caption = Text(e, captionName, c.button, caption, kWhite, 52);
  return c;
}

DeviceSide DeviceContent(eng::Engine& e, eng::Object* root, bool phone) {
  DeviceSide s{};
  s.title =
      Text(e, "title", root, phone ? Box{{0, 640}, {960, 220}} : Box{{0, 320}, {1400, 120}}, kInk, phone ? 64 : 56);
  // On the viewer in the upper band, clear of the models of the page before.
  const Box first = phone ? Box{{0, 180}, {860, 300}} : Box{{-380, kViewerUpperBandY}, {680, kViewerBandHeight}};
  // The phone stacks the choices with 100 between them (lower edge at 30, next upper edge at -70);
  // the viewer sets them side by side with 80 between them (-40 to 40).
  const Box second = phone ? Box{{0, -220}, {860, 300}} : Box{{380, kViewerUpperBandY}, {680, kViewerBandHeight}};
  s.mobile = Choice(e, "mobileBtn", "btnMobile", "Images/icon_phone.png", root, first, phone);
  s.vr = Choice(e, "vrBtn", "btnVR", "Images/icon_viewer.png", root, second, phone);
  return s;
}

}  // namespace

void MakeDevicePage(eng::Engine& e, const Wiring& run, const CanvasPair& canvases, eng::Object* pageHolder) {
  eng::Object* mo = MakeFullRect(e, "Page_Device", canvases.mobile);
  eng::Object* vr = MakeFullRect(e, "Page_Device", canvases.vr);
  DeviceSide m = DeviceContent(e, mo, true);
  DeviceSide v = DeviceContent(e, vr, false);
  auto* page = PageOn<Page_Device>(e, run, pageHolder, "Page_Device", PageT::Device, mo, vr,
                                   {element::Settings, element::backpage});
  page->onBackOpenPage = PageT::DaeSelector;
  // Phone object first, viewer object second, as in the other pairs.
  page->mobileBtn = SimpleElement(m.mobile.button, v.mobile.button);
  page->vrBtn = SimpleElement(m.vr.button, v.vr.button);
  PairText(page->title, m.title, v.title, "P_DEVICE_TITLE");
  PairText(page->btnMobile, m.mobile.caption, v.mobile.caption, "P_DEVICE_SMARTPHONE");
  PairText(page->btnVR, m.vr.caption, v.vr.caption, "P_DEVICE_CARDBOARD");
}

}  // namespace aed::scenes
