// sim::saveMachineState and sim::loadMachineState on a registry of 100,000
// values: 100,000 sibling keys with one value each, and 1,000 keys with 100
// values each. The values are a DWORD, a text and 16 bytes in turn; the folder
// is under the temporary folder, and a save includes its fsync and rename.
#include <sim/machine.h>
#include <sim/state.h>
#include <unistd.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void setOne(HKEY key, int index) {
  std::u16string name = wide("Value" + std::to_string(index));
  if (index % 3 == 0) {
    DWORD v = static_cast<DWORD>(index);
    RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), sizeof v);
  } else if (index % 3 == 1) {
    std::u16string text = wide("text of value " + std::to_string(index));
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  } else {
    std::vector<BYTE> bytes(16, static_cast<BYTE>(index));
    RegSetValueExW(key, name.c_str(), 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  }
}

void fill(int keys, int valuesPerKey) {
  sim::Machine::reset({});
  HKEY root = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr);
  for (int k = 0; k < keys; ++k) {
    HKEY key = nullptr;
    std::u16string name = wide("Key" + std::to_string(k));
    RegCreateKeyExW(root, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    for (int v = 0; v < valuesPerKey; ++v) setOne(key, k * valuesPerKey + v);
    RegCloseKey(key);
  }
  RegCloseKey(root);
}

fs::path benchFolder() { return fs::temp_directory_path() / ("kalp-state-bench-" + std::to_string(getpid())); }

void addFileSize(benchmark::State& state, const fs::path& folder) {
  state.counters["file_MiB"] = static_cast<double>(fs::file_size(folder / "registry.reg")) / (1 << 20);
}

void BM_Save(benchmark::State& state) {
  fill(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const fs::path folder = benchFolder();
  std::string error;
  for (auto _ : state) {
    if (!sim::saveMachineState(folder, error)) state.SkipWithError(error.c_str());
  }
  addFileSize(state, folder);
  fs::remove_all(folder);
}

void BM_Load(benchmark::State& state) {
  fill(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const fs::path folder = benchFolder();
  std::string error;
  if (!sim::saveMachineState(folder, error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    if (!sim::loadMachineState(folder, error)) state.SkipWithError(error.c_str());
  }
  addFileSize(state, folder);
  fs::remove_all(folder);
}

void layouts(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"keys", "values_per_key"})->Args({100000, 1})->Args({1000, 100})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Save)->Apply(layouts);
BENCHMARK(BM_Load)->Apply(layouts);

}  // namespace

BENCHMARK_MAIN();
