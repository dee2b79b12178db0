// Empties an outbox of N training records (10,000 unless told) into a store
// on loopback that answers each batch with its ids, as the application does:
// the sender on the main thread, one frame after another. Prints the time to
// empty it and the main thread's frame times meanwhile. Run it on all cores
// and on two:
//   records_bench [--count N]
//   taskset -c 0,1 records_bench
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "platform/curl/curl_http_client.h"
#include "records/record_files.h"
#include "records/records_sender.h"
#include "records/uuid.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A statement as the recorder writes it: its id first.
eng::Json Statement(const std::string& id, int n) {
  eng::Json s;
  s.Set("id", id);
  eng::Json& actor = s.Set("actor", eng::Json::Object());
  actor.Set("objectType", "Agent");
  eng::Json& account = actor.Set("account", eng::Json::Object());
  account.Set("homePage", "https://aed360.example");
  account.Set("name", "bench-learner");
  s.Set("verb", eng::Json::Object()).Set("id", "http://adlnet.gov/expapi/verbs/answered");
  eng::Json& object = s.Set("object", eng::Json::Object());
  object.Set("objectType", "Activity");
  object.Set("id", "https://aed360.example/activities/ExtraOspedaliero/Zoll/en/question/" + std::to_string(n % 8));
  s.Set("timestamp", "2026-12-24T02:30:00.000Z");
  return s;
}

class Poller : public eng::Component {
 public:
  void Update() override { engine().http().Poll(); }
};

}  // namespace

int main(int argc, char** argv) {
  int count = 10000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--count") count = std::atoi(argv[i + 1]);

  httplib::Server store;
  store.Post("/xapi/statements", [](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json ids = nlohmann::json::array();
    for (const nlohmann::json& s : nlohmann::json::parse(req.body)) ids.push_back(s["id"]);
    res.set_content(ids.dump(), "application/json");
  });
  const int port = store.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { store.listen_after_bind(); });

  const fs::path dir = fs::temp_directory_path() / ("records_bench." + std::to_string(::getpid()));
  const std::string outbox = aed::OutboxPath(dir.string());
  std::string text;
  for (int n = 0; n < count; ++n) text += eng::WriteJson(Statement(aed::NewUuid(), n)) + "\n";
  if (!eng::WriteTextFileAtomic(outbox, text)) {
    std::fprintf(stderr, "records_bench: cannot write %s\n", outbox.c_str());
    return 1;
  }

  eng::Log::SetStderr(false);  // 200 lines of "sent" are not the measurement
  auto engine = std::make_unique<eng::Engine>();
  engine->Install(std::make_unique<plat::CurlHttpClient>());
  engine->persistentDataPath = dir.string();
  aed::RecordsConfig config;
  config.endpoint = "http://127.0.0.1:" + std::to_string(port) + "/xapi";
  eng::Object* main = engine->CreateObject("MainManager");
  main->AddComponent<Poller>();
  main->AddComponent<aed::RecordsSender>(config);

  std::vector<double> frames;
  const Clock::time_point start = Clock::now();
  while (eng::FileSizeOf(outbox) > 0 && Ms(Clock::now() - start) < 600000) {
    const Clock::time_point before = Clock::now();
    engine->Tick(1.0 / 60);
    frames.push_back(Ms(Clock::now() - before));
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  const double total = Ms(Clock::now() - start);
  const bool emptied = eng::FileSizeOf(outbox) == 0;
  std::sort(frames.begin(), frames.end());
  auto at = [&](double q) { return frames.empty() ? 0 : frames[static_cast<size_t>(q * (frames.size() - 1))]; };
  std::printf(
      "records_bench: %d statements, %s in %.0f ms over %zu frames; frame median %.3f ms, p99 %.3f ms, "
      "longest %.3f ms\n",
      count, emptied ? "outbox emptied" : "outbox NOT emptied", total, frames.size(), at(0.5), at(0.99),
      frames.empty() ? 0 : frames.back());
  engine.reset();
  store.stop();
  serving.join();
  std::error_code ec;
  fs::remove_all(dir, ec);
  return emptied ? 0 : 1;
}
