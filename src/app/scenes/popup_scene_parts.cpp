#include "app/scenes/popup_scene_parts.h"

#include "flow/page_popup_double_button.h"
#include "flow/page_popup_one_button.h"
#include "ui/mobile_button_base.h"

namespace aed::scenes {

namespace {

constexpr eng::Color kShade{0, 0, 0, 0.55f};
constexpr eng::Color kPanel{1, 1, 1, 1};
constexpr eng::Color kInk{0.11f, 0.17f, 0.23f, 1};
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kError{0.80f, 0.15f, 0.18f, 1};
constexpr eng::Color kNotice{0.12f, 0.48f, 0.30f, 1};

eng::Object* Rect(eng::Engine& e, const std::string& name, eng::Object* parent, eng::Vec2 pos, eng::Vec2 size) {
  eng::Object* o = e.CreateObject(name, parent);
  o->transform().anchoredPosition = pos;
  o->transform().sizeDelta = size;
  return o;
}

eng::RichTextLabel* Label(eng::Engine& e, eng::Object* parent, eng::Vec2 pos, eng::Vec2 size, eng::Color color,
                          float fontSize, const std::string& name = "text") {
  auto* label = Rect(e, name, parent, pos, size)->AddComponent<eng::RichTextLabel>();
  label->color = color;
  label->fontSize = fontSize;
  return label;
}

eng::Object* Strip(eng::Engine& e, const std::string& name, eng::Object* parent, eng::Vec2 pos, eng::Vec2 size,
                   eng::Color color) {
  eng::Object* o = Rect(e, name, parent, pos, size);
  o->AddComponent<eng::UiImage>()->color = color;
  return o;
}

// A button face; on the phone canvas it carries the touch control.
eng::Object* Button(eng::Engine& e, const std::string& name, eng::Object* parent, eng::Vec2 pos, bool touch,
                    const char* face) {
  eng::Object* b = Rect(e, name, parent, pos, {340, 120});
  b->AddComponent<eng::UiImage>()->texture = face;
  if (touch) {
    b->AddComponent<eng::UiButton>();
    b->AddComponent<Mobile_ButtonBase>();
  }
  return b;
}

// The shade over the page below and the panel that holds the pop-up.
eng::Object* Panel(eng::Engine& e, eng::Object* root, eng::Vec2 size) {
  eng::Object* shade = MakeFullRect(e, "shade", root);
  shade->AddComponent<eng::UiImage>()->color = kShade;
  return Strip(e, "panel", root, {0, 0}, size, kPanel);
}

struct OneButtonSide {
  eng::RichTextLabel* titleError;
  eng::RichTextLabel* titleNormal;
  eng::RichTextLabel* description;
  eng::Object* ok;
};

OneButtonSide OneButtonContent(eng::Engine& e, eng::Object* root, bool touch) {
  eng::Object* panel = Panel(e, root, {900, 760});
  OneButtonSide s{};
  eng::Object* errorBox = Strip(e, "titleErrorBox", panel, {0, 300}, {900, 160}, kError);
  s.titleError = Label(e, errorBox, {0, 0}, {860, 150}, kWhite, 54);
  eng::Object* normalBox = Strip(e, "titleNormalBox", panel, {0, 300}, {900, 160}, kNotice);
  s.titleNormal = Label(e, normalBox, {0, 0}, {860, 150}, kWhite, 54);
  s.description = Label(e, panel, {0, 20}, {820, 360}, kInk, 42, "description");
  s.ok = Button(e, "okButton", root, {0, -280}, touch, "Images/button_green.png");
  Label(e, s.ok, {0, 0}, {340, 120}, kWhite, 52, "label")->text = "OK";
  return s;
}

struct DoubleButtonSide {
  eng::RichTextLabel* title;
  eng::RichTextLabel* description;
  eng::Object* first;
  eng::Object* second;
  eng::RichTextLabel* confirm;
  eng::RichTextLabel* deny;
};

DoubleButtonSide DoubleButtonContent(eng::Engine& e, eng::Object* root, bool touch) {
  eng::Object* panel = Panel(e, root, {900, 760});
  DoubleButtonSide s{};
  eng::Object* box = Strip(e, "titleBox", panel, {0, 300}, {900, 160}, kNotice);
  s.title = Label(e, box, {0, 0}, {860, 150}, kWhite, 54, "title");
  s.description = Label(e, panel, {0, 20}, {820, 360}, kInk, 42, "description");
  s.first = Button(e, "firstButton", root, {-200, -280}, touch, "Images/button_green.png");
  s.confirm = Label(e, s.first, {0, 0}, {340, 120}, kWhite, 44, "label");
  s.second = Button(e, "secondButton", root, {200, -280}, touch, "Images/button_white.png");
  s.deny = Label(e, s.second, {0, 0}, {340, 120}, kInk, 44, "label");
  return s;
}

void Pair(SympleTextElement& text, eng::RichTextLabel* mobile, eng::RichTextLabel* vr) {
  text.mobileText = mobile;
  text.vrText = vr;
}

template <class PopUp>
PopUp* PopUpPage(eng::Engine& e, eng::Object* holder, const char* name, PageT id, eng::Object* mobile,
                 eng::Object* vr) {
  auto* page = e.CreateObject(name, holder)->AddComponent<PopUp>();
  page->pageName = id;
  page->roots = DoubleObject(mobile, vr);
  page->activeComponentes = {{ComponentT::BottomBar, {}}, {ComponentT::TopBar, {}}};
  return page;
}

}  // namespace

void MakePopups(eng::Engine& e, const CanvasPair& canvases, eng::Object* pageHolder) {
  // Viewer buttons get their gaze controls with the viewer; until then the
  // elements hold only their phone members.
  {
    eng::Object* mo = MakeFullRect(e, "Page_PopUpOneButton", canvases.mobile);
    eng::Object* vr = MakeFullRect(e, "Page_PopUpOneButton", canvases.vr);
    OneButtonSide m = OneButtonContent(e, mo, true);
    OneButtonSide v = OneButtonContent(e, vr, false);
    auto* page = PopUpPage<Page_PopUpOneButton>(e, pageHolder, "Page_PopUpOneButton", PageT::Popup_OneButton, mo, vr);
    page->okButton = SympleElement(m.ok, nullptr);
    Pair(page->titleError, m.titleError, v.titleError);
    Pair(page->titleNormal, m.titleNormal, v.titleNormal);
    Pair(page->description, m.description, v.description);
  }
  {
    eng::Object* mo = MakeFullRect(e, "Page_PopUpDoubleButton", canvases.mobile);
    eng::Object* vr = MakeFullRect(e, "Page_PopUpDoubleButton", canvases.vr);
    DoubleButtonSide m = DoubleButtonContent(e, mo, true);
    DoubleButtonSide v = DoubleButtonContent(e, vr, false);
    auto* page =
        PopUpPage<Page_PopUpDoubleButton>(e, pageHolder, "Page_PopUpDoubleButton", PageT::Popup_DoubleBUtton, mo, vr);
    page->firstButton = SympleElement(m.first, nullptr);
    page->secondButton = SympleElement(m.second, nullptr);
    Pair(page->title, m.title, v.title);
    Pair(page->description, m.description, v.description);
    Pair(page->confirmBtn, m.confirm, v.confirm);
    page->confirmBtn.textAddress = "P_POPUP_CONFIRM";
    Pair(page->denyBtn, m.deny, v.deny);
    page->denyBtn.textAddress = "P_POPUP_DENY";
  }
}

}  // namespace aed::scenes
