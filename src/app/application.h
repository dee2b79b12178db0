#pragma once

namespace aed {

// Parses the command line and runs the application (window or headless driver).
int RunApplication(int argc, char** argv);

}  // namespace aed
