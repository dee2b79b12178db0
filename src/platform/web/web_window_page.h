#pragma once
#include <string>

namespace plat::web {

// The page around the canvas (index.html and its loader).

// The first frame is drawn: the "loading" text goes.
void ShowCanvas();
// The application cannot run here: the page says why instead of the canvas.
void ShowFailure(const std::string& message);

}  // namespace plat::web
