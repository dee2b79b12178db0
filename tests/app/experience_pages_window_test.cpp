// Covers src/app/config.cpp, src/app/scenes/scene_list.cpp.
// The question page, the end page and the no-connection pop-up in the window
// (a virtual display with software OpenGL), as the scenes build them, with the
// English catalogue: texts stay inside their panels and the time bar shows
// its filled part.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/scenes/scene_list.h"
#include "catalog/catalog_manager.h"
#include "content/bookmark.h"
#include "content/download_feedback.h"
#include "core/main_manager.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/rich_text.h"
#include "experience/bottom_bar.h"
#include "experience/page_end_game.h"
#include "experience/page_question.h"
#include "flow/manager_flow_base.h"
#include "flow/page_popup_one_button.h"
#include "support/temp_dir.h"
#include "support/video_test_files.h"
#include "support/window_director.h"
#include "support/window_harness.h"

namespace aed {
namespace {

namespace fs = std::filesystem;
using render_test::LayoutEntry;
using render_test::Picture;

// Each ExperiencePagesWindow test starts this same test binary again under a virtual display,
// naming a page and an output folder in environment variables. That second process runs only the
// disabled child test, which builds the application, lets a Director open the page step by step,
// and leaves a picture, its layout and a ".room" report in the folder. The parent then reads these
// files: an empty report means that the measured texts fit, while a missing one means that the
// measuring step never got that far. The child also depends on the files and preferences it
// prepares before the first scene loads.
constexpr const char* kShotVariable = "AED360_PAGE_SHOT";
constexpr const char* kOutVariable = "AED360_PAGE_SHOT_OUT";

using testsupport::Director;

// The catalogue keys that start with `prefix` (and end with `suffix`).
std::vector<std::string> Keys(const std::string& prefix, const std::string& suffix = "") {
  // A key is the word after the "#!! " marker. In "#!! Q_SAFETY ..." the next space is at index
  // 12, so 12 - 4 = 8 characters are taken. A line that ends right after the key gives npos, and
  // substr then takes the rest of the line.
  std::vector<std::string> keys;
  std::ifstream in(std::string(AED360_ASSETS_DIR) + "/Languages/en.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#!! ", 0) != 0) continue;
    std::string key = line.substr(4, line.find(' ', 4) - 4);
    // The size test has to come before the subtraction: with a key shorter than the suffix the
    // unsigned difference would wrap and compare would throw. The default empty suffix matches
    // every key that has the prefix.
    if (key.rfind(prefix, 0) == 0 && key.size() >= suffix.size() &&
        key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
      keys.push_back(key);
  }
  return keys;
}

// Writes to `report` every text of `keys` (in both languages, with `added`)
// that needs more room than the labels of `text` have, measured with the
// window's font.
void CheckRoom(const SimpleTextElement& text, const std::vector<std::string>& keys, const std::string& added,
               std::ofstream& report) {
  // An element may have only one of its two labels, so a null one is passed over.
  for (eng::RichTextLabel* label : {text.mobileText.get(), text.vrText.get()}) {
    if (!label) continue;
    const eng::Vec2 box = label->object().transform().sizeDelta;
    for (const std::string& key : keys)
      for (const char* language : {"it", "en"}) {
        // Font size, box width and wrapping come from the label itself, so the lines break here
        // under the label's own settings.
        eng::TextFormat format;
        format.fontSize = label->fontSize;
        format.boxWidth = box.x;
        format.wrap = label->wrap;
        const eng::RichText rich = eng::ParseRichText(CatalogManager::gs(key, language) + added, label->color);
        const eng::TextLayout layout = eng::LayOutText(rich, format, eng::ActiveTextMeasurer());
        float widest = 0;
        for (const eng::TextLine& line : layout.lines) widest = std::max(widest, line.width);
        // Height catches a text that wraps into too many lines; width catches a single word, or an
        // unwrapped line, that runs past the box. A text exactly as large as the box passes.
        if (layout.height > box.y || widest > box.x)
          report << label->object().Path() << " " << key << " (" << language << "): " << widest << " x "
                 << layout.height << " in " << box.x << " x " << box.y << "\n";
      }
  }
}

void OpenQuestion() {
  // If the page is missing or of another type, nothing is written, and the parent fails on the
  // absent report.
  auto* page = dynamic_cast<Page_Question*>(Manager_Flow_Base::InteractiveI(PageT::Question));
  if (!page) return;
  Bookmark b;
  b.Text = "Q_SAFETY";
  b.Answer1 = "A_SAFETY_1";
  b.Answer2 = "A_SAFETY_2";
  b.Answer = 1;
  page->PopulateQuestion(nullptr, nullptr, b);
  std::ofstream report(std::string(std::getenv(kOutVariable)) + "/question.room");
  CheckRoom(page->mainQuestiontext, Keys("Q_"), "", report);
  CheckRoom(page->firstAnswertext, Keys("A_"), "", report);
  // The callback may run after this function has returned, so it holds the page pointer by value.
  // The time is set after StartTimer so that nothing StartTimer does to it can replace the 6.
  Manager_Flow_Base::i->SwitchPage(PageT::Question, [page] {
    page->StartTimer();
    page->time = 6;  // a part of the answer time gone: the bar shows both parts
  });
}

// With an earlier run of 100% (its longest line), unless AED360_PAGE_SHOT_BEST
// is "none".
void OpenEndPage() {
  auto* page = dynamic_cast<Page_EndGame*>(Manager_Flow_Base::i->SwitchPage(PageT::EndGame));
  if (!page) return;
  const char* best = std::getenv("AED360_PAGE_SHOT_BEST");
  if (!best || std::string(best) != "none") page->previousBest = [](auto answer) { answer(100); };
  page->Populate({"PERFORMANCE_EXTRAOSPEDALE_GOOD_TITLE", "PERFORMANCE_EXTRAOSPEDALE_GOOD_TEXT", "88%"});
  std::ofstream report(std::string(std::getenv(kOutVariable)) + "/end.room");
  // The picture shows 88%, but the room is measured with 100%, the longest percentage from 0 to
  // 100, on a line of its own under each title.
  CheckRoom(page->resultText, Keys("PERFORMANCE_", "_TITLE"), "\n100%", report);
  CheckRoom(page->descriptionText, Keys("PERFORMANCE_", "_TEXT"), "", report);
  CheckRoom(page->previousBestText, {Page_EndGame::kPreviousBestKey}, " 100%", report);
}

// Every caption of both bottom bars, in both languages, on one line of its label.
void CheckBottomBar() {
  // The report is opened before the bar is looked up, so a missing bar leaves a non-empty report
  // that says so.
  std::ofstream report(std::string(std::getenv(kOutVariable)) + "/bar.room");
  eng::Object* holder = MainManager::i->engine().Find("BottomBar");
  auto* bar = holder ? holder->GetComponent<BottomBar>() : nullptr;
  if (!bar) {
    report << "no bottom bar\n";
    return;
  }
  for (const SimpleTextElement& caption : bar->captions) CheckRoom(caption, Keys("P_BAR_"), "", report);
}

// The DISABLED_ prefix keeps an ordinary run from opening a window; Show asks for this test by its
// full name.
TEST(ExperiencePagesWindowChild, DISABLED_ShowsOnePage) {
  const char* shot = std::getenv(kShotVariable);
  const char* out = std::getenv(kOutVariable);
  ASSERT_TRUE(shot && out) << "run by the ExperiencePagesWindow tests";
  std::string error;
  std::optional<AppConfig> config = LoadAppConfig(std::string(AED360_CONFIG_DIR) + "/aed360.json", &error);
  ASSERT_TRUE(config) << error;
  config->isDebugOn = false;
  eng::Engine engine;
  engine.readOnlyDataPath = AED360_ASSETS_DIR;
  // The data folder lies inside the output folder, so the parent's TearDown removes it together
  // with the pictures.
  engine.persistentDataPath = (fs::path(out) / "data").string();
  fs::create_directories(engine.persistentDataPath);
  // English unless AED360_PAGE_SHOT_LANGUAGE is "it".
  const char* shotLanguage = std::getenv("AED360_PAGE_SHOT_LANGUAGE");
  const std::string language = shotLanguage && std::string(shotLanguage) == "it" ? "it" : "en";
  engine.prefs().SetInt("language", language == "it" ? 0 : 1);
  // The experience runs a stored video of the selection, as the menu leads to it.
  testsupport::TempDir clips("pages");
  const fs::path videos = fs::path(engine.persistentDataPath) / "videos";
  fs::create_directories(videos);
  // The file name joins scenario, AED and language, so it must agree with the language preference
  // above and with the SelectScenario and SelectDAE calls in the first step.
  const std::string stem = "ExtraOspedaliero_Zoll_" + language;
  fs::copy_file(vidtest::WriteMp4(clips, "clip.mp4", 60), videos / (stem + ".mp4"),
                fs::copy_options::overwrite_existing);
  // Opening the stream is enough to create or empty the file, so the stored video comes with blank
  // bookmark and point lists.
  std::ofstream(videos / (stem + "_bookmarks.txt")).close();
  std::ofstream(videos / (stem + "_poi.txt")).close();
  RegisterScenes(engine, *config);

  eng::Object* holder = engine.CreateObject("Director");
  // The steps go on after LoadScene has replaced the first scene, so the object that holds them
  // must survive the change.
  engine.DontDestroyOnLoad(holder);
  auto* director = holder->AddComponent<Director>();
  const std::string page = shot;
  const SceneT scene = page == "popup" || page == "bar" ? SceneT::_1_Menu : SceneT::_2_MainScene;
  // Only the presence of the variable counts: even an empty value chooses the viewer mode.
  const DeviceT mode = std::getenv("AED360_PAGE_SHOT_VIEWER") ? DeviceT::Cardboard : DeviceT::SmartPhone;
  // The scenario and the AED are selected before LoadScene, so the new scene starts with both
  // known. The step runs later, inside RunWindowFor, and so captures its values by copy.
  director->steps.push_back({0.1, [scene, mode] {
                               MainManager::SelectScenario(ScenarioT::ExtraOspedaliero);
                               MainManager::SelectDAE(DaeT::Zoll);
                               MainManager::i->LoadScene(scene, mode);
                             }});
  if (page == "question") director->steps.push_back({1.0, OpenQuestion});
  if (page == "end") director->steps.push_back({1.0, OpenEndPage});
  if (page == "bar") director->steps.push_back({0.5, CheckBottomBar});
  if (page == "popup") {
    // The texts are measured in a step of their own before the pop-up opens. The added line stands
    // for an error code shown under the description.
    director->steps.push_back({0.5, [] {
                                 std::ofstream report(std::string(std::getenv(kOutVariable)) + "/popup.room");
                                 auto* popup = dynamic_cast<Page_PopUpOneButton*>(
                                     Manager_Flow_Base::InteractiveI(PageT::Popup_OneButton));
                                 if (popup)
                                   CheckRoom(popup->description, Keys("P_POPUP_", "N"), "\n (Err:A1: 404)", report);
                               }});
    director->steps.push_back({1.0, [] { OpenNoConnectionPopUp("Err:000", nullptr); }});
  }
  engine.scenes().Load(0);

  // The window's own screen: the canvases are laid out on its drawable area.
  int width = 0, height = 0;
  // A value such as "1280x720" sets width to 1280 and height to 720; without the variable both
  // stay 0.
  if (const char* size = std::getenv("AED360_PAGE_SHOT_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
  const std::string picture = (fs::path(out) / (page + ".png")).string();
  ASSERT_EQ(testsupport::RunWindowFor(engine, config->serverUrl, 3.5, picture, width, height), 0);
}

// Allows one unit of rounding on each side: with an outer left edge of 100, an inner edge at 99
// still passes and one at 98 does not. Vertical values grow downwards, so top is the smaller one.
bool Inside(const LayoutEntry& inner, const LayoutEntry& outer) {
  return inner.left >= outer.left - 1 && inner.right <= outer.right + 1 && inner.top >= outer.top - 1 &&
         inner.bottom <= outer.bottom + 1;
}

// A file that cannot be opened reads as an empty string, which is why Show checks that the report
// exists before it expects it to be empty.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ExperiencePagesWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    // The process id keeps test processes running side by side out of each other's folders. Ids
    // get reused, so a leftover folder is removed first.
    out = fs::temp_directory_path() / ("aed360-pages-shot-" + std::to_string(getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
  }
  void TearDown() override {
    if (!std::getenv("AED360_KEEP_SHOTS")) fs::remove_all(out);
  }

  // The layout of the window run that showed `page`; every text that page
  // can show had room in its label.
  std::vector<LayoutEntry> Show(const std::string& page) {
    // The checks below are EXPECTs because gtest's ASSERT macros return without a value, which a
    // function returning a vector cannot do.
    int rc = render_test::RunUnderXvfb(
        {render_test::SelfPath(), "--gtest_filter=ExperiencePagesWindowChild.DISABLED_ShowsOnePage",
         "--gtest_also_run_disabled_tests"},
        {std::string(kShotVariable) + "=" + page, std::string(kOutVariable) + "=" + out.string()});
    EXPECT_EQ(rc, 0) << "the window run failed";
    EXPECT_TRUE(fs::exists(out / (page + ".room"))) << "the texts were not measured";
    EXPECT_EQ(ReadAll(out / (page + ".room")), "") << "texts that do not fit their labels";
    return render_test::ReadLayout((out / (page + ".png.layout")).string());
  }

  fs::path out;
};

TEST_F(ExperiencePagesWindow, QuestionPageHasRoomForEveryQuestionAndShowsTheTimeBarFilling) {
  std::vector<LayoutEntry> layout = Show("question");
  const LayoutEntry* panel = render_test::FindEntry(layout, "Canvas_MO/Page_Question/questionPanel");
  const LayoutEntry* bar = render_test::FindEntry(layout, "Canvas_MO/Page_Question/timeSlider");
  ASSERT_TRUE(panel && bar) << "the question page is not drawn";
  EXPECT_TRUE(Inside(*bar, *panel));
  EXPECT_TRUE(render_test::FindEntry(layout, "Canvas_MO/Page_Question/firstAnswerButton"));
  EXPECT_TRUE(render_test::FindEntry(layout, "Canvas_MO/Page_Question/secondAnswerButton"));
  // A part of the answer time has gone: the bar is filled from its left end,
  // and its right end is still the empty track.
  Picture p((out / "question.png").string());
  ASSERT_TRUE(p.valid());
  // Samples a single row through the middle of the bar, two units in from each end. With left 100
  // and right 704, x0 is 102, x1 is 702 and a sixth is 100 pixels.
  const int y = int((bar->top + bar->bottom) / 2);
  const int x0 = int(bar->left) + 2, x1 = int(bar->right) - 2, sixth = (x1 - x0) / 6;
  const render_test::Rgb fill{bar->r, bar->g, bar->b};
  // Every pixel of the first sixth must be close to the bar's own colour, and none of the last
  // sixth may be, so a bar drawn wholly full or wholly empty fails.
  EXPECT_EQ(p.Count(x0, y, x0 + sixth, y + 1, fill, 30), sixth) << "the time gone is not drawn";
  EXPECT_EQ(p.Count(x1 - sixth, y, x1, y + 1, fill, 30), 0) << "the time left is drawn as gone";
}

TEST_F(ExperiencePagesWindow, EndPageHasRoomForEveryRating) {
  std::vector<LayoutEntry> layout = Show("end");
  const LayoutEntry* panel = render_test::FindEntry(layout, "Canvas_MO/Page_Endagame/panel");
  ASSERT_TRUE(panel) << "the end page is not drawn";
  for (const char* button : {"restartButton", "goHomeBtn"}) {
    const LayoutEntry* b = render_test::FindEntry(layout, std::string("Canvas_MO/Page_Endagame/") + button);
    ASSERT_TRUE(b) << button;
    // With vertical values growing downwards, this puts the button's top edge at or below the
    // panel's bottom edge.
    EXPECT_GE(b->top, panel->bottom) << button << " overlaps the rating";
  }
}

TEST_F(ExperiencePagesWindow, BottomBarsHaveRoomForEveryCaption) {
  std::vector<LayoutEntry> layout = Show("bar");
  // Show has already checked the captions against their labels; what is left is that the bar
  // really was drawn.
  EXPECT_TRUE(render_test::FindEntry(layout, "Canvas_MO/C_BottomBar/Settings")) << "the bottom bar is not drawn";
}

TEST_F(ExperiencePagesWindow, OneButtonPopUpHasRoomForEveryDescription) {
  std::vector<LayoutEntry> layout = Show("popup");
  EXPECT_TRUE(render_test::FindEntry(layout, "Canvas_MO/Page_PopUpOneButton/panel"))
      << "the connection pop-up is not drawn";
}

}  // namespace
}  // namespace aed
