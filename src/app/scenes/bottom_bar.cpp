#include "app/scenes/bottom_bar.h"

#include "app/scenes/scene_widgets.h"
#include "engine/layout_group.h"
#include "experience/bottom_bar.h"

namespace aed::scenes {

namespace {

// Per canvas: the strip's height, a button, its icon and its caption.
struct BarLook {
  float height;
  eng::Vec2 button;
  float iconSize, iconY;
  eng::Vec2 caption;
  float captionY, font;
};
constexpr BarLook kPhoneBar{200, {220, 164}, 96, 24, {216, 48}, -52, 32};
// Large enough to read and to rest the gaze on at the canvas's distance.
constexpr BarLook kViewerBar{170, {270, 150}, 72, 28, {264, 48}, -42, 38};

struct ButtonLook {
  element kind;
  const char* picture;
  const char* captionKey;
  // The viewer's slot, from the bar's middle: there every button keeps its
  // place whichever others a page shows, so that a gaze resting where a bar
  // button was pressed finds the same button, or none, on the next page.
  // The language buttons, which no viewer page shows, share the slots of the
  // menu and the phone.
  float viewerX;
};

constexpr float kViewerSlot = 298;  // a viewer button and the gap to the next

// In bar order, left to right; the bar shows only what the page asks for.
constexpr ButtonLook kButtons[] = {
    {element::backpage, "Images/bar_back.png", "P_BAR_BACK", -1.5f * kViewerSlot},
    {element::goMenu, "Images/bar_menu.png", "P_BAR_MENU", -0.5f * kViewerSlot},
    {element::goMenu2, "Images/bar_menu.png", "P_BAR_MENU", -0.5f * kViewerSlot},
    {element::switchMobile, "Images/icon_phone.png", "P_BAR_MOBILE", 0.5f * kViewerSlot},
    {element::switchVR, "Images/icon_viewer.png", "P_BAR_VR", 0},
    {element::ItaLang, "Images/bar_ita.png", "P_BAR_ITA", -0.5f * kViewerSlot},
    {element::engLang, "Images/bar_eng.png", "P_BAR_ENG", 0.5f * kViewerSlot},
    {element::Settings, "Images/bar_settings.png", "P_BAR_SETTINGS", 1.5f * kViewerSlot},
};

// A strip along the bottom of the canvas; on the phone it lines its buttons
// up in the middle, on the viewer each sits in its slot.
eng::Object* Strip(eng::Engine& e, eng::Object* canvas, const BarLook& look, bool phone) {
  eng::Object* bar = e.CreateObject("C_BottomBar", canvas);
  eng::Transform& t = bar->transform();
  t.anchorMin = {0, 0};
  t.anchorMax = {1, 0};
  t.pivot = {0.5f, 0};
  t.sizeDelta = {0, look.height};
  bar->AddComponent<eng::UiImage>()->color = kInk;
  if (!phone) return bar;
  auto* row = bar->AddComponent<eng::HorizontalLayoutGroup>();
  row->childAlignment = {0.5f, 0.5f};
  row->spacing = 28;
  return bar;
}

struct BarButton {
  eng::Object* face = nullptr;
  eng::RichTextLabel* caption = nullptr;
};

BarButton Button(eng::Engine& e, const ButtonLook& look, eng::Object* strip, const BarLook& bar, bool phone) {
  BarButton b;
  b.face = Face(e, ToString(look.kind), strip, {{phone ? 0 : look.viewerX, 0}, bar.button}, kGreenFace,
                CanvasControl(phone));
  Place(e, "icon", b.face, {{0, bar.iconY}, {bar.iconSize, bar.iconSize}})->AddComponent<eng::UiImage>()->texture =
      look.picture;
  b.caption = Text(e, "caption", b.face, {{0, bar.captionY}, bar.caption}, kWhite, bar.font);
  return b;
}

}  // namespace

eng::Object* MakeBottomBar(eng::Engine& e, const CanvasPair& canvases) {
  eng::Object* mobile = Strip(e, canvases.mobile, kPhoneBar, true);
  eng::Object* vr = Strip(e, canvases.vr, kViewerBar, false);
  // It binds its buttons as it wakes: wake it once they are in place.
  eng::Object* holder = e.CreateObject("BottomBar");
  holder->SetActive(false);
  auto* bar = holder->AddComponent<BottomBar>();
  bar->componentName = ComponentT::BottomBar;
  bar->roots = DoubleObject(mobile, vr);
  bar->captions.reserve(std::size(kButtons));
  for (const ButtonLook& look : kButtons) {
    // Each mode offers only the switch to the other one.
    const bool onPhone = look.kind != element::switchMobile;
    const bool onViewer = look.kind != element::switchVR;
    const BarButton m = onPhone ? Button(e, look, mobile, kPhoneBar, true) : BarButton{};
    // Escape goes back, where the page offers the way back; during the video
    // it asks to leave, as the menu button does.
    if (look.kind == element::backpage || look.kind == element::goMenu || look.kind == element::goMenu2)
      m.face->GetComponent<eng::UiButton>()->escapePresses = true;
    const BarButton v = onViewer ? Button(e, look, vr, kViewerBar, false) : BarButton{};
    Element button(m.face, v.face);
    button.name = look.kind;
    button.type = onPhone && onViewer ? elementType::both : onPhone ? elementType::mobile : elementType::vr;
    bar->elements.push_back(button);
    bar->captions.emplace_back();
    PairText(bar->captions.back(), m.caption, v.caption, look.captionKey);
  }
  holder->SetActive(true);
  return mobile;
}

}  // namespace aed::scenes
