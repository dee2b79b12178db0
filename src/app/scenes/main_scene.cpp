#include "app/scenes/experience_pages.h"
#include "app/scenes/popup_scene_parts.h"
#include "app/scenes/scene_builders.h"
#include "app/scenes/scene_parts.h"
#include "engine/video_player.h"
#include "experience/vr_video_ctrl_edit.h"
#include "flow/manager_flow_base.h"

namespace aed::scenes {

void BuildMainScene(eng::Engine& e, const AppConfig&) {
  // The flow manager first: the pop-ups register with it as they wake. The
  // experience flow takes its place once it lands.
  auto* flow = e.CreateObject("Manager_Flow_2")->AddComponent<Manager_Flow_Base>();
  eng::Object* camera = MakeCamera(e);
  CanvasPair canvases = MakeCanvases(e);
  flow->CanvasRoots = canvases.Roots();
  flow->vrCamera = camera;
  flow->background = MakeBackgrounds(canvases);
  // The video is the background here: the canvas images start hidden.
  for (eng::Object* b : flow->background.GetObjects()) b->GetComponent<eng::UiImage>()->SetEnabled(false);

  // The player and its adapter; the sphere the video is drawn inside.
  eng::Object* video = e.CreateObject("VideoPlayer");
  eng::VideoPlayer360* player = eng::AddVideoPlayer(*video);
  player->videoSphere = e.CreateObject("VideoSphere");
  video->AddComponent<VrVideoCtrlEdit>();

  MakeExperiencePages(e, canvases, e.CreateObject("ExperiencePages"));
  MakePopups(e, canvases, e.CreateObject("Pages"));
}

}  // namespace aed::scenes
