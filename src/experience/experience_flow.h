#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/enums.h"
#include "content/video_data.h"
#include "content/video_data_to_select.h"
#include "engine/event.h"
#include "engine/mesh_renderer.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "flow/manager_flow_base.h"
#include "ui/double_object.h"

namespace eng {
class VideoPlayer360;
struct VideoClip;
}  // namespace eng

namespace aed {

class Page_Question;
class VrVideoCtrlEdit;

// Percent of right answers (rounded down) from which a run is rated good.
inline constexpr int kGoodRatingLevel = 90;

// The experience scene's flow manager: one run of the training video. It
// starts the video (from the stored files or from the entry's archive), stops
// at every bookmark to ask its question, follows the points of interest while
// the video plays, and rates the run on the end page.
class ExperienceFlow : public Manager_Flow_Base {
 public:
  static constexpr double kBookmarkHoldSeconds = 1.0;
  static constexpr double kPauseFrameSeconds = 1.0;
  static constexpr double kWrongAnswerResumeSeconds = 0.2;
  static constexpr const char* kSaturation = "_Saturation";

  // The live experience flow, for the class-wide pause and play of the bottom
  // bar's shared actions; empty once its scene has gone.
  static eng::Ref<ExperienceFlow> i;

  // Scene data.
  eng::Ref<VrVideoCtrlEdit> videoPlayerCtrl;
  eng::Ref<eng::Object> arrowIndicator;
  // The pause-frame surface: its material's picture shows until the video runs.
  eng::Ref<eng::MeshRenderer> renderer;
  std::string extraOspedaliero;  // still picture of each scenario
  std::string pediatrico;
  // The run's session and content client, and this flow as the navigation.
  Wiring wiring;

  // State of the run.
  const VideoDataToSelect* currentVideo = nullptr;
  std::optional<VideoData> videoData;
  double videoTimer = 0;
  int32_t currentBookmark = 0;
  int32_t correctAnswer = 0;
  // The configuration's pass level: a good rating and a passed record are one judgement.
  int goodRatingLevel = kGoodRatingLevel;
  eng::Ref<Page_Question> quest;
  bool isFlowPaused = false;
  bool videoHasStarted = false;
  bool isBundleTextFileLoaded = false;
  bool isBundleVideoFileLoaded = false;
  bool isLowQualityClip = false;

  bool isInQuest() const { return bool(quest); }

  // The moments of a run for those who keep its record: the video playing for
  // the first time; a question shown and answered (its bookmark's index; the
  // answer 1 or 2, 0 when the time ran out); the end page reached (right
  // answers, bookmarks).
  eng::Event<> videoStarted;
  eng::Event<int32_t> questionShown;
  eng::Event<int32_t, int32_t> questionAnswered;
  eng::Event<int32_t, size_t> runEnded;
  // The flow paused (true) or running again (false), at each change.
  eng::Event<bool> pauseChanged;

  // The bottom bar and the viewer's close mark; nothing without a live flow.
  static void PauseFlow();
  static void playFlow();
  // The viewer would not start and the phone screen shows why: a run under
  // way holds until the notice is read; the action for its OK goes on with
  // the run on the phone (starts it when it had not started).
  std::function<void()> WaitForViewerNotice();

  eng::Routine SetFirstPage();
  void StartSecondaryPopUp();
  void SetPauseFrame();
  void StartExperience();
  void StartVideo();
  void CloseInitialframe();
  void PlayVideo();
  void PauseVideo();
  void PlayVideoWithControl();

  void OnVideoErrorEncounter(eng::VideoPlayer360* player, const std::string& error);
  bool CheckCurrentBookmark(double currentTimeInSeconds) const;
  void StartOnBookMarkEncounter();
  eng::Routine OnBookMarkEncounter();
  void OpenQuestion();
  void OnRightAnswer();
  void OnWrongAnswer();
  void CheatQuestion();
  void OpenEndPage();
  EndGameTexts InitFinal() const;

  void Singleton() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  using ClipCallback = std::function<void(const eng::VideoClip*, bool)>;

  eng::Routine SecondaryPopUpRoutine();
  eng::Routine GetVideoData(std::string file1, std::string file2, std::function<void()> callback);
  eng::Routine GetVideo(ClipCallback callBack);
  eng::Routine GetLowQualityVideo(ClipCallback callBack);
  // Loads `asset` of the entry (its archive or the store) as the entry's clip.
  eng::Routine LoadStoredClip(std::string asset, ClipCallback callBack);
  eng::Routine RightAnswerFeedback();
  eng::Routine WrongAnswerFeedback();
  void OpenSetCardboardPopUp();
  void OnArchiveDataReady();
  void LoadClip(eng::VideoPlayer360* player, const eng::VideoClip* clip, bool play);
  void SubscribeVideoErrors();
  void FailStoredVideo(const std::string& error);
  void OpenNoVideoPopUp();
  void FollowPointsOfInterest();
  void SetSaturation(float value);
  void ShowArrowIndicator(bool value);
  eng::VideoPlayer360* Player() const;
  bool InViewer() const;
  // Videos come as archives.
  bool ArchiveMode() const;

  // Counts the pauses of the flow, so that a hold that was paused, even
  // briefly, does not open its question over a video that plays again.
  uint64_t pauseCount_ = 0;
  bool videoSeenPlaying_ = false;
  // The question page whose answers are passed on as questionAnswered.
  eng::Ref<Page_Question> answersHeard_;
};

// The share of right answers in percent, as the rating computes it (32-bit
// floats); 0 without bookmarks.
float RightAnswerShare(int32_t correctAnswers, size_t bookmarks);

// The rating of a run: title key, description key and percentage text.
EndGameTexts Rating(ScenarioT scenario, int32_t correctAnswers, size_t bookmarks, int goodLevel = kGoodRatingLevel);

}  // namespace aed
