/*
 * Fills an AudioManager from one fixed table of sounds. The mixer groups are looked up by name
 * first, then each row becomes a Sound whose clip is loaded through the engine's audio output. The
 * list is rebuilt from empty, so a second call leaves one entry per row, not duplicates.
 */
#include "app/scenes/scene_builders.h"
#include "audio/audio_manager.h"
#include "engine/audio.h"
#include "engine/engine.h"

namespace aed::scenes {

namespace {

struct SoundData {
  SoundNameT name;
  SoundTypeGroupT group;
  const char* clip;
  float volume;
  bool loop;
};

// Clip names are the sound files under assets/Sounds (without ".wav").
constexpr SoundData kSounds[] = {
    {SoundNameT::TouchUiClick, SoundTypeGroupT::VolumeSFX, "touch_click", 0.75f, false},
    {SoundNameT::BackgroundMusic, SoundTypeGroupT::VolumeMusic, "background_music", 0.6f, true},
    {SoundNameT::QuestionTimer, SoundTypeGroupT::VolumeSFX, "question_timer", 0.6f, true},
    {SoundNameT::RightAnswer, SoundTypeGroupT::VolumeSFX, "right_answer", 0.8f, false},
    {SoundNameT::WrongAnswer, SoundTypeGroupT::VolumeSFX, "wrong_answer", 0.8f, false},
    {SoundNameT::FinalFeedback, SoundTypeGroupT::VolumeSFX, "final_feedback", 0.8f, false},
    {SoundNameT::OnVrButton, SoundTypeGroupT::VolumeSFX, "vr_button_hover", 0.5f, false},
    {SoundNameT::VrButtonClick, SoundTypeGroupT::VolumeSFX, "vr_button_click", 0.75f, false},
};

}  // namespace

void ConfigureAudio(AudioManager& audio) {
  eng::AudioOutput& out = audio.engine().audio();
  // Each group used in kSounds needs an entry here; a row with a group missing from this map would
  // have no mixer group to go through.
  audio.mixerGroup = {{SoundTypeGroupT::VolumeSFX, out.mixer().FindGroup("SFX")},
                      {SoundTypeGroupT::VolumeMusic, out.mixer().FindGroup("Music")}};
  audio.sounds.clear();
  for (const SoundData& d : kSounds) {
    Sound s;
    s.name = d.name;
    s.typeGroup = d.group;
    // A clip name must match its sound file, as nothing here checks the result of the load.
    s.clip = out.LoadClip(d.clip);
    s.volume = d.volume;
    s.loop = d.loop;
    // Music keeps its pitch; a varied pitch would detune the loop.
    if (d.group == SoundTypeGroupT::VolumeMusic) s.pitchVariance = 0;
    audio.sounds.push_back(s);
  }
}

}  // namespace aed::scenes
