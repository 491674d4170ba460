// The common property-sheet UI's records as the modules fill them: natural
// layouts of the build, so that every cbSize is the record's sizeof, and the
// flag and reason values the tree page and its callbacks agree on.
#include <compstui.h>
#include <gtest/gtest.h>
#include <printoem.h>

#include <cstddef>

namespace {

// Pins down the binary contract of the property-sheet records for both pointer widths. One test
// compares record sizes with their 32-bit values, one checks that the plug-in header and the UI
// header name the same types, and one fixes the numeric values of flags, reasons and item types.
// Nothing is called at run time; the tests work on sizes, offsets and constants.
struct RecordCase {
  const char* name;
  size_t size;
  size_t size32;  // the same record in a 32-bit build
};

TEST(CompstuiRecords, PointerFieldsArePointerSized) {
  const RecordCase kCases[] = {
      {"OPTITEM", sizeof(OPTITEM), 52},          {"OPTTYPE", sizeof(OPTTYPE), 32},
      {"OPTPARAM", sizeof(OPTPARAM), 24},        {"EXTCHKBOX", sizeof(EXTCHKBOX), 36},
      {"EXTPUSH", sizeof(EXTPUSH), 32},          {"DLGPAGE", sizeof(DLGPAGE), 20},
      {"COMPROPSHEETUI", sizeof(COMPROPSHEETUI), 64}, {"CPSUICBPARAM", sizeof(CPSUICBPARAM), 32},
  };
  // In a 32-bit build the sizes must match exactly, for example 52 for OPTITEM. With wider
  // pointers a record must be larger and end on a pointer boundary; a pointer field declared as a
  // 32-bit integer could break this.
  for (const RecordCase& c : kCases) {
    SCOPED_TRACE(c.name);
    if (sizeof(void*) == 4) {
      EXPECT_EQ(c.size, c.size32);
    } else {
      EXPECT_GT(c.size, c.size32);
      EXPECT_EQ(c.size % sizeof(void*), 0u);
    }
  }
  OPTITEM item{};
  item.pSel = nullptr;
  // Sel and pSel share storage, so an item holds either a number or a pointer, and writing one
  // overwrites the other.
  EXPECT_EQ(offsetof(OPTITEM, Sel), offsetof(OPTITEM, pSel));
  EXPECT_EQ(sizeof(item.pExtChkBox), sizeof(void*));
}

// The assignments are the real test: they compile only if both headers' names lead to the same
// record types. The null checks merely use the variables.
TEST(CompstuiRecords, ThePluginInterfacesForwardDeclarationsAreTheseRecords) {
  POPTITEM item = nullptr;
  PCPSUICBPARAM param = nullptr;
  OPTITEM* asItem = item;
  CPSUICBPARAM* asParam = param;
  EXPECT_EQ(asItem, nullptr);
  EXPECT_EQ(asParam, nullptr);
}

TEST(CompstuiRecords, FlagAndReasonValues) {
  const struct {
    const char* name;
    unsigned value;
    unsigned expected;
  } kCases[] = {
      {"OPTIF_COLLAPSE", OPTIF_COLLAPSE, 0x1},
      {"OPTIF_HIDE", OPTIF_HIDE, 0x2},
      {"OPTIF_CALLBACK", OPTIF_CALLBACK, 0x4},
      {"OPTIF_CHANGED", OPTIF_CHANGED, 0x8},
      {"OPTIF_CHANGEONCE", OPTIF_CHANGEONCE, 0x10},
      {"OPTIF_DISABLED", OPTIF_DISABLED, 0x20},
      {"OPTIF_ECB_CHECKED", OPTIF_ECB_CHECKED, 0x40},
      {"OPTIF_EXT_DISABLED", OPTIF_EXT_DISABLED, 0x100},
      {"OPTIF_EXT_IS_EXTPUSH", OPTIF_EXT_IS_EXTPUSH, 0x400},
      {"OPTPF_HIDE", OPTPF_HIDE, 0x1},
      {"OPTPF_DISABLED", OPTPF_DISABLED, 0x2},
      {"OPTPF_OVERLAY_WARNING_ICON", OPTPF_OVERLAY_WARNING_ICON, 0x8},
      {"TVOT_UDARROW", TVOT_UDARROW, 2},
      {"TVOT_LISTBOX", TVOT_LISTBOX, 5},
      {"TVOT_EDITBOX", TVOT_EDITBOX, 7},
      {"TVOT_PUSHBUTTON", TVOT_PUSHBUTTON, 8},
      {"CPSUICB_REASON_SEL_CHANGED", CPSUICB_REASON_SEL_CHANGED, 0},
      {"CPSUICB_REASON_EXTPUSH", CPSUICB_REASON_EXTPUSH, 5},
      {"CPSUICB_REASON_ITEMS_REVERTED", CPSUICB_REASON_ITEMS_REVERTED, 8},
      {"CPSUICB_REASON_SETACTIVE", CPSUICB_REASON_SETACTIVE, 10},
      {"CPSUICB_ACTION_NO_APPLY_EXIT", CPSUICB_ACTION_NO_APPLY_EXIT, 3},
      {"CPSUICB_ACTION_ITEMS_APPLIED", CPSUICB_ACTION_ITEMS_APPLIED, 4},
      {"DMPUB_USER", DMPUB_USER, 100},
      {"DP_STD_TREEVIEWPAGE", DP_STD_TREEVIEWPAGE, 0xFFFF},
  };
  // The table names each constant, so a failure shows which value moved.
  for (const auto& c : kCases) EXPECT_EQ(c.value, c.expected) << c.name;
}

}  // namespace
