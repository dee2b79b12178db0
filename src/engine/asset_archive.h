#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class AssetKind { None, Text, VideoClip };

// What an asset's name says it is: video file endings are clips, anything else text.
AssetKind AssetKindOf(std::string_view name);

// One asynchronous load from an archive. Read on the main thread; the back
// end completes it once, from any thread. Awaitable from a routine as
// `co_await Until([&] { return request->IsDone(); })`.
class AssetRequest {
 public:
  explicit AssetRequest(std::string name) : name_(std::move(name)) {}
  AssetRequest(const AssetRequest&) = delete;
  AssetRequest& operator=(const AssetRequest&) = delete;

  const std::string& Name() const { return name_; }
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // The rest is meaningful once done.
  bool Succeeded() const { return IsDone() && kind_ != AssetKind::None; }
  AssetKind Kind() const { return IsDone() ? kind_ : AssetKind::None; }
  const std::string& Text() const { return Kind() == AssetKind::Text ? value_ : empty_; }
  // The clip as a file the player can open; removed when its archive closes.
  const std::string& ClipPath() const { return Kind() == AssetKind::VideoClip ? value_ : empty_; }
  const std::string& Error() const { return IsDone() ? error_ : empty_; }

  // Back-end side: exactly one of these, once.
  void CompleteText(std::string text) { Complete(AssetKind::Text, std::move(text), {}); }
  void CompleteClip(std::string path) { Complete(AssetKind::VideoClip, std::move(path), {}); }
  void Fail(std::string error) { Complete(AssetKind::None, {}, std::move(error)); }

 private:
  void Complete(AssetKind kind, std::string value, std::string error);

  std::string name_;
  AssetKind kind_ = AssetKind::None;
  std::string value_;
  std::string error_;
  std::atomic<bool> done_{false};
  static const std::string empty_;
};

// An opened archive of named assets.
class AssetArchive {
 public:
  virtual ~AssetArchive() = default;  // closes

  virtual const std::string& Path() const = 0;
  virtual bool IsOpen() const = 0;
  // File entries in archive order; empty once closed.
  virtual std::vector<std::string> EntryNames() const = 0;
  virtual bool Contains(std::string_view name) const = 0;
  // Starts loading. A name the archive lacks, or a closed archive, gives a
  // request that is already failed with the reason.
  virtual std::shared_ptr<AssetRequest> LoadAssetAsync(const std::string& name) = 0;
  // Ends loads still running (they fail), removes the clips extracted from
  // this archive and releases the file. A second call does nothing.
  virtual void Close() = 0;
};

// Opens archives from files: the engine's archive slot. Main thread only.
class AssetArchiveOpener {
 public:
  virtual ~AssetArchiveOpener() = default;
  // nullptr, with *error saying why, when the file is missing or is not a
  // readable archive.
  virtual std::unique_ptr<AssetArchive> Open(const std::string& path, std::string* error) = 0;
};

// The engine's first archive back end: opens nothing, saying so.
class NoArchiveOpener : public AssetArchiveOpener {
 public:
  std::unique_ptr<AssetArchive> Open(const std::string& path, std::string* error) override;
};

}  // namespace eng
