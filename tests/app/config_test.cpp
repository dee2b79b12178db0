// Covers src/app/config.cpp.
#include "app/config.h"

#include <gtest/gtest.h>

#include "app/data_folders.h"
#include "support/temp_dir.h"

namespace aed {
namespace {

TEST(AppConfigTest, InstalledFileLoadsWithTwelveEntries) {
  std::string error;
  auto c = LoadAppConfig(DefaultConfigPath(), &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->serverUrl, "http://127.0.0.1:8360/");
  EXPECT_EQ(c->storagePathFolderName, "videos");
  EXPECT_FALSE(c->UseBundleSys);
  EXPECT_FLOAT_EQ(c->reticleWaitTime, 2.0f);
  ASSERT_EQ(c->DBvideo.size(), 12u);
  const VideoEntryConfig& first = c->DBvideo.front();
  EXPECT_EQ(first.videoName_url, "ExtraOspedaliero_Zoll_it.mp4");
  EXPECT_EQ(first.bundleName_url, "ExtraOspedaliero_Zoll_it.zip");
  EXPECT_EQ(first.scenario, "ExtraOspedaliero");
  EXPECT_EQ(first.dae, "Zoll");
  EXPECT_EQ(first.language, "it");
}

TEST(AppConfigTest, LeftOutKeysKeepDefaults) {
  std::string error;
  auto c = ParseAppConfig(R"({"fadeTime": 0.5})", "x.json", &error);
  ASSERT_TRUE(c) << error;
  EXPECT_FLOAT_EQ(c->fadeTime, 0.5f);
  EXPECT_FLOAT_EQ(c->stayTime, 1.0f);
  EXPECT_TRUE(c->DBvideo.empty());
}

TEST(AppConfigTest, MissingFileNamesTheFile) {
  std::string error;
  EXPECT_FALSE(LoadAppConfig("/nonexistent/aed360.json", &error));
  EXPECT_EQ(error, "/nonexistent/aed360.json: configuration file not found");
}

struct BadConfig {
  const char* json;
  const char* problem;  // part of the message
};

class BadConfigTest : public testing::TestWithParam<BadConfig> {};

TEST_P(BadConfigTest, IsAnErrorNamingFileAndProblem) {
  std::string error;
  EXPECT_FALSE(ParseAppConfig(GetParam().json, "cfg.json", &error));
  EXPECT_EQ(error.rfind("cfg.json: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
}

#define ENTRY_BUT(field)                     \
  R"({"DBvideo":[{"videoName_url":"a.mp4",)" \
  R"("bookmarkname_url":"a_b.txt","bookPOIName_url":"a_p.txt","bundleName_url":"a.zip",)" field "}]}"

INSTANTIATE_TEST_SUITE_P(
    Cases, BadConfigTest,
    testing::Values(
        BadConfig{"{\"serverUrl\": ", "not valid JSON"}, BadConfig{"", "not valid JSON"},
        BadConfig{"[1]", "top level must be an object"},
        BadConfig{R"({"serverurl": "http://x/"})", "unknown key \"serverurl\""},
        BadConfig{R"({"serverUrl": 5})", "\"serverUrl\" must be a text"},
        BadConfig{R"({"serverUrl": "http://x"})", "must end with \"/\""},
        BadConfig{R"({"serverUrl": "ftp://x/"})", "must start with http"},
        BadConfig{R"({"serverUrl": "http://trainer:s3cret@x/"})", "must not hold a user name or password"},
        BadConfig{R"({"UseBundleSys": "yes"})", "\"UseBundleSys\" must be true or false"},
        BadConfig{R"({"fadeTime": -1})", "\"fadeTime\" must be between"},
        BadConfig{R"({"storagePathFolderName": "../x"})", "must not contain \"..\""},
        BadConfig{R"({"storagePathFolderName": "/tmp"})", "relative folder name"},
        BadConfig{R"({"storagePathFolderName": "videos/../../x"})", "must not contain \"..\""},
        BadConfig{R"({"storagePathFolderName": ".."})", "must not contain \"..\""},
        BadConfig{R"({"storagePathFolderName": "videos\u0000/../../../etc"})", "must not contain a NUL character"},
        BadConfig{R"({"storagePathFolderName": "\u0000"})", "must not contain a NUL character"},
        BadConfig{R"({"storagePathFolderName": ""})", "must not be empty"},
        BadConfig{R"({"storagePathFolderName": "."})", "a folder of its own inside the data folder"},
        BadConfig{R"({"storagePathFolderName": "./"})", "a folder of its own inside the data folder"},
        BadConfig{R"({"storagePathFolderName": ".//."})", "a folder of its own inside the data folder"},
        BadConfig{R"({"storagePathFolderName": "videos/.."})", "must not contain \"..\""},
        BadConfig{R"({"storagePathFolderName": "./records"})", "must not be \"records\""},
        BadConfig{R"({"storagePathFolderName": "records/videos"})", "must not be \"records\""},
        BadConfig{R"({"storagePathFolderName": "prefs.json"})", "must not be \"prefs.json\""},
        BadConfig{
            R"({"DBvideo":[{"videoName_url":"a.mp4","bookmarkname_url":"./version.txt","bookPOIName_url":"a_p.txt",)"
            R"("bundleName_url":"a.zip","scenario":"Pediatrico","dae":"Zoll","language":"en"}]})",
            "\"bookmarkname_url\" must not be \"version.txt\""},
        BadConfig{R"({"DBvideo":[{"videoName_url":"../a.mp4","bookmarkname_url":"a_b.txt","bookPOIName_url":"a_p.txt",)"
                  R"("bundleName_url":"a.zip","scenario":"Pediatrico","dae":"Zoll","language":"en"}]})",
                  "\"videoName_url\" must be a relative name inside the storage folder"},
        BadConfig{R"({"DBvideo": {}})", "\"DBvideo\" must be a list"},
        BadConfig{R"({"DBvideo": [{"videoName_url": "a.mp4"}]})", "DBvideo[0]: missing \"bookmarkname_url\""},
        BadConfig{
            ENTRY_BUT(R"("lowQualityVideoName_url":"a-low.mp4","scenario":"Pediatrico","dae":"Zoll","language":"it")"),
            "DBvideo[0]: \"lowQualityVideoName_url\" must be \"a_low.mp4\", the name formed from \"videoName_url\""},
        BadConfig{ENTRY_BUT(R"("scenario":"Nope","dae":"Zoll","language":"it")"),
                  "DBvideo[0]: unknown scenario \"Nope\""},
        BadConfig{ENTRY_BUT(R"("scenario":"Pediatrico","dae":"none","language":"it")"), "unknown AED model \"none\""},
        BadConfig{ENTRY_BUT(R"("scenario":"Pediatrico","dae":"Zoll","language":"de")"), "unknown language \"de\""},
        BadConfig{R"({"records": []})", "records: must be an object"},
        BadConfig{R"({"records": {"endPoint": "http://x/"}})", "records: unknown key \"endPoint\""},
        BadConfig{R"({"records": {"endpoint": "ftp://lrs/xapi"}})", "\"endpoint\" must start with http"},
        // Credentials in the address would be logged with it.
        BadConfig{R"({"records": {"endpoint": "http://u:secret@lrs/xapi"}})", "must not hold a user name or password"},
        BadConfig{R"({"records": {"activityBase": "http://"}})", "\"activityBase\" must name a host"},
        // Paths are appended to the store's address, and a key in a query would be logged.
        BadConfig{R"({"records": {"endpoint": "https://lrs/xapi?key=secret"}})",
                  "must not hold a query (?) or a fragment (#)"},
        BadConfig{R"({"records": {"activityBase": "http://a/b#c"}})", "must not hold a query (?) or a fragment (#)"},
        BadConfig{R"({"records": {"homePage": "http://a b/"}})", "\"homePage\" must not contain spaces"},
        BadConfig{R"({"records": {"learnerMbox": "trainee@example.org"}})", "\"learnerMbox\" must be \"mailto:\""},
        BadConfig{R"({"records": {"passThreshold": 101}})", "\"passThreshold\" must be a whole number from 0 to 100"},
        BadConfig{R"({"records": {"passThreshold": 89.5}})", "\"passThreshold\" must be a whole number"}));

TEST(AppConfigTest, RecordsKeysLeftOutKeepDefaultsAndAddressesLoseTheirTrailingSlash) {
  std::string error;
  auto none = ParseAppConfig("{}", "x.json", &error);
  ASSERT_TRUE(none) << error;
  EXPECT_EQ(none->records.activityBase, "http://aed360.example/activities");
  EXPECT_EQ(none->records.passThreshold, 90);
  EXPECT_EQ(none->records.endpoint, "");
  auto some = ParseAppConfig(R"({"records": {"endpoint": "https://lrs.example.org/xapi/", "activityBase":
      "http://trainer.example.org/aed//", "learnerMbox": "mailto:t@example.org", "passThreshold": 70,
      "username": "u", "password": "p"}})",
                             "x.json", &error);
  ASSERT_TRUE(some) << error;
  EXPECT_EQ(some->records.endpoint, "https://lrs.example.org/xapi");
  EXPECT_EQ(some->records.activityBase, "http://trainer.example.org/aed");
  EXPECT_EQ(some->records.learnerMbox, "mailto:t@example.org");
  EXPECT_EQ(some->records.passThreshold, 70);
  EXPECT_EQ(some->records.username, "u");
  EXPECT_EQ(some->records.password, "p");
}

// Files written before the low-quality name was formed from the video's still load.
TEST(AppConfigTest, AnEntryMayStillSpellOutTheFormedLowQualityName) {
  std::string error;
  auto c = ParseAppConfig(
      ENTRY_BUT(R"("lowQualityVideoName_url":"a_low.mp4","scenario":"Pediatrico","dae":"Zoll","language":"it")"),
      "x.json", &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->DBvideo.at(0).videoName_url, "a.mp4");
}

}  // namespace
}  // namespace aed

namespace aed {
namespace {

TEST(AppConfigTest, ViewerProfileLeftOutIsTheDefaultAndKeysLeftOutKeepItsValues) {
  std::string error;
  auto none = ParseAppConfig("{}", "x.json", &error);
  ASSERT_TRUE(none) << error;
  EXPECT_EQ(none->viewerProfile, eng::ViewerProfile{});
  EXPECT_EQ(none->viewerProfileError, "");

  auto some = ParseAppConfig(R"({"viewerProfile": {"fieldOfView": 80, "k1": 0.2, "k2": 0.1,
      "interpupillaryDistance": 0.06}})",
                             "x.json", &error);
  ASSERT_TRUE(some) << error;
  EXPECT_EQ(some->viewerProfileError, "");
  EXPECT_FLOAT_EQ(some->viewerProfile.fieldOfView, 80);
  EXPECT_FLOAT_EQ(some->viewerProfile.k1, 0.2f);
  EXPECT_FLOAT_EQ(some->viewerProfile.k2, 0.1f);
  EXPECT_FLOAT_EQ(some->viewerProfile.interpupillaryDistance, 0.06f);
  EXPECT_FLOAT_EQ(some->viewerProfile.lensSeparation, eng::ViewerProfile{}.lensSeparation);
  EXPECT_FLOAT_EQ(some->viewerProfile.screenToLens, eng::ViewerProfile{}.screenToLens);
}

struct BadProfile {
  const char* profile;
  const char* problem;  // part of the message
};

class BadViewerProfileTest : public testing::TestWithParam<BadProfile> {};

// The rest of the configuration still loads; the viewer is the default.
TEST_P(BadViewerProfileTest, LeavesTheDefaultWithOneLineSayingWhy) {
  std::string error;
  const std::string json = std::string(R"({"fadeTime": 0.5, "viewerProfile": )") + GetParam().profile + "}";
  auto c = ParseAppConfig(json, "cfg.json", &error);
  ASSERT_TRUE(c) << error;
  EXPECT_FLOAT_EQ(c->fadeTime, 0.5f);
  EXPECT_EQ(c->viewerProfile, eng::ViewerProfile{});
  const std::string& why = c->viewerProfileError;
  EXPECT_EQ(why.rfind("cfg.json: viewerProfile: ", 0), 0u) << why;
  EXPECT_NE(why.find(GetParam().problem), std::string::npos) << why;
  EXPECT_EQ(why.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadViewerProfileTest,
                         testing::Values(BadProfile{"[1, 2]", "must be an object"},
                                         BadProfile{R"({"k3": 0.1})", "unknown key \"k3\""},
                                         BadProfile{R"({"k1": "0.3"})", "\"k1\" must be a number"},
                                         BadProfile{R"({"fieldOfView": 200})", "\"fieldOfView\" must be between"},
                                         BadProfile{R"({"lensSeparation": -0.06})", "\"lensSeparation\""},
                                         BadProfile{R"({"screenToLens": 0})", "\"screenToLens\""},
                                         BadProfile{R"({"interpupillaryDistance": 64})", "\"interpupillaryDistance\""},
                                         BadProfile{R"({"k1": -1.5, "k2": 0})", "fold the picture over"}));

// The file read again, as the viewer does when it is entered.
TEST(AppConfigTest, TheViewerProfileIsReadAgainFromTheFile) {
  testsupport::TempDir dir("config");
  const std::string path = dir.Put("aed360.json", R"({"viewerProfile": {"k1": 0.2}})");
  std::string error;
  std::optional<eng::ViewerProfile> first = LoadViewerProfile(path, &error);
  ASSERT_TRUE(first) << error;
  EXPECT_FLOAT_EQ(first->k1, 0.2f);
  dir.Put("aed360.json", R"({"viewerProfile": {"k1": 0.3, "fieldOfView": 100}})");
  std::optional<eng::ViewerProfile> edited = LoadViewerProfile(path, &error);
  ASSERT_TRUE(edited) << error;
  EXPECT_FLOAT_EQ(edited->k1, 0.3f);
  EXPECT_FLOAT_EQ(edited->fieldOfView, 100);

  dir.Put("aed360.json", R"({"viewerProfile": {"k1": "much"}})");
  EXPECT_FALSE(LoadViewerProfile(path, &error));
  EXPECT_EQ(error, path + ": viewerProfile: \"k1\" must be a number");
  dir.Put("aed360.json", R"({"viewerProfile": )");
  EXPECT_FALSE(LoadViewerProfile(path, &error));
  EXPECT_EQ(error.rfind(path + ": not valid JSON", 0), 0u) << error;
}

}  // namespace
}  // namespace aed
