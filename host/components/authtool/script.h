// The component's scripted answers and its call log, shared by its objects
// and its script exports.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kalzauth {

HRESULT createResult();
HRESULT ruleResult(std::string_view field);
// The dialog's answer; on S_OK, reply holds the double-NUL-ended list.
HRESULT dialogAnswer(std::string& reply);

void log(std::string line);
void objectMade();
void objectGone();
LONG liveObjects();

}  // namespace kalzauth
