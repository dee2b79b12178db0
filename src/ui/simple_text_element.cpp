/*
 * Composes the text of two labels, one per canvas, from stored parts: a catalogue key, an added
 * text and the link flag. SetUpText stores the key and the added text and refreshes; RefreshText
 * rebuilds each label from the parts, so a later call follows a changed language. RegisterText
 * puts the element on the refresh list, and needs an owner bound first.
 */
#include "ui/simple_text_element.h"

#include "base/session.h"
#include "catalog/catalog_manager.h"
#include "engine/log.h"
#include "ui/link_opener.h"
#include "ui/make_link.h"
#include "ui/mode_side.h"

namespace aed {

namespace {

eng::Object* ObjectOf(const eng::Ref<eng::RichTextLabel>& label) {
  eng::RichTextLabel* l = label.get();
  return l ? &l->object() : nullptr;
}

}  // namespace

void SimpleTextElement::SetUpText(const std::string& Address, const std::string& additionalText) {
  // The lead goes into addText itself: passing "note" stores a line break, a space and "note".
  if (!additionalText.empty()) addText = kAddTextLead + additionalText;
  textAddress = Address;
  RefreshText();
}

void SimpleTextElement::RefreshText() {
  if (eng::RichTextLabel* label = mobileText.get()) RefreshLabel(*label, textAddress == kTracedKey);
  if (eng::RichTextLabel* label = vrText.get()) RefreshLabel(*label, false);
}

void SimpleTextElement::RefreshLabel(eng::RichTextLabel& label, bool traced) const {
  label.text.clear();
  // Catalogue texts are UTF-8 and so are labels: no re-encoding, which through
  // a non-UTF-8 locale would turn accented letters into question marks.
  std::string text = CatalogManager::gs(textAddress, ToString(CurrentLanguage())) + addText;
  if (traced) {
    eng::Log::Info("T: " + text);
    eng::Log::Info("TEXT: " + text);
  }
  if (isHyperLinks) {
    // Links are made from the freshly composed text, never from label.text, so a repeated refresh
    // does not wrap an address twice.
    text = MakeLink(text, kLinkColor);
    // Refreshes repeat, so the opener is added only when the label lacks one.
    if (!label.GetComponent<LinkOpener>()) label.object().AddComponent<LinkOpener>();
  }
  label.text = std::move(text);
}

// The value goes in as it is, without link mark-up even when isHyperLinks is set.
void SimpleTextElement::AddStringToText(const std::string& value) {
  if (eng::RichTextLabel* label = mobileText.get()) label->text += value;
  if (eng::RichTextLabel* label = vrText.get()) label->text += value;
}

void SimpleTextElement::RegisterText() {
  if (!ownerToken_) {
    eng::Log::Error("RegistText without an owner: \"" + textAddress + "\" not registered");
    return;
  }
  AddToRefreshable(eng::Ref<ITextUIElement>(this, ownerToken_));
}

std::vector<eng::Object*> SimpleTextElement::GetObjects() const {
  std::vector<eng::Object*> out;
  if (eng::Object* o = ObjectOf(mobileText)) out.push_back(o);
  if (eng::Object* o = ObjectOf(vrText)) out.push_back(o);
  return out;
}

eng::Object* SimpleTextElement::GetMobileElement() const { return ObjectOf(mobileText); }
eng::Object* SimpleTextElement::GetVRElement() const { return ObjectOf(vrText); }

eng::Object* SimpleTextElement::GetObjectByMode() const {
  switch (SideOfCurrentMode()) {
    case ModeSide::vr: return ObjectOf(vrText);
    case ModeSide::mobile: return ObjectOf(mobileText);
    case ModeSide::none: break;
  }
  return nullptr;
}

}  // namespace aed
