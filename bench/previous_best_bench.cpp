// The end page's previous best over a long training history (80,000
// statements unless told, about 100 MB, as years on one kiosk make), three
// ways, each in a process of its own, in one run:
//   whole file:  the history read whole and every statement parsed, then the
//                best picked (what the end page did in one frame);
//   over frames: the application's reader, a slice per frame of a headless
//                engine, frames back to back;
//   python3:     a plain script that parses each line and keeps the best.
// Prints, for each, the wall time, the CPU time, the peak resident memory and
// for the two of ours the longest frame. Run it on all cores and on two:
//   previous_best_bench [--count N]
//   taskset -c 0,1 previous_best_bench
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "records/activity_iri.h"
#include "records/previous_best.h"
#include "records/record_files.h"
#include "records/record_lines.h"
#include "records/statements.h"
#include "records/uuid.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Goes into both the activity ids written to the history and the query in main; if the two
// differed, the script's prefix test would match no statement.
constexpr const char* kBase = "http://aed360.example/activities";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One actor serves each statement and the query. The script compares account.name, and main reads
// that same path back from the query, so both keys must stay.
eng::Json Trainee() {
  eng::Json actor = eng::Json::Object();
  actor.Set("objectType", "Agent");
  eng::Json& account = actor.Set("account", eng::Json::Object());
  account.Set("homePage", "http://aed360.example");
  account.Set("name", "c0ffee00-0000-4000-8000-000000000001");
  return actor;
}

// The texts of one question as long as the sample's.
struct LanguageTextsHolder {
  aed::LanguageTexts question{"Prima di avvicinarti alla vittima, quale controllo fai per la sicurezza della scena?",
                              "Before you approach the victim, which check do you make for the safety of the scene?"};
  aed::LanguageTexts first{"Controllo che non ci siano pericoli per me e per gli altri",
                           "I check there is no danger for me or for others"};
  aed::LanguageTexts second{"Mi avvicino subito e inizio le compressioni", "I go straight in and start compressions"};
};

// Runs of nine questions as the recorder writes them, until `count` statements.
std::string History(int count) {
  const LanguageTextsHolder texts;
  std::string text;
  int made = 0;
  // A run makes 12 statements: one initialized, nine answered, one completed and one outcome. The
  // last run is cut off at `count`: 80,000 statements take 6,667 runs, and the last of them adds
  // only its first 8, so it has no completed statement.
  for (int run = 0; made < count; ++run) {
    // One run in three is on Zoll, the model main's query names.
    const char* model = run % 3 == 0 ? "Zoll" : run % 3 == 1 ? "Physio" : "Philips";
    aed::RunRecord r{
        Trainee(),
        aed::NewUuid(),
        aed::RunActivityIri(kBase, "ExtraOspedaliero", model, "en"),
        "en",
        {"Emergenza extraospedaliera, " + std::string(model), "Out-of-hospital emergency, " + std::string(model)}};
    auto stamp = [] { return aed::StatementStamp{aed::NewUuid(), "2026-12-24T02:30:00.125Z"}; };
    auto add = [&](const eng::Json& s) {
      if (made++ < count) text += eng::WriteJson(s) + "\n";
    };
    add(aed::InitializedStatement(r, stamp()));
    int right = 0;
    for (int q = 1; q <= 9; ++q) {
      // Every fourth question is answered wrong, shifted by one each run: run 0 misses 4 and 8 and
      // gets 7 of 9, run 3 misses 1, 5 and 9 and gets 6. No run gets more than 7, so with a
      // complete Zoll run in the history the script's best is 700 // 9 = 77.
      const bool ok = (run + q) % 4 != 0;
      right += ok;
      add(aed::AnsweredStatement(r, stamp(), {q, texts.question, texts.first, texts.second, 1},
                                 {ok ? 1 : 2, ok, 3.25}));
    }
    const aed::ScoreRecord score{right, 9, right >= 8, 95.5};
    add(aed::CompletedStatement(r, stamp(), score));
    add(aed::OutcomeStatement(r, stamp(), score));
  }
  return text;
}

struct Measured {
  double wallMs = 0, cpuMs = 0;
  long peakKb = 0;
  int status = 0;
};

// `work` in a child process: its wall and CPU time and its peak memory.
Measured InChild(const std::function<int()>& work) {
  // Text still buffered here would be copied by the fork and printed a second time by the child.
  std::fflush(stdout);
  const Clock::time_point start = Clock::now();
  // The child works on a copy of the parent's memory, so what `work` assigns to captured variables
  // is lost when it exits. Results come back through the exit status or a Line.
  const pid_t child = ::fork();
  if (child == 0) {
    const int status = work();
    // _exit does not flush stdio, and it also skips the exit handlers and static destructors that
    // belong to the parent.
    std::fflush(stdout);
    ::_exit(status);
  }
  int status = 0;
  // wait4 gives the usage of this child alone; getrusage with RUSAGE_CHILDREN would mix in the
  // children that ran earlier.
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  Measured m;
  m.wallMs = Ms(Clock::now() - start);
  // User and kernel time together, in milliseconds: 1 s and 250,000 us make 1,000 + 250 = 1,250.
  m.cpuMs =
      (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  // Linux gives ru_maxrss in kilobytes; Print divides by 1,024 for its MB.
  m.peakKb = usage.ru_maxrss;
  // A child ended by a signal has no exit status, so 128 stands in to make it count as failed.
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return m;
}

void Print(const char* name, const Measured& m, const std::string& more) {
  std::printf("  %-12s wall %8.0f ms  cpu %8.0f ms  peak %7.1f MB  %s%s\n", name, m.wallMs, m.cpuMs, m.peakKb / 1024.0,
              more.c_str(), m.status == 0 ? "" : "  (FAILED)");
}

// Reads line by line, so it never holds the whole history. Lines that are not JSON are skipped,
// and so are scores whose max is missing or zero, which could not be divided by. The percentage is
// rounded down.
constexpr const char* kScript = R"(import json, sys
path, prefix, name = sys.argv[1], sys.argv[2], sys.argv[3]
best = None
with open(path, 'rb') as f:
    for line in f:
        try:
            s = json.loads(line)
        except ValueError:
            continue
        if not isinstance(s, dict) or s.get('verb', {}).get('id') != 'http://adlnet.gov/expapi/verbs/completed':
            continue
        if not s.get('object', {}).get('id', '').startswith(prefix):
            continue
        if s.get('actor', {}).get('account', {}).get('name') != name:
            continue
        score = s.get('result', {}).get('score', {})
        if score.get('max'):
            p = int(score['raw'] * 100 // score['max'])
            best = p if best is None else max(best, p)
print(best if best is not None else 'none')
)";

// A file descriptor's output: the child's last line.
struct Line {
  // The pipe must exist before the fork so that both processes hold it. The parent reads only
  // after the child has ended, so the output has to fit in the pipe's buffer: a child blocked on a
  // full pipe would never exit and InChild would wait forever.
  int fds[2] = {-1, -1};
  Line() {
    if (::pipe(fds) != 0) fds[0] = fds[1] = -1;
  }
  void Write(const std::string& text) const {
    if (fds[1] >= 0 && ::write(fds[1], text.data(), text.size()) < 0) return;
  }
  // The parent's own write end is closed first, as read reports the end only once no writer is
  // left. Both ends are closed afterwards, so this can be called once.
  std::string Read() {
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(got));
    ::close(fds[0]);
    return out;
  }
};

}  // namespace

int main(int argc, char** argv) {
  int count = 80000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--count") count = std::atoi(argv[i + 1]);

  // The process id keeps runs at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("previous_best_bench." + std::to_string(::getpid()));
  const std::string history = aed::HistoryPath(dir.string());
  {
    // The text lives only in this block, so that it is freed before the forks and does not add to
    // the children's peaks.
    const std::string text = History(count);
    if (!eng::WriteTextFileAtomic(history, text)) {
      std::fprintf(stderr, "previous_best_bench: cannot write %s\n", history.c_str());
      return 1;
    }
  }
  const aed::BestQuery query =
      aed::PreviousBestQuery(kBase, aed::ScenarioT::ExtraOspedaliero, aed::DaeT::Zoll, Trainee(), "");
  eng::Log::SetStderr(false);
  std::printf("previous_best_bench: %d statements, %.1f MB of history\n", count,
              double(eng::FileSizeOf(history)) / (1 << 20));

  // A child that does nothing shows what the fork itself costs and the memory a child starts with,
  // the floor for reading the rows below.
  const Measured idle = InChild([] { return 0; });
  Print("(nothing)", idle, "");

  Line wholeLine;
  const Measured whole = InChild([&] {
    // Started inside the child, so the frame time leaves out the fork that the wall time includes.
    const Clock::time_point start = Clock::now();
    const std::optional<std::vector<eng::Json>> statements = aed::ReadRecordsChecked(history);
    const std::optional<int> best =
        statements ? aed::BestEarlierScore(*statements, query.prefix, query.actor, "") : std::nullopt;
    wholeLine.Write("one frame of " + std::to_string(int(Ms(Clock::now() - start))) + " ms, best " +
                    (best ? std::to_string(*best) : "none"));
    return 0;
  });
  Print("whole file", whole, wholeLine.Read());

  Line framesLine;
  const Measured frames = InChild([&] {
    eng::Engine engine;
    aed::PreviousBestReader* reader = engine.CreateObject("Reader")->AddComponent<aed::PreviousBestReader>();
    // A frame before the clock starts, so that setting up the reader is not among the times.
    engine.Tick(1.0 / 60);
    // The outer optional says whether the reader has answered, the inner one whether there was a
    // best. With a single optional, an answer of "none" would keep the loop below running forever.
    std::optional<std::optional<int>> answer;
    std::vector<double> times;
    Clock::time_point before = Clock::now();
    reader->Ask(dir.string(), query, [&](std::optional<int> best) { answer = best; });
    // Ask runs on the main thread too, so its time counts as a frame; it also means `times` is
    // never empty when the percentile is taken.
    times.push_back(Ms(Clock::now() - before));
    while (!answer) {
      before = Clock::now();
      engine.Tick(1.0 / 60);
      times.push_back(Ms(Clock::now() - before));
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    char text[200];
    // The p99 index is rounded down: for 150 frames 0.99 * 149 = 147.51, so sorted[147].
    std::snprintf(text, sizeof text, "%zu frames, p99 %.2f ms, longest %.2f ms, best %s", times.size(),
                  sorted[size_t(0.99 * double(sorted.size() - 1))], sorted.back(),
                  *answer ? std::to_string(**answer).c_str() : "none");
    framesLine.Write(text);
    return 0;
  });
  Print("over frames", frames, framesLine.Read());

  const std::string script = (dir / "best.py").string();
  eng::WriteTextFileAtomic(script, kScript);
  Line pythonLine;
  // The script's standard output becomes the pipe, and execlp then replaces the child, so the
  // times and the peak include the interpreter's own.
  const Measured python = InChild([&] {
    ::dup2(pythonLine.fds[1], 1);
    const std::string name = query.actor.Get({"account", "name"})->AsString();
    ::execlp("python3", "python3", script.c_str(), history.c_str(), query.prefix.c_str(), name.c_str(),
             static_cast<char*>(nullptr));
    // Reached only when execlp fails, for instance because python3 is not installed.
    return 127;
  });
  std::string said = pythonLine.Read();
  while (!said.empty() && said.back() == '\n') said.pop_back();
  Print("python3", python, python.status == 0 ? "best " + said : "python3 did not run");

  // With an error code, a failed clean-up neither throws nor changes the result.
  std::error_code ec;
  fs::remove_all(dir, ec);
  // The python3 row is left out of the exit status, so a machine without it can still succeed.
  return whole.status || frames.status ? 1 : 0;
}
