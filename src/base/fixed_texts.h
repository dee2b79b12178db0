#pragma once

// Texts that keep their exact spelling although the code's own names were
// corrected or changed: scripts, tests and scene data find objects by these
// names, catalogues hold these keys, and these log lines are matched as they
// are. scripts/check-spelling accepts these literals and no others, so every
// use goes through the constant. Never change a text here.
namespace aed::fixed {

// Object names (a page's root is named by its class, a control by its field).
inline constexpr const char* kEndGamePageObject = "Page_Endagame";
inline constexpr const char* kBottomBarObject = "C_BottomBar";
inline constexpr const char* kMenuFlowObject = "Manager_Flow_1";
inline constexpr const char* kExperienceFlowObject = "Manager_Flow_2";
inline constexpr const char* kLanguagesStepperObject = "languagesElemntBtn";
inline constexpr const char* kOutOfHospitalButtonObject = "outOspitalScenarioBtn";

// Enumerator texts: the driver's device word and the two-button pop-up's page name.
inline constexpr const char* kCardboardDeviceText = "CardbBoard";
inline constexpr const char* kTwoButtonPopUpPageText = "Popup_DoubleBUtton";

// Catalogue keys.
inline constexpr const char* kNoConnectionDescriptionKey = "P_POPUP_NOCONNECTION_DESRIPTION";
inline constexpr const char* kNoVideoDescriptionKey = "P_POPUP_NOVIDEO_DESCRITPION";
inline constexpr const char* kNoGyroscopeDescriptionKey = "P_POPUP_NOGYROSCOPE_DESCRITPION";
inline constexpr const char* kDeleteVideoDescriptionKey = "P_POPUP_DELETEVIDEO_DESRIPTION";
inline constexpr const char* kStartExperienceTitleKey = "P_POPUP_STARTEXPIRIENCE_TITLE";
inline constexpr const char* kStartExperienceDescriptionKey = "P_POPUP_STARTEXPIRIENCE_DESCRITPION";

// Log texts (each the start of its line where more follows).
inline constexpr const char* kMissingControlLog = "Missing IUIELEMNT SCRIPT! ";
inline constexpr const char* kNoFadeGroupLog = "Fadedables: ";
inline constexpr const char* kUnownedTextLog = "RegistText without an owner: \"";
inline constexpr const char* kEncodingsCheckLog = "testTextEncodings on ";
inline constexpr const char* kRegisterEndEventLog = "REGISTR";
inline constexpr const char* kStartMobileLog = "BLACK SCREEN DEBUG: Start MOBILE EXPIRIENCE ";
inline constexpr const char* kRestartViewerLog = "BLACK SCREEN DEBUG: Restart VR EXPIRIENCE";
inline constexpr const char* kStartViewerLog = "BLACK SCREEN DEBUG: START VR EXPIRIENCE";

}  // namespace aed::fixed
