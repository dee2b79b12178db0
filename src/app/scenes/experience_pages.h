#pragma once
#include "app/scenes/scene_parts.h"

namespace aed {
class Page_EndGame;
}

namespace aed::scenes {

// The question page and the end page on both canvases:
// "Canvas_MO/Page_Question/mainQuestiontext", ".../firstAnswerButton",
// ".../timeSlider"; the end page (object fixed::kEndGamePageObject) with
// "resultText", "goHomeBtn", "previousBestText". Returns the end page.
Page_EndGame* MakeExperiencePages(eng::Engine& e, const Wiring& run, const CanvasPair& canvases,
                                  eng::Object* pageHolder);

}  // namespace aed::scenes
