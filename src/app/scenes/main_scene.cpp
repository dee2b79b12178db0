#include <memory>

#include "app/config.h"
#include "app/scenes/bottom_bar.h"
#include "app/scenes/empty_page.h"
#include "app/scenes/experience_look.h"
#include "app/scenes/experience_pages.h"
#include "app/scenes/popup_scene_parts.h"
#include "app/scenes/run_wiring.h"
#include "app/scenes/scene_builders.h"
#include "app/scenes/scene_parts.h"
#include "app/scenes/scene_widgets.h"
#include "base/fixed_texts.h"
#include "core/main_manager.h"
#include "engine/mesh_renderer.h"
#include "engine/video_player.h"
#include "experience/experience_flow.h"
#include "experience/page_end_game.h"
#include "experience/vr_video_ctrl_edit.h"
#include "records/learner.h"
#include "records/previous_best.h"
#include "records/training_recorder.h"

namespace aed::scenes {

namespace {

constexpr const char* kStillExtraOspedaliero = "Images/pause_extraospedaliero.png";
constexpr const char* kStillPediatrico = "Images/pause_pediatrico.png";

// The sphere the video is drawn inside, and inside it the pause-frame surface:
// both draw with one material, so greying the surface greys the video too.
// The surface starts shown, grey, with the still picture of the scenario.
eng::MeshRenderer* MakeSphereWithPauseFrame(eng::Engine& e, eng::VideoPlayer360& player) {
  eng::Object* sphere = e.CreateObject("VideoSphere");
  player.videoSphere = sphere;
  auto material = std::make_shared<eng::Material>();
  material->mainTexture =
      MainManager::currScenario() == ScenarioT::Pediatrico ? kStillPediatrico : kStillExtraOspedaliero;
  material->SetFloat(ExperienceFlow::kSaturation, 0);
  sphere->AddComponent<eng::MeshRenderer>()->material = material;
  auto* pauseFrame = e.CreateObject("PauseFrame", sphere)->AddComponent<eng::MeshRenderer>();
  pauseFrame->material = material;
  return pauseFrame;
}

// Shown on the viewer canvas while a question waits: look down to it.
eng::Object* MakeArrowIndicator(eng::Engine& e, const CanvasPair& canvases) {
  eng::Object* arrow = Place(e, "arrowIndicator", canvases.vr, Box{{0, -360}, {200, 160}});
  Text(e, "arrow", arrow, Box{{0, 0}, {200, 160}}, kWhite, 120)->text = "\xE2\x86\x93";  // a downward arrow
  return arrow;
}

}  // namespace

void BuildMainScene(eng::Engine& e, const AppConfig& config) {
  // The flow manager first: the pages register with it as they wake.
  auto* flow = e.CreateObject(fixed::kExperienceFlowObject)->AddComponent<ExperienceFlow>();
  const Wiring run = RunWiring(flow);
  flow->wiring = run;
  HandSceneToViewer(flow);
  auto* recorder = flow->object().AddComponent<TrainingRecorder>();
  recorder->config = config.records;
  flow->goodRatingLevel = config.records.passThreshold;
  recorder->flow = flow;
  recorder->session = run.session;
  eng::Object* camera = MakeCamera(e);
  MakeGaze(e, config);
  CanvasPair canvases = MakeCanvases(e);
  flow->CanvasRoots = canvases.Roots();
  flow->vrCamera = camera;
  flow->background = MakeBackgrounds(canvases);
  // The video is the background here: the canvas images start hidden.
  for (eng::Object* b : flow->background.GetObjects()) b->GetComponent<eng::UiImage>()->SetEnabled(false);

  // The player and its adapter.
  eng::Object* video = e.CreateObject("VideoPlayer");
  eng::VideoPlayer360* player = eng::AddVideoPlayer(*video);
  flow->videoPlayerCtrl = video->AddComponent<VrVideoCtrlEdit>();
  flow->renderer = MakeSphereWithPauseFrame(e, *player);
  flow->extraOspedaliero = kStillExtraOspedaliero;
  flow->pediatrico = kStillPediatrico;
  flow->arrowIndicator = MakeArrowIndicator(e, canvases);

  eng::Object* pages = e.CreateObject("Pages");
  MakeEmptyPage(e, run, canvases, pages, false);
  Page_EndGame* end = MakeExperiencePages(e, run, canvases, e.CreateObject("ExperiencePages"));
  // The trainee's own best: the actor the run is recorded under. The end page
  // asks before the ending run's completed statement is written; leaving its
  // registration out still keeps a later order of the two from counting it.
  // The history is read over frames by a reader of the scene.
  PreviousBestReader* bestReader = recorder->object().AddComponent<PreviousBestReader>();
  end->previousBest = [&e, records = config.records, run = eng::Ref<TrainingRecorder>(recorder),
                       reader =
                           eng::Ref<PreviousBestReader>(bestReader)](std::function<void(std::optional<int>)> answer) {
    if (!reader) return;
    const RunRecord* current = run && run->run() ? &*run->run() : nullptr;
    eng::Json actor = current ? current->actor : LearnerActor(records, e.prefs());
    std::string registration = current ? current->registration : "";
    reader->Ask(e.persistentDataPath,
                PreviousBestQuery(records.activityBase, MainManager::currScenario(), MainManager::currDAE(),
                                  std::move(actor), std::move(registration)),
                std::move(answer));
  };
  // Over the pages, under the pop-ups.
  flow->bottomBar = MakeBottomBar(e, canvases);
  MakePopups(e, run, canvases, pages, false);
  MakeExperienceLook(e, run, {camera, video, canvases, &flow->object()}, config);
}

}  // namespace aed::scenes
