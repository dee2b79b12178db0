#include "app/application.h"

namespace aed {

int RunApplication(int, char**) { return 0; }

}  // namespace aed
