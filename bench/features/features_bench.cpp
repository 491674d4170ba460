// Features over the core driver's user-interface side on the family's
// printer description (TVLP4150.PPD), reached through the proxy: building the
// model with its items and values, and one option change with its rules and
// the refresh of every item.
#include <benchmark/benchmark.h>

#include "features_fixture.h"

namespace {

// The tests' printer, driver, core driver and proxy, set up once.
class Bench : public featuretest::FeaturesTest {
 public:
  void TestBody() override {}
  void setUp() { install({}, featuretest::kAllCapabilities, "TVLP4150.PPD"); }
  Features* make() {
    build();
    features_->initValues(nullptr, 0, TRUE);
    return features_.get();
  }
  void drop() { features_.reset(); }
};

Bench& bench() {
  static Bench* pBench = [] {
    Bench* p = new Bench();
    p->setUp();
    return p;
  }();
  return *pBench;
}

void BM_BuildFeatures(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.make());
    state.PauseTiming();
    b.drop();
    state.ResumeTiming();
  }
  state.counters["items"] = b.make()->getItemCount();
  b.drop();
}
BENCHMARK(BM_BuildFeatures)->Unit(benchmark::kMicrosecond);

void BM_SetOptionAndApply(benchmark::State& state) {
  Features* pFeatures = bench().make();
  static const char* const kDuplex[] = {"DuplexNoTumble", "None"};
  size_t n = 0;
  for (auto _ : state) {
    if (!pFeatures->setOptionAndApply("Duplex", kDuplex[n++ % 2])) state.SkipWithError("refused");
  }
  bench().drop();
}
BENCHMARK(BM_SetOptionAndApply)->Unit(benchmark::kMicrosecond);

// The refresh alone: states, hidden options and conflict marks of every item.
void BM_RefreshItems(benchmark::State& state) {
  Features* pFeatures = bench().make();
  for (auto _ : state) pFeatures->refreshItems();
  bench().drop();
}
BENCHMARK(BM_RefreshItems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
