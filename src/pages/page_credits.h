#pragma once
#include "pages/scrolled_text_page.h"
#include "ui/simple_text_element.h"

namespace aed {

// Who made the application and the libraries it is built on, with their
// licences; opened from the settings.
class Page_Credits : public ScrolledTextPage {
 public:
  SimpleTextElement title;
  SimpleTextElement description;
  SimpleTextElement descriptionbottom;

  void Init() override;
};

}  // namespace aed
