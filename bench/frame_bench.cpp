// One frame of a scene with 1,000 updating objects and 100 running routines,
// beside the bare loop a hand-written frame would be (the same 1,000 virtual
// Update calls on the same objects, nothing else), and the number of heap
// allocations a steady-state frame makes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "support/allocation_count.h"

namespace {

class Spinner : public eng::Component {
 public:
  void Update() override {
    angle += 0.5f;
    transform().localRotation = eng::Quat::AngleAxis(angle, {0, 1, 0});
  }
  float angle = 0;
};

eng::Routine Ticker(int& count) {
  for (;;) {
    ++count;
    co_await eng::NextFrame();
  }
}

eng::Routine Waiter(int& count) {
  for (;;) {
    co_await eng::Seconds(0.05);
    ++count;
  }
}

struct Scene {
  eng::Engine engine;
  int ticks = 0;
  std::vector<eng::Component*> spinners;
  Scene() {
    eng::Object* root = engine.CreateObject("root");
    for (int i = 0; i < 1000; ++i) {
      eng::Object* o = engine.CreateObject("o", root);
      spinners.push_back(o->AddComponent<Spinner>());
      if (i % 10 == 0) {
        auto* host = o->AddComponent<eng::UiGroup>();
        host->StartRoutine(i % 20 == 0 ? Ticker(ticks) : Waiter(ticks));
      }
    }
    for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60);  // past every Start
  }
};

void BM_Frame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.engine.Tick(1.0 / 60);
  benchmark::DoNotOptimize(scene.ticks);
}
BENCHMARK(BM_Frame);

void BM_BareLoop(benchmark::State& state) {
  Scene scene;
  for (auto _ : state)
    for (eng::Component* c : scene.spinners) c->Update();
  benchmark::DoNotOptimize(scene.spinners.data());
}
BENCHMARK(BM_BareLoop);

void BM_FrameAllocations(benchmark::State& state) {
  Scene scene;
  long long frames = 0;
  long long before = render_test::Allocations();
  for (auto _ : state) {
    scene.engine.Tick(1.0 / 60);
    ++frames;
  }
  long long made = render_test::Allocations() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(made) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_FrameAllocations);

// Prints the table as usual, then the frame's cost as a multiple of the bare
// loop, each taken as its best repetition (--benchmark_repetitions=N) since
// a shared machine only ever adds time.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) {
        auto [it, added] = cpuNs_.try_emplace(r.run_name.function_name, r.GetAdjustedCPUTime());
        if (!added) it->second = std::min(it->second, r.GetAdjustedCPUTime());
      }
  }
  void PrintRatio() const {
    auto frame = cpuNs_.find("BM_Frame");
    auto bare = cpuNs_.find("BM_BareLoop");
    if (frame == cpuNs_.end() || bare == cpuNs_.end() || bare->second <= 0) return;
    std::printf("engine frame / bare loop: %.2fx (%.0f ns / %.0f ns)\n", frame->second / bare->second, frame->second,
                bare->second);
  }

 private:
  std::map<std::string, double> cpuNs_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
