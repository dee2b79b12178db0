#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace aed {

class ExperienceFlow;

// Developer aid on the experience flow's object, inert unless debugging is
// on: jump to the end with a chosen score, or run almost unattended.
class CheatVideo : public eng::Component {
 public:
  static constexpr double kAutoCheatDelay = 5;
  static constexpr double kAutoCheatTime = 193.8;
  static constexpr float kAutoCheatTimeToRespond = 0.1f;

  std::string VideoTotalTime;
  float beforeEndTime = 0;
  int32_t totalQuestion = 0;
  int32_t correctAnswerIndex = 0;
  eng::Ref<ExperienceFlow> f;
  bool AutoCheat = false;

  void Cheat();
  void AutoCheatInv();
  // Reads the video's length and bookmark count again.
  void Refresh();

  void Start() override;
  // While debugging: F5 Cheat(), F6 answers the open question right, F9
  // AutoCheatInv().
  void Update() override;

 private:
  // The flow's debug switch: without a flow, never.
  bool Debugging() const;
};

}  // namespace aed
