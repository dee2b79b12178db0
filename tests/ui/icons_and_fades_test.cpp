// Covers src/ui/fadables.cpp, src/ui/icons_collector.cpp, src/ui/languages_anim.cpp.
#include <vector>

#include "behaviours_fixture.h"
#include "engine/layout_group.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "ui/fadables.h"
#include "ui/icons_collector.h"
#include "ui/languages_anim.h"

namespace aed::behaviours {
namespace {

class IconsTest : public BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    set = engine.CreateObject("icons")->AddComponent<IconsCollector>();
    for (const char* n : {"notStored", "downloading", "stored"}) {
      eng::Object* icon = engine.CreateObject(n, &set->object());
      set->icons.push_back(icon);
      // The same objects are kept here in the same order, so the checks do not depend on the
      // collector's own list.
      shown.push_back(icon);
    }
    progress = engine.CreateObject("progress", &set->object())->AddComponent<eng::RichTextLabel>();
    set->texts.push_back(progress);
  }
  // Reads each icon's own flag, not whether its parent is active.
  std::vector<bool> Visible() const {
    std::vector<bool> v;
    for (eng::Object* o : shown) v.push_back(o->activeSelf());
    return v;
  }

  IconsCollector* set = nullptr;
  std::vector<eng::Object*> shown;
  eng::RichTextLabel* progress = nullptr;
};

// Choosing 0 after 2 shows that the earlier icon is switched off as well as the new one switched
// on. Texts are addressed by their own index, separate from the icons.
TEST_F(IconsTest, ShowsExactlyTheChosenIcon) {
  set->ActivateOneIcon(2);
  EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true}));
  set->ActivateOneIcon(0);
  EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false}));
  set->UpdateText(0, "37%");
  EXPECT_EQ(progress->text, "37%");
}

TEST_F(IconsTest, AnIndexOutsideTheListIsLoggedAndChangesNothing) {
  // A known choice first, so that an index which wrongly hid or changed something would be
  // noticed. 3 is one past the last icon and -1 is before the first; both also lie outside the
  // single text.
  set->ActivateOneIcon(1);
  for (int bad : {3, -1}) {
    set->ActivateOneIcon(bad);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false})) << bad;
    set->UpdateText(bad, "x");
  }
  EXPECT_EQ(progress->text, "");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "IconsCollector icon index 3 out of range on icons"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "IconsCollector text index -1 out of range on icons"));
}

TEST_F(IconsTest, PictureModeSwapsThePictureAndIgnoresTexts) {
  set->IsSwitchImage = true;
  set->target = engine.CreateObject("image")->AddComponent<eng::UiImage>();
  // The empty entry stands for a state without a picture: choosing it keeps the previous picture
  // instead of clearing it.
  set->images = {"a.png", "", "c.png"};
  set->ActivateOneIcon(2);
  EXPECT_EQ(set->target->texture, "c.png");
  set->ActivateOneIcon(1);  // no picture there
  // In this mode an index past the list is passed over in silence, where the icon mode logs an
  // error.
  set->ActivateOneIcon(7);
  EXPECT_EQ(set->target->texture, "c.png");
  EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true}));  // icon objects untouched
  set->UpdateText(0, "50%");
  EXPECT_EQ(progress->text, "");
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "IconsCollector"));
}

class FadeTest : public BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    group = engine.CreateObject("VR_side")->AddComponent<eng::UiGroup>();
    fader = Make<Fadables>("fader", [&](Fadables& f) {
      f.isFadingObject = true;
      f.VR_CGroup = group;
    });
  }
  eng::UiGroup* group = nullptr;
  Fadables* fader = nullptr;
};

TEST_F(FadeTest, AFourSecondFadeIsLinearAndCompletesOnce) {
  int done = 0;
  // The fade starts from 0 whatever the group shows: from 0.3 a linear run would be at 0.65 half
  // way, not at the 0.5 expected below.
  group->alpha = 0.3f;
  fader->FadeIn([&] { ++done; }, 99);  // the time argument is not used
  engine.Tick(0.02);
  Frames(99);  // 2 s in
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  EXPECT_EQ(done, 0);
  // With the 100 frames before, this makes 201 frames or 4.02 s, just past the four seconds.
  Frames(101);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(done, 1);
  Frames(50);
  EXPECT_EQ(done, 1);

  // An empty callback is allowed, and 210 frames are 4.2 s, enough for the whole fade.
  fader->FadeOut(nullptr, 0);
  Frames(210);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

// Each wait of 250 frames is 5 s, longer than a fade, so an unchanged 0.4 means that none ran.
// IsFadable answers true even with the flag off.
TEST_F(FadeTest, NothingFadesWithoutTheFlagOrTheGroup) {
  fader->isFadingObject = false;
  group->alpha = 0.4f;
  fader->FadeOut(nullptr, 0);
  Frames(250);
  EXPECT_FLOAT_EQ(group->alpha, 0.4f);
  EXPECT_TRUE(fader->IsFadable());

  fader->isFadingObject = true;
  fader->VR_CGroup.reset();
  // The other group is set to show that it does not step in for the missing one; the fade is
  // dropped with an error.
  fader->MO_CGroup = group;  // never used
  fader->FadeOut(nullptr, 0);
  Frames(250);
  EXPECT_FLOAT_EQ(group->alpha, 0.4f);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Fadedables: fader has no VR_CGroup to fade"));
}

TEST_F(FadeTest, AnyComponentCanRunTheFadeAndItStopsWithItsGroup) {
  int done = 0;
  // Runs from 1 to 0 in one second on the fader, which outlives the group. After 25 frames, 0.5 s,
  // the alpha is near one half.
  fader->StartRoutine(Fadables::FadeUiGroup(
      group, [&] { ++done; }, 1, 0, 1));
  Frames(25);
  EXPECT_GT(group->alpha, 0.4f);
  EXPECT_LT(group->alpha, 0.6f);
  // The routine must notice that its group is gone and end without calling back, even though the
  // component running it is still there.
  engine.Destroy(&group->object());
  Frames(60);
  EXPECT_EQ(done, 0);

  // No duration: straight to the end value.
  auto* other = engine.CreateObject("other")->AddComponent<eng::UiGroup>();
  fader->StartRoutine(Fadables::FadeUiGroup(
      other, [&] { ++done; }, 1, 0.25f, 0));
  // Checked without a frame in between: with a duration of 0 the end value and the callback both
  // come while the routine is being started.
  EXPECT_FLOAT_EQ(other->alpha, 0.25f);
  EXPECT_EQ(done, 1);
}

TEST(LanguagesAnimTest, SlidesTheLayoutSpacingOnceWithTheDefaultEase) {
  eng::Engine engine;
  eng::LogCapture log;
  eng::Object* o = engine.CreateObject("languages");
  // Inactive until the layout has its starting spacing, because the slide begins at activation and
  // starts from the 20 set here.
  o->SetActive(false);
  auto* layout = o->AddComponent<eng::HorizontalLayoutGroup>();
  layout->spacing = 20;
  o->AddComponent<LanguagesAnim>();
  o->SetActive(true);
  for (int k = 0; k < 50; ++k) engine.Tick(0.02);
  // 50 frames are 1 s, half of the slide, so the expected value is the ease at 0.5 between both
  // ends. The 60 frames after it reach 2.2 s, past the end.
  EXPECT_NEAR(layout->spacing, eng::Lerp(20, LanguagesAnim::kEndSpacing, eng::EaseValue(eng::kDefaultEase, 0.5f)),
              1.0f);
  for (int k = 0; k < 60; ++k) engine.Tick(0.02);
  EXPECT_FLOAT_EQ(layout->spacing, -988.07f);

  engine.CreateObject("plain")->AddComponent<LanguagesAnim>();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "LanguagesAnim: no horizontal layout on plain"));
}

}  // namespace
}  // namespace aed::behaviours
