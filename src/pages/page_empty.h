#pragma once
#include "flow/basic_page.h"

namespace aed {

// A page with nothing on it: the experience shows it while the video plays
// without any panel.
class Page_Empty : public BasicPage {
 public:
  void Init() override;

 protected:
  // Set-up of a page built on this one, run last by Init.
  virtual void Init2() {}
};

}  // namespace aed
