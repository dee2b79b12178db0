#pragma once
#include "args.h"

namespace tool {

// serve DIR [--page DIR] [--port N] [--bind ADDR]: a static file server
// answering GET and HEAD with Content-Length, ranges and CORS, on
// 127.0.0.1:8360 unless told otherwise (another address is warned about);
// port 0 takes a free one. --page serves a web page's folder under /app/
// beside the content at the root. Prints the URLs it serves, runs until
// SIGINT or SIGTERM.
// --workers N answer at once (64); a client that has not sent its request
// within --client-timeout S seconds (10), or takes nothing of its answer for
// as long, is dropped, so slow clients cannot starve the others.
int RunServe(const Args& args);

}  // namespace tool
