// The platform's ExtEscape on a printer DC reaches that DC's driver through
// GDI's print path; what is no printer DC is refused.
#include <wingdi.h>
#include <winddi.h>

#include "render_fixture.h"

namespace render_test {
namespace {

class ExtEscapeTest : public RenderTest {};

TEST_F(ExtEscapeTest, PrinterDcAnswersAsItsDriver) {
  auto dc = createDC();
  ASSERT_TRUE(dc);
  const DWORD codes[] = {QUERYESCSUPPORT, 0x1234, 4122};
  for (DWORD code : codes) {
    SCOPED_TRACE(code);
    DWORD asked = code;
    const int direct = dc->extEscape(QUERYESCSUPPORT, sizeof asked, &asked, 0, nullptr);
    calls_.clear();
    EXPECT_EQ(ExtEscape(dc->hdc(), QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), 0, nullptr),
              direct);
    EXPECT_EQ(callsOf("DocumentEvent "), std::vector<std::string>{"11"});
    EXPECT_EQ(callsOf("DrvEscape").size(), 1u);
  }
}

TEST_F(ExtEscapeTest, WhatIsNoPrinterDcIsRefused) {
  auto dc = createDC();
  ASSERT_TRUE(dc);
  const HDC deleted = dc->hdc();
  dc.reset();
  DWORD asked = QUERYESCSUPPORT;
  for (HDC hdc : {HDC(nullptr), reinterpret_cast<HDC>(uintptr_t{0x77}), deleted}) {
    SetLastError(0);
    EXPECT_EQ(ExtEscape(hdc, QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), 0, nullptr), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

}  // namespace
}  // namespace render_test
