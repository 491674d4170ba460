// The built job-owner library loaded into a fresh machine, its exports bound
// by name as the core binds them, and one call's observable answer.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/network.h>

#include <cstring>
#include <string>

#include "fresh_machine.h"
#include "jobowner/kalzown32.h"

namespace jobowner_test {

// What one export answered; err keeps kUnwritten when the call left it alone.
struct Answer {
  int result = -1;
  WORD err = 0;
  WORD len = 0;
  std::string out;  // the output buffer up to its NUL, when the call wrote it
};

constexpr WORD kUnwritten = 0xEEEE;
constexpr size_t kOutSize = 128;
constexpr char kUntouched = '#';

inline std::ostream& operator<<(std::ostream& os, const Answer& a) {
  return os << "result " << a.result << " err " << a.err << " len " << a.len << " out \"" << a.out << "\"";
}

// Runs call(out, &len, &err) on a buffer of kOutSize bytes that claims capacity.
template <class Call>
Answer answerOf(Call&& call, WORD capacity = kOutSize) {
  char out[kOutSize];
  std::memset(out, kUntouched, sizeof out);
  Answer a;
  a.len = capacity;
  a.err = kUnwritten;
  a.result = call(out, &a.len, &a.err);
  if (out[0] != kUntouched) a.out.assign(out, strnlen(out, sizeof out));
  return a;
}

#define JOBOWNER_EXPORTS(X)                                 \
  X(VLIsValidJobOwnerStringCodeAndLengthA)                  \
  X(VLIsValidJobOwnerStringCodeAndLengthExA)                \
  X(VLIsValidJobOwnerStringCodeAndLengthW)                  \
  X(VLIsValidJobOwnerStringCodeAndLengthExW)                \
  X(VLGetHJCLStringOfJobOwnerFromInputA)                    \
  X(VLGetHJCLStringOfJobOwnerFromInputExA)                  \
  X(VLGetHJCLStringOfJobOwnerFromInputWithIPA)              \
  X(VLGetHJCLStringOfJobOwnerFromInputWithIPExA)            \
  X(VLGetHJCLStringOfJobOwnerFromInputW)                    \
  X(VLGetHJCLStringOfJobOwnerFromInputExW)                  \
  X(VLGetHJCLStringOfJobOwnerStringFromUserHostName)        \
  X(VLGetHJCLStringOfJobOwnerStringFromUserHostNameEx)      \
  X(VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIP)  \
  X(VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx) \
  X(VLGetHJCLStringOfHostNameEx)                            \
  X(VLGetHJCLStringOfHostAddress)                           \
  X(VLGetHJCLStringOfNup)

// The bound exports are public so that tables of calls can reach them.
class JobOwnerTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(sim::installModule("kalzown32.dll", u"C:\\Owner\\")) << "kalzown32.dll is not built";
    module = LoadLibraryW(u"C:\\Owner\\kalzown32.dll");
    ASSERT_NE(module, nullptr);
#define JOBOWNER_BIND(name)                                                \
  name = reinterpret_cast<PFN_##name>(GetProcAddress(module, #name)); \
  ASSERT_NE(name, nullptr) << #name;
    JOBOWNER_EXPORTS(JOBOWNER_BIND)
#undef JOBOWNER_BIND
  }
  void TearDown() override {
    if (module) FreeLibrary(module);
  }

 protected:
  // Nothing of Windows Sockets stays loaded or started after a request.
  static void expectSocketsReleased() {
    EXPECT_EQ(sim::moduleLoadCount(u"ws2_32.dll"), 0);
    EXPECT_EQ(sim::winsockStartups(), 0);
  }

  Answer ownerFromInput(WORD code, const char* name, WORD pages = 1, WORD paper = 0, WORD flags = 0,
                        const char* address = nullptr, WORD capacity = kOutSize) {
    return answerOf(
        [&](LPSTR out, WORD* len, WORD* err) {
          return VLGetHJCLStringOfJobOwnerFromInputWithIPExA(code, name, pages, paper, out, address, len, flags,
                                                             err);
        },
        capacity);
  }
  Answer ownerFromUserHost(WORD code, WORD pages = 1, WORD paper = 0, WORD flags = 0,
                           const char* address = nullptr) {
    return answerOf([&](LPSTR out, WORD* len, WORD* err) {
      return VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx(code, pages, paper, out, address, len, flags,
                                                                     err);
    });
  }
  Answer hostAddress(WORD capacity = kOutSize) {
    return answerOf([&](LPSTR out, WORD* len, WORD* err) { return VLGetHJCLStringOfHostAddress(out, len, err); },
                    capacity);
  }

  FreshMachine machine;
  HMODULE module = nullptr;

 public:
#define JOBOWNER_MEMBER(name) PFN_##name name = nullptr;
  JOBOWNER_EXPORTS(JOBOWNER_MEMBER)
#undef JOBOWNER_MEMBER
};

}  // namespace jobowner_test
