#pragma once
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/component.h"
#include "engine/http.h"
#include "engine/ref.h"
#include "records/outbox_lines.h"
#include "records/records_config.h"

namespace aed {

// Sends the outbox of training records to the learning record store, when
// one is configured, one request at a time: batches of statements in file
// order, each leaving the outbox only once the store has answered that it
// holds it. Failures wait, doubling from 2 s to 5 min; a new statement in
// the outbox, or a new start of the application, sends at once. A batch the
// store answers with a conflict is sent again without the statements its
// answer names, or in halves when it names none; the store is asked about
// only those it named or would not take alone, and one it holds differently,
// or will not let us check, stays in the outbox, passed over until the next
// start, so the ones behind it go on. Lives on the
// application manager's object; the HTTP client is polled by the content
// client there.
class RecordsSender : public eng::Component {
 public:
  static eng::Ref<RecordsSender> i;
  static constexpr size_t kBatchSize = 50;
  static constexpr double kFirstBackoffSeconds = 2;
  static constexpr double kLongestBackoffSeconds = 300;

  // What an answer of the store may cost.
  struct Limits {
    double timeoutSeconds = 30;  // without a byte arriving
    // A store trickling its answer: below this floor over lowSpeedSeconds,
    // or past the deadline, the request fails as a timed-out one does.
    long long minBytesPerSecond = 64;
    double lowSpeedSeconds = 30;
    double deadlineSeconds = 60;
    long long maxAnswerBytes = 1 << 20;  // a statement or a list of ids is far smaller
  };

  // `config` with the credentials it is to use (the environment's applied).
  explicit RecordsSender(RecordsConfig config);

  Limits limits;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Sends what the outbox holds now, cutting a back-off short.
  void SendNow();
  // A request to the store is in flight.
  bool Busy() const { return request_ != nullptr; }
  // Seconds the current back-off waits; 0 when the last round went through.
  double BackoffSeconds() const { return backoff_; }

 private:
  enum class Phase { Posting, Checking };
  using Batch = std::vector<OutboxLine>;
  // A statement to ask the store about; `alone` when it was refused sent by itself.
  struct Question {
    OutboxLine line;
    bool alone = false;
  };

  bool OutboxChanged() const;
  void StartRound();
  // The round's next request, or its end.
  void Next();
  void Post(Batch batch);
  void Ask(Question question);
  void OnPosted(const eng::HttpRequest& answer);
  void OnChecked(const eng::HttpRequest& answer);
  void OnConflict(const std::string& answer);
  void OnMalformed();
  // The store takes the statement from us at no time in this run: it stays
  // in the outbox, passed over until the next start.
  void SetAside(const std::string& id, const std::string& why);
  // The ids the store holds leave the outbox. False when they could not (the
  // failure is handled).
  bool Finish(const std::vector<std::string>& accepted, const std::string& note = {});
  void Fail(const std::string& reason);
  eng::HttpOptions Options(bool withBody) const;

  RecordsConfig config_;
  std::string outboxPath_;
  std::string authorization_;  // never logged
  std::shared_ptr<eng::HttpRequest> request_;
  Phase phase_ = Phase::Posting;
  Batch posted_;                             // the statements of the POST in flight, in order
  Question asked_;                           // the statement the GET in flight asks about
  std::deque<Batch> toPost_;                 // what is left of the round, in file order
  std::deque<Question> toAsk_;               // asked about once the posts are done
  std::unordered_set<std::string> refused_;  // ids passed over until the next start
  double backoff_ = 0;
  bool waiting_ = false;      // a back-off runs
  bool look_ = true;          // the outbox is to be read at the next chance
  long long seenBytes_ = -2;  // the outbox's size when last read or written
};

}  // namespace aed
