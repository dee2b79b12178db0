/*
 * Builds the two pages shown over the video, the question with its timed answers and the end page
 * with the rating. For each page, a content function runs once per canvas and returns that
 * canvas's objects and labels in a side struct; the two sides are then paired into the page
 * component's fields. Objects made later draw over earlier ones, so shade, panel, texts and
 * buttons are created from back to front. The page components get their wording and time bar
 * through these pairs, which is why every part they change must be handed back in the struct.
 */
#include "app/scenes/experience_pages.h"

#include "app/scenes/scene_widgets.h"
#include "base/fixed_texts.h"
#include "experience/answer.h"
#include "experience/page_end_game.h"
#include "experience/page_question.h"
#include "ui/vr_button.h"

namespace aed::scenes {

namespace {

constexpr eng::Color kTrack{0.80f, 0.83f, 0.86f, 1};
constexpr eng::Color kTimeFill{0.93f, 0.55f, 0.13f, 1};
// Lighter than a pop-up's shade: the paused video stays in view behind.
constexpr eng::Color kVideoShade{0, 0, 0, 0.35f};
// Beside the rating, not competing with it.
constexpr eng::Color kMutedInk{0.30f, 0.36f, 0.42f, 1};

eng::Object* Panel(eng::Engine& e, const char* name, eng::Object* parent, Box box) {
  eng::Object* o = Place(e, name, parent, box);
  o->AddComponent<eng::UiImage>()->color = kWhite;
  return o;
}

// The phone's screen only: on the viewer the panel floats in the scene.
void Shade(eng::Engine& e, eng::Object* root, bool phone) {
  if (phone) MakeFullRect(e, "shade", root)->AddComponent<eng::UiImage>()->color = kVideoShade;
}

// Sized for the longest question and answer of the catalogues.
struct Layout {
  float questionFont, answerFont;
  // Positions are box centres, measured from the middle of the page, with y upwards. The track
  // serves both the time bar's background and its fill.
  Box panel, question, track, first, second;
};

// From top to bottom: the panel spans y = 780 to 120 and holds the question (730 to 270) and the
// track (195 to 155). The answers follow at 0 to -340 and -380 to -720, so 40 separates them. A
// taller question or answer box has to fit into these gaps.
constexpr Layout kPhoneQuestion{56,
                                44,
                                {{0, 450}, {980, 660}},
                                {{0, 500}, {900, 460}},
                                {{0, 175}, {880, 40}},
                                {{0, -170}, {980, 340}},
                                {{0, -550}, {980, 340}}};
// Above the viewer's bottom bar.
constexpr Layout kViewerQuestion{50,
                                 40,
                                 {{0, 255}, {1440, 370}},
                                 {{0, 285}, {1360, 250}},
                                 {{0, 110}, {1280, 30}},
                                 {{-365, -105}, {710, 330}},
                                 {{365, -105}, {710, 330}}};

// One canvas's share of the question page; each member has its counterpart in the other canvas's
// struct.
struct QuestionSide {
  eng::RichTextLabel* question;
  eng::Object* first;
  eng::RichTextLabel* firstText;
  eng::Object* second;
  eng::RichTextLabel* secondText;
  eng::Object* timeSlider;
};

// Returns the button and hands its label back through the last parameter, because the page pairs
// buttons and labels separately.
eng::Object* AnswerButton(eng::Engine& e, const Wiring& run, const char* name, const char* textName, eng::Object* root,
                          Box box, float font, bool phone, eng::RichTextLabel*& text) {
  // The viewer's button starts without a control of its own, as its gaze handling is put together
  // by hand below, where the order of the components matters.
  eng::Object* button = Face(e, name, root, box, kWhiteFace, phone ? Control::touch : Control::none);
  if (phone) {
    button->AddComponent<Answer>()->debug = run.debug;
  } else {
    // The gaze reaches the answer's fill first and the button's last, so
    // the button's own fill is the one that completes and clicks.
    AddGazeTarget(*button);
    button->AddComponent<Answer>()->debug = run.debug;
    button->AddComponent<VR_Button>();
  }
  // Leaves a margin of 40 at each side and 20 above and below: the phone's 980 by 340 button gets
  // a text box of 900 by 300, the viewer's 710 by 330 one gets 630 by 290.
  text = Text(e, textName, button, {{0, 0}, {box.size.x - 80, box.size.y - 40}}, kInk, font);
  return button;
}

// The question over the paused video: the text on a panel with the time bar
// under it, the two answers below (phone) or side by side (viewer).
QuestionSide QuestionContent(eng::Engine& e, const Wiring& run, eng::Object* root, bool phone) {
  // A reference to one of the two constants, so nothing is copied and both canvases run through
  // the same steps below.
  const Layout& l = phone ? kPhoneQuestion : kViewerQuestion;
  QuestionSide s{};
  Shade(e, root, phone);
  Panel(e, "questionPanel", root, l.panel);
  s.question = Text(e, "mainQuestiontext", root, l.question, kInk, l.questionFont);
  Place(e, "timeTrack", root, l.track)->AddComponent<eng::UiImage>()->color = kTrack;
  // Same box as the track and created after it, so the fill covers the track exactly and the grey
  // shows where the fill hasn't reached.
  s.timeSlider = Place(e, "timeSlider", root, l.track);
  auto* fill = s.timeSlider->AddComponent<eng::UiImage>();
  fill->color = kTimeFill;
  fill->fill = eng::UiImage::Fill::Horizontal;
  // Starts empty, so no time is shown as used before the page sets the amount.
  fill->fillAmount = 0;
  s.first =
      AnswerButton(e, run, "firstAnswerButton", "firstAnswertext", root, l.first, l.answerFont, phone, s.firstText);
  s.second =
      AnswerButton(e, run, "secondAnswerButton", "secondAnswertext", root, l.second, l.answerFont, phone, s.secondText);
  return s;
}

// One canvas's share of the end page. The panel, divider and shade aren't in it, since nothing
// changes them after they are built.
struct EndSide {
  eng::RichTextLabel* result;
  eng::RichTextLabel* description;
  eng::RichTextLabel* previousBest;
  eng::Object* restart;
  eng::RichTextLabel* restartText;
  eng::Object* home;
  eng::RichTextLabel* homeText;
};

// The rating on a panel, the two choices under it.
EndSide EndContent(eng::Engine& e, eng::Object* root, bool phone) {
  EndSide s{};
  Shade(e, root, phone);
  if (phone) {
    // The panel spans y = 860 to -360 and holds the result, divider, description and previous best
    // in that order. The buttons lie below it, stacked at -435 to -585 and -615 to -765.
    Panel(e, "panel", root, {{0, 250}, {980, 1220}});
    s.result = Text(e, "resultText", root, {{0, 700}, {900, 240}}, kInk, 66);
    Place(e, "divider", root, {{0, 560}, {760, 4}})->AddComponent<eng::UiImage>()->color = kTrack;
    s.description = Text(e, "descriptionText", root, {{0, 200}, {900, 680}}, kInk, 44);
    s.previousBest = Text(e, "previousBestText", root, {{0, -250}, {900, 90}}, kMutedInk, 44);
    s.restart = Face(e, "restartButton", root, {{0, -510}, {860, 150}}, kGreenFace, Control::touch);
    s.home = Face(e, "goHomeBtn", root, {{0, -690}, {860, 150}}, kWhiteFace, Control::touch);
  } else {
    // Here the panel ends at y = -290 and the buttons start at -305, side by side with 60 between
    // them (-30 to 30). Making the panel taller would push it under the buttons.
    Panel(e, "panel", root, {{0, 60}, {1440, 700}});
    s.result = Text(e, "resultText", root, {{0, 320}, {1360, 150}}, kInk, 58);
    Place(e, "divider", root, {{0, 235}, {1100, 4}})->AddComponent<eng::UiImage>()->color = kTrack;
    s.description = Text(e, "descriptionText", root, {{0, 20}, {1360, 400}}, kInk, 42);
    s.previousBest = Text(e, "previousBestText", root, {{0, -235}, {1360, 70}}, kMutedInk, 40);
    s.restart = Face(e, "restartButton", root, {{-340, -370}, {620, 130}}, kGreenFace, Control::gaze);
    s.home = Face(e, "goHomeBtn", root, {{340, -370}, {620, 130}}, kWhiteFace, Control::gaze);
  }
  // 40 narrower than the buttons, which are 860 wide on the phone and 620 on the viewer, so a
  // caption stays 20 clear of each side.
  const eng::Vec2 caption{phone ? 820.0f : 580.0f, 130};
  s.restartText = Text(e, "restartBtnText", s.restart, {{0, 0}, caption}, kWhite, 52);
  s.homeText = Text(e, "goMenuBtnText", s.home, {{0, 0}, caption}, kInk, 52);
  return s;
}

}  // namespace

// The end page is returned because the caller still has to give it its source for the previous
// best; the question page needs nothing more.
Page_EndGame* MakeExperiencePages(eng::Engine& e, const Wiring& run, const CanvasPair& canvases,
                                  eng::Object* pageHolder) {
  {
    eng::Object* mo = MakeFullRect(e, "Page_Question", canvases.mobile);
    eng::Object* vr = MakeFullRect(e, "Page_Question", canvases.vr);
    QuestionSide m = QuestionContent(e, run, mo, true);
    QuestionSide v = QuestionContent(e, run, vr, false);
    // The bar's menu choice pauses the flow, and with it the answer time.
    auto* page = PageOn<Page_Question>(e, run, pageHolder, "Page_Question", PageT::Question, mo, vr, {element::goMenu});
    // No canvas background on either side, so that the paused video stays visible around the
    // panel.
    page->haveBackground_MO = false;
    page->haveBackground_VR = false;
    page->firstAnswerButton = SimpleElement(m.first, v.first);
    page->secondAnswerButton = SimpleElement(m.second, v.second);
    page->timeSlider = SimpleElement(m.timeSlider, v.timeSlider);
    // Paired without a caption key, unlike the fixed button captions of the end page: these three
    // texts differ from question to question.
    PairText(page->mainQuestiontext, m.question, v.question);
    PairText(page->firstAnswertext, m.firstText, v.firstText);
    PairText(page->secondAnswertext, m.secondText, v.secondText);
  }
  {
    eng::Object* mo = MakeFullRect(e, fixed::kEndGamePageObject, canvases.mobile);
    eng::Object* vr = MakeFullRect(e, fixed::kEndGamePageObject, canvases.vr);
    EndSide m = EndContent(e, mo, true);
    EndSide v = EndContent(e, vr, false);
    auto* page = PageOn<Page_EndGame>(e, run, pageHolder, fixed::kEndGamePageObject, PageT::EndGame, mo, vr);
    // The page brings its own two buttons for going on, so it does without both bars, and whatever
    // list of components it started with is emptied.
    page->isBottomBar = false;
    page->isTopBar = false;
    page->activeComponents.clear();
    page->haveBackground_MO = false;
    page->haveBackground_VR = false;
    page->restartButton = SimpleElement(m.restart, v.restart);
    page->goHomeBtn = SimpleElement(m.home, v.home);
    // The three result texts have no key either, as they depend on the run; the two button
    // captions below are fixed and name theirs.
    PairText(page->resultText, m.result, v.result);
    PairText(page->descriptionText, m.description, v.description);
    PairText(page->previousBestText, m.previousBest, v.previousBest);
    PairText(page->restartBtnText, m.restartText, v.restartText, "P_END_RESTART");
    PairText(page->goMenuBtnText, m.homeText, v.homeText, "P_END_MENU");
    return page;
  }
}

}  // namespace aed::scenes
