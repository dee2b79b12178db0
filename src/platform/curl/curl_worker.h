#pragma once
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/curl/curl_transfer.h"

namespace plat {

// The thread that runs every transfer of one client on a libcurl multi
// handle: it waits in curl_multi_poll for the network, its time-outs or a
// wake-up, and writes the files; the main thread only hands transfers over
// and reads what they published.
class CurlWorker {
 public:
  CurlWorker();
  // Lets every transfer go and joins the thread.
  ~CurlWorker();
  CurlWorker(const CurlWorker&) = delete;
  CurlWorker& operator=(const CurlWorker&) = delete;

  void Add(std::shared_ptr<CurlTransfer> transfer);
  // Makes the thread look at its transfers now (a cancel).
  void Wake();

 private:
  void Run();
  void StartNew();
  void TakeFinished();
  void Sweep();

  CURLM* multi_ = nullptr;
  std::mutex mutex_;  // incoming_ and stop_
  std::vector<std::shared_ptr<CurlTransfer>> incoming_;
  bool stop_ = false;
  std::vector<std::shared_ptr<CurlTransfer>> starting_;  // worker only
  std::vector<std::shared_ptr<CurlTransfer>> running_;   // worker only
  std::thread thread_;
};

}  // namespace plat
