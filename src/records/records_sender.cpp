#include "records/records_sender.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/url_for_log.h"
#include "records/basic_auth.h"
#include "records/outbox_lines.h"
#include "records/record_files.h"

namespace aed {

eng::Ref<RecordsSender> RecordsSender::i;

namespace {

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A statement id as a query value: anything but the unreserved characters escaped.
std::string QueryValue(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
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
    if (!item.IsString()) return std::nullopt;
    ids.push_back(item.AsString());
  }
  return ids;
}

// The id of the statement the store answered a GET with; nullopt when the
// answer is not a statement with one.
std::optional<std::string> HeldId(const std::string& body) {
  const std::optional<eng::Json> answer = eng::ParseJson(body);
  const eng::Json* held = answer && answer->IsObject() ? answer->Find("id") : nullptr;
  if (!held || !held->IsString()) return std::nullopt;
  return held->AsString();
}

// Why an answer is a failure, in a few words for the log (never its body).
std::string Reason(const eng::HttpRequest& answer) {
  const long code = answer.ResponseCode();
  if (code == 401 || code == 403) return "HTTP " + std::to_string(code) + ", the store refused the credentials";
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
  batch_.reserve(kBatchSize);
  eng::Log::Info("Training records are sent to " + eng::UrlForLog(config_.endpoint));
}

void RecordsSender::OnDestroy() { request_.reset(); }

void RecordsSender::SendNow() {
  if (!enabled()) return;
  CancelInvokes();
  waiting_ = false;
  look_ = true;
}

bool RecordsSender::OutboxChanged() const { return eng::FileSizeOf(outboxPath_) != seenBytes_; }

void RecordsSender::Update() {
  if (request_) {
    engine().RequestFrame();  // the answer is taken in on the next frames
    if (!request_->IsDone()) return;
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
  // In file order, reading no further than the batch; a statement the store
  // is to see alone goes alone.
  std::vector<OutboxLine> batch;
  batch.reserve(kBatchSize);
  const bool read = ReadOutboxLines(outboxPath_, [&](OutboxLine&& line) {
    if (line.id.empty() || refused_.contains(line.id)) return true;
    if (IsAlone(line.id)) {
      if (batch.empty()) batch.push_back(std::move(line));
      return false;
    }
    const bool twice = std::any_of(batch.begin(), batch.end(), [&](const OutboxLine& b) { return b.id == line.id; });
    if (!twice) batch.push_back(std::move(line));
    return batch.size() < kBatchSize;
  });
  if (!read) return Fail("the outbox cannot be read");
  if (!batch.empty()) Post(batch);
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

void RecordsSender::Post(const std::vector<OutboxLine>& batch) {
  phase_ = Phase::Posting;
  batch_.clear();
  confirmed_.clear();
  heldOther_.clear();
  std::string body = "[";
  for (const OutboxLine& line : batch) {
    if (body.size() > 1) body += ',';
    body += line.text;
    batch_.push_back(line.id);
  }
  body += ']';
  request_ = engine().http().Post(config_.endpoint + "/statements", std::move(body), Options(true));
}

void RecordsSender::OnPosted(const eng::HttpRequest& answer) {
  const long code = answer.ResponseCode();
  if (code == 409) return OnConflict();
  if (code == 400) return OnMalformed();
  if (!answer.Succeeded() || code != 200) return Fail(Reason(answer));
  const std::optional<std::vector<std::string>> ids = IdList(answer.Body());
  if (!ids) return Fail("the store's answer is not a list of statement ids");
  std::vector<std::string> accepted;
  for (const std::string& id : batch_)
    if (Holds(*ids, id)) accepted.push_back(id);
  if (accepted.empty()) return Fail("the store's answer names none of them");
  const size_t left = batch_.size() - accepted.size();
  Finish(accepted, left ? ", " + std::to_string(left) + " not in the store's answer stay in the outbox" : "");
}

// The store holds some of the batch already: it is asked for each.
void RecordsSender::OnConflict() {
  phase_ = Phase::Checking;
  checkIndex_ = 0;
  CheckNext();
}

void RecordsSender::CheckNext() {
  request_ = engine().http().Get(config_.endpoint + "/statements?statementId=" + QueryValue(batch_[checkIndex_]),
                                 Options(false));
}

void RecordsSender::OnChecked(const eng::HttpRequest& answer) {
  const std::string& id = batch_[checkIndex_];
  const long code = answer.ResponseCode();
  const std::optional<std::string> held =
      answer.Succeeded() && code == 200 ? HeldId(answer.Body()) : std::optional<std::string>();
  if (held && *held == id) {
    confirmed_.push_back(id);
  } else if (held || code == 404) {
    if (held) heldOther_.push_back(id);
    SendAlone(id);
  } else {
    // What was learnt so far still counts.
    const std::string reason = Reason(answer) + " asking for statement " + id;
    if (!confirmed_.empty() && !Finish(confirmed_, " (held by the store already)")) return;
    return Fail(reason);
  }
  if (++checkIndex_ < batch_.size()) return CheckNext();
  if (!confirmed_.empty()) {
    Finish(confirmed_, " (held by the store already)");
    return;
  }
  if (batch_.size() == 1)
    return Refused(id, Holds(heldOther_, id) ? "HTTP 409, the store holds another statement with this id"
                                             : "HTTP 409, yet the store does not hold it");
  eng::Log::Warn("Training records not sent (the store reports a conflict): sending them one at a time");
  look_ = true;
}

void RecordsSender::OnMalformed() {
  if (batch_.size() > 1) {
    for (const std::string& id : batch_) SendAlone(id);
    eng::Log::Warn("Training records not sent (the store refused a batch of " + std::to_string(batch_.size()) +
                   " as malformed): sending them one at a time");
    look_ = true;
    return;
  }
  Refused(batch_.front(), "HTTP 400");
}

// A 400 is as often the store's set-up (a gateway, a wrong path, another
// version) as the statement: it is never dropped on the store's word, only
// passed over until the next start.
void RecordsSender::Refused(const std::string& id, const std::string& why) {
  refused_.insert(id);
  std::erase(alone_, id);
  eng::Log::Error("Training record refused by the store (" + why + "): statement " + id +
                  " stays in the outbox and is tried again at the next start");
  look_ = true;
}

bool RecordsSender::Finish(const std::vector<std::string>& accepted, const std::string& note) {
  std::string error;
  if (!RemoveFromOutbox(outboxPath_, accepted, &error)) {
    Fail("the store has them, but the outbox cannot be rewritten: " + error);
    return false;
  }
  seenBytes_ = eng::FileSizeOf(outboxPath_);
  for (const std::string& id : accepted) std::erase(alone_, id);
  eng::Log::Info("Training records sent: " + std::to_string(accepted.size()) + note);
  backoff_ = 0;
  look_ = true;
  return true;
}

void RecordsSender::Fail(const std::string& reason) {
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

void RecordsSender::SendAlone(const std::string& id) {
  if (!IsAlone(id)) alone_.push_back(id);
}

bool RecordsSender::IsAlone(const std::string& id) const { return Holds(alone_, id); }

}  // namespace aed
