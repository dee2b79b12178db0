/*
 * Sets up the credits page and registers its three texts.
 */
#include "pages/page_credits.h"

namespace aed {

void Page_Credits::Init() {
  BasicPage::Init();
  for (SympleTextElement* text : {&title, &description, &descriptionbottom}) text->RegistText(*this);
}

}  // namespace aed
