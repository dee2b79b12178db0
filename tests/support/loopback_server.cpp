#include "support/loopback_server.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "byte_range.h"

namespace testsupport {

LoopbackServer::LoopbackServer(const Routes& routes) {
  server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Clearing the parsed ranges below leaves this header text in place, and ServeRange reads it
    // from there.
    const std::string range = request.get_header_value("Range");
    seen_.push_back(request.method + " " + request.path + (range.empty() ? "" : " Range: " + range));
    // Ranges are the handlers' to answer: the library's own handling also cuts 200 answers.
    const_cast<httplib::Request&>(request).ranges.clear();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  routes(server_, *this);
  // One request per connection: an idle kept-alive connection would hold
  // the server's stop for its whole keep-alive time.
  server_.set_keep_alive_max_count(1);
  // Bound here and not on the thread, so that Url has its port once the constructor returns. A
  // failed bind gives -1: ok() is false and no thread starts.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (ok()) thread_ = std::thread([this] { server_.listen_after_bind(); });
}

LoopbackServer::~LoopbackServer() {
  // Set before the stop: the join waits for running handlers, and one inside Hold would keep it
  // for its whole stall.
  released_ = true;
  if (!thread_.joinable()) return;
  // A stop before the accept loop runs would be lost and the join would hang.
  for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_.stop();
  thread_.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::Seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

void LoopbackServer::Hold(double seconds) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!released_ && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

std::string Pattern(size_t size) {
  std::string s(size, '\0');
  // The letter moves on by 7 per byte and by one more after every 251 bytes, so the text does not
  // just repeat every 26 bytes. Offsets 0, 1 and 2 give a, h and o; offset 251 gives (1757 + 1) %
  // 26 = 16, a q.
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return s;
}

ContentServer::ContentServer()
    : server_([this](httplib::Server& s, LoopbackServer&) {
        // HEAD is answered from the GET handler, without the body.
        s.Get(".*",
              [this](const httplib::Request& request, httplib::Response& response) { Answer(request, response); });
      }) {}

void ContentServer::Put(const std::string& path, ServedFile file) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_[path] = std::move(file);
}

ServedFile ContentServer::Find(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = files_.find(path);
  if (it != files_.end()) return it->second;
  ServedFile missing;
  missing.status = 404;
  missing.body = "not here";
  return missing;
}

void ContentServer::Answer(const httplib::Request& request, httplib::Response& response) {
  // Shared, because httplib calls the content providers after this method has returned. It is a
  // copy, so a Put meanwhile does not change an answer under way.
  auto file = std::make_shared<ServedFile>(Find(request.path));
  response.status = file->status;
  const bool head = request.method == "HEAD";
  if (!file->etag.empty()) response.set_header("ETag", file->etag);
  if (!file->lastModified.empty()) response.set_header("Last-Modified", file->lastModified);
  if (file->ranges && file->status == 200 && !ServeRange(request, response, *file)) return;
  const char* type = "application/octet-stream";
  if (head && file->headLength >= 0) {
    response.set_content_provider(static_cast<size_t>(file->headLength), type,
                                  [](size_t, size_t, httplib::DataSink&) { return false; });
    return;
  }
  if (!head && file->stallSeconds > 0) {
    // httplib sends the headers only after the handler returns, so the client hears nothing during
    // this wait.
    server_.Hold(file->stallSeconds);
    // Nothing more than a header that promises a body never sent.
    response.set_content_provider(1, type, [](size_t, size_t, httplib::DataSink&) { return false; });
    return;
  }
  if (file->body.empty() && file->announceLength) {
    response.set_content("", type);
    return;
  }
  // With 100000 bytes, a cut at 70000 and 65536-byte chunks, send writes 65536 and then 4464
  // bytes; at offset 70000 it returns false and httplib drops the connection short of the
  // announced length.
  const size_t end = std::min(file->body.size(), file->cutAfter);
  auto send = [this, file, end](size_t offset, httplib::DataSink& sink) {
    if (offset >= end || server_.released()) return false;
    const size_t n = std::min(file->chunk, end - offset);
    if (!sink.write(file->body.data() + offset, n)) return false;
    if (file->pauseSeconds > 0) server_.Hold(file->pauseSeconds);
    return true;
  };
  if (file->announceLength) {
    response.set_content_provider(
        file->body.size(), type, [send](size_t offset, size_t, httplib::DataSink& sink) { return send(offset, sink); });
  } else {
    response.set_content_provider(type, [send, end](size_t offset, httplib::DataSink& sink) {
      // With no length announced, only done() tells httplib that the body is over. A cut therefore
      // looks like an ordinary end here.
      if (offset >= end) {
        sink.done();
        return true;
      }
      return send(offset, sink);
    });
  }
}

bool ContentServer::ServeRange(const httplib::Request& request, httplib::Response& response, ServedFile& file) {
  const tool::RangeAnswer answer =
      tool::AnswerRange(request.get_header_value("Range"), request.get_header_value("If-Range"), file.body.size(),
                        file.etag, file.lastModified);
  response.status = answer.status;
  if (answer.status == 200) return true;
  if (answer.status == 416) {
    response.set_header("Content-Range", answer.contentRange);
    response.set_content("", "text/plain");
    return false;
  }
  // Signed, so that a negative shift can be held at 0: asked for 10 with a shift of -20, the
  // answer starts at 0. Content-Range names the shifted start, so it agrees with the body sent and
  // not with the request.
  const long long shifted = static_cast<long long>(answer.first) + file.rangeShift;
  const size_t first = std::min(file.body.size(), static_cast<size_t>(std::max(0LL, shifted)));
  response.set_header("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(file.body.size() - 1) +
                                           "/" + std::to_string(file.body.size()));
  file.body = file.body.substr(first);
  // The cut counts from the start of the whole file: a cut at 70 leaves 20 bytes of a range from
  // 50, and none of a range from 80.
  if (file.cutAfter != std::string::npos) file.cutAfter = file.cutAfter > first ? file.cutAfter - first : 0;
  return true;
}

}  // namespace testsupport
