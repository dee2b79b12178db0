#include "app/application.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "app/config.h"
#include "app/data_folders.h"
#include "app/driver/driver.h"
#include "app/driver/gaze_hook.h"
#include "app/driver/headless_viewer.h"
#include "app/driver/script.h"
#include "app/export_records.h"
#include "app/options.h"
#include "app/scenes/scene_list.h"
#include "app/windowed.h"
#include "engine/device_options.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/instance_lock.h"
#include "engine/log.h"
#include "engine/xr_session.h"
#include "platform/desktop/desktop.h"
#include "platform/posix/start_environment.h"
#include "platform/posix/xdg_paths.h"
#include "records/history_completion.h"

namespace aed {
namespace {

constexpr int kBadInput = 2;
// Another instance runs on the same data folder.
constexpr int kDataFolderInUse = 3;

void Complain(const std::string& message) { std::fprintf(stderr, "aed360: %s\n", message.c_str()); }

std::string ConfigPath(const Options& o) { return o.configFile.value_or(DefaultConfigPath()); }

std::optional<AppConfig> Configuration(const Options& o) {
  std::string error;
  std::optional<AppConfig> config = LoadAppConfig(ConfigPath(o), &error);
  if (!config) {
    Complain(error);
    return std::nullopt;
  }
  if (!config->viewerProfileError.empty()) Complain(config->viewerProfileError + "; the default viewer is used");
  if (o.serverUrl) config->serverUrl = *o.serverUrl;
  if (o.debug) config->isDebugOn = *o.debug;
  if (o.bundle) config->UseBundleSys = *o.bundle;
  config->records = TakeEnvironmentCredentials(std::move(config->records));
  plat::WipeStartEnvironment({"AED360_LRS_USERNAME", "AED360_LRS_PASSWORD"});
  return config;
}

// The headset as the configuration describes it now; nullopt, logged,
// when that cannot be read (the viewer in use stays).
std::optional<eng::ViewerProfile> RereadViewerProfile(const std::string& path) {
  std::string error;
  std::optional<eng::ViewerProfile> profile = LoadViewerProfile(path, &error);
  if (!profile) eng::Log::Error(error + "; the viewer in use stays");
  return profile;
}

std::optional<driver::ParsedScript> Script(const std::string& path) {
  std::optional<std::string> text = eng::ReadTextFile(path);
  if (!text) {
    Complain("cannot read the script " + path);
    return std::nullopt;
  }
  driver::ParsedScript script = driver::ParseScript(*text);
  if (script.error) {
    Complain(path + ":" + std::to_string(script.error->line) + ": " + script.error->message);
    return std::nullopt;
  }
  return script;
}

// The command line's device answers, the same on whichever device is installed.
eng::DeviceOptions DeviceOptionsOf(const Options& o) {
  eng::DeviceOptions d;
  d.systemLanguage = o.systemLanguage;
  d.gyroscope = o.gyro;
  d.freeMegabytes = o.freeMb;
  d.networkReachable = o.network;
  return d;
}

// The data folder of the run, made when missing, claimed for this instance
// and checked to hold the storage folder; nullopt (reported) with the exit
// status in *status when it cannot be used.
std::optional<eng::Paths> ClaimDataFolder(const Options& o, const AppConfig& config,
                                          std::optional<eng::InstanceLock>& lock, int* status) {
  const eng::Paths paths = plat::ResolvePaths(o.dataDir, InstalledDataFolders().assets);
  *status = kBadInput;
  if (!eng::CreateDirectories(paths.persistentDataPath)) {
    Complain("cannot create the data folder " + paths.persistentDataPath);
    return std::nullopt;
  }
  // Two instances on one folder would delete each other's downloads and each
  // make a learner of its own: the second one leaves it to the first.
  lock.emplace(eng::JoinPath(paths.persistentDataPath, kInstanceLockName));
  if (lock->HeldElsewhere()) {
    const std::string holder = lock->HolderPid() > 0 ? " (process " + std::to_string(lock->HolderPid()) + ")" : "";
    Complain("the data folder " + paths.persistentDataPath + " is in use by another aed360" + holder +
             "; close it first, or give this one another folder with --data-dir DIR");
    *status = kDataFolderInUse;
    return std::nullopt;
  }
  // A folder that takes no lock (read-only and new, a file system without
  // locks) still serves what it holds: the run goes on unclaimed.
  if (!lock->Held()) Complain("cannot claim the data folder for this run alone (" + lock->Error() + "); it goes on");
  if (std::string why = CheckStorageFolder(paths.persistentDataPath, config.storagePathFolderName); !why.empty()) {
    Complain(ConfigPath(o) + ": \"storagePathFolderName\": " + why);
    return std::nullopt;
  }
  return paths;
}

// Back ends of the run (the window's or the headless ones), with the command
// line's device answers on top of either.
void SetUpEngine(eng::Engine& engine, const Options& o, const AppConfig& config, const eng::Paths& paths,
                 std::unique_ptr<plat::DesktopWindow>* window) {
  engine.persistentDataPath = paths.persistentDataPath;
  engine.readOnlyDataPath = paths.readOnlyDataPath;
  plat::BackEndSetup setup{paths.prefsFile, eng::JoinPath(paths.readOnlyDataPath, "Sounds"), config.serverUrl};
  setup.mouseGyroscope = o.gyroMouse;
  setup.viewerProfile = config.viewerProfile;
  setup.rereadViewerProfile = [path = ConfigPath(o)] { return RereadViewerProfile(path); };
  if (o.headless)
    plat::InstallHeadless(engine, setup);
  else
    *window = plat::InstallDesktop(engine, setup);
  engine.OverrideDevice(DeviceOptionsOf(o));
}

int RunHeadless(eng::Engine& engine, const eng::LogCapture& log, const Options& o, const AppConfig& config,
                const driver::ParsedScript& script) {
  auto xr = std::make_unique<eng::HeadlessXrSession>();
  xr->initializationSucceeds = o.xr.value_or(true);
  driver::HeadlessCloseMark closeMark(*xr);
  engine.Install(std::move(xr));
  driver::GazeHook gaze(engine);  // before any scene: no caster follows the head
  engine.scenes().LoadImmediately(engine.scenes().NameAt(0));
  driver::DriverSettings settings;
  settings.frameDt = o.frameDt;
  settings.realTime = o.realTime;
  settings.storageFolderName = config.storagePathFolderName;
  settings.scriptName = *o.script;
  driver::Driver run(engine, log, settings, std::cout, std::cerr);
  run.AddTarget(&closeMark);
  run.AddTarget(&gaze);
  return run.Run(script.commands);
}

int Run(const Options& o) {
  // Before any file is read: every run stores on this machine's files.
  plat::InstallStorage();
  // The records need neither the configuration nor the window.
  if (o.exportRecords) return o.checkOnly ? 0 : ExportRecords(o.dataDir.value_or(""), *o.exportRecords);
  std::optional<AppConfig> config = Configuration(o);
  if (!config) return kBadInput;
  // The terminal shows problems; the log file and debug mode get every line.
  eng::Log::SetStderrLines(config->isDebugOn ? eng::Log::StderrLines::All : eng::Log::StderrLines::Problems);
  std::optional<driver::ParsedScript> script;
  if (o.headless && !(script = Script(*o.script))) return kBadInput;
  if (!o.headless)
    if (std::optional<int> refused = WindowRefused(o)) return *refused;
  if (o.checkOnly) return 0;
  if (o.logFile && !eng::Log::SetFile(*o.logFile)) {
    Complain("cannot open the log file " + *o.logFile);
    return kBadInput;
  }
  // Held for the whole headless run (outliving the engine) so that expectations
  // see every line; a window session would only pile lines up in memory.
  std::optional<eng::LogCapture> log;
  if (o.headless) log.emplace();
  if (std::string warning = CredentialsInTheClearWarning(config->records); !warning.empty()) eng::Log::Warn(warning);
  if (!config->records.credentialsError.empty())
    eng::Log::Error("Training records are not sent: " + config->records.credentialsError);
  // Held until the engine and everything it wrote are gone.
  std::optional<eng::InstanceLock> lock;
  int refused = 0;
  const std::optional<eng::Paths> paths = ClaimDataFolder(o, *config, lock, &refused);
  if (!paths) return refused;
  eng::Engine engine;
  std::unique_ptr<plat::DesktopWindow> window;
  SetUpEngine(engine, o, *config, *paths, &window);
  CompleteHistory(engine.persistentDataPath);
  RegisterScenes(engine, *config);
  if (engine.scenes().Count() == 0) {
    Complain("no scenes to run");
    return 1;
  }
  if (o.headless) return RunHeadless(engine, *log, o, *config, *script);
  // Queued, not built: the first frame builds it in the window.
  engine.scenes().Load(0);
  return RunWindowed(engine, *window, o);
}

}  // namespace

int RunApplication(int argc, char** argv) {
  OptionsResult parsed = ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    Complain(parsed.error + " (see aed360 --help)");
    return kBadInput;
  }
  if (parsed.options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  int status;
  try {
    status = Run(parsed.options);
  } catch (const std::exception& e) {
    Complain(std::string("stopped by an internal error: ") + e.what());
    status = 1;
  }
  eng::Log::SetFile("");
  eng::Log::SetStderrLines(eng::Log::StderrLines::All);
  return status;
}

}  // namespace aed
