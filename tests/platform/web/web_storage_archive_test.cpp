// Covers src/platform/web/web_storage_archive.cpp.
#include "platform/web/web_storage_archive.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

TEST(WebArchives, RefusedWithAReasonThatNamesTheFile) {
  testsupport::TempDir dir("web-archive");
  // This file exists and begins with a zip signature, so its refusal is told apart from that of a
  // missing path, which gets a different message.
  const std::string stored = dir.Put("video.zip", "PK\x03\x04 not read");
  const std::string missing = dir.At("none.zip");
  plat::web::WebArchiveOpener opener;

  std::string error;
  EXPECT_EQ(opener.Open(stored, &error), nullptr);
  EXPECT_EQ(error, "asset archives are not opened in the browser: " + stored + " stays unused");
  EXPECT_EQ(opener.Open(missing, &error), nullptr);
  EXPECT_EQ(error, "no archive " + missing);
  // A caller that wants no reason may pass null; the answer is the same.
  EXPECT_EQ(opener.Open(stored, nullptr), nullptr);
}

}  // namespace
