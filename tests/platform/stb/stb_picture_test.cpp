// Covers src/platform/stb/stb_picture_decoder.cpp.
// The browser's pictures: every picture of the assets decoded to the same
// pixels as the desktop's SDL_image, and a file that is missing or is not a
// picture refused without touching what the caller holds.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/sdl/sdl_picture_decoder.h"
#include "platform/stb/stb_picture_decoder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each asset is decoded twice, once by each decoder into its own bitmap, and the two results are
// compared field by field, so the SDL decoder serves as the reference and no expected pixels are
// stored.
TEST(StbPicture, DecodesEveryAssetPictureAsTheDesktopDoes) {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  plat::StbPictureDecoder ours;
  plat::SdlPictureDecoder theirs;
  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(AED360_ASSETS_DIR)) {
    const std::string ext = entry.path().extension().string();
    // The comparison is case-sensitive, so a file ending in ".PNG" or ".jpeg" is passed over.
    if (ext != ".png" && ext != ".jpg") continue;
    plat::RgbaBitmap a, b;
    ASSERT_TRUE(ours.Decode(entry.path().string(), a)) << entry.path();
    ASSERT_TRUE(theirs.Decode(entry.path().string(), b)) << entry.path();
    EXPECT_EQ(a.width, b.width) << entry.path();
    EXPECT_EQ(a.height, b.height) << entry.path();
    EXPECT_EQ(a.pixels.size(), size_t(a.width) * size_t(a.height) * 4);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the pixel arrays; only the path
    // is reported.
    EXPECT_TRUE(a.pixels == b.pixels) << entry.path() << ": other pixels";
    ++pictures;
  }
  // Without this, a folder with no matching files would pass, since the loop would check nothing.
  EXPECT_GT(pictures, 0) << "no pictures in " << AED360_ASSETS_DIR;
  IMG_Quit();
}

TEST(StbPicture, AFileThatIsNoPictureIsRefusedAndLeavesTheBitmap) {
  testsupport::TempDir tmp("stbpicture");
  const std::string png = testsupport::ReadFile(std::string(AED360_ASSETS_DIR) + "/Images/logo_1.png");
  ASSERT_GT(png.size(), 100u);
  std::string hugeHeader = png;  // the header claims 100000 x 100000 pixels
  // In a PNG the width is at byte 16 and the height at byte 20, both big-endian: 00 01 86 A0 is
  // 100000.
  for (int i : {16, 20}) {
    hugeHeader[size_t(i)] = 0;
    hugeHeader[size_t(i) + 1] = char(0x01);
    hugeHeader[size_t(i) + 2] = char(0x86);
    hugeHeader[size_t(i) + 3] = char(0xA0);
  }
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing", tmp.At("none.png")},
      {"empty", tmp.Put("empty.png", "")},
      {"text", tmp.Put("text.png", "not a picture at all\n")},
      {"cut short", tmp.Put("cut.png", png.substr(0, png.size() / 2))},
      {"too large", tmp.Put("huge.png", hugeHeader)},
      {"a folder", tmp.path().string()},
  };
  plat::StbPictureDecoder decoder;
  for (const auto& c : cases) {
    plat::RgbaBitmap b;
    // A recognisable size to find again after the refusal: 2 x 3 pixels of 4 bytes are the 24
    // bytes expected below.
    b.Reset(2, 3);
    EXPECT_FALSE(decoder.Decode(c.path, b)) << c.name;
    EXPECT_EQ(b.width, 2) << c.name;
    EXPECT_EQ(b.pixels.size(), 24u) << c.name;
  }
}

}  // namespace
