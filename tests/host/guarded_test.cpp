// The host's COM methods run their bodies through one guard: what a body
// answers passes, an exception never leaves the method.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "host/common/guarded.h"

namespace {

struct GuardCase {
  const char* name;
  std::function<HRESULT()> body;
  HRESULT expected;
};

const GuardCase kCases[] = {
    {"Succeeds", [] { return S_OK; }, S_OK},
    {"OwnFailure", [] { return E_INVALIDARG; }, E_INVALIDARG},
    {"OwnOutOfMemory", [] { return E_OUTOFMEMORY; }, E_OUTOFMEMORY},
    {"BadAlloc", []() -> HRESULT { throw std::bad_alloc(); }, E_OUTOFMEMORY},
    {"BadArrayLength", []() -> HRESULT { throw std::bad_array_new_length(); }, E_OUTOFMEMORY},
    {"VectorTooLong", []() -> HRESULT { throw std::length_error("vector"); }, E_FAIL},
    {"RuntimeError", []() -> HRESULT { throw std::runtime_error("broken"); }, E_FAIL},
    {"NotAnException", []() -> HRESULT { throw 7; }, E_FAIL},
};

class GuardedTest : public testing::TestWithParam<GuardCase> {};

TEST_P(GuardedTest, AnswersTheBodysResultOrMapsItsException) {
  const auto& c = GetParam();
  EXPECT_EQ(host::guarded(c.body), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Bodies, GuardedTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GuardedTest, NeverThrows) {
  static_assert(noexcept(host::guarded([]() -> HRESULT { throw 1; })));
}

}  // namespace
