#pragma once
#include <httplib.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// One request the store was sent, as it arrived, and the status it answered.
struct LrsRequest {
  std::string method;
  std::string path;   // without the query
  std::string query;  // "statementId=..." (empty without one)
  std::multimap<std::string, std::string, httplib::detail::ci> headers;
  std::string body;
  int status = 0;
  std::string Header(const std::string& name) const;
};

// A learning record store on 127.0.0.1 and a port of its own, for the tests
// of the training records. It takes `POST <prefix>/statements` (one statement
// or an array) and `GET <prefix>/statements?statementId=ID` with the
// version header, the Basic credentials it was given and statements that
// keep the rules (support/xapi_rules.h); it keeps what it stored in order.
// A resent statement it holds already is not stored twice; another one under
// a held id answers 409 naming the id. A GET answers as a real store does:
// the statement with the store's stored, authority and version, its id in
// lower case and its timestamp written in another form.
class LrsServer {
 public:
  struct Options {
    std::string prefix = "/xapi";
    std::string username;  // empty: no credentials asked for
    std::string password;
    int port = 0;         // 0: a free one
    bool mayRead = true;  // false: write-only credentials, a GET answers 403
  };

  LrsServer();
  explicit LrsServer(Options options);
  ~LrsServer();
  LrsServer(const LrsServer&) = delete;
  LrsServer& operator=(const LrsServer&) = delete;

  bool ok() const { return port_ > 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT/xapi": what the application is configured with.
  std::string Endpoint() const;

  // Down: the port stops listening (a connection is refused) until Up, which
  // listens on the same port again.
  void Down();
  bool Up();
  // Every answer is this status (503: the store is there but failing); 0 is normal service.
  void FailWith(int status);
  // A resent statement it holds already answers 409 instead of 200 (xAPI allows either).
  void ConflictOnDuplicate(bool on);
  // A 409 names no id (as some stores answer).
  void NameConflicts(bool on);
  // Every answer waits this long first.
  void Delay(double seconds);
  // Stores `statement` as if it had been sent (a store that kept a statement
  // whose answer never reached the client).
  void Keep(const nlohmann::json& statement);

  std::vector<nlohmann::json> Statements() const;
  std::vector<LrsRequest> Requests() const;
  // Sleeps in small steps until `n` statements are stored or `seconds` passed.
  bool WaitForStatements(size_t n, double seconds) const;

 private:
  void Listen();
  void Routes(httplib::Server& server);
  void Post(const httplib::Request& request, httplib::Response& response);
  void Get(const httplib::Request& request, httplib::Response& response);
  // The status a request fails on before its body is looked at, and why; 0 when it passes.
  int Refuse(const httplib::Request& request, std::string* why) const;
  void Answer(httplib::Response& response, int status, const nlohmann::json& body) const;
  void Hold(double seconds) const;
  void Store(nlohmann::json statement);  // with the mutex held
  // A held statement as a GET hands it back.
  nlohmann::json Returned(size_t index) const;

  Options options_;
  int port_ = -1;
  std::atomic<int> failWith_{0};
  std::atomic<bool> conflictOnDuplicate_{false};
  std::atomic<bool> nameConflicts_{true};
  std::atomic<double> delay_{0};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<nlohmann::json> stored_;  // as they were sent
  std::vector<std::string> storedAt_;   // when, beside each
  std::vector<LrsRequest> requests_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
};

}  // namespace testsupport
