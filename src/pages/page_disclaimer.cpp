/*
 * Sets up the disclaimer page and registers its two texts.
 */
#include "pages/page_disclaimer.h"

namespace aed {

void Page_Disclaimer::Init() {
  BasicPage::Init();
  for (SympleTextElement* text : {&title, &description}) text->RegistText(*this);
}

}  // namespace aed
