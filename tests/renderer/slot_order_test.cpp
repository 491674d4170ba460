// The slot of every method of the rendering interfaces: the core driver, the
// plug-in and the rendering modules call each other by slot, so a method
// declared out of order would call another one.
#include <windows.h>
#include <prcomoemps.h>

#include <gtest/gtest.h>

#include "slot_order.h"

#include "renderer/functioncontainer.h"
#include "renderer/renderingsystem.h"

namespace {

using testsupport::expectSlots;
using testsupport::slotOf;

// Compares the position of interface methods in their virtual tables with fixed numbers. Slots
// count from zero and the three IUnknown methods fill 0 to 2, so an interface's own methods start
// at 3. Each row pairs a name for the failure message with the slot found by slotOf and the
// expected one. When a method is added or moved, the numbers of those after it shift, and callers
// built against the old table would call the wrong method.
TEST(RenderingSlotOrder, PluginInterface) {
  expectSlots({
      {"QueryInterface", slotOf(&IPrintOemPS2::QueryInterface), 0},
      {"GetInfo", slotOf(&IPrintOemPS2::GetInfo), 3},
      {"DevMode", slotOf(&IPrintOemPS2::DevMode), 4},
      {"EnableDriver", slotOf(&IPrintOemPS2::EnableDriver), 5},
      {"DisableDriver", slotOf(&IPrintOemPS2::DisableDriver), 6},
      {"EnablePDEV", slotOf(&IPrintOemPS2::EnablePDEV), 7},
      {"DisablePDEV", slotOf(&IPrintOemPS2::DisablePDEV), 8},
      {"ResetPDEV", slotOf(&IPrintOemPS2::ResetPDEV), 9},
      {"PublishDriverInterface", slotOf(&IPrintOemPS2::PublishDriverInterface), 10},
      {"Command", slotOf(&IPrintOemPS2::Command), 11},
      {"WritePrinter", slotOf(&IPrintOemPS2::WritePrinter), 12},
      {"GetPDEVAdjustment", slotOf(&IPrintOemPS2::GetPDEVAdjustment), 13},
  });
}

// Two separate interfaces share the table. Both derive from IUnknown, so the numbering starts
// again at 3 with DrvGetDriverSetting.
TEST(RenderingSlotOrder, CoreDriverHelperInterfaces) {
  expectSlots({
      {"WritePrinter", slotOf(&IPrintCorePS2::WritePrinter), 3},
      {"GetOptions", slotOf(&IPrintCorePS2::GetOptions), 4},
      {"GetGlobalAttribute", slotOf(&IPrintCorePS2::GetGlobalAttribute), 5},
      {"GetFeatureAttribute", slotOf(&IPrintCorePS2::GetFeatureAttribute), 6},
      {"GetOptionAttribute", slotOf(&IPrintCorePS2::GetOptionAttribute), 7},
      {"EnumFeatures", slotOf(&IPrintCorePS2::EnumFeatures), 8},
      {"EnumOptions", slotOf(&IPrintCorePS2::EnumOptions), 9},
      {"DrvGetDriverSetting", slotOf(&IPrintOemDriverPS::DrvGetDriverSetting), 3},
      {"DrvWriteSpoolBuf", slotOf(&IPrintOemDriverPS::DrvWriteSpoolBuf), 4},
  });
}

// The rendering system's methods run from 3 to 13 and the container's from 3 to 7. The reserved
// entry at 11 has to stay, since without it writeDirect and writeSpool would move up by one.
TEST(RenderingSlotOrder, PrivateInterfaces) {
  expectSlots({
      {"getMode", slotOf(&IRenderingSystem::getMode), 3},
      {"getDevObj", slotOf(&IRenderingSystem::getDevObj), 4},
      {"getDriverHelper", slotOf(&IRenderingSystem::getDriverHelper), 5},
      {"getPrinterHandle", slotOf(&IRenderingSystem::getPrinterHandle), 6},
      {"getDevMode", slotOf(&IRenderingSystem::getDevMode), 7},
      {"getJobInfo", slotOf(&IRenderingSystem::getJobInfo), 8},
      {"writeProperty", slotOf(&IRenderingSystem::writeProperty), 9},
      {"write", slotOf(&IRenderingSystem::write), 10},
      {"reserved", slotOf(&IRenderingSystem::reserved), 11},
      {"writeDirect", slotOf(&IRenderingSystem::writeDirect), 12},
      {"writeSpool", slotOf(&IRenderingSystem::writeSpool), 13},
      {"init", slotOf(&IFunctionContainer::init), 3},
      {"addFunction", slotOf(&IFunctionContainer::addFunction), 4},
      {"fireEvent", slotOf(&IFunctionContainer::fireEvent), 5},
      {"routeProperty", slotOf(&IFunctionContainer::routeProperty), 6},
      {"lastResult", slotOf(&IFunctionContainer::lastResult), 7},
  });
}

// An object of an interface type is to be just one table pointer. A data member or a second base
// with its own table would make it larger and change the layout callers rely on.
TEST(RenderingSlotOrder, InterfacesHaveNoOtherEntries) {
  EXPECT_EQ(sizeof(IPrintOemPS2), sizeof(void*));
  EXPECT_EQ(sizeof(IPrintCorePS2), sizeof(void*));
  EXPECT_EQ(sizeof(IRenderingSystem), sizeof(void*));
  EXPECT_EQ(sizeof(IFunctionContainer), sizeof(void*));
}

}  // namespace
