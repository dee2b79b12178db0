/*
 * Builds the settings page and the two long-text pages, credits and disclaimer, for the phone and
 * the viewer. Settings are laid out per canvas first and given most of their controls afterwards:
 * WakeWith switches the object off, adds the control, sets its fields and restores the object, so
 * the control does not wake half wired. The phone works with touch buttons, the viewer with gaze
 * targets, and one page behaviour holds the pair. The two gyroscope toggles are tied together so
 * that both canvases show one state.
 */
#include "app/scenes/settings_pages.h"

#include <tuple>
#include <type_traits>

#include "app/scenes/scene_widgets.h"
#include "base/fixed_texts.h"
#include "core/main_manager.h"
#include "engine/layout_group.h"
#include "engine/scroll_view.h"
#include "engine/ui_input.h"
#include "pages/page_credits.h"
#include "pages/page_disclaimer.h"
#include "pages/page_settings.h"
#include "ui/mobile_language_double_button.h"
#include "ui/mobile_toggle.h"
#include "ui/mobile_volume_double_button.h"
#include "ui/vr_bar.h"
#include "ui/vr_button.h"
#include "ui/vr_language_double_button.h"
#include "ui/vr_toggle.h"

namespace aed::scenes {

namespace {

constexpr eng::Color kGreen{0.09f, 0.62f, 0.38f, 1};
constexpr eng::Color kTrack{0.80f, 0.83f, 0.86f, 1};

struct Stepper {
  eng::Object* root;
  eng::Object* left;
  eng::Object* right;
  eng::RichTextLabel* text;
};

// One half of a stepper: a touch button on the phone, a gaze target on the
// viewer.
eng::Object* StepperHalf(eng::Engine& e, const char* name, eng::Object* row, Box box, const char* sign, bool phone) {
  eng::Object* half = Place(e, name, row, box);
  half->AddComponent<eng::UiImage>()->texture = kGreenFace;
  if (phone)
    half->AddComponent<eng::UiButton>();
  else
    AddGazeTarget(*half);
  Text(e, "sign", half, {{0, 0}, box.size}, kWhite, 64)->text = sign;
  return half;
}

// A row with a "-" / "<" button on the left, the label, and a "+" / ">"
// button on the right.
Stepper StepperRow(eng::Engine& e, const char* name, eng::Object* parent, Box box, const char* less, const char* more,
                   bool phone) {
  Stepper s{};
  s.root = Place(e, name, parent, box);
  s.root->AddComponent<eng::UiImage>()->texture = kWhiteFace;
  // The halves are square and sit 10 inside the row's ends. A phone row of 880 by 140 gives side
  // 120 and edge 440 - 60 - 10 = 370, so the right half spans x 310 to 430.
  const float side = box.size.y - 20;
  const float edge = box.size.x / 2 - side / 2 - 10;
  s.left = StepperHalf(e, "leftButton", s.root, {{-edge, 0}, {side, side}}, less, phone);
  s.right = StepperHalf(e, "rightButton", s.root, {{edge, 0}, {side, side}}, more, phone);
  // The 60 taken off is 20 for both row ends and 40 for both gaps: in that phone row the label is
  // 580 wide and ends at 290, 20 short of the button.
  s.text = Text(e, "text", s.root, {{0, 0}, {box.size.x - 2 * side - 60, box.size.y}}, kInk, 46);
  return s;
}

// The control wakes with its parts in place, whether the canvas is already
// awake or not.
template <class Control, class Wire>
Control* WakeWith(eng::Object& o, const Wire& wire) {
  // The object's own flag is kept, so a control that was hidden before stays hidden after. The
  // parts that `wire` looks up must already exist.
  const bool shown = o.activeSelf();
  o.SetActive(false);
  auto* c = o.AddComponent<Control>();
  // Has to come before the object is switched on again, as the control may read these fields on
  // waking.
  wire(*c);
  o.SetActive(shown);
  return c;
}

template <class Control>
Control* StepperControl(const Stepper& s, const Wiring& run) {
  // Meant for phone rows: StepperHalf adds a UiButton there and a gaze target on the viewer, so a
  // viewer row would have no buttons to find.
  return WakeWith<Control>(*s.root, [&](Control& c) {
    c.leftButton = s.left->GetComponent<eng::UiButton>();
    c.rightButton = s.right->GetComponent<eng::UiButton>();
    c.text = s.text;
    // Compiled in for language controls alone; a volume control needs no matching `session` field.
    if constexpr (std::is_base_of_v<LanguageDoubleButtonBase, Control>) c.session = run.session;
  });
}

// The viewer's volume: the label, then a track whose fill shows the volume;
// the gaze sets it at the point looked at, from the track's left end.
struct GazeBarRow {
  eng::Object* bar;
  eng::Object* start;
  eng::UiImage* fill;
  eng::RichTextLabel* text;
};

GazeBarRow VolumeBarRow(eng::Engine& e, const char* name, eng::Object* parent, Box box) {
  constexpr float kLabelWidth = 250, kGap = 20;
  GazeBarRow r{};
  // The label takes the left of the box and the track the rest. For a box 680 wide at x -370 the
  // track is 410 wide, centred at -370 + 135 = -235, and ends at -30 with the box.
  const float width = box.size.x - kLabelWidth - kGap;
  r.bar = Place(e, name, parent, {{box.pos.x + (kLabelWidth + kGap) / 2, box.pos.y}, {width, box.size.y - 20}});
  r.bar->AddComponent<eng::UiImage>()->color = kTrack;
  AddGazeTarget(*r.bar);
  r.fill = MakeFullRect(e, "fill", r.bar)->AddComponent<eng::UiImage>();
  r.fill->color = kGreen;
  r.fill->fill = eng::UiImage::Fill::Horizontal;
  r.fill->fillAmount = 0;
  // Otherwise the fill, which lies over the track, could take the gaze from the bar's own target.
  r.fill->raycastTarget = false;
  // A point without size at the track's left end, x -205 for a track of 410: the zero from which
  // the point looked at is measured.
  r.start = Place(e, "startPoint", r.bar, {{-width / 2, 0}, {0, 0}});
  // A child of the bar though it lies outside it, so it moves and hides with the bar. Its centre
  // at -350 in the same example leaves the gap of 20 to the track.
  r.text = Text(e, "text", r.bar, {{-(width + kLabelWidth) / 2 - kGap, 0}, {kLabelWidth, box.size.y}}, kInk, 42);
  return r;
}

// The gyroscope row: the caption and a check box whose mark follows the
// toggle's state.
struct ToggleSide {
  eng::Object* row;
  eng::UiToggle* toggle;
  eng::Object* mark;
  eng::RichTextLabel* caption;
};

ToggleSide ToggleRow(eng::Engine& e, eng::Object* parent, Box box, bool phone) {
  ToggleSide t{};
  t.row = Place(e, "gyroElementToggle", parent, box);
  t.row->AddComponent<eng::UiImage>()->texture = kWhiteFace;
  // For a viewer row of 680 by 115 the check box is 75 wide and spans x 235 to 310; the caption
  // ends at 195, 40 before it.
  const float side = box.size.y - 40;
  eng::Object* check = Place(e, "checkBox", t.row, {{box.size.x / 2 - side / 2 - 30, 0}, {side, side}});
  check->AddComponent<eng::UiImage>()->color = kInk;
  eng::Object* inner = Place(e, "inside", check, {{0, 0}, {side - 12, side - 12}});
  inner->AddComponent<eng::UiImage>()->color = kWhite;
  t.mark = Place(e, "checkmark", check, {{0, 0}, {side - 28, side - 28}});
  t.mark->AddComponent<eng::UiImage>()->color = kGreen;
  // The box starts in the stored state, so that setting the page up changes
  // nothing.
  MainManager* main = MainManager::i.get();
  // Without a live MainManager the gyroscope counts as on.
  const bool on = main ? main->CurrIsGyro() : true;
  t.mark->SetActive(on);
  t.toggle = t.row->AddComponent<eng::UiToggle>();
  t.toggle->SetIsOnWithoutNotify(on);
  // The phone's control goes on at once; the viewer's is added by ViewerToggle, which needs this
  // gaze target.
  if (phone)
    t.row->AddComponent<Mobile_Toggle>();
  else
    AddGazeTarget(*t.row);
  t.caption = Text(e, "toggleGyro", t.row, {{-side / 2 - 20, 0}, {box.size.x - side - 100, box.size.y}}, kInk, 44);
  return t;
}

// Either toggle's change shows on both check boxes, so the canvas of the
// other mode never shows a stale state.
void MirrorToggles(const ToggleSide& a, const ToggleSide& b) {
  // Two passes, one listener per direction. The captures are Refs to engine objects and not
  // pointers to `a` and `b`, which are locals of MakeSettings and gone by the time a user acts.
  for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    from->toggle->onValueChanged.AddListener([own = eng::Ref<eng::Object>(from->mark),
                                              twin = eng::Ref<eng::UiToggle>(to->toggle),
                                              twinMark = eng::Ref<eng::Object>(to->mark)](bool on) {
      if (eng::Object* m = own.get()) m->SetActive(on);
      // Set without notice, or the two listeners could call each other in turn. The twin's
      // listener therefore does not run, and its mark has to be set from here: turning the phone's
      // toggle off hides both marks.
      if (eng::UiToggle* t = twin.get()) t->SetIsOnWithoutNotify(on);
      if (eng::Object* m = twinMark.get()) m->SetActive(on);
    });
  }
}

// The viewer's controls, each woken with its parts in place.
template <class Bar>
void ViewerVolumeBar(const GazeBarRow& r, const char* key, const Wiring& run) {
  // The bar holds its label and key itself; MakeSettings does not pair these two labels on the
  // page.
  WakeWith<Bar>(*r.bar, [&](Bar& bar) {
    bar.session = run.session;
    bar.startPoint = r.start;
    bar.fillImage = r.fill;
    bar.vrText = r.text;
    bar.textAddress = key;
  });
  // Labelled from the start, not only after the next language switch.
  r.bar->GetComponent<Bar>()->RefreshText();
}

void ViewerLanguageSelector(const Stepper& s, const Wiring& run) {
  // Needs a row built with `phone` false, as that is where StepperHalf adds the gaze targets.
  WakeWith<VR_LanguageDoubleButton>(*s.root, [&s, &run](VR_LanguageDoubleButton& c) {
    c.session = run.session;
    c.interactiveItemLeft = s.left->GetComponent<eng::GazeTarget>();
    c.interactiveItemRight = s.right->GetComponent<eng::GazeTarget>();
    c.text = s.text;
  });
}

void ViewerToggle(const ToggleSide& t) {
  WakeWith<VR_Toggle>(*t.row, [&t](VR_Toggle& c) { c.interactiveItem = t.row->GetComponent<eng::GazeTarget>(); });
}

struct Button {
  eng::Object* button;
  eng::RichTextLabel* caption;
};

Button CaptionButton(eng::Engine& e, const char* name, const char* captionName, eng::Object* parent, Box box,
                     const char* face, eng::Color ink, bool phone) {
  Button b{};
  b.button = Face(e, name, parent, box, face, CanvasControl(phone));
  b.caption = Text(e, captionName, b.button, {{0, 0}, {box.size.x - 40, box.size.y}}, ink, 46);
  return b;
}

struct SettingsSide {
  eng::RichTextLabel* title;
  // `music` and `sfx` are filled on the phone alone, the two bars on the viewer alone; on the
  // other side they stay null.
  Stepper music, sfx, language;
  GazeBarRow musicBar, sfxBar;
  ToggleSide gyro;
  Button remove, credits, disclaimer;
};

// Phone: one column of steppers; viewer: two columns under the title, the
// volumes as gaze bars, all above the viewer's bottom bar.
SettingsSide SettingsContent(eng::Engine& e, eng::Object* root, bool phone) {
  SettingsSide s{};
  s.title =
      Text(e, "title", root, phone ? Box{{0, 720}, {960, 160}} : Box{{0, 340}, {1400, 110}}, kInk, phone ? 64 : 56);
  // The box of row k, 0 to 6. The phone stacks them 165 apart, from 520 down to -470. The viewer
  // puts rows 0 to 3 on the left and 4 to 6 on the right: row 5 lands at x 370 and y 200 - 135 =
  // 65.
  auto row = [&](int k) {
    if (phone) return Box{{0, 520.0f - 165.0f * k}, {880, 140}};
    const float x = k < 4 ? -370.0f : 370.0f;
    return Box{{x, 200.0f - 135.0f * (k % 4)}, {680, 115}};
  };
  if (phone) {
    s.music = StepperRow(e, "musicVolumeBtn", root, row(0), "\u2212", "+", true);
    s.sfx = StepperRow(e, "SfcVolumeElementBtn", root, row(1), "\u2212", "+", true);
  } else {
    s.musicBar = VolumeBarRow(e, "musicVolumeBtn", root, row(0));
    s.sfxBar = VolumeBarRow(e, "SfcVolumeElementBtn", root, row(1));
  }
  s.language = StepperRow(e, fixed::kLanguagesStepperObject, root, row(2), "<", ">", phone);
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
  // Stays null on a page without a closing line.
  eng::RichTextLabel* bottom;
};

eng::RichTextLabel* FlowingText(eng::Engine& e, const char* name, eng::Object* content, float width, float size) {
  // The box starts with no height; the fitter grows it to the text, so that the column in
  // ScrolledText can stack its entries without overlap.
  auto* label = Place(e, name, content, {{0, 0}, {width, 0}})->AddComponent<eng::RichTextLabel>();
  label->object().AddComponent<eng::ContentSizeFitter>();
  label->color = kInk;
  label->fontSize = size;
  label->align = eng::RichTextLabel::Align::Left;
  return label;
}

// The viewer cannot drag: looking at one of these turns the text a page up
// or down.
void GazePageButtons(eng::Engine& e, eng::Object* root, eng::ScrollView& view) {
  constexpr float kPage = 0.8f;  // of the view's height: a line of context stays
  // The buttons span x 620 to 740, clear of the view's right edge at -50 + 620 = 570. Negative
  // pages move up.
  for (auto [name, sign, y, pages] :
       {std::tuple{"scrollUp", "\u25B2", 120.0f, -kPage}, std::tuple{"scrollDown", "\u25BC", -160.0f, kPage}}) {
    eng::Object* button = Face(e, name, root, {{680, y}, {120, 120}}, kGreenFace, Control::gaze);
    Text(e, "sign", button, {{0, 0}, {120, 120}}, kWhite, 56)->text = sign;
    // `pages = pages` copies the value: C++17 does not let a lambda capture a structured binding
    // by its plain name. The view is held by Ref and tested, as it may be gone when the button
    // acts.
    button->GetComponent<VR_Button>()->Initialize(Action([target = eng::Ref<eng::ScrollView>(&view), pages = pages] {
      if (eng::ScrollView* v = target.get()) eng::UiInput::ScrollPages(v->engine(), *v, pages);
    }));
  }
}

// A title over a scroll view whose content, pinned to its top, holds the
// long text and, when asked, a closing line.
TextSide ScrolledText(eng::Engine& e, eng::Object* root, bool phone, bool withBottom) {
  TextSide s{};
  s.title =
      Text(e, "title", root, phone ? Box{{0, 720}, {960, 160}} : Box{{0, 340}, {1400, 110}}, kInk, phone ? 64 : 56);
  // The viewer's stays above its bottom bar, its page buttons beside it.
  const Box viewport = phone ? Box{{0, -20}, {940, 1280}} : Box{{-50, -20}, {1240, 520}};
  eng::Object* view = Place(e, "scrollRect", root, viewport);
  view->AddComponent<eng::UiImage>()->color = kWhite;
  s.scroll = view->AddComponent<eng::ScrollView>();
  s.scroll->scrollCues.shown = true;  // the signs that the text goes on
  eng::Object* content = e.CreateObject("content", view);
  eng::Transform& t = content->transform();
  // Anchor and pivot at the top centre make the content grow downwards as its text gets longer.
  // The width leaves 30 on each side, 880 in a phone view of 940.
  t.anchorMin = t.anchorMax = {0.5f, 1};
  t.pivot = {0.5f, 1};
  t.sizeDelta = {viewport.size.x - 60, 0};
  auto* column = content->AddComponent<eng::VerticalLayoutGroup>();
  column->padding = {0, 0, 30, 40};
  column->spacing = 40;
  column->childAlignment = {0.5f, 0};
  content->AddComponent<eng::ContentSizeFitter>();
  const float size = 40;  // the viewer's too: read at the canvas's distance
  s.description = FlowingText(e, "description", content, viewport.size.x - 60, size);
  if (withBottom) s.bottom = FlowingText(e, "descriptionbottom", content, viewport.size.x - 60, size);
  if (!phone) GazePageButtons(e, root, *s.scroll);
  return s;
}

void MakeSettings(eng::Engine& e, const Wiring& run, const CanvasPair& canvases, eng::Object* pageHolder) {
  eng::Object* mo = MakeFullRect(e, "Page_Settings", canvases.mobile);
  eng::Object* vr = MakeFullRect(e, "Page_Settings", canvases.vr);
  SettingsSide m = SettingsContent(e, mo, true);
  SettingsSide v = SettingsContent(e, vr, false);
  StepperControl<Mobile_VolumeDoubleButton>(m.music, run);
  StepperControl<Mobile_VolumeDoubleButton>(m.sfx, run);
  StepperControl<Mobile_LanguageDoubleButton>(m.language, run);
  ViewerVolumeBar<VR_Bar_Music>(v.musicBar, Page_Settings::kMusicLabelKey, run);
  ViewerVolumeBar<VR_Bar_SFX>(v.sfxBar, Page_Settings::kSfxLabelKey, run);
  ViewerLanguageSelector(v.language, run);
  ViewerToggle(v.gyro);
  MirrorToggles(m.gyro, v.gyro);
  auto* page = PageOn<Page_Settings>(e, run, pageHolder, "Page_Settings", PageT::Settings, mo, vr, {element::backpage});
  page->onBackOpenPage = PageT::SceneSelector;
  // One page field can pair unlike controls: here the phone's stepper with the viewer's gaze bar.
  page->musicVolumeBtn = SimpleElement(m.music.root, v.musicBar.bar);
  page->SfcVolumeElementBtn = SimpleElement(m.sfx.root, v.sfxBar.bar);
  page->languagesElementBtn = SimpleElement(m.language.root, v.language.root);
  page->gyroElementToggle = SimpleElement(m.gyro.row, v.gyro.row);
  page->deleteVideoElementBtn = SimpleElement(m.remove.button, v.remove.button);
  page->creditsElementBtn = SimpleElement(m.credits.button, v.credits.button);
  page->disclaimerElementBtn = SimpleElement(m.disclaimer.button, v.disclaimer.button);
  PairText(page->title, m.title, v.title, "P_SETTINGS_TITLE");
  PairText(page->toggleGyro, m.gyro.caption, v.gyro.caption, "P_SETTINGS_LABEL_GYRO");
  PairText(page->btnDeleteVideo, m.remove.caption, v.remove.caption, "P_SETTINGS_DELETE_VIDEOS");
  PairText(page->BtnCredits, m.credits.caption, v.credits.caption, "P_SETTINGS_CREDITS");
  PairText(page->btnDisclaimer, m.disclaimer.caption, v.disclaimer.caption, "P_SETTINGS_DISCLAIMER");
}

template <class PageClass>
PageClass* TextPage(eng::Engine& e, const Wiring& run, const CanvasPair& canvases, eng::Object* pageHolder,
                    const char* name, PageT id, bool withBottom, TextSide& m, TextSide& v) {
  eng::Object* mo = MakeFullRect(e, name, canvases.mobile);
  eng::Object* vr = MakeFullRect(e, name, canvases.vr);
  // `m` and `v` are results: the caller pairs their labels, because the credits page has a text
  // field more than the disclaimer uses.
  m = ScrolledText(e, mo, true, withBottom);
  v = ScrolledText(e, vr, false, withBottom);
  auto* page = PageOn<PageClass>(e, run, pageHolder, name, id, mo, vr, {element::backpage});
  page->onBackOpenPage = PageT::Settings;
  page->scrollRect = m.scroll;
  page->scrollRectVR = v.scroll;
  return page;
}

}  // namespace

void MakeSettingsPages(eng::Engine& e, const Wiring& run, const CanvasPair& canvases, eng::Object* pageHolder) {
  MakeSettings(e, run, canvases, pageHolder);
  // Reused for both pages: the second TextPage call overwrites them, so the credits labels must be
  // paired before it.
  TextSide m{}, v{};
  auto* credits = TextPage<Page_Credits>(e, run, canvases, pageHolder, "Page_Credits", PageT::Credits, true, m, v);
  PairText(credits->title, m.title, v.title, "P_CREDITS_TITLE");
  PairText(credits->description, m.description, v.description, "P_CREDITS_TEXT");
  PairText(credits->descriptionbottom, m.bottom, v.bottom, "P_CREDITS_BOTTOM");
  auto* disclaimer =
      TextPage<Page_Disclaimer>(e, run, canvases, pageHolder, "Page_Disclaimer", PageT::Disclaimer, false, m, v);
  PairText(disclaimer->title, m.title, v.title, "P_DISCLAIMER_TITLE");
  PairText(disclaimer->description, m.description, v.description, "P_DISCLAIMER_TEXT");
  // Set for this one text; the credits keep the element's default.
  disclaimer->description.isHyperLinks = true;
}

}  // namespace aed::scenes
