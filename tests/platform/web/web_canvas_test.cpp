// Covers src/platform/web/web_canvas.cpp.
#include "platform/web/web_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using plat::web::FitDrawingBuffer;

struct BufferCase {
  const char* name;
  double cssWidth, cssHeight, devicePixelRatio;
  int pixelWidth, pixelHeight;
};

class DrawingBuffer : public testing::TestWithParam<BufferCase> {};

TEST_P(DrawingBuffer, IsTheCssSizeTimesTheCappedRatio) {
  const BufferCase& c = GetParam();
  const plat::web::CanvasShape shape = FitDrawingBuffer(c.cssWidth, c.cssHeight, c.devicePixelRatio);
  EXPECT_EQ(shape.pixelWidth, c.pixelWidth);
  EXPECT_EQ(shape.pixelHeight, c.pixelHeight);
  EXPECT_LE(double(shape.pixelWidth) * shape.pixelHeight, plat::web::kMaxBufferPixels);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Shapes, DrawingBuffer,
    testing::Values(
        // A desktop window at ratio 1 keeps its size.
        BufferCase{"Desktop", 1280, 720, 1, 1280, 720},
        // A phone of ratio 2.6: capped at 2, then at 1.5 million pixels.
        BufferCase{"PhoneCappedByPixels", 412, 915, 2.6, 821, 1825},
        // A small phone's ratio 3 stops at 2; the pixel cap is not reached.
        BufferCase{"SmallPhoneCappedByRatio", 360, 640, 3, 720, 1280},
        // A large screen at ratio 2 would be 8 million pixels.
        BufferCase{"LargeScreen", 1920, 1080, 2, 1632, 918}, BufferCase{"FractionalRatio", 400, 300, 1.5, 600, 450},
        // What a broken or hidden page can report: at least one pixel, ratio 1.
        BufferCase{"ZeroSize", 0, 0, 2, 2, 2}, BufferCase{"NegativeSize", -5, 100, 1, 1, 100},
        BufferCase{"NoRatio", 640, 480, 0, 640, 480}, BufferCase{"NaNRatio", 640, 480, kNaN, 640, 480},
        BufferCase{"NaNSize", kNaN, 480, 1, 1, 480}, BufferCase{"InfiniteRatio", 640, 480, kInf, 640, 480}),
    [](const testing::TestParamInfo<BufferCase>& info) { return std::string(info.param.name); });

TEST(DrawingBuffer, PixelRatioTurnsCssPixelsIntoBufferPixels) {
  const plat::web::CanvasShape phone = FitDrawingBuffer(412, 915, 2.6);
  EXPECT_NEAR(phone.PixelRatio(), 821.0 / 412.0, 1e-9);
  EXPECT_DOUBLE_EQ(FitDrawingBuffer(1280, 720, 1).PixelRatio(), 1.0);
  // A screen that reports an absurd size still gets a buffer WebGL takes.
  const plat::web::CanvasShape huge = FitDrawingBuffer(1e12, 1, 1);
  EXPECT_LE(huge.pixelWidth, 16384);
  EXPECT_GE(huge.pixelHeight, 1);
}

}  // namespace
