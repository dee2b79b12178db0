/*
 * Declares the builders that fill an engine with one scene each, and two set-up calls; application
 * types appear by reference only, so forward declarations suffice.
 */
#pragma once
#include "engine/engine.h"

namespace aed {
struct AppConfig;
class DownloadManager;
class AudioManager;
}  // namespace aed

namespace aed::scenes {

void BuildSplashScene(eng::Engine& e, const AppConfig& config);
void BuildMenuScene(eng::Engine& e, const AppConfig& config);
void BuildMainScene(eng::Engine& e, const AppConfig& config);

void ApplyContentConfig(DownloadManager& downloads, const AppConfig& config);
void ConfigureAudio(AudioManager& audio);

}  // namespace aed::scenes
