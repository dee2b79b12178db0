#pragma once

namespace render_test {

// Calls of the global operator new made so far by this test program.
long long Allocations();

}  // namespace render_test
