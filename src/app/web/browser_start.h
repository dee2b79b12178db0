#pragma once

namespace aed::web {

// Starts the application in the page: the configuration bundled with it, the
// content server the page names, the data folders, the back ends, the
// scenes and the page's window, then returns; the browser runs the frames
// from then on. 0, or 1 when it cannot run here (logged and said on the page).
int StartInBrowser(int argc, char** argv);

}  // namespace aed::web
