// Linked into every test binary: the tests run on the storage the program
// installs (POSIX files, flushed and locked), so a test of durability or of
// locks between processes checks what runs. Tests of the headless storage
// install it themselves.
#include <memory>

#include "engine/storage.h"
#include "platform/posix/posix_storage.h"

namespace {

const bool kInstalled = [] {
  eng::InstallStorage(std::make_unique<plat::PosixStorage>());
  return true;
}();

}  // namespace
