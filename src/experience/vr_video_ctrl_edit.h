#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/video_player.h"

namespace aed {

// The experience scene's adapter around its 360-degree video player. It sits
// on the object that carries the player (add the player first: the adapter
// finds it when it wakes).
class VrVideoCtrlEdit : public eng::Component {
 public:
  // The live adapter; reads as empty once its scene has gone.
  static eng::Ref<VrVideoCtrlEdit> i;

  std::vector<std::string> playlist;
  std::function<void()> OnEndEvent;
  int32_t videoIndex = 0;

  eng::VideoPlayer360* Player() const { return player.get(); }
  bool isVideoPlaying() const;

  // One callback at a time: a new registration drops the old one.
  void RegisterOnEndEvent(std::function<void()> onEndEvent);
  void OnEndEventCall(eng::VideoPlayer360* player);
  std::optional<std::string> GetVideo() const;
  void RestartVideo();
  void PauseVideo();
  void PlayVideo();
  void SetAudioVolume(float volume);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void Singleton();

  eng::Ref<eng::VideoPlayer360> player;
};

}  // namespace aed
