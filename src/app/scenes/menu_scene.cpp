/*
 * Builds the menu scene in one pass: flow manager, camera and gaze, the two canvases, then the
 * pages, bottom bar and pop-ups. The wiring made from the flow manager is handed to the page
 * builders, so it has to exist before them. Canvas children are made from back to front,
 * backgrounds first and pop-ups last.
 */
#include "app/scenes/bottom_bar.h"
#include "app/scenes/device_page.h"
#include "app/scenes/empty_page.h"
#include "app/scenes/popup_scene_parts.h"
#include "app/scenes/run_wiring.h"
#include "app/scenes/scene_builders.h"
#include "app/scenes/scene_parts.h"
#include "app/scenes/selection_pages.h"
#include "app/scenes/settings_pages.h"
#include "base/fixed_texts.h"
#include "flow/basic_page.h"
#include "flow/menu_flow.h"

namespace aed::scenes {

void BuildMenuScene(eng::Engine& e, const AppConfig& config) {
  // The flow manager is made first: pages register with it as they wake.
  eng::Object* flowObject = e.CreateObject(fixed::kMenuFlowObject);
  auto* flow = flowObject->AddComponent<MenuFlow>();
  const Wiring run = RunWiring(flow);
  HandSceneToViewer(flow);
  eng::Object* camera = MakeCamera(e);
  MakeGaze(e, config);
  CanvasPair canvases = MakeCanvases(e);
  flow->CanvasRoots = canvases.Roots();
  flow->background = MakeBackgrounds(canvases);
  flow->vrCamera = camera;
  flow->topBar = MakeFullRect(e, "C_TopBar", canvases.mobile);

  // PageOn puts page behaviours here, while the roots they show hang from the canvases.
  eng::Object* pages = e.CreateObject("Pages");
  MakeSelectionPages(e, run, canvases, pages);
  MakeDevicePage(e, run, canvases, pages);
  MakeSettingsPages(e, run, canvases, pages);
  MakeEmptyPage(e, run, canvases, pages, true);
  // Over the pages, under the pop-ups.
  flow->bottomBar = MakeBottomBar(e, canvases);
  MakePopups(e, run, canvases, pages);
}

}  // namespace aed::scenes
