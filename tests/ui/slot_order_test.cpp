// The documented slot of every method of IPrintOemUI2 and IPrintCoreUI2 in
// the interface declarations: the core driver and the plug-in call each other
// by slot, so a method declared out of order would call another one.
#include <gtest/gtest.h>
#include <prcomoem.h>
#include <windows.h>

#include "slot_order.h"

namespace {

using testsupport::expectSlots;
using testsupport::slotOf;

// Slots 0 to 2 are IUnknown's, as for every COM interface, and the interface's own methods follow
// from 3 without a gap. A caller built against the documented layout picks a method by this number
// alone, so the declaration order is a binary contract.
TEST(SlotOrder, PluginInterface) {
  // Each row holds the name, the slot taken from the declaration and the documented slot. If
  // GetInfo and DevMode changed places, their rows would give 4 and 3 against 3 and 4; a method
  // inserted between them would shift every later row by one.
  expectSlots({
      {"QueryInterface", slotOf(&IPrintOemUI2::QueryInterface), 0},
      {"AddRef", slotOf(&IPrintOemUI2::AddRef), 1},
      {"Release", slotOf(&IPrintOemUI2::Release), 2},
      {"GetInfo", slotOf(&IPrintOemUI2::GetInfo), 3},
      {"DevMode", slotOf(&IPrintOemUI2::DevMode), 4},
      {"PublishDriverInterface", slotOf(&IPrintOemUI2::PublishDriverInterface), 5},
      {"CommonUIProp", slotOf(&IPrintOemUI2::CommonUIProp), 6},
      {"DocumentPropertySheets", slotOf(&IPrintOemUI2::DocumentPropertySheets), 7},
      {"DevicePropertySheets", slotOf(&IPrintOemUI2::DevicePropertySheets), 8},
      {"DevQueryPrintEx", slotOf(&IPrintOemUI2::DevQueryPrintEx), 9},
      {"DeviceCapabilities", slotOf(&IPrintOemUI2::DeviceCapabilities), 10},
      {"UpgradePrinter", slotOf(&IPrintOemUI2::UpgradePrinter), 11},
      {"PrinterEvent", slotOf(&IPrintOemUI2::PrinterEvent), 12},
      {"DriverEvent", slotOf(&IPrintOemUI2::DriverEvent), 13},
      {"QueryColorProfile", slotOf(&IPrintOemUI2::QueryColorProfile), 14},
      {"FontInstallerDlgProc", slotOf(&IPrintOemUI2::FontInstallerDlgProc), 15},
      {"UpdateExternalFonts", slotOf(&IPrintOemUI2::UpdateExternalFonts), 16},
      {"QueryJobAttributes", slotOf(&IPrintOemUI2::QueryJobAttributes), 17},
      {"HideStandardUI", slotOf(&IPrintOemUI2::HideStandardUI), 18},
      {"DocumentEvent", slotOf(&IPrintOemUI2::DocumentEvent), 19},
  });
}

// The same check for the opposite direction, the helper interface on which the plug-in calls the
// core driver. Its own methods take slots 3 to 15, with the three Drv methods ahead of the option
// and attribute calls.
TEST(SlotOrder, CoreDriverHelperInterface) {
  expectSlots({
      {"QueryInterface", slotOf(&IPrintCoreUI2::QueryInterface), 0},
      {"AddRef", slotOf(&IPrintCoreUI2::AddRef), 1},
      {"Release", slotOf(&IPrintCoreUI2::Release), 2},
      {"DrvGetDriverSetting", slotOf(&IPrintCoreUI2::DrvGetDriverSetting), 3},
      {"DrvUpgradeRegistrySetting", slotOf(&IPrintCoreUI2::DrvUpgradeRegistrySetting), 4},
      {"DrvUpdateUISetting", slotOf(&IPrintCoreUI2::DrvUpdateUISetting), 5},
      {"GetOptions", slotOf(&IPrintCoreUI2::GetOptions), 6},
      {"SetOptions", slotOf(&IPrintCoreUI2::SetOptions), 7},
      {"EnumConstrainedOptions", slotOf(&IPrintCoreUI2::EnumConstrainedOptions), 8},
      {"WhyConstrained", slotOf(&IPrintCoreUI2::WhyConstrained), 9},
      {"GetGlobalAttribute", slotOf(&IPrintCoreUI2::GetGlobalAttribute), 10},
      {"GetFeatureAttribute", slotOf(&IPrintCoreUI2::GetFeatureAttribute), 11},
      {"GetOptionAttribute", slotOf(&IPrintCoreUI2::GetOptionAttribute), 12},
      {"EnumFeatures", slotOf(&IPrintCoreUI2::EnumFeatures), 13},
      {"EnumOptions", slotOf(&IPrintCoreUI2::EnumOptions), 14},
      {"QuerySimulationSupport", slotOf(&IPrintCoreUI2::QuerySimulationSupport), 15},
  });
}

// An object of a pure interface is as large as its one table pointer, so a data member or a second
// base with virtual methods would make it larger. A method inserted among the others leaves the
// size as it is and shows in the two slot tables instead.
TEST(SlotOrder, InterfacesHaveNoOtherEntries) {
  // One table pointer and nothing else: no virtual destructor, no data.
  EXPECT_EQ(sizeof(IPrintOemUI2), sizeof(void*));
  EXPECT_EQ(sizeof(IPrintCoreUI2), sizeof(void*));
}

}  // namespace
