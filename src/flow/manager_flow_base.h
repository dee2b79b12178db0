#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/download_feedback.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "flow/flow_types.h"
#include "flow/interfaces.h"
#include "flow/navigation.h"
#include "flow/page.h"
#include "ui/double_object.h"
#include "ui/element_types.h"

namespace aed {

// The flow manager of a scene: its pages and bars, the open page and a short
// trail of earlier ones, fades, and which canvas the device mode shows.
class Manager_Flow_Base : public eng::Component, public DownloadFeedback, public Navigation {
 public:
  static constexpr size_t kHistorySize = 6;
  static constexpr double kFadeSeconds = 0.5;

  // The flow of the scene on show, for the page registry and the bottom bar's
  // actions, which one bar shares with every scene; empty between scenes.
  static eng::Ref<Manager_Flow_Base> i;
  // Class-wide canvas state shared by the whole application.
  static bool _stayHide;
  static bool areAllRootsDisabled;

  eng::Ref<eng::Object> bottomBar;
  eng::Ref<eng::Object> topBar;
  eng::Ref<eng::Object> vrCamera;
  float VrCanvasDistance = 5;
  DoubleObject CanvasRoots;
  DoubleObject background;
  std::vector<eng::Ref<IPage>> pages;
  std::vector<eng::Ref<IComponent>> components;

  PageT currentPage() const { return _currentPage; }
  PageT CurrentPageOpen() const override { return _currentPage; }
  const std::vector<eng::Ref<IPage>>& Pages() const override { return pages; }
  // Records the page that was current in the history.
  void SetCurrentPageOpen(PageT value);
  const std::vector<PageT>& PageHistory() const { return pageHistory; }

  static void Register(IPage* pageI);
  void Register(IComponent* component);
  static IPage* PageI(PageT name);
  static IInteractive* InteractiveI(PageT name);

  IInteractive* SwitchPage(PageT pageToOpen, const std::function<void()>& callback = nullptr) override;
  void SwitchPageWithbackOverride(PageT pageToOpen);
  void CloseCurrentPage();
  PageT GetLastPage() const override;

  static void SwitchRoot(const DoubleObject& roots);
  static void SwitchCanvasRoot(const DoubleObject& roots, bool stayHide);
  static void DeviceHasSwitched();
  void DisableAllRoot();
  void ActivateAllRoots();
  void DisableAllPages();
  void SetBackgroundVisibility(Page* page);

  // Pop-ups, with catalogue keys for their texts.
  IInteractive* OpenOneButtonPopUp(const std::string& textTitleAddress, const std::string& textDescriptionAddress,
                                   const std::string& extraText, std::function<void()> onClickOk, PageT backPage,
                                   bool isError, ImageName imageAttachment) override;
  IInteractive* OpenDoubleButtonPopUp(const std::string& textTitleAddress, const std::string& textDescriptionAddress,
                                      std::function<void()> onConfirmClick, std::function<void()> onDeny,
                                      PageT backPage, const std::string& extraText) override;

  void SetComponent(const std::vector<ComponentSelector>& selectors) override;
  void DeactivateComponent() override;
  static void SetBottomBar(bool value);
  static void SetTopBar(bool value);

  // Lifecycle slots that the scene flow managers override.
  virtual void Singleton();
  // What the content client tells the user, as this flow's pop-ups.
  void ShowNoConnection(const std::string& extraText, std::function<void()> onClickOk) override;
  void ShowNoSpace(const std::string& extraText) override;
  void ShowUnwritableStore(const std::string& extraText) override;
  void ShowNoVideo() override;
  void ShowDaeSelector() override;

  void Awake() override;
  void Start() override;

 protected:
  void OpenPage(IInteractive* page, const std::function<void()>& callback);
  eng::UiGroup* CurrentRootGroup() const;
  eng::Routine WorldCanvasRoutine();

  PageT _currentPage = PageT::none;
  std::vector<PageT> pageHistory;
};

}  // namespace aed
