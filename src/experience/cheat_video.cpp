/*
 * Debug shortcuts that jump through the experience's video and questions. Start finds the flow on
 * the same object and may schedule the automatic cheat; Update maps F5, F6 and F9 to the cheats
 * while debugging is on. The player is fetched through the adapter at each use, so a missing one
 * just skips the seek.
 */
#include "experience/cheat_video.h"

#include <sstream>

#include "base/debug_manager.h"
#include "engine/ui_input.h"
#include "engine/video_player.h"
#include "experience/experience_flow.h"
#include "experience/page_question.h"
#include "experience/vr_video_ctrl_edit.h"
#include "flow/manager_flow_base.h"

namespace aed {

namespace {

eng::VideoPlayer360* AdapterPlayer() {
  VrVideoCtrlEdit* adapter = VrVideoCtrlEdit::i.get();
  return adapter ? adapter->Player() : nullptr;
}

// The length as default decimal text ("193.8", "60").
std::string SecondsText(double seconds) {
  // Default stream precision keeps six significant digits: 193.84567 becomes "193.846".
  std::ostringstream out;
  out << seconds;
  return out.str();
}

}  // namespace

void CheatVideo::Refresh() {
  eng::VideoPlayer360* player = AdapterPlayer();
  VideoTotalTime = "T: " + SecondsText(player ? player->length() : 0);
  ExperienceFlow* flow = f.get();
  totalQuestion = flow && flow->videoData ? int32_t(flow->videoData->getBookMarks().size()) : 0;
}

void CheatVideo::Start() {
  // Must be set first: Refresh and Debugging both read it.
  f = GetComponent<ExperienceFlow>();
  Refresh();
  if (AutoCheat && Debugging()) Invoke(kAutoCheatDelay, [this] { AutoCheatInv(); });
}

void CheatVideo::AutoCheatInv() {
  if (eng::VideoPlayer360* player = AdapterPlayer()) player->SetTime(kAutoCheatTime);
  if (ExperienceFlow* flow = f.get())
    for (auto& page : flow->pages)
      if (auto* question = dynamic_cast<Page_Question*>(page.get())) question->timeToRespond = kAutoCheatTimeToRespond;
}

void CheatVideo::Cheat() {
  ExperienceFlow* flow = f.get();
  if (!flow) return;
  // The video's data is loaded after the start step: count its bookmarks now.
  Refresh();
  // With 5 bookmarks this becomes 5, the full count.
  flow->currentBookmark = totalQuestion;
  flow->correctAnswer = correctAnswerIndex;
  // A length of 193.8 with beforeEndTime 10 seeks to 183.8; SetTime clamps a negative result to 0.
  if (eng::VideoPlayer360* player = AdapterPlayer()) player->SetTime(player->length() - double(beforeEndTime));
}

// False until Start has found the flow, which also keeps Update idle.
bool CheatVideo::Debugging() const { return f && f->wiring.Debugging(); }

void CheatVideo::Update() {
  if (!Debugging()) return;
  if (eng::Input::GetKeyDown(eng::Key::F5)) Cheat();
  if (eng::Input::GetKeyDown(eng::Key::F6))
    if (ExperienceFlow* flow = f.get(); flow && flow->isInQuest()) flow->CheatQuestion();
  if (eng::Input::GetKeyDown(eng::Key::F9)) AutoCheatInv();
}

}  // namespace aed
