/*
 * Handles clicks on a gaze bar and feeds the volume bars their fill and label. A click runs the
 * plain callback first, then reports the gazed fraction and draws it. The volume bars read their
 * starting fill and their language from the session, and share everything but the volume they ask
 * for.
 */
#include "ui/vr_bar.h"

#include "audio/audio_manager.h"
#include "base/not_implemented.h"
#include "base/session.h"
#include "catalog/catalog_manager.h"
#include "engine/log.h"

namespace aed {

void VR_Bar::Initialize(ActionLabel, float) {}

void VR_Bar::OnClick() {
  if (!_onClickAction && !_onFloatClickAction) {
    eng::Log::Error("No Action Assigned ! objName = " + name());
    return;
  }
  AudioManager::PlayAudioClip(SoundNameT::VrButtonClick);
  // Copies: a callback may bind the bar again.
  if (const Action action = _onClickAction) action();
  // The fraction is taken once, so the callback and the fill get the same value even if the gaze
  // point changes meanwhile.
  if (const ActionFloat valueAction = _onFloatClickAction) {
    const float p = FractionAt(LastGazePoint());
    valueAction(p);
    DrawFill(p);
  }
}

void VR_BarVolume::Start() {
  Register();
  DrawFill(CurrentVolume());
}

void VR_BarVolume::RefreshText() {
  eng::RichTextLabel* label = vrText.get();
  if (!label) return;
  // Without a session the label falls back to English.
  const LanguageT language = session ? session->Selection().language : LanguageT::en;
  label->text = CatalogManager::gs(textAddress, ToString(language));
}

void VR_BarVolume::SetUpText(const std::string& Address, const std::string&) {
  textAddress = Address;
  RefreshText();
}

void VR_BarVolume::Register() {
  if (session) session->RegisterText(eng::Ref<ITextUIElement>(this, LifeToken()));
}

// With no session the bar starts empty.
float VR_Bar_Music::CurrentVolume() const { return session ? session->MusicVolume() : 0.0f; }

float VR_Bar_SFX::CurrentVolume() const { return session ? session->SfxVolume() : 0.0f; }

}  // namespace aed
