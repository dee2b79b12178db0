/*
 * Small makers the scene builders share: Place creates and sizes an object, Text and Face add a
 * label or a button picture to it, and the gaze helpers add what the viewer's controls need.
 * PairText joins the labels of both canvases in one text element.
 */
#include "app/scenes/scene_widgets.h"

#include "engine/gaze_target.h"
#include "ui/mobile_button_base.h"
#include "ui/vr_button.h"

namespace aed::scenes {

eng::Object* Place(eng::Engine& e, const std::string& name, eng::Object* parent, Box box) {
  eng::Object* o = e.CreateObject(name, parent);
  o->transform().anchoredPosition = box.pos;
  o->transform().sizeDelta = box.size;
  return o;
}

eng::RichTextLabel* Text(eng::Engine& e, const std::string& name, eng::Object* parent, Box box, eng::Color color,
                         float fontSize) {
  auto* label = Place(e, name, parent, box)->AddComponent<eng::RichTextLabel>();
  label->color = color;
  label->fontSize = fontSize;
  return label;
}

eng::Object* Face(eng::Engine& e, const std::string& name, eng::Object* parent, Box box, const char* picture,
                  Control control) {
  eng::Object* b = Place(e, name, parent, box);
  b->AddComponent<eng::UiImage>()->texture = picture;
  // With Control::none the face stays a bare picture, and the caller adds the control.
  if (control == Control::touch) {
    b->AddComponent<eng::UiButton>();
    b->AddComponent<Mobile_ButtonBase>();
  } else if (control == Control::gaze) {
    AddGazeButton(*b);
  }
  return b;
}

void AddGazeButton(eng::Object& face) {
  // The button takes the gaze target from its own object as it wakes.
  face.AddComponent<eng::GazeTarget>();
  face.AddComponent<VR_Button>();
}

eng::GazeTarget* AddGazeTarget(eng::Object& o) { return o.AddComponent<eng::GazeTarget>(); }

void PairText(SimpleTextElement& text, eng::RichTextLabel* mobile, eng::RichTextLabel* vr, const char* key) {
  text.mobileText = mobile;
  text.vrText = vr;
  // The key is read here, so it must not be null; an empty one keeps the address the element
  // already holds.
  if (*key) text.textAddress = key;
}

}  // namespace aed::scenes
