#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "flow/flow_types.h"
#include "flow/wiring.h"
#include "ui/double_object.h"
#include "ui/element_types.h"
#include "ui/simple_text_element.h"

namespace eng {
class GazeTarget;
}

namespace aed::scenes {

// The palette of the application's own look.
inline constexpr eng::Color kInk{0.11f, 0.17f, 0.23f, 1};
inline constexpr eng::Color kWhite{1, 1, 1, 1};
inline constexpr eng::Color kShade{0, 0, 0, 0.55f};
inline constexpr const char* kGreenFace = "Images/button_green.png";
inline constexpr const char* kWhiteFace = "Images/button_white.png";

// The viewer's menu pages hold their choices in one of two bands between the
// title and the bottom bar, a page in the other band from the page it follows:
// a gaze resting where a choice was pressed finds no choice of the next page.
inline constexpr float kViewerUpperBandY = 120, kViewerLowerBandY = -135, kViewerBandHeight = 230;

// Where a widget sits in its parent: centre offset and size, in canvas units.
struct Box {
  eng::Vec2 pos;
  eng::Vec2 size;
};

eng::Object* Place(eng::Engine& e, const std::string& name, eng::Object* parent, Box box);
eng::RichTextLabel* Text(eng::Engine& e, const std::string& name, eng::Object* parent, Box box, eng::Color color,
                         float fontSize);
// How a button face is operated: a touch control on the phone canvas, a gaze
// control on the viewer's, or nothing (its owner binds the plain button).
enum class Control { none, touch, gaze };
inline Control CanvasControl(bool phone) { return phone ? Control::touch : Control::gaze; }

eng::Object* Face(eng::Engine& e, const std::string& name, eng::Object* parent, Box box, const char* picture,
                  Control control);
// The gaze control of a viewer button: its gaze target and the button behind it.
void AddGazeButton(eng::Object& face);
// A gaze target alone, for a control that takes it from scene data.
eng::GazeTarget* AddGazeTarget(eng::Object& o);
// The labels of a text element on both canvases, and its catalogue key.
void PairText(SimpleTextElement& text, eng::RichTextLabel* mobile, eng::RichTextLabel* vr, const char* key = "");

// A page behaviour under `holder` whose roots are the two objects given; it
// asks for the bottom bar with `bar` and for the top bar; it is handed `run`.
template <class PageClass>
PageClass* PageOn(eng::Engine& e, const Wiring& run, eng::Object* holder, const char* name, PageT id,
                  eng::Object* mobile, eng::Object* vr, std::vector<element> bar = {}) {
  auto* page = e.CreateObject(name, holder)->AddComponent<PageClass>();
  page->pageName = id;
  page->wiring = run;
  page->roots = DoubleObject(mobile, vr);
  page->activeComponents = {{ComponentT::BottomBar, std::move(bar)}, {ComponentT::TopBar, {}}};
  return page;
}

}  // namespace aed::scenes
