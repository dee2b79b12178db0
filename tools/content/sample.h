#pragma once
#include "args.h"

namespace tool {

// sample OUT [--duration S] [--only STEM[,STEM...]] [--jobs N] [--force] [--list]:
// makes the sample content in OUT: per entry its video, low-quality copy,
// bookmark and POI files and android/STEM.zip, several entries at a time
// (--jobs, by default by the machine's cores and memory), each reported as it
// is done; then version.txt. Entries already complete
// are kept unless --force; their bookmark and POI files (and archive) are
// rewritten when the questions have changed since. --list prints the
// files each entry has, one entry a line, and makes nothing.
int RunSample(const Args& args);

}  // namespace tool
