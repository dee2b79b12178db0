#pragma once
#include <string>

namespace aed {

// A text that shows the catalogue text of a key, optionally followed by an
// added text, and can re-read it after a language switch.
class ITextUIElement {
 public:
  virtual ~ITextUIElement() = default;
  virtual void SetUpText(const std::string& Address, const std::string& additionalText) = 0;
  virtual void RefreshText() = 0;
  virtual void AddStringToText(const std::string& value) = 0;
};

}  // namespace aed
