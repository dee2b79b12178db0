#pragma once
#include "pages/scrolled_text_page.h"
#include "ui/simple_text_element.h"

namespace aed {

// What the training is not: opened from the settings.
class Page_Disclaimer : public ScrolledTextPage {
 public:
  SimpleTextElement title;
  SimpleTextElement description;

  void Init() override;
};

}  // namespace aed
