#pragma once

namespace render_test {

// Calls of the global operator new made so far by this test program; -1
// where they are not counted (sanitizer builds).
long long Allocations();

}  // namespace render_test
