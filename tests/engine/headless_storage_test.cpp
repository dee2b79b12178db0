// Covers src/engine/file_lock.cpp, src/engine/files.cpp, src/engine/instance_lock.cpp, src/engine/part_file.cpp,
// src/engine/private_file.cpp, src/engine/storage_headless.cpp.
// engine/storage_headless.cpp through the engine's file layer (files,
// part_file, file_lock, instance_lock, private_file) with it installed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <typeinfo>

#include "engine/file_lock.h"
#include "engine/files.h"
#include "engine/instance_lock.h"
#include "engine/part_file.h"
#include "engine/private_file.h"
#include "engine/storage_headless.h"
#include "support/folder_syncs.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The headless storage installed for the test; the one before it comes back after.
class HeadlessStorageTest : public ::testing::Test {
 protected:
  // InstallStorage returns the storage it displaces. The fixture owns it during the test, and the
  // destructor needs it to put things back.
  HeadlessStorageTest() : previous_(eng::InstallStorage(std::make_unique<eng::HeadlessStorage>())) {}
  ~HeadlessStorageTest() override { eng::InstallStorage(std::move(previous_)); }

  testsupport::TempDir dir{"headless-storage"};

 private:
  std::unique_ptr<eng::Storage> previous_;
};

TEST_F(HeadlessStorageTest, WritesReplaceAppendsKeepWholeLinesAndRenamesRefuseToReplace) {
  const std::string prefs = dir.At("a/b/prefs.json");
  ASSERT_TRUE(eng::WriteTextFileAtomic(prefs, "first"));
  ASSERT_TRUE(eng::WriteTextFileAtomic(prefs, "second"));
  EXPECT_EQ(eng::ReadTextFile(prefs), "second");
  EXPECT_EQ(eng::ListFiles(dir.At("a/b")), std::vector<std::string>{"prefs.json"});

  std::string error;
  fs::create_directories(dir.At("taken"));
  // The rename onto a folder fails after the temporary was written, so the write also has to
  // remove that temporary.
  EXPECT_FALSE(eng::WriteTextFileAtomic(dir.At("taken"), "x", &error));
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
  EXPECT_FALSE(eng::FileExists(dir.At("taken.tmp")));

  // The file ends in the middle of a line, as after an interrupted append. The next append first
  // closes that line with a newline, so the new record stands on a line of its own and the torn
  // one stays as it was.
  const std::string history = dir.Put("records/history.jsonl", "{\"a\":1}\n{\"torn");
  ASSERT_TRUE(eng::AppendLineDurable(history, "{\"b\":2}"));
  EXPECT_EQ(eng::ReadTextFile(history), "{\"a\":1}\n{\"torn\n{\"b\":2}\n");
  EXPECT_EQ(eng::FileSizeOf(history), static_cast<long long>(eng::ReadTextFile(history)->size()));
  // A folder has no file size, and -1 keeps that apart from the 0 of an empty file.
  EXPECT_EQ(eng::FileSizeOf(dir.At("records")), -1);

  bool existed = false;
  // The flag tells a target that already exists from other reasons for failure, and the source
  // must stay where it was.
  EXPECT_FALSE(eng::RenameFileNoReplace(prefs, history, &existed, &error));
  EXPECT_TRUE(existed);
  EXPECT_EQ(eng::ReadTextFile(prefs), "second");
  ASSERT_TRUE(eng::RenameFileNoReplace(prefs, dir.At("a/b/prefs.json.bad"), &existed));
  // The flag was still true from the refused rename, so this shows that a successful call resets
  // it.
  EXPECT_FALSE(existed);
}

// Nothing reaches the disk, but the observer is told at the same points, so
// the tests of durability read the same on either storage.
TEST_F(HeadlessStorageTest, FolderSyncsAreToldThoughNothingIsFlushed) {
  testsupport::FolderSyncs syncs;
  // The result stays honest: false, because this storage flushes nothing, even though the observer
  // is told.
  EXPECT_FALSE(eng::SyncFolder(dir.str()));
  ASSERT_TRUE(eng::CreateDirectories(dir.At("x/y")));
  ASSERT_TRUE(eng::AppendLineDurable(dir.At("x/y/lines"), "one"));
  for (const char* name : {"x", "x/y", "x/y/lines"}) EXPECT_TRUE(syncs.Flushed(dir.At(name))) << name;
}

TEST_F(HeadlessStorageTest, APartFileResumesRestartsAndAppearsOnlyAtCommit) {
  const std::string target = dir.At("videos/v.mp4");
  std::string error;
  {
    eng::PartFile first(target);
    ASSERT_TRUE(first.Open(&error) && first.Write("abc", 3, &error)) << error;
    ASSERT_TRUE(first.WriteMeta({"http://h/v.mp4", "\"e1\"", ""}, &error)) << error;
    // Keep leaves the part and its meta on disk when this object goes out of scope, where the
    // second PartFile picks them up.
    first.Keep();
  }
  eng::PartFile resumed(target);
  ASSERT_TRUE(resumed.OpenToResume(&error)) << error;
  // Resuming keeps the three bytes already written, and new data would follow them.
  EXPECT_EQ(resumed.Size(), 3);
  ASSERT_TRUE(resumed.ReadMeta());
  EXPECT_EQ(resumed.ReadMeta()->etag, "\"e1\"");
  // Restart empties the part and drops the meta with it, since the old etag describes bytes that
  // are no longer there.
  ASSERT_TRUE(resumed.Restart(&error)) << error;
  EXPECT_EQ(resumed.Size(), 0);
  EXPECT_FALSE(resumed.ReadMeta());
  ASSERT_TRUE(resumed.Write("whole", 5, &error) && resumed.Flush(&error)) << error;
  EXPECT_FALSE(eng::FileExists(target));
  ASSERT_TRUE(resumed.Commit(&error)) << error;
  EXPECT_EQ(eng::ReadTextFile(target), "whole");
  // Neither the part nor its meta may remain after the commit.
  EXPECT_TRUE(eng::ListFiles(dir.At("videos")) == std::vector<std::string>{"v.mp4"});
}

TEST_F(HeadlessStorageTest, StalePartsAreFoundAtAnyDepth) {
  dir.Put("v/deep/a.mp4.part", "x");
  dir.Put("v/deep/a.mp4.part.meta", "x");
  dir.Put("v/b.mp4.part", "x");
  dir.Put("v/c.mp4", "kept");
  // The predicate receives the target's path, without ".part", and returning true spares that
  // part. The result names targets in the same way, and a part's meta goes along with it.
  const auto removed = eng::RemoveStaleParts(
      dir.At("v"), [&](const std::string& target) { return target == dir.At("v/b.mp4"); }, 3600);
  EXPECT_EQ(removed, std::vector<std::string>{dir.At("v/deep/a.mp4")});
  EXPECT_TRUE(eng::ListFiles(dir.At("v/deep")).empty());
  EXPECT_EQ(eng::ListFiles(dir.At("v")), (std::vector<std::string>{"b.mp4.part", "c.mp4"}));
}

// Locks hold between holders of this process: a waiting lock waits, a claim refuses.
TEST_F(HeadlessStorageTest, LocksExcludeOtherHoldersOfTheProcess) {
  const std::string path = dir.At("records.lock");
  // Held in an optional so that the lock can be released in the middle of the test.
  std::optional<eng::FileLock> first(std::in_place, path);
  ASSERT_TRUE(first->Held()) << first->Error();
  // Atomic because the waiting thread writes it while this one reads it.
  std::atomic<bool> second{false};
  std::thread waiter([&] {
    // The constructor blocks until the lock is free, so the flag can turn true only after the
    // first holder lets go.
    const eng::FileLock lock(path);
    second = lock.Held();
  });
  // Gives a lock that wrongly did not wait time to show itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(second);
  const eng::InstanceLock claim(path);
  // Both kinds of lock exclude each other on the same path, but the claim returns at once and
  // reports another holder instead of waiting.
  EXPECT_FALSE(claim.Held());
  EXPECT_TRUE(claim.HeldElsewhere());
  first.reset();
  // The second lock ends with the thread's function, so after the join the path is free for the
  // claim below.
  waiter.join();
  EXPECT_TRUE(second);

  const eng::InstanceLock free(path);
  EXPECT_TRUE(free.Held()) << free.Error();
  const eng::InstanceLock nowhere(dir.At("missing/aed360.lock"));
  // A lock file that cannot be opened is a third outcome: not held, and not held by another
  // either. A caller that checks HeldElsewhere alone would miss it.
  EXPECT_FALSE(nowhere.Held() || nowhere.HeldElsewhere());
  EXPECT_NE(nowhere.Error().find("cannot open"), std::string::npos) << nowhere.Error();
}

TEST_F(HeadlessStorageTest, APrivateFileIsReadOnlyWhenNoOneElseMayReadIt) {
  const std::string secret = dir.Put("secret", "user:pass");
  std::string why;
  // Set explicitly, so the result does not depend on the permissions new files happen to get.
  fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(eng::ReadPrivateFile(secret, 100, &why), "user:pass") << why;
  // The content is 9 bytes long; a file over the limit is refused as a whole, not cut to 4 bytes.
  EXPECT_EQ(eng::ReadPrivateFile(secret, 4, &why), std::nullopt);
  EXPECT_EQ(why, secret + " is longer than 4 bytes");
  fs::permissions(secret, fs::perms::group_read, fs::perm_options::add);
  EXPECT_EQ(eng::ReadPrivateFile(secret, 100, &why), std::nullopt);
  // Owner read and write (0600) plus group read (0040) make 0640, which the message quotes.
  EXPECT_NE(why.find("(permissions 0640)"), std::string::npos) << why;
  EXPECT_EQ(eng::ReadPrivateFile(dir.str(), 100, &why), std::nullopt);
  EXPECT_EQ(why, dir.str() + " is not a regular file");
}

TEST(StorageSlotTest, AnEmptyInstallPutsTheHeadlessStorageBack) {
  // Passing null still returns the storage that was installed, which the test keeps to restore at
  // its end.
  std::unique_ptr<eng::Storage> previous = eng::InstallStorage(nullptr);
  ASSERT_TRUE(previous);
  const eng::Storage& installed = eng::CurrentStorage();
  // Applied to a reference to a polymorphic class, typeid gives the type of the actual object, not
  // of the base.
  EXPECT_EQ(typeid(installed), typeid(eng::HeadlessStorage));
  EXPECT_EQ(installed.PlayableLocation("/data/v.mp4"), "/data/v.mp4");
  // The slot is shared by the whole process, so later tests would otherwise run on the headless
  // storage.
  eng::InstallStorage(std::move(previous));
}

}  // namespace
