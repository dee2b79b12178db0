#include "app/scenes/settings_pages.h"

#include "app/scenes/scene_widgets.h"
#include "engine/layout_group.h"
#include "core/main_manager.h"
#include "engine/scroll_view.h"
#include "pages/page_credits.h"
#include "pages/page_disclaimer.h"
#include "pages/page_settings.h"
#include "ui/mobile_language_double_button.h"
#include "ui/mobile_toggle.h"
#include "ui/mobile_volume_double_button.h"

namespace aed::scenes {

namespace {

constexpr eng::Color kGreen{0.09f, 0.62f, 0.38f, 1};

struct Stepper {
  eng::Object* root;
  eng::Object* left;
  eng::Object* right;
  eng::RichTextLabel* text;
};

// A row with a "-" / "<" button on the left, the label, and a "+" / ">"
// button on the right.
Stepper StepperRow(eng::Engine& e, const char* name, eng::Object* parent, Box box, const char* less,
                   const char* more) {
  Stepper s{};
  s.root = Place(e, name, parent, box);
  s.root->AddComponent<eng::UiImage>()->texture = kWhiteFace;
  const float side = box.size.y - 20;
  const float edge = box.size.x / 2 - side / 2 - 10;
  s.left = Place(e, "leftButton", s.root, {{-edge, 0}, {side, side}});
  s.left->AddComponent<eng::UiImage>()->texture = kGreenFace;
  s.left->AddComponent<eng::UiButton>();
  Text(e, "sign", s.left, {{0, 0}, {side, side}}, kWhite, 64)->text = less;
  s.right = Place(e, "rightButton", s.root, {{edge, 0}, {side, side}});
  s.right->AddComponent<eng::UiImage>()->texture = kGreenFace;
  s.right->AddComponent<eng::UiButton>();
  Text(e, "sign", s.right, {{0, 0}, {side, side}}, kWhite, 64)->text = more;
  s.text = Text(e, "text", s.root, {{0, 0}, {box.size.x - 2 * side - 60, box.size.y}}, kInk, 46);
  return s;
}

// The control wakes with its buttons and label in place, whether the canvas
// is already awake or not.
template <class Control>
Control* StepperControl(const Stepper& s) {
  const bool shown = s.root->activeSelf();
  s.root->SetActive(false);
  auto* c = s.root->AddComponent<Control>();
  c->leftButton = s.left->GetComponent<eng::UiButton>();
  c->rightButton = s.right->GetComponent<eng::UiButton>();
  c->text = s.text;
  s.root->SetActive(shown);
  return c;
}

// The gyroscope row: the caption and a check box whose mark follows the
// toggle's state.
eng::RichTextLabel* ToggleRow(eng::Engine& e, eng::Object* parent, Box box, bool phone) {
  eng::Object* row = Place(e, "gyroElementToggle", parent, box);
  row->AddComponent<eng::UiImage>()->texture = kWhiteFace;
  const float side = box.size.y - 40;
  eng::Object* check = Place(e, "checkBox", row, {{box.size.x / 2 - side / 2 - 30, 0}, {side, side}});
  check->AddComponent<eng::UiImage>()->color = kInk;
  eng::Object* inner = Place(e, "inside", check, {{0, 0}, {side - 12, side - 12}});
  inner->AddComponent<eng::UiImage>()->color = kWhite;
  eng::Object* mark = Place(e, "checkmark", check, {{0, 0}, {side - 28, side - 28}});
  mark->AddComponent<eng::UiImage>()->color = kGreen;
  // The box starts in the stored state, so that setting the page up changes
  // nothing.
  MainManager* main = MainManager::i.get();
  const bool on = main ? main->CurrIsGyro() : true;
  mark->SetActive(on);
  if (phone) {
    auto* toggle = row->AddComponent<eng::UiToggle>();
    toggle->SetIsOnWithoutNotify(on);
    toggle->onValueChanged.AddListener([shown = eng::Ref<eng::Object>(mark)](bool on) {
      if (eng::Object* m = shown.get()) m->SetActive(on);
    });
    row->AddComponent<Mobile_Toggle>();
  }
  return Text(e, "toggleGyro", row, {{-side / 2 - 20, 0}, {box.size.x - side - 100, box.size.y}}, kInk, 44);
}

struct Button {
  eng::Object* button;
  eng::RichTextLabel* caption;
};

Button CaptionButton(eng::Engine& e, const char* name, const char* captionName, eng::Object* parent, Box box,
                     const char* face, eng::Color ink, bool phone) {
  Button b{};
  b.button = Face(e, name, parent, box, face, phone);
  b.caption = Text(e, captionName, b.button, {{0, 0}, {box.size.x - 40, box.size.y}}, ink, 46);
  return b;
}

struct SettingsSide {
  eng::RichTextLabel* title;
  Stepper music, sfx, language;
  eng::RichTextLabel* gyro;
  Button remove, credits, disclaimer;
};

// Phone: one column; viewer: two columns under the title.
SettingsSide SettingsContent(eng::Engine& e, eng::Object* root, bool phone) {
  SettingsSide s{};
  s.title = Text(e, "title", root, phone ? Box{{0, 720}, {960, 160}} : Box{{0, 340}, {1400, 110}}, kInk,
                 phone ? 64 : 56);
  auto row = [&](int k) {
    if (phone) return Box{{0, 520.0f - 165.0f * k}, {880, 140}};
    const float x = k < 4 ? -370.0f : 370.0f;
    return Box{{x, 180.0f - 150.0f * (k % 4)}, {680, 120}};
  };
  s.music = StepperRow(e, "musicVolumeBtn", root, row(0), "\u2212", "+");
  s.sfx = StepperRow(e, "SfcVolumeElementBtn", root, row(1), "\u2212", "+");
  s.language = StepperRow(e, "languagesElemntBtn", root, row(2), "<", ">");
  s.gyro = ToggleRow(e, root, row(3), phone);
  s.remove = CaptionButton(e, "deleteVideoElementBtn", "btnDeleteVideo", root, row(4), kWhiteFace, kInk, phone);
  s.credits = CaptionButton(e, "creditsElementBtn", "BtnCredits", root, row(5), kGreenFace, kWhite, phone);
  s.disclaimer = CaptionButton(e, "disclaimerElementBtn", "btnDisclaimer", root, row(6), kGreenFace, kWhite, phone);
  return s;
}

struct TextSide {
  eng::RichTextLabel* title;
  eng::ScrollView* scroll;
  eng::RichTextLabel* description;
  eng::RichTextLabel* bottom;
};

eng::RichTextLabel* FlowingText(eng::Engine& e, const char* name, eng::Object* content, float width, float size) {
  auto* label = Place(e, name, content, {{0, 0}, {width, 0}})->AddComponent<eng::RichTextLabel>();
  label->object().AddComponent<eng::ContentSizeFitter>();
  label->color = kInk;
  label->fontSize = size;
  label->align = eng::RichTextLabel::Align::Left;
  return label;
}

// A title over a scroll view whose content, pinned to its top, holds the
// long text and, when asked, a closing line.
TextSide ScrolledText(eng::Engine& e, eng::Object* root, bool phone, bool withBottom) {
  TextSide s{};
  s.title = Text(e, "title", root, phone ? Box{{0, 720}, {960, 160}} : Box{{0, 340}, {1400, 110}}, kInk,
                 phone ? 64 : 56);
  const Box viewport = phone ? Box{{0, -20}, {940, 1280}} : Box{{0, -60}, {1300, 640}};
  eng::Object* view = Place(e, "scrollRect", root, viewport);
  view->AddComponent<eng::UiImage>()->color = kWhite;
  s.scroll = view->AddComponent<eng::ScrollView>();
  eng::Object* content = e.CreateObject("content", view);
  eng::Transform& t = content->transform();
  t.anchorMin = t.anchorMax = {0.5f, 1};
  t.pivot = {0.5f, 1};
  t.sizeDelta = {viewport.size.x - 60, 0};
  auto* column = content->AddComponent<eng::VerticalLayoutGroup>();
  column->padding = {0, 0, 30, 40};
  column->spacing = 40;
  column->childAlignment = {0.5f, 0};
  content->AddComponent<eng::ContentSizeFitter>();
  const float size = phone ? 40 : 34;
  s.description = FlowingText(e, "description", content, viewport.size.x - 60, size);
  if (withBottom) s.bottom = FlowingText(e, "descriptionbottom", content, viewport.size.x - 60, size);
  return s;
}

void MakeSettings(eng::Engine& e, const CanvasPair& canvases, eng::Object* pageHolder) {
  eng::Object* mo = MakeFullRect(e, "Page_Settings", canvases.mobile);
  eng::Object* vr = MakeFullRect(e, "Page_Settings", canvases.vr);
  SettingsSide m = SettingsContent(e, mo, true);
  SettingsSide v = SettingsContent(e, vr, false);
  StepperControl<Mobile_VolumeDoubleButton>(m.music);
  StepperControl<Mobile_VolumeDoubleButton>(m.sfx);
  StepperControl<Mobile_LanguageDoubleButton>(m.language);
  auto* page = PageOn<Page_Settings>(e, pageHolder, "Page_Settings", PageT::Settings, mo, vr, {element::backpage});
  page->onBackOpenPage = PageT::SceneSelector;
  // Viewer controls get their gaze controls with the viewer; until then the
  // elements hold only their phone members.
  page->musicVolumeBtn = SympleElement(m.music.root, nullptr);
  page->SfcVolumeElementBtn = SympleElement(m.sfx.root, nullptr);
  page->languagesElemntBtn = SympleElement(m.language.root, nullptr);
  page->gyroElementToggle = SympleElement(m.gyro->object().parent(), nullptr);
  page->deleteVideoElementBtn = SympleElement(m.remove.button, nullptr);
  page->creditsElementBtn = SympleElement(m.credits.button, nullptr);
  page->disclaimerElementBtn = SympleElement(m.disclaimer.button, nullptr);
  PairText(page->title, m.title, v.title, "P_SETTINGS_TITLE");
  PairText(page->toggleGyro, m.gyro, v.gyro, "P_SETTINGS_LABEL_GYRO");
  PairText(page->btnDeleteVideo, m.remove.caption, v.remove.caption, "P_SETTINGS_DELETE_VIDEOS");
  PairText(page->BtnCredits, m.credits.caption, v.credits.caption, "P_SETTINGS_CREDITS");
  PairText(page->btnDisclaimer, m.disclaimer.caption, v.disclaimer.caption, "P_SETTINGS_DISCLAIMER");
}

template <class PageClass>
PageClass* TextPage(eng::Engine& e, const CanvasPair& canvases, eng::Object* pageHolder, const char* name, PageT id,
                    bool withBottom, TextSide& m, TextSide& v) {
  eng::Object* mo = MakeFullRect(e, name, canvases.mobile);
  eng::Object* vr = MakeFullRect(e, name, canvases.vr);
  m = ScrolledText(e, mo, true, withBottom);
  v = ScrolledText(e, vr, false, withBottom);
  auto* page = PageOn<PageClass>(e, pageHolder, name, id, mo, vr, {element::backpage});
  page->onBackOpenPage = PageT::Settings;
  page->scrollRect = m.scroll;
  return page;
}

}  // namespace

void MakeSettingsPages(eng::Engine& e, const CanvasPair& canvases, eng::Object* pageHolder) {
  MakeSettings(e, canvases, pageHolder);
  TextSide m{}, v{};
  auto* credits = TextPage<Page_Credits>(e, canvases, pageHolder, "Page_Credits", PageT::Credits, true, m, v);
  PairText(credits->title, m.title, v.title, "P_CREDITS_TITLE");
  PairText(credits->description, m.description, v.description, "P_CREDITS_TEXT");
  PairText(credits->descriptionbottom, m.bottom, v.bottom, "P_CREDITS_BOTTOM");
  auto* disclaimer =
      TextPage<Page_Disclaimer>(e, canvases, pageHolder, "Page_Disclaimer", PageT::Disclaimer, false, m, v);
  PairText(disclaimer->title, m.title, v.title, "P_DISCLAIMER_TITLE");
  PairText(disclaimer->description, m.description, v.description, "P_DISCLAIMER_TEXT");
  disclaimer->description.isHyperLInks = true;
}

}  // namespace aed::scenes
