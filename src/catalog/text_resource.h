#pragma once
#include <string>

namespace aed {

// A named text shipped with the application (a catalogue file supplied as an asset).
struct TextResource {
  std::string name;
  std::string text;
};

}  // namespace aed
