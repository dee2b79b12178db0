#pragma once
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"

namespace aed {

// One scene object per canvas: the phone (screen) canvas and the viewer
// (world) canvas. A side whose flag is false counts as absent.
class DoubleObject {
 public:
  DoubleObject() = default;
  DoubleObject(eng::Object* mobile, eng::Object* vr) : mobileElement(mobile), vrElement(vr) {}
  virtual ~DoubleObject() = default;

  eng::Ref<eng::Object> mobileElement;
  eng::Ref<eng::Object> vrElement;

  eng::Object* GetMobileElement() const { return isMobile ? mobileElement.get() : nullptr; }
  eng::Object* GetVRElement() const { return isVr ? vrElement.get() : nullptr; }
  // The member of the current device mode, flags not consulted.
  eng::Object* GetObjectByMode() const;
  std::vector<eng::Object*> GetObjects() const;

  bool IsMobileSide() const { return isMobile; }
  bool IsVrSide() const { return isVr; }

 protected:
  bool isMobile = true;
  bool isVr = true;
};

// Three texts; the experience hands the end page its title key, description
// key and score text in one.
struct EndGameTexts {
  std::string s1;
  std::string s2;
  std::string s3;
};

}  // namespace aed
