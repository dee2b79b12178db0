#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/text_ui_element.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace aed {

// A text shown on both canvases: the catalogue text of a key in the current
// language, then an added text; optionally with its web addresses as links.
// A plain value owned by a page: Bind it to its owner before registering it,
// so that the refresh list forgets it when the owner goes.
class SimpleTextElement : public ITextUIElement {
 public:
  static constexpr const char* kLinkColor = "#12AD69";
  static constexpr const char* kAddTextLead = "\n ";
  static constexpr const char* kTracedKey = "P_POPUP_SETCARDBOARD_TITLE";

  eng::Ref<eng::RichTextLabel> mobileText;
  eng::Ref<eng::RichTextLabel> vrText;
  bool hasAddress = true;  // kept for scene data; not read
  std::string textAddress;
  std::string addText;
  bool isHyperLinks = false;

  // The component (or object) whose life this value shares.
  void Bind(const eng::Lived& owner) { ownerToken_ = owner.LifeToken(); }

  // A non-empty additional text replaces addText; an empty one keeps it.
  void SetUpText(const std::string& Address, const std::string& additionalText) override;
  // Each present label shows the catalogue text of textAddress and addText.
  void RefreshText() override;
  // Appends to what each present label shows now; the next refresh drops it.
  void AddStringToText(const std::string& value);
  // Adds this element to the application manager's refresh list. Without a
  // bound owner it is not added (the list would keep a dangling pointer).
  void RegisterText();
  void RegisterText(const eng::Lived& owner) {
    Bind(owner);
    RegisterText();
  }

  // The objects of the present labels, phone label first.
  std::vector<eng::Object*> GetObjects() const;
  eng::Object* GetMobileElement() const;
  eng::Object* GetVRElement() const;
  eng::Object* GetObjectByMode() const;

 private:
  void RefreshLabel(eng::RichTextLabel& label, bool traced) const;

  std::shared_ptr<bool> ownerToken_;
};

}  // namespace aed
