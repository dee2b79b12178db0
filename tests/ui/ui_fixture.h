#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "audio/audio_manager.h"
#include "catalog/catalog_manager.h"
#include "engine/audio.h"
#include "support/app_fixture.h"

namespace aed::uitest {

inline const char* kEnglish =
    "## Catalogue language file ##\n"
    "#!! TITLE 1\nTraining\n"
    "#!! OTHER 1\nOther text\n"
    "#!! LINK_TXT 1\nwww.aed.it ok\n"
    "#!! P_POPUP_SETCARDBOARD_TITLE 1\nPut on the viewer\n";
inline const char* kItalian =
    "## Catalogue language file ##\n"
    "#!! TITLE 1\nAddestramento\n"
    "#!! OTHER 1\nAltro testo\n"
    "#!! LINK_TXT 1\nwww.aed.it ok\n"
    "#!! P_POPUP_SETCARDBOARD_TITLE 1\nInserisci il visore\n";

// A real engine with the application manager (phone mode, English), a
// catalogue on in-memory Italian and English files, and an audio manager
// whose click sound is recorded.
class UiTest : public testsupport::AppFixture {
 protected:
  void SetUp() override {
    auto out = std::make_unique<eng::NullAudio>();
    out->AddClip("click", 0.1);
    out->AddClip("vr_click", 0.1);
    audio = out.get();
    engine.Install(std::move(out));

    AddMainManager();
    AddCatalogue({{"it", kItalian}, {"en", kEnglish}});
    Sound click;
    click.name = SoundNameT::TouchUiClick;
    click.typeGroup = SoundTypeGroupT::VolumeSFX;
    click.clip = audio->LoadClip("click");
    Sound vrClick = click;
    vrClick.name = SoundNameT::VrButtonClick;
    vrClick.clip = audio->LoadClip("vr_click");
    main->audio = engine.CreateObject("AudioManager")
                      ->AddComponent<AudioManager>(
                          std::vector<MixerGroupByType>{{SoundTypeGroupT::VolumeSFX, audio->mixer().FindGroup("SFX")}},
                          std::vector<Sound>{click, vrClick});
    main->SetCurrentLanguages(LanguageT::en);
    log.Clear();
  }

  int Clicks() const { return Played("click"); }
  // The viewer's click sound.
  int VrClicks() const { return Played("vr_click"); }
  int Played(const std::string& clip) const {
    const auto& p = audio->played();
    return static_cast<int>(std::count_if(p.begin(), p.end(), [&](const auto& e) { return e.clip == clip; }));
  }
  // Destroys at the end of a frame, as the engine does.
  void DestroyNow(eng::Object* o) {
    engine.Destroy(o);
    engine.Tick(0.01);
  }

  eng::NullAudio* audio = nullptr;
};

}  // namespace aed::uitest
