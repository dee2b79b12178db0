/*
 * Runs one pass of a training video: loads the clip and its bookmarks, stops at each due bookmark
 * to ask a question, and shows a rating at the end. Start leads through SetFirstPage, and in the
 * viewer through a chain of pop-ups, to StartExperience and StartVideo; after that Update compares
 * the player's time with the bookmarks every frame. Steps that wait are routines, so quest,
 * isFlowPaused, currentBookmark and pauseCount_ may change between their steps and are tested
 * again afterwards. Callbacks hold an eng::Ref to the flow and test it, since the scene may be
 * gone when they run.
 */
#include "experience/experience_flow.h"

#include <cmath>
#include <memory>

#include "audio/audio_manager.h"
#include "base/fixed_texts.h"
#include "base/session.h"
#include "content/download_feedback.h"
#include "content/download_manager.h"
#include "engine/asset_archive.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/video_clip.h"
#include "engine/video_player.h"
#include "experience/page_end_game.h"
#include "experience/page_question.h"
#include "experience/point_of_interest_manager.h"
#include "experience/vr_video_ctrl_edit.h"

namespace aed {

// Set by Singleton and cleared by OnDestroy; the static PauseFlow and playFlow reach the flow
// through it and do nothing while it is empty.
eng::Ref<ExperienceFlow> ExperienceFlow::i;

namespace {

std::optional<std::string> TextOf(const eng::AssetRequest& request) {
  // Another kind gives nullopt, not an empty text, so that GetVideoData can tell a missing file
  // from an empty one and log its name.
  if (request.Kind() != eng::AssetKind::Text) return std::nullopt;
  return request.Text();
}

// The clip of a finished request, or none (logged) when it holds no video.
std::optional<eng::VideoClip> ClipOf(const eng::AssetRequest& request, const std::string& loggedName) {
  if (request.Kind() != eng::AssetKind::VideoClip) {
    eng::Log::Error("Video Is null : " + loggedName);
    return std::nullopt;
  }
  return eng::VideoClip{request.Name(), request.ClipPath()};
}

// A request that has already failed, for an entry without an open archive.
std::shared_ptr<eng::AssetRequest> LoadAsset(eng::AssetArchive* archive, const std::string& name) {
  // Without an archive the caller still gets a request to wait on and to read Error() from, so the
  // loading routines need no branch of their own for it.
  if (archive) return archive->LoadAssetAsync(name);
  auto failed = std::make_shared<eng::AssetRequest>(name);
  failed->Fail("no archive is open");
  return failed;
}

}  // namespace

// ---- creation and start -------------------------------------------------

void ExperienceFlow::Singleton() {
  Manager_Flow_Base::Singleton();
  // A second flow removes its own object and leaves i on the first one.
  if (i && i.get() != this) {
    engine().Destroy(&object());
    return;
  }
  i = this;
}

bool ExperienceFlow::InViewer() const { return wiring.Device() == DeviceT::Cardboard; }

// Without a session this is false, and the flow takes the stored-file path.
bool ExperienceFlow::ArchiveMode() const { return wiring.session && wiring.session->ArchiveMode(); }

void ExperienceFlow::Start() {
  DisableAllPages();
  DisableAllRoot();
  // The routine waits for the end of the frame before it opens a page, so the pages and roots
  // disabled above stay so until the rest of Start has run.
  StartRoutine(SetFirstPage());
  ShowArrowIndicator(false);
  // The video's sound follows the music volume of the moment the run starts.
  if (Session* session = wiring.session.get(); videoPlayerCtrl && session)
    videoPlayerCtrl->SetAudioVolume(session->MusicVolume());
}

eng::Routine ExperienceFlow::SetFirstPage() {
  co_await eng::EndOfFrame();
  SetCurrentPageOpen(PageT::Empty);
  SwitchCanvasRoot(CanvasRoots, false);
  eng::Log::Warn("BLACK SCREEN DEBUG: CanvasSwitch ");
  co_await eng::EndOfFrame();
  // The restart flag speaks for this start alone: however the run is left, a
  // later start in the viewer is a fresh one with its set-up.
  Session* session = wiring.session.get();
  // Taken before the device is looked at, so that a start on the phone uses the flag up as well.
  const bool restart = session && session->TakeViewerRestart();
  switch (wiring.Device()) {
    case DeviceT::SmartPhone:
      StartExperience();
      eng::Log::Warn(fixed::kStartMobileLog);
      co_return;
    case DeviceT::Cardboard:
      if (restart) {
        StartSecondaryPopUp();
        eng::Log::Warn(fixed::kRestartViewerLog);
        co_return;
      }
      // The set-up pop-ups are read on the phone, before it goes into the viewer.
      if (session) session->SwitchDevice(DeviceT::SmartPhone);
      eng::Log::Warn(fixed::kStartViewerLog);
      co_await eng::EndOfFrame();
      SetPauseFrame();
      eng::Log::Warn("BLACK SCREEN DEBUG: PAUSE FRAME SETTED");
      // First of three pop-ups: its button opens OpenSetCardboardPopUp, whose button starts
      // SecondaryPopUpRoutine, whose button at last calls StartExperience. A restart in the viewer
      // enters at the third.
      OpenOneButtonPopUp(
          "P_POPUP_SETCARDBOARD_TITLE", "", "",
          [self = eng::Ref<ExperienceFlow>(this)] {
            if (self) self->OpenSetCardboardPopUp();
          },
          PageT::none, false, ImageName::VrIcon);
      co_return;
    default: co_return;
  }
}

void ExperienceFlow::OpenSetCardboardPopUp() {
  eng::Log::Warn("BLACK SCREEN DEBUG: FIRST PAGE POPUP");
  OpenOneButtonPopUp(
      "P_POPUP_SETCARDBOARD2_TITLE", "", "",
      [self = eng::Ref<ExperienceFlow>(this)] {
        eng::Log::Warn("BLACK SCREEN DEBUG: SECOND PAGE PAGE POPUP");
        if (self) self->StartRoutine(self->SecondaryPopUpRoutine());
      },
      PageT::none, false, ImageName::vrIconGif);
}

void ExperienceFlow::StartSecondaryPopUp() { StartRoutine(SecondaryPopUpRoutine()); }

eng::Routine ExperienceFlow::SecondaryPopUpRoutine() {
  // The switch is asked for first and the device read again two frame ends later, which leaves
  // time for a refusal to show before the start pop-up opens.
  if (Session* session = wiring.session.get()) session->SwitchDevice(DeviceT::Cardboard);
  co_await eng::EndOfFrame();
  SetCurrentPageOpen(PageT::Empty);
  co_await eng::EndOfFrame();
  // The viewer refused meanwhile: its notice stands, and leads on.
  if (wiring.Device() != DeviceT::Cardboard) co_return;
  SwitchCanvasRoot(CanvasRoots, false);
  OpenOneButtonPopUp(
      fixed::kStartExperienceTitleKey, fixed::kStartExperienceDescriptionKey, "",
      [self = eng::Ref<ExperienceFlow>(this)] {
        if (self) self->StartExperience();
      },
      PageT::none, false, ImageName::none);
}

void ExperienceFlow::SetPauseFrame() {
  if (!renderer || !renderer->material) return;
  // A scenario without a picture here keeps the texture the material already has; the picture is
  // greyed either way.
  switch (wiring.Scenario()) {
    case ScenarioT::Pediatrico: renderer->material->mainTexture = pediatrico; break;
    case ScenarioT::ExtraOspedaliero: renderer->material->mainTexture = extraOspedaliero; break;
    default: break;
  }
  SetSaturation(0);
}

void ExperienceFlow::StartExperience() {
  AudioManager::StopAudioClip(SoundNameT::BackgroundMusic);
  // LoadClip sets this flag once a clip has been handed over; from then on a start only resumes
  // playback instead of loading everything again.
  if (videoHasStarted) {
    eng::Log::Info("Debug Video : RESTART");
    PlayVideo();
  } else {
    eng::Log::Info("Debug Video : START");
    StartVideo();
  }
}

// ---- loading the video ----------------------------------------------------

void ExperienceFlow::StartVideo() {
  // A missing content client or session ends in the same pop-up as an entry that is not found.
  currentVideo = wiring.content && wiring.session ? wiring.content->GetVideo(wiring.Selection()) : nullptr;
  if (!currentVideo) {
    // The menu enters only for a stored video; a selection the database
    // cannot serve is told as a video that cannot play.
    eng::Log::Error("VIDEO DB NOT FOUND BASE ON FILTER  = " + wiring.Selection().Debug());
    OpenNoVideoPopUp();
    return;
  }
  // Paired with CloseBundle in OpenEndPage and OnDestroy. It comes before the archive branch
  // because GetVideoData takes its archive from the entry's dataBundle().
  currentVideo->LoadBundle();
  eng::Ref<ExperienceFlow> self(this);
  if (videoPlayerCtrl)
    videoPlayerCtrl->RegisterOnEndEvent([self] {
      if (self) self->OpenEndPage();
    });
  SubscribeVideoErrors();
  // In archive mode the texts load over several frames and OnArchiveDataReady then asks for the
  // clip; in file mode both are dealt with right here.
  if (ArchiveMode()) {
    StartRoutine(GetVideoData(currentVideo->bookmarkname_url, currentVideo->bookPOIName_url, [self] {
      if (self) self->OnArchiveDataReady();
    }));
    return;
  }
  ParseResult<VideoData> data = currentVideo->GetVideoData();
  if (!data) {
    FailStoredVideo("the bookmark or point-of-interest file cannot be read: " + data.error);
    return;
  }
  // Update does nothing while videoData is empty, so it is filled only once parsing has succeeded.
  videoData = std::move(*data.value);
  Invoke(kPauseFrameSeconds, [self] {
    if (self) self->CloseInitialframe();
  });
  if (eng::VideoPlayer360* player = Player())
    player->LoadVideo(DownloadManager::LocalPath(currentVideo->videoName_url), true);
}

void ExperienceFlow::OnArchiveDataReady() {
  eng::Log::Info("CALBBACK");
  eng::Ref<ExperienceFlow> self(this);
  if (videoPlayerCtrl)
    videoPlayerCtrl->RegisterOnEndEvent([self] {
      eng::Log::Info(fixed::kRegisterEndEventLog);
      if (self) self->OpenEndPage();
    });
  // The clip is requested only after the bookmark data is in place. The pause-frame delay starts
  // when the clip arrives, so slow loading does not use up that second.
  StartRoutine(GetVideo([self](const eng::VideoClip* clip, bool play) {
    if (!self) return;
    self->LoadClip(self->Player(), clip, play);
    self->Invoke(kPauseFrameSeconds, [self] {
      if (self) self->CloseInitialframe();
    });
  }));
}

// Shared by the first load and the low quality retry, which passes the player that reported the
// error.
void ExperienceFlow::LoadClip(eng::VideoPlayer360* player, const eng::VideoClip* clip, bool play) {
  if (player) player->LoadClip(clip, play);
  videoHasStarted = true;
}

// The names are taken by value because the routine outlives the call that started it. The files
// load one after the other, and the callback runs only when both have been parsed.
eng::Routine ExperienceFlow::GetVideoData(std::string file1, std::string file2, std::function<void()> callback) {
  co_await eng::EndOfFrame();
  eng::AssetArchive* archive = currentVideo ? currentVideo->dataBundle() : nullptr;
  std::shared_ptr<eng::AssetRequest> first = LoadAsset(archive, file1);
  eng::Log::Info("Exctracting File: " + file1);
  co_await eng::Until([&first] { return first->IsDone(); });
  // Asked for again after the wait, as the entry's archive may have changed in the meantime.
  archive = currentVideo ? currentVideo->dataBundle() : nullptr;
  std::shared_ptr<eng::AssetRequest> second = LoadAsset(archive, file2);
  eng::Log::Info("Exctracting File: " + file2);
  co_await eng::Until([&second] { return second->IsDone(); });
  std::optional<std::string> bookmarks = TextOf(*first);
  co_await eng::EndOfFrame();
  std::optional<std::string> pois = TextOf(*second);
  co_await eng::EndOfFrame();
  // Each missing file is logged by name before Create judges the pair, so the log shows which one
  // caused a failure.
  if (!bookmarks) eng::Log::Error("Fail Extracting file1 =" + file1);
  if (!bookmarks && !first->Error().empty()) eng::Log::Error(first->Error());
  if (!pois) eng::Log::Error("Fail Extracting file2 =" + file2);
  if (!pois && !second->Error().empty()) eng::Log::Error(second->Error());
  ParseResult<VideoData> data = VideoData::Create(std::move(bookmarks), std::move(pois));
  if (!data) {
    eng::Log::Error("The video's bookmarks and points of interest cannot be read: " + data.error);
    // As in file mode: the trainee is told, and the menu offers the download again.
    FailStoredVideo("the bookmark or point-of-interest file cannot be read: " + data.error);
    co_return;
  }
  videoData = std::move(*data.value);
  // One half of the gate at the top of Update; LoadStoredClip sets the other half.
  isBundleTextFileLoaded = true;
  if (callback) callback();
}

eng::Routine ExperienceFlow::GetVideo(ClipCallback callBack) {
  eng::Log::Warn(" *** trying load HIGH quality video ***");
  return LoadStoredClip(currentVideo ? currentVideo->videoName_url : std::string(), std::move(callBack));
}

eng::Routine ExperienceFlow::GetLowQualityVideo(ClipCallback callBack) {
  eng::Log::Warn(" *** trying load LOW quality video ***");
  return LoadStoredClip(currentVideo ? currentVideo->LowQualityVideoName() : std::string(), std::move(callBack));
}

// The clip keeps the entry's own video name, whichever copy was loaded.
eng::Routine ExperienceFlow::LoadStoredClip(std::string asset, ClipCallback callBack) {
  co_await eng::EndOfFrame();
  const std::string name = currentVideo ? currentVideo->videoName_url : std::string();
  std::shared_ptr<eng::AssetRequest> request = LoadAsset(currentVideo ? currentVideo->dataBundle() : nullptr, asset);
  // The lambda refers to a local of this routine, which stays alive in the routine's frame across
  // the wait.
  co_await eng::Until([&request] { return request->IsDone(); });
  std::optional<eng::VideoClip> clip = ClipOf(*request, name);
  if (!clip && !request->Error().empty()) eng::Log::Error(request->Error());
  // The pointer leads to a local of this routine: the callback must use the clip during the call
  // and not keep the address. Null reports that no clip was loaded.
  callBack(clip ? &*clip : nullptr, true);
  // Says that the attempt is over, not that it succeeded. It is set after the callback, so Update
  // does not act before the clip has been handed on.
  isBundleVideoFileLoaded = true;
}

// ---- player errors --------------------------------------------------------

void ExperienceFlow::SubscribeVideoErrors() {
  eng::VideoPlayer360* player = Player();
  if (!player) return;
  // Registered under this flow as the key, which OnDestroy uses to remove it.
  player->errorReceived.Add(this,
                            [self = eng::Ref<ExperienceFlow>(this)](eng::VideoPlayer360* p, const std::string& e) {
                              if (self) self->OnVideoErrorEncounter(p, e);
                            });
}

void ExperienceFlow::OnVideoErrorEncounter(eng::VideoPlayer360* player, const std::string& error) {
  if (!ArchiveMode()) {
    // No other copy to fall back to: the stored files go, so that the menu
    // offers the download again.
    FailStoredVideo(error);
    return;
  }
  // The low quality copy was the last resort, so a second error ends the run with the pop-up.
  if (isLowQualityClip) {
    OpenNoVideoPopUp();
    eng::Log::Error("*** VIDEO FAIL Problem With video: " + error + " ***");
    return;
  }
  eng::Log::Warn("Problem With video: " + error);
  // Set before the load begins: another error that arrives while the copy is still loading counts
  // as the final one and starts no second retry.
  isLowQualityClip = true;
  // A Ref and not the bare pointer, because the clip arrives some frames later and the player may
  // be gone by then.
  eng::Ref<eng::VideoPlayer360> reporting(player);
  StartRoutine(
      GetLowQualityVideo([self = eng::Ref<ExperienceFlow>(this), reporting](const eng::VideoClip* clip, bool play) {
        if (self) self->LoadClip(reporting.get(), clip, play);
      }));
}

// Serves player errors in file mode and unreadable bookmark data in both modes. The pop-up comes
// first, so the trainee is told even when there is no entry or download manager to remove files
// with.
void ExperienceFlow::FailStoredVideo(const std::string& error) {
  OpenNoVideoPopUp();
  eng::Log::Error("*** VIDEO FAIL Problem With video: " + error + " ***");
  if (!currentVideo) return;
  if (DownloadManager* downloads = wiring.content.get()) {
    eng::Log::Warn("Stored files of " + currentVideo->videoName_url + " removed: the video cannot be played");
    downloads->Deletevideo(*currentVideo);
  }
}

void ExperienceFlow::OpenNoVideoPopUp() {
  OpenOneButtonPopUp("P_POPUP_NOVIDEO_TITLE", fixed::kNoVideoDescriptionKey, "", ReturnToMenu, PageT::none, false,
                     ImageName::none);
}

// ---- pause frame and playback ----------------------------------------------

void ExperienceFlow::SetSaturation(float value) {
  if (renderer && renderer->material) renderer->material->SetFloat(kSaturation, value);
}

void ExperienceFlow::CloseInitialframe() {
  // An early bookmark, or a pause, may already hold the video: it stays grey.
  if (!quest && !isFlowPaused && !CheckCurrentBookmark(videoTimer)) SetSaturation(1);
  // The surface is hidden in either case; PlayVideo and PauseVideo go on setting the saturation of
  // its material.
  if (renderer) renderer->object().SetActive(false);
}

void ExperienceFlow::PlayVideo() {
  SetSaturation(1);
  if (videoPlayerCtrl) videoPlayerCtrl->PlayVideo();
}

void ExperienceFlow::PauseVideo() {
  if (videoPlayerCtrl) videoPlayerCtrl->PauseVideo();
  SetSaturation(0);
}

void ExperienceFlow::PlayVideoWithControl() {
  // An open question keeps the video stopped, whoever asks for playback. The answer routines
  // therefore have to reset quest before they call this.
  if (i && i->quest) return;
  PlayVideo();
}

eng::VideoPlayer360* ExperienceFlow::Player() const { return videoPlayerCtrl ? videoPlayerCtrl->Player() : nullptr; }

void ExperienceFlow::ShowArrowIndicator(bool value) {
  if (arrowIndicator) arrowIndicator->SetActive(value);
}

// ---- per frame ------------------------------------------------------------

void ExperienceFlow::Update() {
  // In archive mode nothing runs until both the texts and the clip attempt are finished.
  if (ArchiveMode() && (!isBundleVideoFileLoaded || !isBundleTextFileLoaded)) return;
  if (isFlowPaused || !videoData) return;
  eng::VideoPlayer360* player = Player();
  if (!player) return;
  videoTimer = player->time();
  const bool playing = videoPlayerCtrl->isVideoPlaying();
  // The flag is not reset, so videoStarted fires once per flow and not again after a pause or a
  // question.
  if (playing && !videoSeenPlaying_) {
    videoSeenPlaying_ = true;
    videoStarted.Invoke();
  }
  // The test for playing prevents a second hold: the first one pauses the video, while the
  // bookmark stays due until it is answered.
  if (CheckCurrentBookmark(videoTimer) && playing && !quest) StartOnBookMarkEncounter();
  PointOfInterestManager* poi = PointOfInterestManager::i.get();
  // The bookmark's hold has paused the video in this same frame.
  if (!videoPlayerCtrl->isVideoPlaying() || quest) {
    if (poi) poi->isActive = false;
    return;
  }
  FollowPointsOfInterest();
}

void ExperienceFlow::FollowPointsOfInterest() {
  PointOfInterestManager* poi = PointOfInterestManager::i.get();
  if (!poi) return;
  for (const PointOfInterest& p : videoData->getpois()) {
    // The first match wins and both ends are exclusive: a point from 10 to 15 is followed at 12,
    // but not at exactly 10 or 15.
    if (double(p.startingTime) < videoTimer && videoTimer < double(p.endTime)) {
      poi->setupTarget(p.TargetPosition());
      poi->isActive = true;
      return;
    }
    poi->isActive = false;
  }
}

bool ExperienceFlow::CheckCurrentBookmark(double t) const {
  if (!videoData) return false;
  const auto& bookmarks = videoData->getBookMarks();
  // Only the bookmark at currentBookmark is looked at, so they are asked in list order. After the
  // last answer the index equals the size and nothing is due any more.
  if (bookmarks.empty() || currentBookmark < 0 || size_t(currentBookmark) >= bookmarks.size()) return false;
  const Bookmark& b = bookmarks[size_t(currentBookmark)];
  // With TimePosition 30 and TimeOffset 2 the bookmark is due from 32 on. It stays due for later
  // times too, so a frame that skips past 32 does not miss it.
  return !b.isExecuted && t >= b.TimePosition + b.TimeOffset;
}

// ---- questions ------------------------------------------------------------

void ExperienceFlow::StartOnBookMarkEncounter() { StartRoutine(OnBookMarkEncounter()); }

eng::Routine ExperienceFlow::OnBookMarkEncounter() {
  if (isFlowPaused) co_return;
  // A count and not the flag, because a pause and resume within the hold leave isFlowPaused false
  // again, while the count has gone from, say, 3 to 4.
  const uint64_t pausesBefore = pauseCount_;
  PauseVideo();
  if (InViewer()) ShowArrowIndicator(true);
  co_await eng::Seconds(kBookmarkHoldSeconds);
  // Paused during the hold: the video has played on since (or will), and the
  // bookmark, still due, starts a hold of its own.
  if (pauseCount_ != pausesBefore) co_return;
  OpenQuestion();
}

void ExperienceFlow::OpenQuestion() {
  // Checked again because the hold has let time pass since Update found the bookmark due.
  if (isFlowPaused || quest || !CheckCurrentBookmark(videoTimer)) return;
  IInteractive* page = InteractiveI(PageT::Question);
  eng::Object* pageObject = page ? page->GetObject() : nullptr;
  Page_Question* question = pageObject ? pageObject->GetComponent<Page_Question>() : nullptr;
  if (!question) return;
  // From here on Update starts no hold and PlayVideoWithControl refuses to play, until an answer
  // routine resets it.
  quest = question;
  eng::Ref<ExperienceFlow> self(this);
  // The same page can serve one question after another, so the listener is added only when the
  // page differs from the last one. Otherwise the third question's answer would be reported three
  // times.
  if (answersHeard_.get() != question) {
    answersHeard_ = question;
    question->answerChosen.AddListener([self](int32_t response) {
      // The index is read when the answer comes, so the page has to announce it before an answer
      // routine moves currentBookmark on.
      if (self && self->quest) self->questionAnswered.Invoke(self->currentBookmark, response);
    });
  }
  // The first function is for the wrong answer and the second for the right one.
  question->PopulateQuestion(
      [self] {
        if (self) self->OnWrongAnswer();
      },
      [self] {
        if (self) self->OnRightAnswer();
      },
      videoData->getBookMarks()[size_t(currentBookmark)]);
  eng::Ref<Page_Question> opened(question);
  // The index is copied now, so questionShown names the bookmark this page was opened for,
  // whenever the switch calls back.
  SwitchPage(PageT::Question, [opened, self, shown = currentBookmark] {
    if (opened) opened->StartTimer();
    if (self) self->questionShown.Invoke(shown);
  });
  AudioManager::PlayAudioClip(SoundNameT::QuestionTimer);
}

void ExperienceFlow::OnRightAnswer() { StartRoutine(RightAnswerFeedback()); }
void ExperienceFlow::OnWrongAnswer() { StartRoutine(WrongAnswerFeedback()); }
// Takes the same path as a right answer, so it adds to correctAnswer and moves on to the next
// bookmark.
void ExperienceFlow::CheatQuestion() { StartRoutine(RightAnswerFeedback()); }

eng::Routine ExperienceFlow::RightAnswerFeedback() {
  AudioManager::StopAudioClip(SoundNameT::QuestionTimer);
  if (InViewer()) ShowArrowIndicator(false);
  SwitchPage(PageT::Empty);
  correctAnswer += 1;
  // Moved on before quest is cleared and the video plays; otherwise the same bookmark would still
  // be due and Update would ask it again.
  currentBookmark += 1;
  co_await eng::EndOfFrame();
  quest.reset();
  // Paused meanwhile: resuming the flow plays the video.
  if (!isFlowPaused) PlayVideoWithControl();
}

eng::Routine ExperienceFlow::WrongAnswerFeedback() {
  AudioManager::StopAudioClip(SoundNameT::QuestionTimer);
  if (InViewer()) ShowArrowIndicator(false);
  SwitchPage(PageT::Empty);
  currentBookmark += 1;
  // quest stays set during this wait, which keeps the video stopped and Update from starting
  // another hold.
  co_await eng::Seconds(kWrongAnswerResumeSeconds);
  quest.reset();
  if (!isFlowPaused) PlayVideoWithControl();
}

// ---- pause and resume -----------------------------------------------------

void ExperienceFlow::PauseFlow() {
  ExperienceFlow* self = i.get();
  if (!self) return;
  // Noted before the flag is overwritten: a repeated pause still adds to pauseCount_ but is not
  // announced again.
  const bool changed = !self->isFlowPaused;
  self->isFlowPaused = true;
  self->pauseCount_ += 1;
  self->PauseVideo();
  if (Page_Question* q = self->quest.get()) {
    q->SetPaused(true);
    AudioManager::StopAudioClip(SoundNameT::QuestionTimer);
  }
  if (changed) self->pauseChanged.Invoke(true);
}

void ExperienceFlow::playFlow() {
  ExperienceFlow* self = i.get();
  if (!self) return;
  const bool changed = self->isFlowPaused;
  self->isFlowPaused = false;
  // With a question open this leaves the video stopped, and only the question's own timer goes on
  // below.
  self->PlayVideoWithControl();
  if (Page_Question* q = self->quest.get()) {
    q->SetPaused(false);
    // The timer sound belongs to a question still waiting for its answer.
    if (q->IsTimerGo) AudioManager::PlayAudioClip(SoundNameT::QuestionTimer);
  }
  if (changed) self->pauseChanged.Invoke(false);
}

// currentVideo tells a run under way from one still at its pop-ups. The first is paused now and
// resumed by the returned action; the second is started by it.
std::function<void()> ExperienceFlow::WaitForViewerNotice() {
  // The run is under way once its video entry is taken.
  if (currentVideo) PauseFlow();
  return [self = eng::Ref<ExperienceFlow>(this)] {
    if (!self) return;
    // Tested when the notice is closed, not when the action was made.
    if (self->currentVideo)
      playFlow();
    else
      self->StartExperience();
  };
}

// ---- the end --------------------------------------------------------------

void ExperienceFlow::OpenEndPage() {
  eng::Log::Info("OPEN END PAGE()1");
  if (PointOfInterestManager* poi = PointOfInterestManager::i.get()) poi->isActive = true;
  IInteractive* page = SwitchPage(PageT::EndGame);
  SwitchCanvasRoot(CanvasRoots, false);
  eng::Log::Info("OPEN END PAGE()2");
  eng::Object* pageObject = page ? page->GetObject() : nullptr;
  if (Page_EndGame* end = pageObject ? pageObject->GetComponent<Page_EndGame>() : nullptr) end->Populate(InitFinal());
  if (currentVideo) currentVideo->CloseBundle();
  // Without video data the event reports 0 bookmarks, the same count that InitFinal rates with.
  runEnded.Invoke(correctAnswer, videoData ? videoData->getBookMarks().size() : 0);
}

EndGameTexts ExperienceFlow::InitFinal() const {
  return Rating(wiring.Scenario(), correctAnswer, videoData ? videoData->getBookMarks().size() : 0, goodRatingLevel);
}

// Both counts become floats before the division; as integers 3 / 4 would give 0 instead of 75.
float RightAnswerShare(int32_t correctAnswers, size_t bookmarks) {
  // No bookmark asked nothing: that is no right answer, not a division by zero.
  return bookmarks == 0 ? 0.0f : float(correctAnswers) / float(bookmarks) * 100.0f;
}

// Rounds the share down and picks the texts from it. With a good level of 90, 15 of 16 (93.75) is
// good, 7 of 8 (87.5) is medium and shown as 87%, and 5 of 8 (62.5) is bad.
EndGameTexts Rating(ScenarioT scenario, int32_t correctAnswers, size_t bookmarks, int goodLevel) {
  const float share = RightAnswerShare(correctAnswers, bookmarks);
  const int level = int(std::floor(share));
  EndGameTexts rating;
  rating.s3 = std::to_string(int(share)) + "%";
  // Good is tested first, so a pass level below 70 still holds: with 60, a share of 65 is good and
  // not bad.
  const bool good = level >= goodLevel, bad = !good && level < 70;
  switch (scenario) {
    case ScenarioT::ExtraOspedaliero:
      rating.s1 = good  ? "PERFORMANCE_EXTRAOSPEDALE_GOOD_TITLE"
                  : bad ? "PERFORMANCE_EXTRAOSPEDALE_BAD_TITLE"
                        : "PERFORMANCE_EXTRAOSPEDALE_MEDIUM_TITLE";
      rating.s2 = good  ? "PERFORMANCE_EXTRAOSPEDALE_GOOD_TEXT"
                  : bad ? "PERFORMANCE_EXTRAOSPEDALE_BAD_TEXT"
                        : "PERFORMANCE_OSPEDALE_MEDIUM_TEXT";
      break;
    case ScenarioT::Pediatrico:
      rating.s1 = good  ? "PERFORMANCE_SCUOLA_GOOD_TITLE"
                  : bad ? "PERFORMANCE_SCUOLA_BAD_TITLE"
                        : "PERFORMANCE_SCUOLA_MEDIUM_TITLE";
      rating.s2 = good  ? "PERFORMANCE_SCUOLA_GOOD_TEXT"
                  : bad ? "PERFORMANCE_SCUOLA_BAD_TEXT"
                        : "PERFORMANCE_SCUOLA_MEDIUM_TEXT";
      break;
    // Another scenario gets no title or description key, only the percentage.
    default: break;
  }
  return rating;
}

void ExperienceFlow::OnDestroy() {
  if (eng::VideoPlayer360* player = Player()) player->errorReceived.Remove(this);
  if (currentVideo) currentVideo->CloseBundle();
  // A surplus flow destroyed by Singleton also comes through here and must not clear the reference
  // to the live one.
  if (i.get() == this) i.reset();
}

}  // namespace aed
