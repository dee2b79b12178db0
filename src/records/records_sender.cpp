#include "records/records_sender.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/url_for_log.h"
#include "records/basic_auth.h"
#include "records/outbox_lines.h"
#include "records/record_files.h"
#include "records/same_statement.h"

namespace aed {

eng::Ref<RecordsSender> RecordsSender::i;

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Statement ids are UUIDs, whose case a store may change.
bool SameId(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsIdCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

// Whether the store's answer, lowered, names `id`: as a word of its own, in any case.
bool NamesId(const std::string& loweredAnswer, std::string_view id) {
  if (id.empty()) return false;
  const std::string wanted = Lowered(id);
  for (size_t at = loweredAnswer.find(wanted); at != std::string::npos; at = loweredAnswer.find(wanted, at + 1)) {
    const bool before = at == 0 || !IsIdCharacter(loweredAnswer[at - 1]);
    const size_t end = at + wanted.size();
    const bool after = end == loweredAnswer.size() || !IsIdCharacter(loweredAnswer[end]);
    if (before && after) return true;
  }
  return false;
}

// A statement id as a query value: anything but the unreserved characters escaped.
std::string QueryValue(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that both halves of a byte index kHex within 0 to 15: a space becomes "%20".
  for (unsigned char c : text) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The ids of the store's answer to a POST: an array of texts, else nothing.
std::optional<std::vector<std::string>> IdList(const std::string& body) {
  const std::optional<eng::Json> answer = eng::ParseJson(body);
  if (!answer || !answer->IsArray()) return std::nullopt;
  std::vector<std::string> ids;
  for (const eng::Json& item : answer->Items()) {
    // One item that is not text voids the whole list, and OnPosted then treats the answer as a
    // failure.
    if (!item.IsString()) return std::nullopt;
    ids.push_back(item.AsString());
  }
  return ids;
}

// Why an answer is a failure, in a few words for the log (never its body).
std::string Reason(const eng::HttpRequest& answer) {
  const long code = answer.ResponseCode();
  if (code == 401 || code == 403) return "HTTP " + std::to_string(code) + ", the store refused the credentials";
  // An answer that arrived without an error but was of no use is named by its code, such as "HTTP
  // 204" for a POST.
  if (answer.Failure() == eng::HttpFailure::Status || (code != 0 && answer.Error().empty()))
    return "HTTP " + std::to_string(code);
  return answer.Error().empty() ? std::string("no answer") : answer.Error();
}

}  // namespace

RecordsSender::RecordsSender(RecordsConfig config) : config_(std::move(config)) {}

void RecordsSender::Awake() {
  if (i && i != this) {
    SetEnabled(false);  // the first one sends
    return;
  }
  i = this;
  if (config_.endpoint.empty()) {
    SetEnabled(false);
    return;
  }
  if (std::string why = CheckRecordsUrl(config_.endpoint); !why.empty()) {
    eng::Log::Error("Training records are not sent: the store's address " + why);
    SetEnabled(false);
    return;
  }
  const std::string& data = engine().persistentDataPath;
  outboxPath_ = OutboxPath(data);
  if (!config_.username.empty()) authorization_ = BasicAuthorization(config_.username, config_.password);
  eng::Log::Info("Training records are sent to " + eng::UrlForLog(config_.endpoint));
}

void RecordsSender::OnDestroy() { request_.reset(); }

// Cuts a retry delay short. The backoff is not reset, so another failure still lengthens the
// delay, and a request under way is left to finish.
void RecordsSender::SendNow() {
  if (!enabled()) return;
  CancelInvokes();
  waiting_ = false;
  look_ = true;
}

// Compares sizes only, which is cheap enough to do on each idle frame; an append makes the file
// longer.
bool RecordsSender::OutboxChanged() const { return eng::FileSizeOf(outboxPath_) != seenBytes_; }

void RecordsSender::Update() {
  if (request_) {
    engine().RequestFrame();  // the answer is taken in on the next frames
    if (!request_->IsDone()) return;
    // Moved out first, because the handler may start the next request in request_ while it still
    // reads this answer.
    const std::shared_ptr<eng::HttpRequest> answer = std::move(request_);
    if (phase_ == Phase::Posting)
      OnPosted(*answer);
    else
      OnChecked(*answer);
    return;
  }
  if (OutboxChanged()) {
    look_ = true;
    if (waiting_) SendNow();  // new statements go at once
  }
  if (waiting_ || !look_) return;
  StartRound();
}

void RecordsSender::StartRound() {
  look_ = false;
  seenBytes_ = eng::FileSizeOf(outboxPath_);
  toPost_.clear();
  toAsk_.clear();
  // In file order, reading no further than the batch.
  Batch batch;
  batch.reserve(kBatchSize);
  const bool read = ReadOutboxLines(outboxPath_, [&](OutboxLine&& line) {
    if (line.id.empty() || refused_.contains(line.id)) return true;
    const bool twice = std::any_of(batch.begin(), batch.end(), [&](const OutboxLine& b) { return b.id == line.id; });
    if (!twice) batch.push_back(std::move(line));
    return batch.size() < kBatchSize;
  });
  if (!read) return Fail("the outbox cannot be read");
  if (batch.empty()) return;
  toPost_.push_back(std::move(batch));
  Next();
}

void RecordsSender::Next() {
  if (!toPost_.empty()) {
    Batch batch = std::move(toPost_.front());
    toPost_.pop_front();
    return Post(std::move(batch));
  }
  if (!toAsk_.empty()) {
    Question question = std::move(toAsk_.front());
    toAsk_.pop_front();
    return Ask(std::move(question));
  }
  look_ = true;  // the round is over: what came meanwhile, or was not taken, goes next
}

eng::HttpOptions RecordsSender::Options(bool withBody) const {
  eng::HttpOptions options(limits.timeoutSeconds);
  options.minBytesPerSecond = limits.minBytesPerSecond;
  options.lowSpeedSeconds = limits.lowSpeedSeconds;
  options.deadlineSeconds = limits.deadlineSeconds;
  options.maxBodyBytes = limits.maxAnswerBytes;
  if (withBody) options.requestHeaders.Add("Content-Type", "application/json");
  options.requestHeaders.Add("X-Experience-API-Version", "1.0.3");
  if (!authorization_.empty()) options.requestHeaders.Add("Authorization", authorization_);
  return options;
}

void RecordsSender::Post(Batch batch) {
  phase_ = Phase::Posting;
  posted_ = std::move(batch);
  std::string body = "[";
  for (const OutboxLine& line : posted_) {
    if (body.size() > 1) body += ',';
    body += line.text;
  }
  body += ']';
  request_ = engine().http().Post(config_.endpoint + "/statements", std::move(body), Options(true));
}

void RecordsSender::Ask(Question question) {
  phase_ = Phase::Checking;
  asked_ = std::move(question);
  request_ =
      engine().http().Get(config_.endpoint + "/statements?statementId=" + QueryValue(asked_.line.id), Options(false));
}

void RecordsSender::OnPosted(const eng::HttpRequest& answer) {
  const long code = answer.ResponseCode();
  if (code == 409) return OnConflict(answer.Body());
  if (code == 400) return OnMalformed();
  if (!answer.Succeeded() || code != 200) return Fail(Reason(answer));
  const std::optional<std::vector<std::string>> ids = IdList(answer.Body());
  if (!ids) return Fail("the store's answer is not a list of statement ids");
  std::vector<std::string> accepted;
  for (const OutboxLine& line : posted_)
    if (std::any_of(ids->begin(), ids->end(), [&](const std::string& id) { return SameId(id, line.id); }))
      accepted.push_back(line.id);
  if (accepted.empty()) return Fail("the store's answer names none of them");
  const size_t left = posted_.size() - accepted.size();
  if (!Finish(accepted, left ? ", " + std::to_string(left) + " not in the store's answer stay in the outbox" : ""))
    return;
  Next();
}

// The store holds a statement of the batch already, or another under its id,
// and took none of them. The ones its answer names are asked about and the
// rest sent again; when it names none, each half goes on its own, down to
// the one it will not take, which is asked about.
void RecordsSender::OnConflict(const std::string& answer) {
  const std::string lowered = Lowered(answer);
  Batch named, rest;
  for (OutboxLine& line : posted_) (NamesId(lowered, line.id) ? named : rest).push_back(std::move(line));
  const bool alone = named.size() + rest.size() == 1;
  if (named.empty() && !alone) {
    const size_t half = rest.size() / 2;
    toPost_.emplace_front(std::make_move_iterator(rest.begin() + long(half)), std::make_move_iterator(rest.end()));
    rest.resize(half);
    toPost_.push_front(std::move(rest));
    eng::Log::Warn("Training records not sent (the store reports a conflict): sending them in two halves");
    return Next();
  }
  if (named.empty()) named.swap(rest);
  for (OutboxLine& line : named) toAsk_.push_back({std::move(line), alone});
  const bool others = !rest.empty();
  if (others) toPost_.push_front(std::move(rest));
  eng::Log::Warn("Training records not sent (the store reports a conflict): asking the store about " +
                 std::to_string(named.size()) + (others ? ", sending the others again" : ""));
  Next();
}

void RecordsSender::OnChecked(const eng::HttpRequest& answer) {
  const std::string id = asked_.line.id;
  const long code = answer.ResponseCode();
  if (answer.Succeeded() && code == 200) {
    const std::optional<eng::Json> held = eng::ParseJson(answer.Body());
    const std::optional<eng::Json> ours = eng::ParseJson(asked_.line.text);
    if (!held || !held->IsObject()) {
      SetAside(id, "HTTP 409, and the store's answer about it is not a statement");
    } else if (!ours || !SameStatement(*ours, *held)) {
      SetAside(id, "HTTP 409, the store holds another statement with this id");
    } else if (!Finish({id}, " (held by the store already)")) {
      return;
    }
  } else if (code == 404) {
    if (asked_.alone)
      SetAside(id, "HTTP 409, yet the store does not hold it");
    else
      toPost_.push_back({std::move(asked_.line)});  // named in error: it goes alone
  } else if (code == 401 || code == 403) {
    SetAside(id, "HTTP 409, and the store does not let it be checked (HTTP " + std::to_string(code) + ")");
  } else {
    return Fail(Reason(answer) + " asking for statement " + id);
  }
  Next();
}

void RecordsSender::OnMalformed() {
  if (posted_.size() > 1) {
    eng::Log::Warn("Training records not sent (the store refused a batch of " + std::to_string(posted_.size()) +
                   " as malformed): sending them one at a time");
    for (auto line = posted_.rbegin(); line != posted_.rend(); ++line) toPost_.push_front({std::move(*line)});
    return Next();
  }
  SetAside(posted_.front().id, "HTTP 400");
  Next();
}

// A 400 is as often the store's set-up (a gateway, a wrong path, another
// version) as the statement, and a statement held differently may be the
// store's mistake as much as ours: neither is ever dropped on the store's
// word, only passed over until the next start.
void RecordsSender::SetAside(const std::string& id, const std::string& why) {
  refused_.insert(id);
  eng::Log::Error("Training record refused by the store (" + why + "): statement " + id +
                  " stays in the outbox and is tried again at the next start");
}

bool RecordsSender::Finish(const std::vector<std::string>& accepted, const std::string& note) {
  std::string error;
  if (!RemoveFromOutbox(outboxPath_, accepted, &error)) {
    Fail("the store has them, but the outbox cannot be rewritten: " + error);
    return false;
  }
  seenBytes_ = eng::FileSizeOf(outboxPath_);
  eng::Log::Info("Training records sent: " + std::to_string(accepted.size()) + note);
  backoff_ = 0;
  return true;
}

void RecordsSender::Fail(const std::string& reason) {
  toPost_.clear();
  toAsk_.clear();
  backoff_ = backoff_ <= 0 ? kFirstBackoffSeconds : std::min(backoff_ * 2, kLongestBackoffSeconds);
  waiting_ = true;
  eng::Log::Warn("Training records not sent (" + reason + "): will retry in " + std::to_string(std::lround(backoff_)) +
                 " s");
  CancelInvokes();
  Invoke(backoff_, [this] {
    waiting_ = false;
    look_ = true;
  });
}

}  // namespace aed
