#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The installed storage's operations (engine/storage.h), as free functions.
// None of them throws: failures come back as false, an empty result or
// std::nullopt.
namespace eng {

bool FileExists(const std::string& path);  // a regular file (symlinks followed)
bool DirectoryExists(const std::string& path);
// True when the folder exists afterwards (also when it already did). Each
// folder made is flushed into its parent's entries, so a power cut keeps it.
bool CreateDirectories(const std::string& path);

// Flushes the folder's entry list to disk: a name a rename or a new file put
// there survives a power cut only then. Best effort (not every file system
// allows it); false when it did not happen.
bool SyncFolder(const std::string& folder);
// Told the folder after every SyncFolder, on the thread that flushed it; for
// tests that check a name was flushed after it was made. Empty: no one.
void ObserveFolderSyncs(std::function<void(const std::string& folder)> observer);

std::optional<std::string> ReadTextFile(const std::string& path);
// Bytes in the regular file; -1 when there is none. Allocates nothing: cheap
// enough to watch a file for growth every frame.
long long FileSizeOf(const std::string& path);

// Writes path + ".tmp" beside the target, flushes it to disk and renames it
// over path, so readers see the old contents or the new, never a torn file.
// Creates the parent folder when missing. On failure the target is untouched,
// the temporary is removed and *error (when given) says why.
bool WriteTextFileAtomic(const std::string& path, const std::string& text, std::string* error = nullptr);

// Appends `line` and a newline to the file (made, with its folder, when
// missing) and flushes it to disk before returning. A file whose last line
// was torn (no newline at its end) gets a newline first, so the torn line
// never swallows this one. A write that fails part-way (a full disk) is cut
// off again: the file holds whole lines only. *error (when given) says why.
bool AppendLineDurable(const std::string& path, const std::string& line, std::string* error = nullptr);

// True when a file (not a folder) was removed.
bool DeleteFile(const std::string& path);
// Replaces `to` when it exists. *error (when given) says why it failed.
bool RenameFile(const std::string& from, const std::string& to, std::string* error = nullptr);

// As RenameFile, but never replaces anything at `to`: an existing `to` fails
// with *existed (when given) set, so the caller may try another name. The
// new name is flushed into its folder.
bool RenameFileNoReplace(const std::string& from, const std::string& to, bool* existed = nullptr,
                         std::string* error = nullptr);

// Names (not paths) of the regular files directly in dir, sorted; empty when
// dir cannot be read.
std::vector<std::string> ListFiles(const std::string& dir);

// "a/b" with exactly one separator between the parts; an empty part yields the other.
std::string JoinPath(const std::string& a, const std::string& b);

// Whole megabytes available to an unprivileged user on the file system holding
// path (or its nearest existing ancestor); nullopt when it cannot be asked.
std::optional<long long> FreeMegabytes(const std::string& path);

}  // namespace eng
