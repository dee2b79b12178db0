/*
 * Lets the user pick one of three AED models, then moves on to the device page or starts
 * downloading the model's video. A choice is written to the session first, and both the stored
 * check and the download read it back from there. The download reports through callbacks that fill
 * the panel and switch the icons, while a store listener refreshes the icons when the files change
 * by another route.
 */
#include "pages/page_dae_selector.h"

#include <cmath>

#include "base/not_implemented.h"
#include "base/session.h"
#include "catalog/catalog.h"
#include "content/download_manager.h"
#include "flow/manager_flow_base.h"
#include "flow/page_action.h"
#include "ui/icons_collector.h"

namespace aed {

namespace {

// The icon set of a member object: on it or under it, shown or not.
IconsCollector* IconsOf(eng::Object& member) { return member.GetComponentInChildren<IconsCollector>(true); }

// Calls fn for the icon set of the mobile member and of the VR member, so both canvases stay
// alike; a missing member, or one without icons, is skipped.
template <class Fn>
void ForEachIconSet(const SimpleElement& element, Fn fn) {
  for (eng::Object* member : {element.GetMobileElement(), element.GetVRElement()})
    if (member)
      if (IconsCollector* icons = IconsOf(*member)) fn(*icons);
}

}  // namespace

void Page_DaeSelector::Init() {
  DeactivatePage();
  Manager_Flow_Base::Register(this);
  daeZollBtn.Init(PageAction(this, &Page_DaeSelector::ChooseZoll));
  daePhysioBtn.Init(PageAction(this, &Page_DaeSelector::ChoosePhysio));
  daePhilipsBtn.Init(PageAction(this, &Page_DaeSelector::ChoosePhilips));
  AbortDownloadBtn.Init(PageAction(this, &Page_DaeSelector::ChooseAbort));
  for (SimpleTextElement* text : {&title, &btnZoll, &btnPhysio, &btnPhilips, &btnAbortDownload, &storedHint})
    text->RegisterText(*this);
  // Not registered like the texts above: OnDownloadProgress sets this one itself, with the model's
  // name text, at each report.
  downloadText.RefreshText();
  // The listener's id is kept for OnDestroy, and the Ref reads as empty should the page be gone
  // when a change is announced.
  if (DownloadManager* downloads = wiring.content.get())
    storeListener = downloads->storeChanged.AddListener([self = eng::Ref<Page_DaeSelector>(this)] {
      if (self) self->OnStoreChanged();
    });
}

void Page_DaeSelector::OnDestroy() {
  // The content client outlives the menu scene.
  if (DownloadManager* downloads = wiring.content.get()) downloads->storeChanged.RemoveListener(storeListener);
}

void Page_DaeSelector::OnStoreChanged() {
  // Choose refuses another model while a download runs, so the selection's DAE still names the one
  // being fetched. The three types looped over each have a button, so ButtonOf gives no null here.
  const bool downloading = wiring.session && wiring.session->Downloading();
  for (DaeT type : {DaeT::Zoll, DaeT::Physio, DaeT::Philips})
    if (!(downloading && type == wiring.Selection().DAE)) SetIcons(type, *ButtonOf(type));
  ShowStoredHint();
}

void Page_DaeSelector::Activate() {
  Show();
  SetIcons(DaeT::Zoll, daeZollBtn);
  SetIcons(DaeT::Physio, daePhysioBtn);
  SetIcons(DaeT::Philips, daePhilipsBtn);
  // Has to follow the SetIcons calls, because the hint is worked out from the icons they switched
  // on.
  ShowStoredHint();
  downloadPanel.Deactivate();
  Manager_Flow_Base::SwitchRoot(roots);
  SetBars();
}

void Page_DaeSelector::SwitchMode() { throw NotImplementedError("Page_DaeSelector::SwitchMode"); }

void Page_DaeSelector::ChooseZoll() { Choose(DaeT::Zoll); }
void Page_DaeSelector::ChoosePhysio() { Choose(DaeT::Physio); }
void Page_DaeSelector::ChoosePhilips() { Choose(DaeT::Philips); }

void Page_DaeSelector::Choose(DaeT type) {
  Session* session = wiring.session.get();
  if (session && session->Downloading()) return;
  // The selection must name the model before TryPlayScene runs, which uses it for the stored check
  // and for the download.
  if (session) session->SetDae(type);
  TryPlayScene(type);
}

void Page_DaeSelector::TryPlayScene(DaeT type) {
  if (IsStored(wiring.Selection())) {
    if (Navigation* flow = wiring.navigation.get()) flow->SwitchPage(PageT::Device);
    return;
  }
  // The download may outlive the page (a scene change): its reports then go nowhere.
  eng::Ref<Page_DaeSelector> self(this);
  Session* session = wiring.session.get();
  // IsStored is false without a session, so such a run ends here with nothing started.
  if (!session) return;
  // The last callback takes the same path as the abort button, so the downloading flag and the
  // panel are reset there too.
  session->BeginDownload(
      session->Selection(),
      [self, type](float val) {
        if (self) self->OnDownloadProgress(type, val);
      },
      [self, type] {
        if (self) self->OnDownloadComplete(type);
      },
      [self] {
        if (self) self->ChooseAbort();
      });
}

void Page_DaeSelector::ChooseAbort() {
  // With the flag off, Choose takes a model again and OnStoreChanged no longer skips the selected
  // one.
  if (wiring.session) wiring.session->SetDownloading(false);
  if (wiring.content) wiring.content->AbortDownload();
  downloadPanel.Deactivate();
  SetBars();
}

// Builds a filter of its own because the button's model need not be the selected one; only
// scenario and language come from the session.
void Page_DaeSelector::SetIcons(DaeT type, SimpleElement& iconHolder) {
  VideoFilter filter;
  filter.scenario = wiring.Scenario();
  filter.DAE = type;
  filter.language = wiring.Language();
  const int icon = IsStored(filter) ? kIconStored : kIconNotStored;
  ForEachIconSet(iconHolder, [icon](IconsCollector& icons) { icons.ActivateOneIcon(icon); });
}

void Page_DaeSelector::OnDownloadProgress(DaeT type, float val) {
  const std::string percent = ProgressText(val);
  // The panel may still be hidden at the first report; its icons are found all the same, since
  // IconsOf also searches hidden objects.
  ForEachIconSet(downloadPanel, [&percent](IconsCollector& icons) {
    icons.ActivateOneIcon(kIconDownloading);
    icons.UpdateText(kProgressText, percent);
  });
  // SetBars brings the bars back once the download completes or is aborted.
  if (Navigation* flow = wiring.navigation.get()) flow->DeactivateComponent();
  const std::string language = ToString(wiring.Language());
  downloadText.SetUpText(kDownloadTextKey, Catalog::GetString(kModelTextKeyPrefix + ToString(type), language));
  downloadPanel.Activate();
}

void Page_DaeSelector::OnDownloadComplete(DaeT type) {
  if (SimpleElement* button = ButtonOf(type))
    ForEachIconSet(*button, [](IconsCollector& icons) { icons.ActivateOneIcon(kIconStored); });
  ShowStoredHint();
  SetBars();
  downloadPanel.Deactivate();
}

// Reads the icons themselves, not the store, so it must run after any icon change. kIconStored is
// 2, so a set with fewer than three icons counts as showing no stored mark.
void Page_DaeSelector::ShowStoredHint() {
  bool any = false;
  for (const SimpleElement* button : {&daeZollBtn, &daePhysioBtn, &daePhilipsBtn})
    ForEachIconSet(*button, [&any](IconsCollector& icons) {
      const eng::Object* stored =
          kIconStored < static_cast<int>(icons.icons.size()) ? icons.icons[kIconStored].get() : nullptr;
      any = any || (stored && stored->activeSelf());
    });
  for (eng::Object* label : storedHint.GetObjects()) label->SetActive(any);
}

std::string Page_DaeSelector::ProgressText(float val) {
  // The client reports whole numbers; anything else is cut, never shown with decimals.
  const float clamped = std::isnan(val) ? 0.0f : val < 0 ? 0.0f : val > 100 ? 100.0f : val;
  // So 37.9 gives "37%", 150 gives "100%" and -5 gives "0%". NaN needs its own test, as it would
  // pass both comparisons and has no defined conversion to int.
  return std::to_string(static_cast<int>(clamped)) + "%";
}

// DaeT::none has no button and gives null, so a caller that can't rule it out must test the
// result.
SimpleElement* Page_DaeSelector::ButtonOf(DaeT type) {
  switch (type) {
    case DaeT::Zoll: return &daeZollBtn;
    case DaeT::Physio: return &daePhysioBtn;
    case DaeT::Philips: return &daePhilipsBtn;
    case DaeT::none: break;
  }
  return nullptr;
}

bool Page_DaeSelector::IsStored(const VideoFilter& filter) const {
  return wiring.session && wiring.session->HasVideoLocally(filter);
}

void Page_DaeSelector::SetBars() {
  if (Navigation* flow = wiring.navigation.get()) flow->SetComponent(activeComponents);
}

}  // namespace aed
