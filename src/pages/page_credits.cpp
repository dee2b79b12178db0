/*
 * Registers the page's three texts after the base page's own set-up.
 */
#include "pages/page_credits.h"

namespace aed {

void Page_Credits::Init() {
  BasicPage::Init();
  for (SimpleTextElement* text : {&title, &description, &descriptionbottom}) text->RegisterText(*this);
}

}  // namespace aed
