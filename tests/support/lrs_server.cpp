#include "support/lrs_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <regex>

#include "records/utc_time.h"
#include "records/uuid.h"
#include "support/xapi_rules.h"

namespace testsupport {

using nlohmann::json;

namespace {

// What two sendings of one statement are compared on: the properties a
// store sets are not the client's.
json Comparable(json statement) {
  for (const char* set : {"stored", "authority", "version"}) statement.erase(set);
  return statement;
}

// "2026-12-24T02:30:00.125Z" as "2026-12-24T02:30:00.125000+00:00": the
// same moment in another form, as stores write it back.
std::string OtherForm(std::string timestamp) {
  if (timestamp.empty() || timestamp.back() != 'Z') return timestamp;
  timestamp.pop_back();
  // Fills the fraction up to six digits: in the example above the dot is at 19 and the length is
  // 23, so 26 - 23 = 3 zeros are added. A time without a fraction only has its Z replaced.
  if (const size_t dot = timestamp.find('.'); dot != std::string::npos && timestamp.size() < dot + 7)
    timestamp.append(dot + 7 - timestamp.size(), '0');
  return timestamp + "+00:00";
}

std::string Lower(std::string text) {
  // Through unsigned char, as tolower is undefined for negative values other than EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsJsonType(const std::string& contentType) {
  // The whole value has to match, so "application/json; charset=utf-8" passes and
  // "application/json-patch+json" does not.
  static const std::regex pattern(R"(application/json\s*(;.*)?)", std::regex::icase);
  return std::regex_match(contentType, pattern);
}

}  // namespace

std::string LrsRequest::Header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

LrsServer::LrsServer() : LrsServer(Options{}) {}

LrsServer::LrsServer(Options options) : options_(std::move(options)) {
  server_ = std::make_unique<httplib::Server>();
  Routes(*server_);
  // A fixed port that cannot be bound gives -1, so ok() is false and nothing listens. The port
  // stays in port_, where Up finds it again.
  port_ = options_.port > 0 ? (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1)
                            : server_->bind_to_any_port("127.0.0.1");
  if (ok()) Listen();
}

LrsServer::~LrsServer() { Down(); }

std::string LrsServer::Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + options_.prefix; }

void LrsServer::Listen() {
  // Cleared before the thread starts; left set by an earlier Down, it would make Hold return at
  // once and Delay would have no effect.
  stopping_ = false;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

void LrsServer::Down() {
  if (!thread_.joinable()) return;
  // Lets a handler waiting in Hold go, or the join would last as long as the delay.
  stopping_ = true;
  // A stop before the accept loop runs would be lost and the join would hang.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_->stop();
  thread_.join();
}

bool LrsServer::Up() {
  if (thread_.joinable()) return true;
  // The first bind failed, so there is no port to come back to.
  if (port_ <= 0) return false;
  // The handlers belong to the httplib server, so a new one needs Routes again. If the bind fails,
  // port_ is kept and no thread runs, so Up can be tried again.
  server_ = std::make_unique<httplib::Server>();
  Routes(*server_);
  if (!server_->bind_to_port("127.0.0.1", port_)) return false;
  Listen();
  return true;
}

void LrsServer::FailWith(int status) { failWith_ = status; }
void LrsServer::ConflictOnDuplicate(bool on) { conflictOnDuplicate_ = on; }
void LrsServer::NameConflicts(bool on) { nameConflicts_ = on; }
void LrsServer::Delay(double seconds) { delay_ = seconds; }

void LrsServer::Keep(const json& statement) {
  // Skips the rule and duplicate checks that Post makes.
  std::lock_guard<std::mutex> lock(mutex_);
  Store(statement);
}

void LrsServer::Store(json statement) {
  // Both lists grow together, as Returned pairs a statement with its time by index.
  stored_.push_back(std::move(statement));
  storedAt_.push_back(aed::UtcTimestampNow());
}

json LrsServer::Returned(size_t index) const {
  // Changes a copy: stored_ has to stay as sent, because Post compares resent statements with it.
  // The caller holds the mutex.
  json held = stored_[index];
  if (held.contains("id") && held["id"].is_string()) held["id"] = Lower(held["id"].get<std::string>());
  if (held.contains("timestamp") && held["timestamp"].is_string())
    held["timestamp"] = OtherForm(held["timestamp"].get<std::string>());
  else
    held["timestamp"] = storedAt_[index];
  held["stored"] = storedAt_[index];
  held["version"] = "1.0.0";
  held["authority"] = {
      {"objectType", "Agent"},
      {"account",
       {{"homePage", "http://127.0.0.1/"}, {"name", options_.username.empty() ? "anonymous" : options_.username}}}};
  return held;
}

std::vector<json> LrsServer::Statements() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stored_;
}

std::vector<LrsRequest> LrsServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool LrsServer::WaitForStatements(size_t n, double seconds) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The count is looked at before the clock, so statements already there give true even with 0
  // seconds. Statements() locks only while it copies, which leaves Post free to store between two
  // looks.
  while (Statements().size() < n) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void LrsServer::Hold(double seconds) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!stopping_ && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void LrsServer::Routes(httplib::Server& server) {
  // One request per connection: an idle kept-alive connection would hold
  // the server's stop for its whole keep-alive time.
  server.set_keep_alive_max_count(1);
  server.set_default_headers({{"X-Experience-API-Version", "1.0.3"}});
  auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    // Comes first, so failures and refusals are delayed too.
    Hold(delay_);
    // Ahead of all other checks, so nothing is stored while the store is failing.
    if (failWith_ != 0) {
      Answer(response, failWith_, {{"error", "the store is failing"}});
    } else if (request.path != options_.prefix + "/statements") {
      Answer(response, 404, {{"error", "no such resource " + request.path}});
    } else if (std::string why; const int status = Refuse(request, &why)) {
      Answer(response, status, {{"error", why}});
      if (status == 401) response.set_header("WWW-Authenticate", "Basic realm=\"records\"");
    } else if (request.method == "POST") {
      Post(request, response);
    } else if (request.method == "GET") {
      Get(request, response);
    } else {
      Answer(response, 405, {{"error", request.method + " is not taken here"}});
    }
    // Logged once the status is known but before httplib sends the answer, so a client that has
    // its answer finds its request in Requests(). Post and Get have released the mutex by now, so
    // it can be locked again below.
    LrsRequest seen{request.method, request.path, {}, request.headers, request.body, response.status};
    for (const auto& [name, value] : request.params) seen.query += (seen.query.empty() ? "" : "&") + name + "=" + value;
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(std::move(seen));
  };
  server.Get(".*", handle);
  server.Post(".*", handle);
  server.Put(".*", handle);
  server.Delete(".*", handle);
}

int LrsServer::Refuse(const httplib::Request& request, std::string* why) const {
  if (!options_.username.empty()) {
    // Credentials are checked before the version, so a request that lacks both answers 401.
    const auto expected = httplib::make_basic_authentication_header(options_.username, options_.password);
    if (request.get_header_value("Authorization") != expected.second) {
      *why = request.has_header("Authorization") ? "wrong credentials" : "credentials needed";
      return 401;
    }
  }
  // Takes "1.0" and "1.0.3", but not "1.1.0" or a missing header, which reads as empty.
  static const std::regex version(R"(1\.0(\.\d+)?)");
  const std::string asked = request.get_header_value("X-Experience-API-Version");
  if (!std::regex_match(asked, version)) {
    *why = asked.empty() ? "no X-Experience-API-Version header" : "version \"" + asked + "\" is not served";
    return 400;
  }
  if (request.method == "POST" && !IsJsonType(request.get_header_value("Content-Type"))) {
    *why = "Content-Type \"" + request.get_header_value("Content-Type") + "\" is not application/json";
    return 400;
  }
  return 0;
}

void LrsServer::Answer(httplib::Response& response, int status, const json& body) const {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void LrsServer::Post(const httplib::Request& request, httplib::Response& response) {
  // With exceptions off, broken JSON parses to a discarded value, which is neither object nor
  // array and so answers 400 below.
  json batch = json::parse(request.body, nullptr, false);
  if (batch.is_object()) batch = json::array({batch});
  if (!batch.is_array()) return Answer(response, 400, {{"error", "the body is neither a statement nor an array"}});
  std::vector<std::string> violations;
  // Goes through the whole batch before answering, so the client gets the violations of every
  // statement at once.
  for (size_t i = 0; i < batch.size(); ++i)
    for (const std::string& v : XapiViolations(batch[i], true))
      violations.push_back("statement " + std::to_string(i) + ": " + v);
  if (!violations.empty())
    return Answer(response, 400, {{"error", "statements break the rules"}, {"violations", violations}});

  // Held from the first look at stored_ to the last Store, so two requests with the same id cannot
  // both find it free.
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> ids;
  // New statements wait here until the whole batch has passed. If the first is new and the second
  // conflicts, the answer is 409 and neither is stored.
  std::vector<json> fresh;
  for (json& s : batch) {
    if (!s.contains("id")) s["id"] = aed::NewUuid();
    const std::string id = s["id"].get<std::string>();
    for (const std::string& earlier : ids)
      if (earlier == id) return Answer(response, 400, {{"error", "id " + id + " is twice in the batch"}});
    ids.push_back(id);
    const json* held = nullptr;
    // The pointer stays valid because nothing is added to stored_ during this loop.
    for (const json& kept : stored_)
      if (kept.value("id", "") == id) held = &kept;
    if (!held) {
      fresh.push_back(s);
    } else if (Comparable(*held) != Comparable(s)) {
      return Answer(response, 409, {{"error", nameConflicts_ ? "a different statement has id " + id : "conflict"}});
    } else if (conflictOnDuplicate_) {
      return Answer(response, 409, {{"error", nameConflicts_ ? "statement " + id + " is stored already" : "conflict"}});
    }
  }
  for (json& s : fresh) Store(std::move(s));
  // Lists the ids in the order sent, including those given here and those of statements held
  // already. An empty array answers 200 with an empty list.
  Answer(response, 200, ids);
}

void LrsServer::Get(const httplib::Request& request, httplib::Response& response) {
  if (!options_.mayRead) return Answer(response, 403, {{"error", "these credentials may only write statements"}});
  // Returned reads both lists without locking, so the lock is taken before the loop.
  std::lock_guard<std::mutex> lock(mutex_);
  json all = json::array();
  for (size_t i = 0; i < stored_.size(); ++i) all.push_back(Returned(i));
  if (!request.has_param("statementId")) return Answer(response, 200, {{"statements", all}, {"more", ""}});
  // Returned writes ids in lower case, so the id asked for is lowered too and matches in either
  // case.
  const std::string id = Lower(request.get_param_value("statementId"));
  for (const json& kept : all)
    if (kept.value("id", "") == id) return Answer(response, 200, kept);
  Answer(response, 404, {{"error", "no statement " + id}});
}

}  // namespace testsupport
