#pragma once
#include <functional>

namespace eng {
class RichTextLabel;
}

namespace aed {

// The callbacks a page binds to its elements. The one-argument kinds differ
// only in their argument, so callers pass them as these types (a lambda alone
// would fit more than one overload).
using Action = std::function<void()>;
using ActionFloat = std::function<void(float)>;
using ActionBool = std::function<void(bool)>;
using ActionInt = std::function<void(int)>;
// Rewrites a control's label; run only while the label exists.
using ActionLabel = std::function<void(eng::RichTextLabel&)>;

}  // namespace aed
