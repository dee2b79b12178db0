/*
 * Runs the transfers in a loop on one thread: take over new ones, start them, let libcurl work,
 * handle finished ones, sweep out ended ones, then sleep until something happens. Other threads
 * reach it only through incoming_ and stop_, under mutex_, and through Wake.
 */
#include "platform/curl/curl_worker.h"

#include <algorithm>

namespace plat {
namespace {

// How long the thread sleeps with nothing to do; a wake-up ends it early.
constexpr int kIdleWaitMs = 1000;
// With transfers running: the granularity of their time-outs.
constexpr int kBusyWaitMs = 100;

}  // namespace

CurlWorker::CurlWorker() {
  multi_ = curl_multi_init();
  incoming_.reserve(16);
  starting_.reserve(16);
  running_.reserve(16);
  // Started last, since Run uses the multi handle and the lists at once.
  thread_ = std::thread([this] { Run(); });
}

CurlWorker::~CurlWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  Wake();
  thread_.join();
  // After the join these lists have no other user. The transfers must leave the multi handle
  // before it is cleaned up; starting_ is already empty.
  for (auto& t : running_) t->Release(multi_);
  for (auto& t : incoming_) t->Release(multi_);
  curl_multi_cleanup(multi_);
}

void CurlWorker::Add(std::shared_ptr<CurlTransfer> transfer) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
  Wake();
}

// curl_multi_wakeup may be called from any thread, and a call made before the poll ends the next
// one at once, so no wake-up is lost.
void CurlWorker::Wake() { curl_multi_wakeup(multi_); }

void CurlWorker::Run() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      // Swapping keeps the lock short; incoming_ gets the emptied list back.
      std::swap(starting_, incoming_);
    }
    StartNew();
    int running = 0;
    curl_multi_perform(multi_, &running);
    TakeFinished();
    Sweep();
    curl_multi_poll(multi_, nullptr, 0, running_.empty() ? kIdleWaitMs : kBusyWaitMs, nullptr);
  }
}

void CurlWorker::StartNew() {
  for (auto& t : starting_) {
    if (t->Begin(multi_))
      running_.push_back(std::move(t));
    else
      t->Release(multi_);
  }
  starting_.clear();
}

void CurlWorker::TakeFinished() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CurlTransfer* t = nullptr;
    CURL* easy = msg->easy_handle;
    // Copied out first, because OnDone removes the handle and the message is not valid after that.
    const CURLcode result = msg->data.result;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
    // The result can be ignored: Sweep asks Over(), which is false for a restarted transfer.
    if (t) t->OnDone(multi_, result);
  }
}

void CurlWorker::Sweep() {
  const auto now = CurlTransfer::Clock::now();
  std::erase_if(running_, [this, now](const std::shared_ptr<CurlTransfer>& t) {
    // TimedOut comes last because it ends the transfer itself, which must not happen to one
    // already over or cancelled.
    if (!t->Over() && !t->Cancelled() && !t->TimedOut(multi_, now)) return false;
    t->Release(multi_);
    return true;
  });
}

}  // namespace plat
