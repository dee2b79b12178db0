/*
 * Registers the title and the description once the base set-up has run.
 */
#include "pages/page_disclaimer.h"

namespace aed {

void Page_Disclaimer::Init() {
  BasicPage::Init();
  for (SimpleTextElement* text : {&title, &description}) text->RegisterText(*this);
}

}  // namespace aed
