#include "engine/log.h"

// libFuzzer calls this once before the first input: thousands of inputs a
// second would otherwise each write their log lines to the terminal.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetStderr(false);
  return 0;
}
