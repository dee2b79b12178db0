#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/scenes/popup_scene_parts.h"
#include "base/date_text.h"
#include "content/download_manager.h"
#include "engine/prefs.h"
#include "flow/basic_page.h"
#include "flow/page_popup_one_button.h"
#include "platform/curl/curl_http_client.h"
#include "platform/zip/zip_asset_archive.h"
#include "platform/zip/zip_writer.h"
#include "support/app_fixture.h"
#include "support/loopback_server.h"

namespace aed::dltest {

using testsupport::ContentServer;
using testsupport::Pattern;
using testsupport::ReadFile;
using testsupport::ServedFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

inline const char* kBookmarks = "safety,5.5,Q_SAFETY,A_SAFE,A_UNSAFE,1\nshock,20,Q_CLEAR,A_CLEAR,A_TOUCH,1\n";
inline const char* kPois = "aed_1_4_0_0_2\npads_6_9_1_0_1\n";

// The application manager with the content client on its object, a flow
// manager with the AED page and both pop-ups, the real curl client and zip
// reader, a data folder of its own and a content server, on the virtual clock.
// The content server outlives the engine whose requests talk to it.
struct ServedContent {
  ContentServer server;
};

class DownloadFixture : public ServedContent, public testsupport::AppFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    engine.Install(std::make_unique<plat::CurlHttpClient>());
    engine.Install(std::make_unique<plat::ZipArchiveOpener>());
    // A fresh check date keeps the start-up version check out of these runs.
    engine.prefs().SetString("LastUpdate", FormatLocalDateTime(std::time(nullptr)));
    device().freeMegabytes = 100000;

    eng::Object* holder = engine.CreateObject("MainManager");
    AddMainManager(holder);
    downloads = holder->AddComponent<DownloadManager>();
    downloads->session = main;
    main->downloads = downloads;
    downloads->serverUrl = server.BaseUrl();
    downloads->storagePathFolderName = "videos";
    VideoDataToSelect v;
    v.bundleName_url = "zoll_en.zip";
    v.videoName_url = "zoll_en.mp4";
    v.bookmarkname_url = "zoll_en_bookmarks.txt";
    v.bookPOIName_url = "zoll_en_poi.txt";
    v.experienceFilter = filter;
    downloads->DBvideo.push_back(v);

    AddFlow();
    AddPages();
    scenes::MakePopups(engine, Run(), {mobileRoot, vrRoot}, engine.CreateObject("Pages"));
    engine.Tick(1.0 / 60);
    flow->SwitchPage(PageT::SceneSelector);
    popup = dynamic_cast<Page_PopUpOneButton*>(Manager_Flow_Base::PageI(PageT::Popup_OneButton));
    ASSERT_NE(popup, nullptr);
  }

  // The pages the downloads report to: plain ones unless a test needs the real.
  virtual void AddPages() {
    AddPage(PageT::SceneSelector);
    AddPage(PageT::DaeSelector);
  }

  const VideoDataToSelect& entry() const { return downloads->DBvideo.front(); }
  std::string Stored(const std::string& name) const { return dataDir.At("videos/" + name); }
  bool Exists(const std::string& name) const { return fs::exists(Stored(name)); }
  // The four files of the entry and any ".part" left beside them.
  std::vector<std::string> StoreContents() const {
    // Lists everything in the folder. A missing folder gives an empty list, the same as an empty
    // folder.
    std::vector<std::string> names;
    if (fs::exists(dataDir.At("videos")))
      for (const auto& e : fs::directory_iterator(dataDir.At("videos"))) names.push_back(e.path().filename().string());
    // A directory is read in no particular order, so the names are sorted; expected lists must be
    // written in sorted order as well.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The entry's archive as the content tools pack it.
  std::string MakeArchive() {
    // The sources and the archive lie outside the videos folder, so packing does not show up in
    // StoreContents. The source files stay there and can be packed again in another selection.
    const std::string src = dataDir.At("src/");
    WriteFile(src + "video", video);
    WriteFile(src + "low", low);
    WriteFile(src + "marks", kBookmarks);
    WriteFile(src + "pois", kPois);
    const std::string path = dataDir.At("src/archive.zip");
    std::string error;
    EXPECT_TRUE(plat::WriteZipArchive(path,
                                      {{entry().videoName_url, src + "video"},
                                       {entry().LowQualityVideoName(), src + "low"},
                                       {entry().bookmarkname_url, src + "marks"},
                                       {entry().bookPOIName_url, src + "pois"}},
                                      &error))
        << error;
    return ReadFile(path);
  }

  // Serving a name again replaces its answer, which lets a test repeat a download with a different
  // outcome.
  void Serve(const std::string& name, ServedFile file) { server.Put("/" + name, std::move(file)); }
  // Covers the file-by-file download alone; the archive has to be served separately. The parameter
  // hides the member of the same name.
  void ServeEntry(const std::string& video) {
    Serve(entry().videoName_url, {video});
    Serve(entry().bookmarkname_url, {kBookmarks});
    Serve(entry().bookPOIName_url, {kPois});
  }

  // Frames of 1/60 s with the client polled in each, until `done` holds or
  // `limit` seconds of real time have gone.
  bool RunUntil(const std::function<bool()>& done, double limit = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    // The condition is tested first, so one that already holds returns true without running a
    // frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.Tick(1.0 / 60);
      // Gives the server time to send. The engine moves on by 1/60 s however long the pass really
      // took, so engine time and real time drift apart.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool DownloadRunning() { return engine.routines().IsRunning(downloads->downloadRoutine); }
  bool RunDownload(double limit = 20) {
    // Also true at once when no download was started, so a test of a refused start has to look at
    // DownloadRunning itself.
    return RunUntil([&] { return !DownloadRunning(); }, limit);
  }

  // Counts, not flags, so a callback that runs twice is noticed.
  void StartDownload() {
    MainManager::StartDownload(
        filter, [&](float percent) { progress.push_back(percent); }, [&] { ++completed; }, [&] { ++failed; });
  }

  bool PopUpOpen() {
    eng::Object* o = engine.Find("Canvas_MO/Page_PopUpOneButton");
    return o && o->activeInHierarchy();
  }
  std::string PopUpLabel(const std::string& part) {
    eng::Object* o = engine.Find("Canvas_MO/Page_PopUpOneButton/panel/" + part);
    // A missing label yields a text that no expectation matches, so the comparison fails with the
    // part's name in its message.
    return o ? o->GetComponent<eng::RichTextLabel>()->text : "<no " + part + ">";
  }
  std::string PopUpTitle() { return PopUpLabel("titleErrorBox/text"); }
  std::string PopUpDescription() { return PopUpLabel("description"); }

  std::vector<std::string> Seen() const { return server.Seen(); }
  // Matches the whole entry: a GET with a Range part is a different request from the plain GET of
  // the same file.
  bool SeenRequest(const std::string& request) const {
    const std::vector<std::string> seen = Seen();
    return std::find(seen.begin(), seen.end(), request) != seen.end();
  }

  VideoFilter filter{ScenarioT::ExtraOspedaliero, DaeT::Zoll, LanguageT::en};
  DownloadManager* downloads = nullptr;
  Page_PopUpOneButton* popup = nullptr;
  std::vector<float> progress;
  int completed = 0;
  int failed = 0;
  // The two clips differ in length, so mixing them up in an archive cannot go unnoticed.
  const std::string video = Pattern(700 * 1024);
  const std::string low = Pattern(90 * 1024);

 private:
  // One page gets two root objects of the same name, one under the mobile root and one under the
  // VR root.
  void AddPage(PageT id) {
    const std::string name = "Page_" + ToString(id);
    Make<BasicPage>(name, [&](BasicPage& page) {
      page.pageName = id;
      page.roots = DoubleObject(engine.CreateObject(name, mobileRoot), engine.CreateObject(name, vrRoot));
    });
  }
};

}  // namespace aed::dltest
