/*
 * Builds the two pop-up pages, a one-button notice and a two-button question, for the phone and
 * the viewer. A content function runs once per canvas and returns the parts it made; MakePopups
 * then creates the page behaviour over both roots and pairs phone part with viewer part. The two
 * canvases share the layout apart from the button height, the description box and the kind of
 * control, which `touch` chooses.
 */
#include "app/scenes/popup_scene_parts.h"

#include <tuple>

#include "app/scenes/scene_widgets.h"
#include "engine/ui_focus.h"
#include "flow/page_popup_double_button.h"
#include "flow/page_popup_one_button.h"
#include "ui/slide_loop.h"

namespace aed::scenes {

namespace {

constexpr eng::Color kPanel{1, 1, 1, 1};
constexpr eng::Color kError{0.80f, 0.15f, 0.18f, 1};
constexpr eng::Color kNotice{0.12f, 0.48f, 0.30f, 1};
constexpr eng::Vec2 kButtonSize{340, 120};
// Where the buttons sit on the phone and on the viewer. On the viewer they stay
// clear of the bottom bar's strip: a gaze resting where a button was pressed
// must not find a bar button (the run's Menu) under it once the pop-up goes.
constexpr float kPhoneButtonY = -280, kViewerButtonY = -200;
// Both fit between the title and the buttons of a panel 760 high. The title box spans y 220 to
// 380. On the phone the text spans -160 to 200 and the button top is at -280 + 60 = -220; on the
// viewer the text spans -140 to 220 and the button top is at -140, so there it has no room to
// grow.
constexpr Box kPhoneDescription{{0, 20}, {820, 360}}, kViewerDescription{{0, 40}, {820, 360}};
constexpr const char* kViewerPicture = "Images/icon_viewer.png";
constexpr const char* kPhonePicture = "Images/icon_phone.png";

eng::Object* Strip(eng::Engine& e, const std::string& name, eng::Object* parent, Box box, eng::Color color) {
  eng::Object* o = Place(e, name, parent, box);
  o->AddComponent<eng::UiImage>()->color = color;
  return o;
}

// The shade over the page below and the panel that holds the pop-up.
eng::Object* Panel(eng::Engine& e, eng::Object* root, eng::Vec2 size) {
  // Made before the panel, so that it lies under it.
  eng::Object* shade = MakeFullRect(e, "shade", root);
  shade->AddComponent<eng::UiImage>()->color = kShade;
  return Strip(e, "panel", root, {{0, 0}, size}, kPanel);
}

struct OneButtonSide {
  eng::RichTextLabel* titleError;
  eng::RichTextLabel* titleNormal;
  eng::RichTextLabel* description;
  eng::Object* ok;
  eng::Object* viewerPicture;
  eng::Object* viewerAnimation;
};

eng::Object* Picture(eng::Engine& e, const char* name, eng::Object* parent, Box box, const char* texture) {
  eng::Object* o = Place(e, name, parent, box);
  auto* image = o->AddComponent<eng::UiImage>();
  image->texture = texture;
  image->color = kNotice;
  // The pictures are decoration: they must not take the hits meant for what lies under them.
  image->raycastTarget = false;
  return o;
}

// The pictures of the viewer set-up: the viewer, and the phone going into it.
void ViewerPictures(eng::Engine& e, eng::Object* panel, OneButtonSide& s) {
  s.viewerPicture = Picture(e, "vrIcon", panel, {{0, 20}, {300, 300}}, kViewerPicture);
  // An object without an image of its own, so that one handle shows or hides the viewer and phone
  // pictures together.
  s.viewerAnimation = Place(e, "vrIconGif", panel, {{0, 20}, {360, 360}});
  Picture(e, "viewer", s.viewerAnimation, {{0, -60}, {260, 260}}, kViewerPicture);
  eng::Object* phone = Picture(e, "phone", s.viewerAnimation, {{0, 120}, {150, 150}}, kPhonePicture);
  // From y 120 an offset of -150 leads to -30, within the viewer picture's span of -190 to 70.
  phone->AddComponent<SlideLoop>()->offset = {0, -150};
}

OneButtonSide OneButtonContent(eng::Engine& e, eng::Object* root, bool touch) {
  eng::Object* panel = Panel(e, root, {900, 760});
  OneButtonSide s{};
  // The error and normal titles take the same place; with both active the normal one, made later,
  // would cover the error.
  eng::Object* errorBox = Strip(e, "titleErrorBox", panel, {{0, 300}, {900, 160}}, kError);
  s.titleError = Text(e, "text", errorBox, {{0, 0}, {860, 150}}, kWhite, 54);
  eng::Object* normalBox = Strip(e, "titleNormalBox", panel, {{0, 300}, {900, 160}}, kNotice);
  s.titleNormal = Text(e, "text", normalBox, {{0, 0}, {860, 150}}, kWhite, 54);
  s.description = Text(e, "description", panel, touch ? kPhoneDescription : kViewerDescription, kInk, 42);
  const float y = touch ? kPhoneButtonY : kViewerButtonY;
  // Parented to the root and not to the panel, which gives the path in the header, and made after
  // the panel so that it lies on top.
  s.ok = Face(e, "okButton", root, {{0, y}, kButtonSize}, kGreenFace, CanvasControl(touch));
  Text(e, "label", s.ok, {{0, 0}, {340, 120}}, kWhite, 52)->text = "OK";
  ViewerPictures(e, panel, s);
  // Face adds a UiButton to touch faces alone, hence the test before use.
  if (auto* b = s.ok->GetComponent<eng::UiButton>()) b->escapePresses = true;  // Escape takes the notice as read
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
  eng::Object* box = Strip(e, "titleBox", panel, {{0, 300}, {900, 160}}, kNotice);
  s.title = Text(e, "title", box, {{0, 0}, {860, 150}}, kWhite, 54);
  s.description = Text(e, "description", panel, touch ? kPhoneDescription : kViewerDescription, kInk, 42);
  const float y = touch ? kPhoneButtonY : kViewerButtonY;
  // Centres at -200 and 200 with a width of 340 leave a gap of 60 between the buttons, from -30 to
  // 30, and 80 to each side of the panel.
  s.first = Face(e, "firstButton", root, {{-200, y}, kButtonSize}, kGreenFace, CanvasControl(touch));
  s.confirm = Text(e, "label", s.first, {{0, 0}, {340, 120}}, kWhite, 44);
  s.second = Face(e, "secondButton", root, {{200, y}, kButtonSize}, kWhiteFace, CanvasControl(touch));
  s.deny = Text(e, "label", s.second, {{0, 0}, {340, 120}}, kInk, 44);
  // Escape is the refusal: every opener puts "no" on the second button.
  if (auto* b = s.second->GetComponent<eng::UiButton>()) b->escapePresses = true;
  return s;
}

}  // namespace

void MakePopups(eng::Engine& e, const Wiring& run, const CanvasPair& canvases, eng::Object* pageHolder,
                bool background) {
  {
    eng::Object* mo = MakeFullRect(e, "Page_PopUpOneButton", canvases.mobile);
    mo->AddComponent<eng::FocusTrap>();  // the keyboard stays on the pop-up while it is shown
    eng::Object* vr = MakeFullRect(e, "Page_PopUpOneButton", canvases.vr);
    OneButtonSide m = OneButtonContent(e, mo, true);
    OneButtonSide v = OneButtonContent(e, vr, false);
    auto* page = PageOn<Page_PopUpOneButton>(e, run, pageHolder, "Page_PopUpOneButton", PageT::Popup_OneButton, mo, vr);
    page->haveBackground_MO = page->haveBackground_VR = background;
    page->okButton = SimpleElement(m.ok, v.ok);
    // The titles and the description get no catalogue key here, so PairText leaves their addresses
    // as they were.
    PairText(page->titleError, m.titleError, v.titleError);
    PairText(page->titleNormal, m.titleNormal, v.titleNormal);
    PairText(page->description, m.description, v.description);
    // Inside the loop `vr` is the viewer's picture and hides the root of that name. The imageName
    // tells the two entries apart.
    for (auto [name, mobile, vr] : {std::tuple{ImageName::VrIcon, m.viewerPicture, v.viewerPicture},
                                    std::tuple{ImageName::vrIconGif, m.viewerAnimation, v.viewerAnimation}}) {
      SimpleImageElement image(mobile, vr);
      image.imageName = name;
      // This stores a copy, so the name has to be set before it.
      page->attachmentImages.push_back(image);
    }
  }
  {
    eng::Object* mo = MakeFullRect(e, "Page_PopUpDoubleButton", canvases.mobile);
    mo->AddComponent<eng::FocusTrap>();
    eng::Object* vr = MakeFullRect(e, "Page_PopUpDoubleButton", canvases.vr);
    DoubleButtonSide m = DoubleButtonContent(e, mo, true);
    DoubleButtonSide v = DoubleButtonContent(e, vr, false);
    auto* page =
        PageOn<Page_PopUpDoubleButton>(e, run, pageHolder, "Page_PopUpDoubleButton", PageT::Popup_DoubleButton, mo, vr);
    page->haveBackground_MO = page->haveBackground_VR = background;
    page->firstButton = SimpleElement(m.first, v.first);
    page->secondButton = SimpleElement(m.second, v.second);
    PairText(page->title, m.title, v.title);
    PairText(page->description, m.description, v.description);
    PairText(page->confirmBtn, m.confirm, v.confirm);
    // Unlike the title and description, the two captions start with a key of their own.
    page->confirmBtn.textAddress = "P_POPUP_CONFIRM";
    PairText(page->denyBtn, m.deny, v.deny);
    page->denyBtn.textAddress = "P_POPUP_DENY";
  }
}

}  // namespace aed::scenes
