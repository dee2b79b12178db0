#pragma once
#include <string>

namespace aed {

// A text that shows the catalogue text of a key and can re-read it after a
// language switch. Appending a string is SimpleTextElement's own: no other
// text supports it.
class ITextUIElement {
 public:
  virtual ~ITextUIElement() = default;
  virtual void SetUpText(const std::string& Address, const std::string& additionalText) = 0;
  virtual void RefreshText() = 0;
};

}  // namespace aed
