// Scripted answers: the environment gives the defaults, the exports override them.
#include "host/components/authtool/script.h"

#include "host/components/authtool/authtool.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

namespace kalzauth {
namespace {

struct Script {
  std::mutex lock;
  bool loaded = false;
  HRESULT create = S_OK;
  HRESULT ruleDefault = S_OK;
  std::map<std::string, HRESULT> rules;
  HRESULT dialog = S_FALSE;  // nobody at the dialog: cancelled
  std::string reply;
  std::string log;
};

std::atomic<LONG> g_live{0};

// "a;b;c" as the double-NUL-ended list "a\0b\0c\0\0".
std::string listFrom(std::string_view text, char separator) {
  std::string list;
  while (!text.empty()) {
    size_t end = text.find(separator);
    std::string_view item = text.substr(0, end);
    if (!item.empty()) list.append(item).push_back('\0');
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  list.push_back('\0');
  return list;
}

// Called with the lock held.
void loadEnvironment(Script& s) {
  if (s.loaded) return;
  s.loaded = true;
  if (const char* reply = std::getenv("KALZAUTH_DIALOG_REPLY")) {
    s.dialog = S_OK;
    s.reply = listFrom(reply, ';');
  }
  if (const char* refused = std::getenv("KALZAUTH_REFUSE_FIELDS")) {
    std::string list = listFrom(refused, ',');
    for (size_t at = 0; at < list.size() && list[at]; at += std::char_traits<char>::length(&list[at]) + 1) {
      s.rules[std::string(&list[at])] = E_FAIL;
    }
  }
}

Script& script() {
  static Script s;
  return s;
}

template <class F>
auto withScript(F&& f) {
  Script& s = script();
  std::lock_guard<std::mutex> guard(s.lock);
  loadEnvironment(s);
  return f(s);
}

}  // namespace

HRESULT createResult() {
  return withScript([](Script& s) { return s.create; });
}

HRESULT ruleResult(std::string_view field) {
  return withScript([field](Script& s) {
    auto it = s.rules.find(std::string(field));
    return it == s.rules.end() ? s.ruleDefault : it->second;
  });
}

HRESULT dialogAnswer(std::string& reply) {
  return withScript([&reply](Script& s) {
    reply = s.reply;
    return s.dialog;
  });
}

void log(std::string line) {
  withScript([&line](Script& s) {
    s.log.append(line).push_back('\n');
    return 0;
  });
}

void objectMade() { ++g_live; }
void objectGone() { --g_live; }
LONG liveObjects() { return g_live.load(); }

}  // namespace kalzauth

using namespace kalzauth;

#define KALZAUTH_EXPORT extern "C" __attribute__((visibility("default")))

KALZAUTH_EXPORT void WINAPI KalzAuthSetCreateResult(HRESULT hr) {
  withScript([hr](Script& s) { return s.create = hr; });
}

KALZAUTH_EXPORT void WINAPI KalzAuthSetRuleResult(LPCSTR pszField, HRESULT hr) {
  withScript([pszField, hr](Script& s) {
    if (!pszField) {
      s.rules.clear();
      return s.ruleDefault = hr;
    }
    return s.rules[pszField] = hr;
  });
}

KALZAUTH_EXPORT void WINAPI KalzAuthSetDialog(HRESULT hr, LPCSTR pmszReply, DWORD cbReply) {
  withScript([=](Script& s) {
    s.reply.assign(pmszReply ? pmszReply : "", pmszReply ? cbReply : 0);
    return s.dialog = hr;
  });
}

KALZAUTH_EXPORT DWORD WINAPI KalzAuthLog(LPSTR pBuffer, DWORD cbBuffer) {
  return withScript([=](Script& s) {
    DWORD needed = static_cast<DWORD>(s.log.size() + 1);
    if (pBuffer && cbBuffer) {
      DWORD copied = std::min<DWORD>(cbBuffer - 1, needed - 1);
      s.log.copy(pBuffer, copied);
      pBuffer[copied] = '\0';
    }
    return needed;
  });
}

KALZAUTH_EXPORT LONG WINAPI KalzAuthLiveObjects(void) { return liveObjects(); }
