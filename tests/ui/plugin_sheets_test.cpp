// The plug-in object's page methods as the core driver calls them.
#include <gtest/gtest.h>
#include <compstui.h>
#include <prcomoem.h>
#include <sim/ui.h>
#include <windows.h>

#include "fake_coreui.h"
#include "ui_support.h"

namespace {

using namespace uitest;

class PluginSheetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::setAdministrator(true);
    addModelPrinter(kModelPpd);
    plugin.load();
  }

  FreshMachine machine;
  Plugin plugin;
};

TEST_F(PluginSheetsTest, TreesWithoutTheSecondInterfaceTellTheUserOfTheInconsistency) {
  FakeCore core;
  Released<IPrintOemUI2> onlyFirst{plugin.create(IID_IPrintOemUI)};
  ASSERT_NE(onlyFirst.p, nullptr);
  ASSERT_EQ(onlyFirst->PublishDriverInterface(&core), S_OK);
  sim::clearMessageBoxes();
  EXPECT_EQ(onlyFirst->CommonUIProp(OEMCUIP_DOCPROP, nullptr), E_NOTIMPL);
  const auto boxes = sim::messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_FALSE(boxes[0].text.empty());
}

TEST_F(PluginSheetsTest, TreesWithTheSecondInterfaceAreBuilt) {
  FakeCore core;
  Released<IPrintOemUI2> object{plugin.create()};
  ASSERT_NE(object.p, nullptr);
  ASSERT_EQ(object->PublishDriverInterface(&core), S_OK);
  HANDLE heap = HeapCreate(0, 0, 0);
  OEMCUIPPARAM param{};
  param.cbSize = sizeof(param);
  param.hOEMHeap = heap;
  sim::clearMessageBoxes();
  EXPECT_EQ(object->CommonUIProp(OEMCUIP_PRNPROP, &param), S_OK);
  EXPECT_NE(param.pOEMUserData, nullptr);
  EXPECT_NE(param.OEMCUIPCallback, nullptr);
  EXPECT_EQ(object->CommonUIProp(7, &param), E_FAIL);
  EXPECT_TRUE(sim::messageBoxes().empty());
  PROPSHEETUI_INFO info{};
  info.cbSize = sizeof(info);
  info.Reason = PROPSHEETUI_REASON_DESTROY;
  EXPECT_EQ(object->DocumentPropertySheets(&info, 0), E_FAIL);  // no sheet to destroy
  HeapDestroy(heap);
}

}  // namespace
