/*
 * Holds the process's one storage back end and the observer told of folder syncs, and builds the
 * text and error messages for file writes. The slot fills itself with a HeadlessStorage on first
 * use, so CurrentStorage works before any install. The mutex guards the observer alone.
 */
#include "engine/storage.h"

#include <functional>
#include <mutex>
#include <system_error>

#include "engine/files.h"
#include "engine/storage_headless.h"

namespace eng {
namespace {

std::unique_ptr<Storage>& Slot() {
  static std::unique_ptr<Storage> slot = std::make_unique<HeadlessStorage>();
  return slot;
}

std::mutex& ObserverMutex() {
  static std::mutex m;
  return m;
}

std::function<void(const std::string&)>& Observer() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

}  // namespace

bool StorageFailed(std::string* error, const std::string& what, int errorNumber) {
  if (error) *error = what + ": " + std::error_code(errorNumber, std::generic_category()).message();
  return false;
}

std::string LineToAppend(const std::string& line, char lastByte) {
  std::string text;
  text.reserve(line.size() + 2);
  // For the line "ab", a last byte of 'x' gives "\nab\n" and a last byte of '\n' gives "ab\n".
  if (lastByte != '\n') text += '\n';
  text += line;
  text += '\n';
  return text;
}

bool Storage::SyncFolder(const std::string& folder) {
  const bool synced = FlushFolder(folder);
  std::function<void(const std::string&)> observer;
  {
    std::lock_guard<std::mutex> lock(ObserverMutex());
    observer = Observer();
  }
  // Called on a copy outside the lock, so an observer may itself call ObserveFolderSyncs without
  // deadlock.
  if (observer) observer(folder);
  return synced;
}

std::unique_ptr<Storage> InstallStorage(std::unique_ptr<Storage> storage) {
  std::unique_ptr<Storage> previous = std::move(Slot());
  Slot() = storage ? std::move(storage) : std::make_unique<HeadlessStorage>();
  return previous;
}

Storage& CurrentStorage() { return *Slot(); }

void ObserveFolderSyncs(std::function<void(const std::string& folder)> observer) {
  std::lock_guard<std::mutex> lock(ObserverMutex());
  Observer() = std::move(observer);
}

}  // namespace eng
