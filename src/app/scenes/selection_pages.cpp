/*
 * Builds the scenario page and the AED page for the phone and the viewer. One content function per
 * page lays out a canvas's side, with `phone` choosing between two sets of boxes, and returns the
 * parts; MakeSelectionPages runs it twice, creates the page behaviour and pairs the parts under
 * their catalogue keys. The icon set serves both the model buttons and the download panel.
 */
#include "app/scenes/selection_pages.h"

#include "app/scenes/scene_widgets.h"
#include "base/fixed_texts.h"
#include "pages/page_dae_selector.h"
#include "pages/page_scene_selector.h"
#include "ui/icons_collector.h"
#include "ui/turn_in_plane.h"

namespace aed::scenes {

namespace {

// Pictures and names share one index, which Icons also compares with the kIcon constants of
// Page_DaeSelector. Reordering either list would give the wrong icon the turning or the first
// showing.
constexpr const char* kIconPictures[] = {"Images/icon_not_stored.png", "Images/icon_downloading.png",
                                         "Images/icon_stored.png"};
constexpr const char* kIconNames[] = {"notStored", "downloading", "stored"};

// The not-stored / downloading / stored icons, one shown at a time.
IconsCollector* Icons(eng::Engine& e, eng::Object* parent, Box box) {
  eng::Object* holder = Place(e, "icons", parent, box);
  auto* set = holder->AddComponent<IconsCollector>();
  for (int k = 0; k < 3; ++k) {
    eng::Object* icon = MakeFullRect(e, kIconNames[k], holder);
    icon->AddComponent<eng::UiImage>()->texture = kIconPictures[k];
    if (k == Page_DaeSelector::kIconDownloading) icon->AddComponent<TurnInPlane>();
    icon->SetActive(k == Page_DaeSelector::kIconNotStored);
    // Pushed in index order, so icons[k] is the icon of state k.
    set->icons.push_back(icon);
  }
  return set;
}

struct ScenarioSide {
  eng::RichTextLabel* title;
  eng::Object* hospital;
  eng::RichTextLabel* hospitalText;
  eng::Object* pediatric;
  eng::RichTextLabel* pediatricText;
};

// Phone: a title over two tall buttons; viewer: the buttons side by side in
// the upper band, clear of the models that follow in the lower one.
ScenarioSide ScenarioContent(eng::Engine& e, eng::Object* root, bool phone) {
  ScenarioSide s{};
  s.title =
      Text(e, "title", root, phone ? Box{{0, 640}, {960, 180}} : Box{{0, 320}, {1400, 120}}, kInk, phone ? 64 : 56);
  // On the viewer the buttons span x -720 to -40 and 40 to 720. The upper band covers y 5 to 235
  // and the lower one, used by the models, -250 to -20, so no point lies in both.
  const Box first = phone ? Box{{0, 180}, {860, 300}} : Box{{-380, kViewerUpperBandY}, {680, kViewerBandHeight}};
  const Box second = phone ? Box{{0, -220}, {860, 300}} : Box{{380, kViewerUpperBandY}, {680, kViewerBandHeight}};
  // The caption stays inside its face: on the viewer 620 by 210 in a button of 680 by 230.
  const Box caption{{0, 0}, {phone ? 800.0f : 620.0f, phone ? 260.0f : kViewerBandHeight - 20}};
  s.hospital = Face(e, fixed::kOutOfHospitalButtonObject, root, first, kGreenFace, CanvasControl(phone));
  s.hospitalText = Text(e, "btnHospital", s.hospital, caption, kWhite, 52);
  s.pediatric = Face(e, "pediatricScenarioBtn", root, second, kGreenFace, CanvasControl(phone));
  s.pediatricText = Text(e, "btnPediatric", s.pediatric, caption, kWhite, 52);
  return s;
}

struct ModelButton {
  eng::Object* button;
  eng::RichTextLabel* caption;
};

struct DaeSide {
  eng::RichTextLabel* title;
  // Indexed as `names` in DaeContent; MakeSelectionPages reads the buttons and captions by that
  // index.
  ModelButton models[3];
  eng::Object* panel;
  eng::RichTextLabel* downloadText;
  eng::Object* abort;
  eng::RichTextLabel* abortText;
  eng::RichTextLabel* storedHint;
};

ModelButton Model(eng::Engine& e, const char* name, const char* captionName, eng::Object* root, Box box, bool phone) {
  ModelButton m{};
  m.button = Face(e, name, root, box, kWhiteFace, CanvasControl(phone));
  if (phone) {
    // Caption and icon side by side: the caption ends at -70 + 320 = 250 and the icon starts at
    // 330 - 60 = 270.
    m.caption = Text(e, captionName, m.button, {{-70, 0}, {640, 200}}, kInk, 56);
    Icons(e, m.button, {{330, 0}, {120, 120}});
  } else {
    // The narrower viewer button stacks them: the caption spans y 5 to 105, the icon -110 to -10.
    m.caption = Text(e, captionName, m.button, {{0, 55}, {400, 100}}, kInk, 52);
    Icons(e, m.button, {{0, -60}, {100, 100}});
  }
  return m;
}

// The panel over the page while a model downloads: the text, the
// downloading icon with the percentage, and the abort button.
void PanelContent(eng::Engine& e, eng::Object* root, bool phone, DaeSide& s) {
  // Fills the panel fields of `s` and leaves the rest to DaeContent. The shade covers the whole
  // page, so it also lies over the model buttons.
  s.panel = MakeFullRect(e, "downloadPanel", root);
  MakeFullRect(e, "shade", s.panel)->AddComponent<eng::UiImage>()->color = kShade;
  eng::Object* box = Place(e, "panel", s.panel, {{0, 0}, phone ? eng::Vec2{900, 760} : eng::Vec2{1000, 640}});
  box->AddComponent<eng::UiImage>()->color = kWhite;
  s.downloadText = Text(e, "downloadText", box, {{0, phone ? 220.0f : 180.0f}, {820, 240}}, kInk, 44);
  IconsCollector* icons = Icons(e, box, {{0, phone ? -10.0f : -20.0f}, {120, 120}});
  // Placed beside the icon holder, in the same box, and not inside it; the collector reaches the
  // text through `texts`.
  eng::RichTextLabel* progress =
      Text(e, "progress", icons->object().parent(), {{0, phone ? -120.0f : -110.0f}, {400, 80}}, kInk, 48);
  progress->text = "0%";
  icons->texts.push_back(progress);
  // A child of the full panel, as the path in the header has it. Panel and box share their centre,
  // so the same coordinates hold: on the phone the button spans y -340 to -220 and the box ends at
  // -380.
  s.abort = Face(e, "AbortDownloadBtn", s.panel, {{0, phone ? -280.0f : -230.0f}, {500, 120}}, kWhiteFace,
                 CanvasControl(phone));
  s.abortText = Text(e, "btnAbortDownload", s.abort, {{0, 0}, {480, 110}}, kInk, 44);
}

DaeSide DaeContent(eng::Engine& e, eng::Object* root, bool phone) {
  DaeSide s{};
  // On the viewer the title sits just above the models, where the scenario was chosen.
  s.title =
      Text(e, "title", root, phone ? Box{{0, 700}, {960, 180}} : Box{{0, 60}, {1400, 120}}, kInk, phone ? 64 : 56);
  const char* names[3] = {"daeZollBtn", "daePhysioBtn", "daePhilipsBtn"};
  const char* captions[3] = {"btnZoll", "btnPhysio", "btnPhilips"};
  for (int k = 0; k < 3; ++k) {
    // On the viewer in the lower band: no model lies where a scenario was chosen.
    const Box box = phone ? Box{{0, 330.0f - 300.0f * k}, {860, 240}}
                          : Box{{-500.0f + 500.0f * k, kViewerLowerBandY}, {440, kViewerBandHeight}};
    s.models[k] = Model(e, names[k], captions[k], root, box, phone);
  }
  // Under the models on the phone, under their row in the viewer; the panel covers it.
  s.storedHint = Text(e, "storedHint", root, phone ? Box{{0, -500}, {900, 150}} : Box{{0, -230}, {1400, 90}}, kInk,
                      phone ? 42 : 40);
  s.storedHint->object().SetActive(false);
  // Comes last, so that the panel lies over everything made above.
  PanelContent(e, root, phone, s);
  return s;
}

}  // namespace

void MakeSelectionPages(eng::Engine& e, const Wiring& run, const CanvasPair& canvases, eng::Object* pageHolder) {
  {
    eng::Object* mo = MakeFullRect(e, "Page_SceneSelector", canvases.mobile);
    eng::Object* vr = MakeFullRect(e, "Page_SceneSelector", canvases.vr);
    ScenarioSide m = ScenarioContent(e, mo, true);
    ScenarioSide v = ScenarioContent(e, vr, false);
    // This bar has no back button; the AED page below adds one that leads here.
    auto* page = PageOn<Page_SceneSelector>(e, run, pageHolder, "Page_SceneSelector", PageT::SceneSelector, mo, vr,
                                            {element::switchMobile, element::switchVR, element::Settings});
    page->outOfHospitalScenarioBtn = SimpleElement(m.hospital, v.hospital);
    page->pediatricScenarioBtn = SimpleElement(m.pediatric, v.pediatric);
    PairText(page->title, m.title, v.title, "P_SCENE_TITLE");
    PairText(page->btnHospital, m.hospitalText, v.hospitalText, "P_SCENE_EXTRAOSPEDALIERO");
    PairText(page->btnPediatric, m.pediatricText, v.pediatricText, "P_SCENE_PEDIATRICO");
  }
  {
    eng::Object* mo = MakeFullRect(e, "Page_DaeSelector", canvases.mobile);
    eng::Object* vr = MakeFullRect(e, "Page_DaeSelector", canvases.vr);
    DaeSide m = DaeContent(e, mo, true);
    DaeSide v = DaeContent(e, vr, false);
    auto* page =
        PageOn<Page_DaeSelector>(e, run, pageHolder, "Page_DaeSelector", PageT::DaeSelector, mo, vr,
                                 {element::switchMobile, element::switchVR, element::Settings, element::backpage});
    page->onBackOpenPage = PageT::SceneSelector;
    // Indices and fields must agree here and in the captions below, or a button would carry
    // another model's name.
    page->daeZollBtn = SimpleElement(m.models[0].button, v.models[0].button);
    page->daePhysioBtn = SimpleElement(m.models[1].button, v.models[1].button);
    page->daePhilipsBtn = SimpleElement(m.models[2].button, v.models[2].button);
    page->AbortDownloadBtn = SimpleElement(m.abort, v.abort);
    page->downloadPanel = SimpleElement(m.panel, v.panel);  // no control: both members
    PairText(page->title, m.title, v.title, "P_AED_TITLE");
    PairText(page->btnZoll, m.models[0].caption, v.models[0].caption, "P_AED_ZOLL");
    PairText(page->btnPhysio, m.models[1].caption, v.models[1].caption, "P_AED_PHYSIO");
    PairText(page->btnPhilips, m.models[2].caption, v.models[2].caption, "P_AED_PHILIPS");
    PairText(page->btnAbortDownload, m.abortText, v.abortText, "P_AED_ABORT_DOWNLOAD");
    // The key comes from the page class, so scene and page name the same entry.
    PairText(page->downloadText, m.downloadText, v.downloadText, Page_DaeSelector::kDownloadTextKey);
    PairText(page->storedHint, m.storedHint, v.storedHint, Page_DaeSelector::kStoredHintKey);
  }
}

}  // namespace aed::scenes
