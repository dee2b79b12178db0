/*
 * Runs page navigation for a scene. SwitchPage looks its target up by name, deactivates the
 * current page, fades if asked and hands over to OpenPage, which activates the target and records
 * it as current. Activated pages call back into SwitchRoot and SetComponent to choose the device's
 * root and the bars. A device change goes through SwitchCanvasRoot, which swaps the canvases and
 * reopens the current page. The manager must wake before its pages register, since the static
 * Register drops a page while no manager is live.
 */
#include "flow/manager_flow_base.h"

#include "base/session.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace aed {

eng::Ref<Manager_Flow_Base> Manager_Flow_Base::i;
// While true, OpenPage makes a page current without activating it; SwitchCanvasRoot overwrites it
// on each call.
bool Manager_Flow_Base::_stayHide = false;
// Set by DisableAllRoot; SwitchPage and the pop-up openers check it and turn both canvases back on
// first.
bool Manager_Flow_Base::areAllRootsDisabled = false;

namespace {

Page* PageFields(IInteractive* page) {
  eng::Object* o = page ? page->GetObject() : nullptr;
  return o ? o->GetComponent<Page>() : nullptr;
}

// A handle that empties with the page's component.
eng::Ref<IInteractive> RefTo(IInteractive* page) {
  // A page that is not an eng::Lived yields an empty handle, so the steps after a fade skip it.
  auto* lived = dynamic_cast<eng::Lived*>(page);
  return lived ? eng::Ref<IInteractive>(page, lived->LifeToken()) : eng::Ref<IInteractive>();
}

void ShowObject(eng::Object* o, bool value) {
  if (o) o->SetActive(value);
}

}  // namespace

void Manager_Flow_Base::SetCurrentPageOpen(PageT value) {
  // With six entries the oldest goes, so a seventh record leaves the latest six. The first page
  // opened records none, the initial current page.
  if (pageHistory.size() >= kHistorySize) pageHistory.erase(pageHistory.begin());
  pageHistory.push_back(_currentPage);
  _currentPage = value;
}

void Manager_Flow_Base::Register(IPage* pageI) {
  Manager_Flow_Base* flow = i.get();
  if (!flow || !pageI) return;
  auto* lived = dynamic_cast<eng::Lived*>(pageI);
  flow->pages.push_back(lived ? eng::Ref<IPage>(pageI, lived->LifeToken()) : eng::Ref<IPage>());
}

void Manager_Flow_Base::Register(IComponent* component) {
  if (!component) return;
  auto* lived = dynamic_cast<eng::Lived*>(component);
  if (lived) components.push_back(eng::Ref<IComponent>(component, lived->LifeToken()));
}

IPage* Manager_Flow_Base::PageI(PageT name) {
  if (Manager_Flow_Base* flow = i.get()) {
    // Emptied handles are skipped, and of two pages with the same name the first registered wins.
    for (auto& p : flow->pages)
      if (IPage* page = p.get(); page && page->PageName() == name) return page;
  }
  eng::Log::Error("Page not fount name = " + ToString(name) + " !");
  return nullptr;
}

// Gives null both for a page that is not found and for one that does not implement IInteractive.
IInteractive* Manager_Flow_Base::InteractiveI(PageT name) {
  return dynamic_cast<IInteractive*>(PageI(name));
}

IInteractive* Manager_Flow_Base::SwitchPage(PageT pageToOpen, std::function<void()> callback) {
  if (areAllRootsDisabled) ActivateAllRoots();
  // The target is resolved before the current page is touched, so an unknown name leaves that page
  // open.
  IInteractive* opening = InteractiveI(pageToOpen);
  if (!opening) {
    eng::Log::Error("Page to OPEN not found  name = " + ToString(pageToOpen));
    return nullptr;
  }
  if (_currentPage == PageT::none) {
    OpenPage(opening, std::move(callback));
    return opening;
  }
  IInteractive* closing = InteractiveI(_currentPage);
  if (!closing) {
    eng::Log::Error("Page to CLOSE not found  name = " + ToString(_currentPage));
    return nullptr;
  }
  closing->Deactivate();
  Page* closingFields = PageFields(closing);
  // The closing page's isFadable decides the fade-out, the opening page's the fade-in: with both
  // set, a switch takes 0.5 + 0.5 = 1 second.
  eng::UiGroup* root = closingFields && closingFields->isFadable ? CurrentRootGroup() : nullptr;
  if (root) {
    // The fade outlives this call and the pages may go meanwhile, hence the handles. Until it
    // completes, _currentPage still names the closing page, although the caller already holds the
    // opening one.
    eng::Ref<Manager_Flow_Base> self(this);
    eng::Ref<IInteractive> closingRef = RefTo(closing), openingRef = RefTo(opening);
    eng::FadeGroup(root, 0, kFadeSeconds)->OnComplete([self, closingRef, openingRef, callback] {
      if (!self) return;  // the scene ended during the fade
      if (IInteractive* c = closingRef.get()) c->Deactivate();
      if (IInteractive* o = openingRef.get()) self->OpenPage(o, callback);
    });
    return opening;
  }
  closing->Deactivate();
  OpenPage(opening, std::move(callback));
  return opening;
}

void Manager_Flow_Base::OpenPage(IInteractive* page, std::function<void()> callback) {
  Page* fields = PageFields(page);
  SetBackgroundVisibility(fields);
  const bool fade = fields && fields->isFadable;
  eng::UiGroup* root = CurrentRootGroup();
  // Made transparent before Activate, or the page would flash at full strength ahead of its
  // fade-in.
  if (fade && root) root->alpha = 0;
  if (!_stayHide) page->Activate();
  PageT name = fields ? fields->PageName() : PageT::none;
  // Reopening the current page, as SwitchCanvasRoot does, adds no history entry.
  if (name != _currentPage) SetCurrentPageOpen(name);
  if (!_stayHide) {
    if (fade && root) {
      auto tween = eng::FadeGroup(root, 1, kFadeSeconds);
      // Here the callback waits for the end of the fade-in; on the other paths it runs before
      // OpenPage returns.
      if (callback) tween->OnComplete(callback);
      return;
    }
    if (root) root->alpha = 1;
  }
  if (callback) callback();
}

void Manager_Flow_Base::SwitchPageWithbackOverride(PageT pageToOpen) {
  IPage* page = PageI(pageToOpen);
  if (!page) return;
  // Must come before the switch: afterwards _currentPage may already be the opened page, which
  // would then lead back to itself.
  page->SetbackPage(_currentPage);
  SwitchPage(pageToOpen);
}

void Manager_Flow_Base::CloseCurrentPage() {
  if (IInteractive* page = InteractiveI(_currentPage)) page->Deactivate();
}

PageT Manager_Flow_Base::GetLastPage() const {
  return pageHistory.empty() ? PageT::none : pageHistory.back();
}

// A null result turns fading off, and the callers then switch at once.
eng::UiGroup* Manager_Flow_Base::CurrentRootGroup() const {
  eng::Object* root = CanvasRoots.GetObjectByMode();
  return root ? root->GetComponent<eng::UiGroup>() : nullptr;
}

void Manager_Flow_Base::SwitchRoot(const DoubleObject& roots) {
  switch (CurrentDevice()) {
    case DeviceT::Cardboard:
      ShowObject(roots.GetMobileElement(), false);
      ShowObject(roots.GetVRElement(), true);
      return;
    case DeviceT::SmartPhone:
      ShowObject(roots.GetMobileElement(), true);
      ShowObject(roots.GetVRElement(), false);
      return;
    case DeviceT::none: eng::Log::Info("Not Assigned!"); return;
  }
  eng::Log::Info("Not Implemented!");
}

void Manager_Flow_Base::SwitchCanvasRoot(const DoubleObject& roots, bool stayHide) {
  _stayHide = stayHide;
  Manager_Flow_Base* flow = i.get();
  switch (CurrentDevice()) {
    case DeviceT::Cardboard:
      // The world canvas swap spans several frames and works on the manager's own CanvasRoots, not
      // on the roots passed in.
      if (flow) flow->StartRoutine(flow->WorldCanvasRoutine());
      return;
    case DeviceT::SmartPhone: {
      if (eng::Object* phone = roots.GetMobileElement()) {
        if (auto* g = phone->GetComponent<eng::UiGroup>()) g->alpha = 1;
        phone->SetActive(true);
      }
      ShowObject(roots.GetVRElement(), false);
      // Closing and reopening the current page makes it choose its root again for the new device.
      if (flow) flow->SwitchPage(flow->_currentPage);
      return;
    }
    case DeviceT::none: eng::Log::Info("Not Assigned!"); return;
  }
  eng::Log::Info("Not Implemented!");
}

eng::Routine Manager_Flow_Base::WorldCanvasRoutine() {
  if (eng::Object* vr = CanvasRoots.GetVRElement()) {
    // With the camera at height 1.6 and the default distance of 5 the canvas goes to (0, 1.6, 5);
    // without a camera the height is 0.
    float height = vrCamera ? vrCamera->transform().position().y : 0.0f;
    vr->transform().SetPosition({0, height, VrCanvasDistance});
  }
  co_await eng::EndOfFrame();
  ShowObject(CanvasRoots.GetMobileElement(), false);
  // Looked up again because the object may have gone while the routine waited.
  if (eng::Object* vr = CanvasRoots.GetVRElement()) {
    vr->SetActive(true);
    if (auto* g = vr->GetComponent<eng::UiGroup>()) g->alpha = 1;
  }
  co_await eng::EndOfFrame();
  SwitchPage(_currentPage);
}

void Manager_Flow_Base::DeviceHasSwitched() {
  // The splash scene has no flow manager.
  if (Manager_Flow_Base* flow = i.get()) SwitchCanvasRoot(flow->CanvasRoots, false);
}

void Manager_Flow_Base::DisableAllRoot() {
  ShowObject(CanvasRoots.mobileElement.get(), false);
  ShowObject(CanvasRoots.vrElement.get(), false);
  areAllRootsDisabled = true;
}

void Manager_Flow_Base::ActivateAllRoots() {
  ShowObject(CanvasRoots.mobileElement.get(), true);
  ShowObject(CanvasRoots.vrElement.get(), true);
  areAllRootsDisabled = false;
}

void Manager_Flow_Base::DisableAllPages() {
  // A page may leave the list while others deactivate: walk a copy.
  std::vector<eng::Ref<IPage>> all = pages;
  for (auto& p : all) {
    if (IPage* page = p.get())
      if (IInteractive* found = InteractiveI(page->PageName())) found->Deactivate();
  }
}

void Manager_Flow_Base::SetBackgroundVisibility(Page* page) {
  if (!page) return;
  auto setImage = [](eng::Object* o, bool on) {
    if (!o) return;
    // Only the image component is switched; the background object keeps its active state.
    if (auto* img = o->GetComponent<eng::UiImage>()) img->SetEnabled(on);
  };
  switch (CurrentDevice()) {
    case DeviceT::Cardboard: setImage(background.GetVRElement(), page->haveBackground_VR); break;
    case DeviceT::SmartPhone: setImage(background.GetMobileElement(), page->haveBackground_MO); break;
    default: break;
  }
}

void Manager_Flow_Base::SetComponent(const std::vector<ComponentSelector>& selectors) {
  // Walking a copy keeps the loop valid if a bar's callback registers another component.
  std::vector<eng::Ref<IComponent>> all = components;
  for (auto& ref : all) {
    IComponent* c = ref.get();
    if (!c) continue;
    const ComponentSelector* found = nullptr;
    // The first selector with the bar's name counts. Given one selector for BottomBar, TopBar
    // finds no match and is deactivated; an empty list turns off every registered bar.
    for (const auto& s : selectors)
      if (s.componentName == c->ComponentName()) {
        found = &s;
        break;
      }
    if (!found) {
      eng::Log::Warn("componente disattivato " + ToString(c->ComponentName()));
      c->Deactivate();
      continue;
    }
    if (c->ThereAreValidElements(found->activeElements))
      c->ActivateWithComponentElement(found->activeElements);
    else
      c->Deactivate();
  }
}

void Manager_Flow_Base::DeactivateComponent() {
  std::vector<eng::Ref<IComponent>> all = components;
  for (auto& ref : all)
    if (IComponent* c = ref.get()) c->Deactivate();
}

void Manager_Flow_Base::SetBottomBar(bool value) {
  if (Manager_Flow_Base* flow = i.get())
    if (eng::Object* bar = flow->bottomBar.get()) bar->SetActive(value);
}

void Manager_Flow_Base::SetTopBar(bool value) {
  if (Manager_Flow_Base* flow = i.get())
    if (eng::Object* bar = flow->topBar.get()) bar->SetActive(value);
}

void Manager_Flow_Base::Singleton() {
  // A second manager destroys its own object and leaves the first one in place, both in i and as
  // the live download feedback.
  if (i && i.get() != this) {
    engine().Destroy(&object());
    return;
  }
  i = this;
  DownloadFeedback::SetLive(eng::Ref<DownloadFeedback>(this));
}

void Manager_Flow_Base::Awake() {
  // The call is virtual, so a derived manager claims its own instance here too.
  Singleton();
  DisableAllRoot();
}

void Manager_Flow_Base::Start() { DisableAllPages(); }

}  // namespace aed
