/*
 * Picks the browser's implementation behind each engine interface and hands ownership of it to the
 * engine. Storage is process-wide and has its own call, which must come first because
 * InstallServices already looks for the sound folder. Neither function fails: a storage problem or
 * a missing sound folder is logged and the run goes on.
 */
#include "platform/web/web_services.h"

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_device.h"
#include "platform/web/web_http.h"
#include "platform/web/web_prefs.h"
#include "platform/web/web_storage.h"
#include "platform/web/web_storage_archive.h"
#include "platform/web/web_storage_estimate.h"
#include "platform/web/web_video_player.h"

namespace plat::web {

void InstallStorage() {
  eng::InstallStorage(std::make_unique<WebStorage>(PersistentFolder()));
  // The storage is already in place here, so a folder that could not be loaded costs only
  // persistence, not the start.
  if (const std::string problem = PersistentFolderProblem(); !problem.empty())
    eng::Log::Warn("The data folder " + PersistentFolder() + " is kept only while the page is open: " + problem);
  // The first estimate takes a moment: asked now, before anything wants it.
  RefreshStorageEstimate();
}

void InstallServices(eng::Engine& engine, const WebServicesSetup& setup) {
  engine.Install(std::make_unique<WebPreferences>(setup.prefsKey));
  engine.Install(std::make_unique<WebDevice>(setup.knownLanguages));
  engine.Install(std::make_unique<WebHttpClient>());
  engine.Install(std::make_unique<WebArchiveOpener>());
  // An unset folder skips the lookup and takes the same silent branch as a missing one, so the
  // audio slot is filled either way.
  const bool sounds = !setup.soundFolder.empty() && eng::DirectoryExists(setup.soundFolder);
  if (sounds) {
    engine.Install(std::make_unique<WebAudioOutput>(setup.soundFolder));
  } else {
    eng::Log::Warn("No sound folder " + setup.soundFolder + ": sounds are silent");
    engine.Install(std::make_unique<eng::NullAudio>(""));
  }
  engine.Install(std::make_unique<WebVideoPlayerFactory>());
  eng::Log::Info("Asset archives are not opened in the browser: a video stored as one counts as not stored");
}

}  // namespace plat::web
