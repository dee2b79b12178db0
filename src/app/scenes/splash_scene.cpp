/*
 * Builds the opening scene: first the objects that carry the application's managers, then a phone
 * and a VR canvas with three logos and a language page. The pointers to the logos, marks, texts
 * and buttons go into one SplashScreenManager, which works with them later; nothing here fades a
 * logo or answers a tap. The managers are joined by plain pointers, so each object has to be
 * created before the line that links it.
 */
#include "app/config.h"
#include "app/scenes/scene_builders.h"
#include "app/scenes/scene_parts.h"
#include "app/scenes/scene_widgets.h"
#include "audio/audio_manager.h"
#include "base/debug_manager.h"
#include "catalog/catalog_manager.h"
#include "catalog/simple_kvp_file_backend.h"
#include "content/download_manager.h"
#include "core/main_manager.h"
#include "core/main_manager_cheat.h"
#include "core/splash_screen_manager.h"
#include "core/start_components.h"
#include "device/vr_mode_controller.h"
#include "records/records_sender.h"

namespace aed::scenes {

namespace {

void MakeLongLivedManagers(eng::Engine& e, const AppConfig& config) {
  eng::Object* main = e.CreateObject("MainManager");
  auto* manager = main->AddComponent<MainManager>();
  manager->UseBundleSys = config.UseBundleSys;
  auto* downloads = main->AddComponent<DownloadManager>();
  // The two managers point at each other, so both components must exist before either link is set.
  downloads->session = manager;
  manager->downloads = downloads;
  ApplyContentConfig(*downloads, config);
  main->AddComponent<VrModeController>()->session = manager;
  main->AddComponent<RecordsSender>(config.records);
  // Debugging only: the English out-of-hospital Zoll video, for starting the
  // experience scene directly.
  auto* cheat = main->AddComponent<MainManagerCheat>();
  cheat->fakeData = {ScenarioT::ExtraOspedaliero, DaeT::Zoll, LanguageT::en};

  eng::Object* catalog = e.CreateObject("CatalogManager");
  auto* backend = catalog->AddComponent<SimpleKVPFileBackend>();
  // The backend is made first because CatalogManager takes it as a constructor argument; both sit
  // on one object and so share its lifetime.
  catalog->AddComponent<CatalogManager>(backend);
  e.DontDestroyOnLoad(catalog);

  eng::Object* audio = e.CreateObject("AudioManager");
  auto* sounds = audio->AddComponent<AudioManager>();
  ConfigureAudio(*sounds);
  manager->audio = sounds;

  auto* debug = e.CreateObject("DebugManager")->AddComponent<DebugManager>();
  debug->isDebugOn = config.isDebugOn;
  // Set last: the cheat component was added before the debug manager existed.
  cheat->debug = debug;
}

// The mark inside the chosen language's button: a light face and a check.
eng::Object* ChosenMark(eng::Engine& e, eng::Object* button) {
  constexpr eng::Color kChosenFace{0.86f, 0.94f, 0.89f, 1};
  constexpr eng::Color kCheck{0.12f, 0.48f, 0.30f, 1};
  // The button is 400 by 120, so a centred mark of 388 by 108 leaves 6 units free on every side.
  eng::Object* mark = Place(e, "chosen", button, {{0, 0}, {388, 108}});  // inside the face's border
  auto* face = mark->AddComponent<eng::UiImage>();
  face->color = kChosenFace;
  // The mark covers nearly the whole button; as a raycast target it would take the taps meant for
  // the button.
  face->raycastTarget = false;
  Text(e, "check", mark, {{-150, 0}, {70, 108}}, kCheck, 52)->text = "\u2713";
  // Hidden until the splash manager, which receives the returned pointer, shows the chosen
  // language.
  mark->SetActive(false);
  return mark;
}

}  // namespace

void BuildSplashScene(eng::Engine& e, const AppConfig& config) {
  // The long-lived managers start here; every later scene finds them alive.
  MakeLongLivedManagers(e, config);

  CanvasPair canvases = MakeCanvases(e);
  MakeImage(e, "Background", canvases.mobile, kWhite);
  MakeImage(e, "Background", canvases.vr, kWhite);
  canvases.vr->SetActive(false);  // the splash is shown on the phone canvas only

  auto* splash = e.CreateObject("SplashScreenManager")->AddComponent<SplashScreenManager>();
  splash->fadeTime = config.fadeTime;
  splash->stayTime = config.stayTime;

  eng::Object* logos = MakeFullRect(e, "logos", canvases.mobile);
  // Objects count from 0 and picture files from 1: n = 0 makes object "0" with Images/logo_1.png.
  // All three share one position and size, and their order in splash->logos is the order of
  // creation.
  for (int n = 0; n < 3; ++n) {
    eng::Object* logo = e.CreateObject(std::to_string(n), logos);
    logo->transform().anchoredPosition = {0, 200};
    logo->transform().sizeDelta = {600, 600};
    auto* img = logo->AddComponent<eng::UiImage>();
    img->texture = "Images/logo_" + std::to_string(n + 1) + ".png";
    img->raycastTarget = false;
    splash->logos.push_back(img);
  }

  eng::Object* page2 = MakeFullRect(e, "page2", canvases.mobile);
  splash->page2 = page2->AddComponent<eng::UiGroup>();
  // The manager binds these buttons itself: plain buttons, no touch control.
  Text(e, "title", page2, {{0, 450}, {900, 160}}, kInk, 110)->text = "aed360";
  eng::Object* it = Face(e, "italianButton", page2, {{-230, -150}, {400, 120}}, kWhiteFace, Control::none);
  // Created ahead of the label, so that the mark's opaque face comes before the text among the
  // button's children.
  splash->italianChosen = ChosenMark(e, it);
  Text(e, "label", it, {{0, 0}, {400, 120}}, kInk, 48)->text = "Italiano";
  eng::Object* en = Face(e, "englishButton", page2, {{230, -150}, {400, 120}}, kWhiteFace, Control::none);
  splash->englishChosen = ChosenMark(e, en);
  Text(e, "label", en, {{0, 0}, {400, 120}}, kInk, 48)->text = "English";
  splash->languageText = Text(e, "languageText", page2, {{0, -280}, {900, 90}}, kInk, 46);
  eng::Object* start = Face(e, "StartButton", page2, {{0, -450}, {640, 160}}, kGreenFace, Control::none);
  // The faces were made with Control::none, so the button component is added here; the
  // GetComponent calls below depend on it.
  for (eng::Object* b : {it, en, start}) b->AddComponent<eng::UiButton>();
  splash->italianButton = it->GetComponent<eng::UiButton>();
  splash->englishButton = en->GetComponent<eng::UiButton>();
  splash->StartButton = start->GetComponent<eng::UiButton>();
  // A child of the page, not of the button, with the button's own rectangle so that the text lies
  // exactly over it.
  splash->startText = Text(e, "startText", page2, {{0, -450}, {640, 160}}, kWhite, 60);
  page2->SetActive(false);  // made active at the end of the logo sequence
}

}  // namespace aed::scenes
