#pragma once

namespace plat::web {

// The page's canvas element (page/index.html).
inline constexpr const char* kCanvasSelector = "#canvas";

// The page's canvas: its size on the page in CSS pixels and its drawing
// buffer's in device pixels. The engine's screen is the buffer, as the
// desktop's is the window's drawable area, so layouts come out the same.
struct CanvasShape {
  double cssWidth = 0, cssHeight = 0;
  int pixelWidth = 0, pixelHeight = 0;
  // Buffer pixels per CSS pixel (pointer positions are CSS pixels).
  double PixelRatio() const { return cssWidth > 0 ? double(pixelWidth) / cssWidth : 1; }
  bool operator==(const CanvasShape&) const = default;
};

// A sharp picture costs fill rate a phone's GPU does not have: the buffer
// takes at most this many pixels per CSS pixel, and this many in all.
inline constexpr double kMaxPixelRatio = 2;
inline constexpr double kMaxBufferPixels = 1.5e6;

// The drawing buffer for a canvas of cssWidth x cssHeight on a screen of
// devicePixelRatio: the CSS size times the ratio, the ratio capped at
// kMaxPixelRatio and then lowered so that the buffer holds at most
// kMaxBufferPixels. At least 1 x 1; a ratio that is not a finite positive number
// counts as 1.
CanvasShape FitDrawingBuffer(double cssWidth, double cssHeight, double devicePixelRatio);

// The canvas as the page's window shaped it last: the engine's screen (the
// device answers from it). All zero before the window has opened.
const CanvasShape& CurrentCanvasShape();
void SetCurrentCanvasShape(const CanvasShape& shape);

}  // namespace plat::web
