#include "app/scenes/bottom_bar.h"

#include "app/scenes/scene_widgets.h"
#include "engine/layout_group.h"
#include "flow/c_bottom_bar.h"

namespace aed::scenes {

namespace {

constexpr float kBarHeight = 200;
constexpr eng::Vec2 kButtonSize{190, 164};

struct ButtonLook {
  element kind;
  const char* picture;
  const char* captionKey;
};

// In bar order, left to right; the bar shows only what the page asks for.
constexpr ButtonLook kButtons[] = {
    {element::backpage, "Images/bar_back.png", "P_BAR_BACK"},
    {element::goMenu, "Images/bar_menu.png", "P_BAR_MENU"},
    {element::goMenu2, "Images/bar_menu.png", "P_BAR_MENU"},
    {element::switchMobile, "Images/icon_phone.png", "P_BAR_MOBILE"},
    {element::switchVR, "Images/icon_viewer.png", "P_BAR_VR"},
    {element::ItaLang, "Images/bar_ita.png", "P_BAR_ITA"},
    {element::engLang, "Images/bar_eng.png", "P_BAR_ENG"},
    {element::Settings, "Images/bar_settings.png", "P_BAR_SETTINGS"},
};

// A strip along the bottom of the canvas that lines its buttons up in the
// middle.
eng::Object* Strip(eng::Engine& e, eng::Object* canvas) {
  eng::Object* bar = e.CreateObject("C_BottomBar", canvas);
  eng::Transform& t = bar->transform();
  t.anchorMin = {0, 0};
  t.anchorMax = {1, 0};
  t.pivot = {0.5f, 0};
  t.sizeDelta = {0, kBarHeight};
  bar->AddComponent<eng::UiImage>()->color = kInk;
  auto* row = bar->AddComponent<eng::HorizontalLayoutGroup>();
  row->childAlignment = {0.5f, 0.5f};
  row->spacing = 28;
  return bar;
}

}  // namespace

eng::Object* MakeBottomBar(eng::Engine& e, const CanvasPair& canvases) {
  eng::Object* mobile = Strip(e, canvases.mobile);
  // The viewer's bar buttons come with their gaze controls; until then its
  // strip stays empty and the bar is hidden in the viewer.
  eng::Object* vr = MakeFullRect(e, "C_BottomBar", canvases.vr);
  // It binds its buttons as it wakes: wake it once they are in place.
  eng::Object* holder = e.CreateObject("BottomBar");
  holder->SetActive(false);
  auto* bar = holder->AddComponent<C_BottomBar>();
  bar->componentName = ComponentT::BottomBar;
  bar->roots = DoubleObject(mobile, vr);
  bar->captions.reserve(std::size(kButtons));
  for (const ButtonLook& look : kButtons) {
    if (look.kind == element::switchMobile) {
      // Back to the phone is a viewer button only.
      Element button(nullptr, nullptr);
      button.name = look.kind;
      button.type = elementType::vr;
      bar->elements.push_back(button);
      continue;
    }
    eng::Object* face = Face(e, ToString(look.kind), mobile, {{0, 0}, kButtonSize}, kGreenFace, true);
    Place(e, "icon", face, {{0, 24}, {96, 96}})->AddComponent<eng::UiImage>()->texture = look.picture;
    eng::RichTextLabel* caption = Text(e, "caption", face, {{0, -52}, {186, 48}}, kWhite, 32);
    Element button(face, nullptr);
    button.name = look.kind;
    button.type = elementType::mobile;
    bar->elements.push_back(button);
    bar->captions.emplace_back();
    PairText(bar->captions.back(), caption, nullptr, look.captionKey);
  }
  holder->SetActive(true);
  return mobile;
}

}  // namespace aed::scenes
