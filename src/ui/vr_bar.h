#pragma once
#include <string>

#include "base/session.h"
#include "base/text_ui_element.h"
#include "engine/gaze_bar.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "ui/element_interfaces.h"

namespace aed {

// A gaze bar: a click plays the viewer's click sound, runs the plain
// callback and reports the value under the gaze (the distance from the bar's
// start over its width, 0..1), which the bar then shows as its fill.
class VR_Bar : public eng::GazeBar, public IUIElement_Action, public IUIElement_Float, public IUIElement_Label {
 public:
  Action _onClickAction;
  ActionFloat _onFloatClickAction;

  // Both replace an earlier callback of their kind.
  void Initialize(Action callback) override { _onClickAction = std::move(callback); }
  void Initialize(ActionFloat callback) override { _onFloatClickAction = std::move(callback); }
  // Does nothing.
  void Initialize(ActionLabel callback, float value) override;

  void OnClick() override;
};

// A volume bar with a localised label: before its first frame it joins the
// texts refreshed on a language switch and shows the stored volume.
class VR_BarVolume : public VR_Bar, public ITextUIElement {
 public:
  // The run's session: the volume shown, the language, the text refresh.
  eng::Ref<Session> session;
  eng::Ref<eng::RichTextLabel> vrText;
  bool hasAddress = true;
  std::string textAddress;  // catalogue key of the label

  void Start() override;

  // Shows the key's text in the current language; nothing once the label is gone.
  void RefreshText() override;
  // Takes the key (the additional text is not used) and shows it.
  void SetUpText(const std::string& Address, const std::string& additionalText) override;
  void Register();

 protected:
  virtual float CurrentVolume() const = 0;
};

class VR_Bar_Music : public VR_BarVolume {
 protected:
  float CurrentVolume() const override;
};

class VR_Bar_SFX : public VR_BarVolume {
 protected:
  float CurrentVolume() const override;
};

}  // namespace aed
