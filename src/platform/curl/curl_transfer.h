#pragma once
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/http.h"
#include "engine/part_file.h"

namespace plat {

// One transfer, shared by the request the system holds (main thread) and the
// worker that runs it. The worker owns the easy handle and the file; what it
// learns is published here and copied into the request by the client's Poll.
class CurlTransfer {
 public:
  using Clock = std::chrono::steady_clock;
  using Headers = std::vector<std::pair<std::string, std::string>>;

  // What the main thread copies once a frame.
  using Outcome = eng::HttpOutcome;

  CurlTransfer(eng::HttpMethod method, std::string url, eng::HttpOptions options, std::string certificates = {});
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Main thread.
  // Stops the transfer for good: the worker lets it go at its next turn, and
  // the ".part" and its validator are removed here and now.
  void Cancel();
  long long Received() const { return received_.load(std::memory_order_relaxed); }
  long long Total() const { return total_.load(std::memory_order_relaxed); }
  // Locks the published outcome; fails (returns an empty lock) rather than
  // wait for the worker.
  std::unique_lock<std::mutex> TryLockOutcome() { return std::unique_lock<std::mutex>(mutex_, std::try_to_lock); }
  Outcome& outcome() { return outcome_; }  // with the lock held

  // Worker thread.
  // Opens the file (continuing a cut download when it can) and adds the
  // handle to `multi`; false when the transfer ended at once.
  bool Begin(CURLM* multi);
  // The multi handle reports the transfer over; false when it goes on (a
  // restart from the first byte).
  bool OnDone(CURLM* multi, CURLcode result);
  // Ends a transfer with no data for longer than its time-out; true if so.
  bool TimedOut(CURLM* multi, Clock::time_point now);
  bool Cancelled() const { return cancelled_.load(std::memory_order_acquire); }
  // Takes the handle out of `multi` and closes what is open, keeping a
  // resumable ".part" unless cancelled.
  void Release(CURLM* multi);
  // The transfer has ended and only waits to be released.
  bool Over() const { return over_; }

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  bool SetUp(std::string* error);
  // The caller's headers, with `extra` (one "Name: value" line) after them.
  void SetRequestHeaders(const std::string* extra);
  // The options' floor on the speed and their deadline.
  void SetPace();
  bool IsHttps() const;
  void RequestRangeFrom(const eng::PartValidator& validator);
  void ClearRange();
  // At the end of a header block: whether the body that follows may be
  // stored as it comes (false ends the transfer, to start again).
  bool AcceptResponse(long code);
  // A 2xx answer whose body comes coded although only "identity" was asked
  // for: it is not the file, and is refused (the reason kept).
  bool CodedWithoutAsking();
  bool AcceptPartial();
  eng::PartValidator ValidatorOf() const;
  bool Is2xx() const { return code_ >= 200 && code_ < 300; }
  void Detach(CURLM* multi);
  // A good answer cut short keeps its ".part" for the next download of the file.
  void KeepIfResumable();
  void PublishHeaders(long code);
  void Finish(eng::HttpState state, std::string error, bool sinkFinished,
              eng::HttpFailure failure = eng::HttpFailure::None);
  void Fail(std::string error, eng::HttpFailure failure = eng::HttpFailure::Transfer);
  // The file could not be written, opened, flushed or stored.
  void FailStorage(std::string error);
  // False (with the reason kept) when `more` body bytes would pass the limit.
  bool WithinLimit(size_t more);
  bool StoreFile();
  std::string TransferError(CURLcode result) const;

  // Fixed at creation.
  const eng::HttpMethod method_;
  const std::string url_;
  const eng::HttpOptions options_;
  const std::string certificates_;  // empty: the system's

  std::atomic<long long> received_{0};
  std::atomic<long long> total_{-1};
  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;  // the outcome, and the file's names on disk
  Outcome outcome_;

  // Worker only.
  CURL* easy_ = nullptr;
  curl_slist* requestHeaders_ = nullptr;
  bool inMulti_ = false;
  std::unique_ptr<eng::PartFile> file_;
  long long resumeFrom_ = 0;  // bytes asked for with a range; 0 without
  eng::PartValidator resumeValidator_;
  bool restart_ = false;  // the answer did not fit the ".part": start again from zero
  int restarts_ = 0;
  bool validatorStored_ = false;
  long code_ = 0;
  eng::HttpHeaders pending_;  // the header block being read
  std::string body_;
  std::string writeError_;
  eng::HttpFailure writeFailure_ = eng::HttpFailure::Transfer;
  const long long bodyLimit_;  // the smaller of the options' limits; negative: none
  Clock::time_point lastActivity_;
  bool over_ = false;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace plat
