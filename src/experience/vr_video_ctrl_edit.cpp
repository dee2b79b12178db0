/*
 * Wraps the 360-degree player for the rest of the program behind a single shared instance. Awake
 * finds the player, OnEnable listens for its end and Start begins playback if autoPlay is set. The
 * end of a video is passed on to the one callback registered at that time.
 */
#include "experience/vr_video_ctrl_edit.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace aed {

eng::Ref<VrVideoCtrlEdit> VrVideoCtrlEdit::i;

bool VrVideoCtrlEdit::isVideoPlaying() const { return player && player->isPlaying(); }

// There is one slot: a new callback replaces the previous one, and an empty one turns the
// notification off.
void VrVideoCtrlEdit::RegisterOnEndEvent(std::function<void()> onEndEvent) { OnEndEvent = std::move(onEndEvent); }

void VrVideoCtrlEdit::OnEndEventCall(eng::VideoPlayer360*) {
  if (!OnEndEvent) return;
  auto callback = OnEndEvent;  // it may register its successor while it runs
  callback();
}

std::optional<std::string> VrVideoCtrlEdit::GetVideo() const {
  // The index is checked for a negative value before the cast, which would turn it into a huge
  // size.
  if (videoIndex < 0 || size_t(videoIndex) >= playlist.size()) return std::nullopt;
  return playlist[size_t(videoIndex)];
}

void VrVideoCtrlEdit::RestartVideo() {
  if (!player) return;
  if (player->isPlaying()) player->Stop();
  player->LoadVideo(GetVideo().value_or(std::string()), true);
}

void VrVideoCtrlEdit::PauseVideo() {
  if (player) player->Pause();
}

void VrVideoCtrlEdit::PlayVideo() {
  if (player) player->Play();
}

void VrVideoCtrlEdit::SetAudioVolume(float volume) {
  if (player) player->SetAudioVolume(0, volume);
}

void VrVideoCtrlEdit::Singleton() {
  // The first instance stays. A later one destroys its whole object, not just this component.
  if (i && i.get() != this) {
    eng::Log::Error("Double instance of VrVideoCtrlEdit found!  on object : " + name());
    engine().Destroy(&object());
    return;
  }
  i = this;
}

void VrVideoCtrlEdit::Awake() {
  Singleton();
  player = GetComponent<eng::VideoPlayer360>();
}

void VrVideoCtrlEdit::OnEnable() {
  // The handler captures a bare this, so OnDisable must remove it, using the same pointer as its
  // key.
  if (player) player->endReached.Add(this, [this](eng::VideoPlayer360* p) { OnEndEventCall(p); });
}

void VrVideoCtrlEdit::OnDisable() {
  if (player) player->endReached.Remove(this);
}

void VrVideoCtrlEdit::Start() {
  if (player && player->autoPlay) RestartVideo();
}

}  // namespace aed
