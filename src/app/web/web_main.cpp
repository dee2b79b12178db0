#include "app/web/browser_start.h"

// Returns at once: the browser's event loop runs the frames after it.
int main(int argc, char** argv) { return aed::web::StartInBrowser(argc, argv); }
