// The item table, in the order the tree and the pages walk it.
#include "ui/featuretable.h"

#include <string.h>

namespace {

// The digits in an array's name are the index of the kItemTable row that points to it: kOpt2
// belongs to row 2, #Copies. Inserting or moving a table row breaks this match unless the later
// arrays are renamed too. On an updown row the two entries are not choices. Their keywords are
// empty, and the second entry holds the lower and upper bound, here 1 to 9999.
const ItemOptionDef kOpt2[] = {{"", 20305, 64046}, {"", 1, 9999}};
// On a list row each entry is one choice, identified by its keyword. Portrait is repeated as the
// default in kCoreFeatureDefaults, so a choice renamed here has to be renamed there as well.
const ItemOptionDef kOpt4[] = {{"Portrait", 20302, 64022}, {"Landscape", 20303, 64023}};
const ItemOptionDef kOpt7[] = {{"None", 20403, 0}, {"System", 20404, 0}, {"Driver", 20405, 0}, {"Device", 20406, 0}};
// The default for #ICMIntent is Contrast, the second entry, so the first entry of an array must
// not be taken for the default.
const ItemOptionDef kOpt8[] = {{"Saturate", 20408, 0}, {"Contrast", 20409, 0}, {"ColorMetric", 20410, 0}, {"AbsColorMetric", 20411, 0}};
const ItemOptionDef kOpt9[] = {{"SubDev", 20413, 64021}, {"DownloadSoft", 20414, 64019}};
// The bounds are 25 and 400. The default of 100 in kCoreFeatureDefaults has to stay between them
// when either one is changed.
const ItemOptionDef kOpt10[] = {{"", 20416, 64045}, {"", 25, 400}};
// Mono comes first although its number, 20419, is the higher one. Position and number order are
// independent, and the default, Color, sits at position 1.
const ItemOptionDef kOpt11[] = {{"Mono", 20419, 64039}, {"Color", 20418, 64040}};
const ItemOptionDef kOpt14[] = {{"Speed", 20504, 64072}, {"Portability", 20505, 64072}, {"EPS", 20506, 64072}, {"Archive", 20507, 64072}};
const ItemOptionDef kOpt15[] = {{"Automatic", 20509, 64072}, {"Outline", 20510, 64072}, {"Bitmap", 20511, 64072}, {"NativeTrueType", 20512, 64072}};
// The default in kCoreFeatureDefaults is 3, which is also the upper bound here, so lowering this
// bound alone would leave the default out of range.
const ItemOptionDef kOpt16[] = {{"", 21404, 64072}, {"", 1, 3}};
// True is at position 0 here and in the other True/False arrays except kOpt44. A position is
// therefore not a Boolean: 0 means True on this row.
const ItemOptionDef kOpt17[] = {{"True", 20002, 64004}, {"False", 20003, 64003}};
const ItemOptionDef kOpt18[] = {{"True", 20002, 64004}, {"False", 20003, 64003}};
const ItemOptionDef kOpt19[] = {{"True", 20002, 64004}, {"False", 20003, 64003}};
// None carries 20005, the number that False has in kOpt44, kOpt52 and kOpt53. The number alone
// does not identify a choice; the keyword within its own row does.
const ItemOptionDef kOpt38[] = {{"None", 20005, 64072}, {"PortOnly", 21004, 64072}, {"LandOnly", 21005, 64072}, {"All", 21006, 64072}};
const ItemOptionDef kOpt40[] = {{"FrontToBack", 21009, 64072}, {"BackToFront", 21010, 64072}};
// None is the last choice here, while kOpt7, kOpt38 and kOpt107 put it first. Code that wants to
// switch a feature off has to look for the keyword, not for position 0.
const ItemOptionDef kOpt43[] = {{"UsePrinterSetting", 21014, 64072}, {"PrintStartPage", 21015, 64072}, {"None", 21016, 64072}};
// This is the one True/False array with False first, so position 1 means True here and False in
// the others. Compare keywords when reading or storing such an item.
const ItemOptionDef kOpt44[] = {{"False", 20005, 64072}, {"True", 20004, 64072}};
// Edit rows use the same two-entry shape as updown rows, with empty keywords and a pair of
// numbers, 0 and 128, in the second entry. The count of 2 in their table rows therefore does not
// mean two choices. kOpt88 to kOpt90 follow the same pattern.
const ItemOptionDef kOpt45[] = {{"", 0, 0}, {"", 0, 128}};
// The keywords equal those of kOpt17, but both numbers of each entry differ, so the two rows
// cannot share one array.
const ItemOptionDef kOpt51[] = {{"True", 20000, 64008}, {"False", 20001, 64007}};
const ItemOptionDef kOpt52[] = {{"True", 20004, 64072}, {"False", 20005, 64072}};
const ItemOptionDef kOpt53[] = {{"True", 20004, 64072}, {"False", 20005, 64072}};
const ItemOptionDef kOpt60[] = {{"Normal", 21701, 0}, {"Secure", 21702, 0}, {"Proof", 21703, 0}, {"Delay", 21704, 0}};
// These two choices belong to $UIStaple in row 75. Row 77, QVStaple, repeats that row's numbers
// 21709 and 11208 but has no options in the table. kUiFinishingPairs links the two keywords.
const ItemOptionDef kOpt75[] = {{"MixStapleSingle", 21903, 0}, {"MixStapleDouble", 21904, 0}};
// This is the only array with a single entry, and row 76 gives its count as 1. A reader that takes
// a second entry for granted would run past the end.
const ItemOptionDef kOpt76[] = {{"MixPunch", 21905, 0}};
const ItemOptionDef kOpt88[] = {{"", 0, 0}, {"", 0, 128}};
const ItemOptionDef kOpt89[] = {{"", 0, 0}, {"", 0, 128}};
const ItemOptionDef kOpt90[] = {{"", 0, 0}, {"", 0, 128}};
const ItemOptionDef kOpt91[] = {{"Auto", 21803, 0}, {"Input", 21802, 0}};
// The range starts at 0, so 0 is a valid value of this item. FeatureState::getSelection also
// returns 0 when there is no item, so a 0 from it does not by itself show that the item exists.
const ItemOptionDef kOpt92[] = {{"", 21804, 0}, {"", 0, 5947}};
const ItemOptionDef kOpt94[] = {{"Portrait", 21900, 0}, {"Landscape", 21901, 0}};
// The choices are keywords even where they look like numbers, and Booklet has no numeric form.
// Compare them as strings; a position is not a page count either, as position 3 is "6".
const ItemOptionDef kOpt97[] = {{"1", 22001, 0}, {"2", 22002, 0}, {"4", 22003, 0}, {"6", 22004, 0}, {"9", 22005, 0}, {"16", 22006, 0}, {"Booklet", 22014, 0}};
const ItemOptionDef kOpt98[] = {{"True", 20002, 0}, {"False", 20003, 0}};
const ItemOptionDef kOpt102[] = {{"True", 20002, 0}, {"False", 20003, 0}};
// kOpt108 and kOpt109 hold the same bounds, 0 to 50, in arrays of their own, so one width's range
// can change without affecting the others. If the three widths are meant to stay alike, all three
// arrays need the edit.
const ItemOptionDef kOpt103[] = {{"", 22013, 0}, {"", 0, 50}};
// After None come two groups of four, both in the order Top, Left, Right, Bottom: the Sef choices
// at positions 1 to 4 and the Lef choices at 5 to 8. LeftLef is thus at 5 + 1 = 6. Keep both
// groups in the same order if positions are computed this way.
const ItemOptionDef kOpt107[] = {{"None", 22103, 0}, {"TopSef", 22104, 0}, {"LeftSef", 22105, 0}, {"RightSef", 22106, 0}, {"BottomSef", 22107, 0}, {"TopLef", 22108, 0}, {"LeftLef", 22109, 0}, {"RightLef", 22110, 0}, {"BottomLef", 22111, 0}};
const ItemOptionDef kOpt108[] = {{"", 22013, 0}, {"", 0, 50}};
const ItemOptionDef kOpt109[] = {{"", 22013, 0}, {"", 0, 50}};
const ItemOptionDef kOpt114[] = {{"General", 22401, 0}, {"Expert", 22402, 0}};
const ItemOptionDef kOpt129[] = {{"True", 20002, 0}, {"False", 20003, 0}};
// The order Black, Cyan, Magenta, Yellow is also the order of the $ColorDensity_ groups in rows
// 132 to 143, so a position here can select a group there.
const ItemOptionDef kOpt130[] = {{"Black", 22606, 0}, {"Cyan", 22607, 0}, {"Magenta", 22608, 0}, {"Yellow", 22609, 0}};
// The twelve density rows run by colour first and by Low, Middle, High within a colour, each with
// the bounds 0 to 6. With colour and level counted from 0, the row is 132 + 3 * colour + level:
// MagentaMiddle is 132 + 3 * 2 + 1 = 139. Reordering the rows breaks this relation.
const ItemOptionDef kOpt132[] = {{"", 21404, 0}, {"", 0, 6}};
const ItemOptionDef kOpt133[] = {{"", 21404, 0}, {"", 0, 6}};
const ItemOptionDef kOpt134[] = {{"", 21404, 0}, {"", 0, 6}};
const ItemOptionDef kOpt135[] = {{"", 21404, 0}, {"", 0, 6}};
const ItemOptionDef kOpt136[] = {{"", 21404, 0}, {"", 0, 6}};
const ItemOptionDef kOpt137[] = {{"", 21404, 0}, {"", 0, 6}};
const ItemOptionDef kOpt138[] = {{"", 21404, 0}, {"", 0, 6}};
const ItemOptionDef kOpt139[] = {{"", 21404, 0}, {"", 0, 6}};
const ItemOptionDef kOpt140[] = {{"", 21404, 0}, {"", 0, 6}};
const ItemOptionDef kOpt141[] = {{"", 21404, 0}, {"", 0, 6}};
const ItemOptionDef kOpt142[] = {{"", 21404, 0}, {"", 0, 6}};
const ItemOptionDef kOpt143[] = {{"", 21404, 0}, {"", 0, 6}};

}  // namespace

// The third value is the tree depth: a row belongs under the nearest earlier row of smaller depth,
// so rows 14 to 19 at depth 2 hang under row 13 at depth 1, and moving a row can change its
// parent. The option count must equal the length of the array beside it; a count of 0 goes with
// NULL. ITEM_TABLE_ROWS must match the rows written here, because missing rows would be
// zero-filled and findItemDef would pass their NULL keyword to strcmp.
const ItemDef kItemTable[ITEM_TABLE_ROWS] = {
    {"$FeatureNone", ITEMKIND_HEADER, 0, 0, 0, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 0
    {"", ITEMKIND_HEADER, 0, 20300, 11101, 64009, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 1
    {"#Copies", ITEMKIND_UPDOWN, 1, 20304, 11102, 0, TRUE, 2, kOpt2, ITEMEXT_CHECKBOX, 0},  // 2
    {"Collate", ITEMKIND_LIST, 1, 21404, 0, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 3
    {"%Orientation", ITEMKIND_LIST, 1, 20301, 11103, 0, TRUE, 2, kOpt4, ITEMEXT_NONE, 0},  // 4
    {"", ITEMKIND_HEADER, 0, 20400, 11104, 64057, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 5
    {"", ITEMKIND_HEADER, 1, 20401, 11105, 64051, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 6
    {"#ICMMethod", ITEMKIND_LIST, 2, 20402, 11106, 0, TRUE, 4, kOpt7, ITEMEXT_NONE, 0},  // 7
    {"#ICMIntent", ITEMKIND_LIST, 2, 20407, 11107, 0, TRUE, 4, kOpt8, ITEMEXT_NONE, 0},  // 8
    {"#TTOption", ITEMKIND_LIST, 1, 20412, 11108, 0, TRUE, 2, kOpt9, ITEMEXT_NONE, 0},  // 9
    {"#Scale", ITEMKIND_UPDOWN, 1, 20415, 11109, 0, TRUE, 2, kOpt10, ITEMEXT_NONE, 0},  // 10
    {"#Color", ITEMKIND_LIST, 1, 20417, 11110, 0, TRUE, 2, kOpt11, ITEMEXT_NONE, 0},  // 11
    {"", ITEMKIND_HEADER, 0, 20500, 11111, 64066, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 12
    {"", ITEMKIND_HEADER, 1, 20501, 11112, 64082, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 13
    {"%OutputFormat", ITEMKIND_LIST, 2, 20503, 11113, 0, TRUE, 4, kOpt14, ITEMEXT_NONE, 0},  // 14
    {"%TTDownloadFormat", ITEMKIND_LIST, 2, 20508, 11114, 0, TRUE, 4, kOpt15, ITEMEXT_NONE, 0},  // 15
    {"%OutputPSLevel", ITEMKIND_UPDOWN, 2, 20513, 11115, 0, TRUE, 2, kOpt16, ITEMEXT_NONE, 0},  // 16
    {"%PSErrorHandler", ITEMKIND_LIST, 2, 20514, 11116, 0, TRUE, 2, kOpt17, ITEMEXT_NONE, 0},  // 17
    {"%Mirroring", ITEMKIND_LIST, 2, 20515, 11117, 0, TRUE, 2, kOpt18, ITEMEXT_NONE, 0},  // 18
    {"%Negative", ITEMKIND_LIST, 2, 20516, 11118, 0, TRUE, 2, kOpt19, ITEMEXT_NONE, 0},  // 19
    {"QVMSILeadingEdge", ITEMKIND_LIST, 1, 0, 11119, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 20
    {"Jog", ITEMKIND_LIST, 1, 0, 11120, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 21
    {"", ITEMKIND_HEADER, 1, 20600, 11121, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 22
    {"QVIntCoverSheet", ITEMKIND_LIST, 2, 0, 11122, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 23
    {"QVIntBackCoverSheet", ITEMKIND_LIST, 2, 0, 11123, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 24
    {"QVIntTabbedPaper", ITEMKIND_LIST, 2, 0, 11124, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 25
    {"", ITEMKIND_HEADER, 1, 20800, 11125, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 26
    {"QVSlipSheet", ITEMKIND_LIST, 2, 0, 11126, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 27
    {"QVSlipSheetPrint", ITEMKIND_LIST, 2, 0, 11127, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 28
    {"QVSlipSheetMediaType", ITEMKIND_LIST, 2, 0, 11150, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 29
    {"", ITEMKIND_HEADER, 1, 20900, 11128, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 30
    {"QVOutputMode", ITEMKIND_LIST, 2, 0, 11129, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 31
    {"QVHalftone", ITEMKIND_LIST, 2, 0, 11130, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 32
    {"Smoothing", ITEMKIND_LIST, 2, 0, 11131, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 33
    {"QVGrayBalance", ITEMKIND_LIST, 2, 0, 11148, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 34
    {"QVMTF", ITEMKIND_LIST, 2, 0, 11149, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 35
    {"QVSharpness", ITEMKIND_LIST, 2, 0, 11152, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 36
    {"", ITEMKIND_HEADER, 1, 21000, 11132, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 37
    {"$ImageRotation", ITEMKIND_LIST, 2, 21001, 11133, 0, TRUE, 4, kOpt38, ITEMEXT_NONE, 0},  // 38
    {"QVTwoRepeatPrint", ITEMKIND_LIST, 2, 0, 11134, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 39
    {"%PageOrder", ITEMKIND_LIST, 2, 21008, 11135, 0, TRUE, 2, kOpt40, ITEMEXT_NONE, 0},  // 40
    {"QVSaveBlankSheet", ITEMKIND_LIST, 2, 0, 11136, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 41
    {"QVTonerSaver", ITEMKIND_LIST, 2, 0, 11137, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 42
    {"$BannerSheet", ITEMKIND_LIST, 2, 21013, 11138, 0, TRUE, 3, kOpt43, ITEMEXT_NONE, 0},  // 43
    {"$MailNotify", ITEMKIND_LIST, 2, 21017, 11139, 0, TRUE, 2, kOpt44, ITEMEXT_EXTPUSH, 0},  // 44
    {"$MailAddress", ITEMKIND_EDIT, 2, 21018, 11140, 0, FALSE, 2, kOpt45, ITEMEXT_NONE, 0},  // 45
    {"QVSubPaperSelection", ITEMKIND_LIST, 2, 0, 11141, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 46
    {"QVCustomPageSizeCorrection", ITEMKIND_LIST, 2, 0, 11142, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 47
    {"QVFType", ITEMKIND_LIST, 2, 0, 11143, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 48
    {"QVMixSizePrint", ITEMKIND_LIST, 2, 0, 11144, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 49
    {"QV1BitMode", ITEMKIND_LIST, 2, 0, 11151, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 50
    {"%MetafileSpooling", ITEMKIND_LIST, 2, 21023, 11145, 0, TRUE, 2, kOpt51, ITEMEXT_NONE, 0},  // 51
    {"$UseDocumentMonitor", ITEMKIND_LIST, 2, 21024, 11146, 0, TRUE, 2, kOpt52, ITEMEXT_NONE, 0},  // 52
    {"$LineCorrection", ITEMKIND_LIST, 2, 21026, 11155, 0, TRUE, 2, kOpt53, ITEMEXT_NONE, 0},  // 53
    {"QVForcedMediaType", ITEMKIND_LIST, 2, 0, 11153, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 54
    {"QVMonochromePriority", ITEMKIND_LIST, 2, 0, 11154, 0, TRUE, 0, NULL, ITEMEXT_NONE, 0},  // 55
    {"!VersionButton", ITEMKIND_PUSH, 1, 21101, 11147, 0, TRUE, 0, NULL, ITEMEXT_BUTTON, 1},  // 56
    {"!HelpButton", ITEMKIND_PUSH, 0, 21200, 10003, 0, TRUE, 0, NULL, ITEMEXT_BUTTON, 3},  // 57
    {"!DefaultButton", ITEMKIND_PUSH, 0, 21300, 10002, 0, TRUE, 0, NULL, ITEMEXT_BUTTON, 2},  // 58
    {"", ITEMKIND_HEADER, 0, 21714, 11200, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 59
    {"$JobType", ITEMKIND_LIST, 1, 21700, 11201, 0, FALSE, 4, kOpt60, ITEMEXT_NONE, 0},  // 60
    {"PageSize", ITEMKIND_LIST, 1, 21705, 11203, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 61
    {"InputSlot", ITEMKIND_LIST, 1, 21706, 11205, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 62
    {"MediaType", ITEMKIND_LIST, 1, 21707, 11206, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 63
    {"!DeviceBitmap", ITEMKIND_HEADER, 1, 21404, 11218, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 64
    {"!WebPageLinkIcon", ITEMKIND_HEADER, 1, 21404, 11219, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 65
    {"!DuplexBitmap", ITEMKIND_HEADER, 1, 21404, 11207, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 66
    {"!ColorModeBitmap", ITEMKIND_HEADER, 1, 21404, 11221, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 67
    {"!StapleBitmap", ITEMKIND_HEADER, 1, 21404, 11208, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 68
    {"!PunchBitmap", ITEMKIND_HEADER, 1, 21404, 11209, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 69
    {"!FoldBitmap", ITEMKIND_HEADER, 1, 21404, 11212, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 70
    {"!JobTypeBitmap", ITEMKIND_HEADER, 1, 21404, 11201, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 71
    {"!MSILeadingEdgeBitmap", ITEMKIND_HEADER, 1, 21404, 11119, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 72
    {"Duplex", ITEMKIND_LIST, 1, 21708, 11207, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 73
    {"QVColorMode", ITEMKIND_LIST, 1, 21715, 11221, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 74
    {"$UIStaple", ITEMKIND_LIST, 1, 21709, 11208, 0, FALSE, 2, kOpt75, ITEMEXT_NONE, 0},  // 75
    {"$UIPunch", ITEMKIND_LIST, 1, 21710, 11209, 0, FALSE, 1, kOpt76, ITEMEXT_NONE, 0},  // 76
    {"QVStaple", ITEMKIND_LIST, 1, 21709, 11208, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 77
    {"QVPunch", ITEMKIND_LIST, 1, 21710, 11209, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 78
    {"QVNumPunchHoles", ITEMKIND_LIST, 1, 21711, 11210, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 79
    {"QVFold", ITEMKIND_LIST, 1, 21712, 11212, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 80
    {"OutputBin", ITEMKIND_LIST, 1, 21713, 11213, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 81
    {"!JobTypeButton", ITEMKIND_PUSH, 1, 21101, 11202, 0, FALSE, 0, NULL, ITEMEXT_BUTTON, 1},  // 82
    {"!PageSizeButton", ITEMKIND_PUSH, 1, 21101, 11204, 0, FALSE, 0, NULL, ITEMEXT_BUTTON, 1},  // 83
    {"!MixSizeButton", ITEMKIND_PUSH, 1, 21101, 11211, 0, FALSE, 0, NULL, ITEMEXT_BUTTON, 1},  // 84
    {"!EwsButton", ITEMKIND_PUSH, 1, 21101, 11220, 0, FALSE, 0, NULL, ITEMEXT_BUTTON, 1},  // 85
    {"!DefaultButton", ITEMKIND_PUSH, 1, 21101, 10002, 0, FALSE, 0, NULL, ITEMEXT_BUTTON, 1},  // 86
    {"", ITEMKIND_HEADER, 1, 21805, 0, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 87
    {"$StoredJobUserId", ITEMKIND_EDIT, 2, 21902, 10703, 0, FALSE, 2, kOpt88, ITEMEXT_NONE, 0},  // 88
    {"$StoredJobPassword", ITEMKIND_EDIT, 2, 20202, 10704, 0, FALSE, 2, kOpt89, ITEMEXT_NONE, 0},  // 89
    {"$DocumentName", ITEMKIND_EDIT, 2, 21801, 10706, 0, FALSE, 2, kOpt90, ITEMEXT_NONE, 0},  // 90
    {"$SpecifyDocName", ITEMKIND_LIST, 2, 21800, 10705, 0, FALSE, 2, kOpt91, ITEMEXT_NONE, 0},  // 91
    {"$StartPrintTime", ITEMKIND_UPDOWN, 2, 21804, 10707, 0, FALSE, 2, kOpt92, ITEMEXT_NONE, 0},  // 92
    {"", ITEMKIND_HEADER, 1, 21906, 11300, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 93
    {"$MixSizedOrientation", ITEMKIND_LIST, 2, 11218, 11311, 0, FALSE, 2, kOpt94, ITEMEXT_NONE, 0},  // 94
    {"", ITEMKIND_HEADER, 0, 20700, 10800, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 95
    {"!LayoutPreviewBitmap", ITEMKIND_HEADER, 1, 21404, 10808, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 96
    {"%PagePerSheet", ITEMKIND_LIST, 1, 22000, 10801, 0, FALSE, 7, kOpt97, ITEMEXT_NONE, 0},  // 97
    {"$DisableFrameNup", ITEMKIND_LIST, 1, 22007, 10802, 0, FALSE, 2, kOpt98, ITEMEXT_NONE, 0},  // 98
    {"QVSignature", ITEMKIND_LIST, 1, 22008, 10803, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 99
    {"QVSigSize", ITEMKIND_LIST, 1, 22009, 10804, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 100
    {"QVSigVol", ITEMKIND_LIST, 1, 22010, 10805, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 101
    {"$SaddleMargin", ITEMKIND_LIST, 1, 22011, 10806, 0, FALSE, 2, kOpt102, ITEMEXT_NONE, 0},  // 102
    {"$SaddleMarginWidth", ITEMKIND_UPDOWN, 1, 22012, 10806, 0, FALSE, 2, kOpt103, ITEMEXT_NONE, 0},  // 103
    {"!MarginButton", ITEMKIND_PUSH, 1, 21101, 10807, 0, FALSE, 0, NULL, ITEMEXT_BUTTON, 1},  // 104
    {"!DefaultButton", ITEMKIND_PUSH, 1, 21101, 10002, 0, FALSE, 0, NULL, ITEMEXT_BUTTON, 1},  // 105
    {"", ITEMKIND_HEADER, 1, 22112, 10807, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 106
    {"$BindMarginLocation", ITEMKIND_LIST, 2, 22100, 10901, 0, FALSE, 9, kOpt107, ITEMEXT_NONE, 0},  // 107
    {"$BindMarginFrontWidth", ITEMKIND_UPDOWN, 2, 22101, 10902, 0, FALSE, 2, kOpt108, ITEMEXT_NONE, 0},  // 108
    {"$BindMarginBackWidth", ITEMKIND_UPDOWN, 2, 22102, 10903, 0, FALSE, 2, kOpt109, ITEMEXT_NONE, 0},  // 109
    {"", ITEMKIND_HEADER, 0, 20400, 11400, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 110
    {"!OutputModeBitmap", ITEMKIND_HEADER, 1, 21404, 11129, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 111
    {"QVBrightness", ITEMKIND_LIST, 1, 0, 11402, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 112
    {"!BrightnessBitmap", ITEMKIND_HEADER, 1, 21404, 0, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 113
    {"$GraphicsMode", ITEMKIND_LIST, 1, 22400, 0, 0, FALSE, 2, kOpt114, ITEMEXT_NONE, 0},  // 114
    {"!ImageBalance", ITEMKIND_PUSH, 1, 21404, 11409, 0, FALSE, 0, NULL, ITEMEXT_BUTTON, 4},  // 115
    {"QVRGBImageType", ITEMKIND_LIST, 1, 0, 11405, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 116
    {"QVRGBCorrection", ITEMKIND_LIST, 1, 0, 11406, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 117
    {"QVCMYKCorrectionSTD", ITEMKIND_LIST, 1, 0, 11407, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 118
    {"QVEngineScreen", ITEMKIND_LIST, 1, 0, 11408, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 119
    {"!ColorBalance", ITEMKIND_PUSH, 1, 21404, 11410, 0, FALSE, 0, NULL, ITEMEXT_BUTTON, 4},  // 120
    {"", ITEMKIND_HEADER, 1, 22500, 11500, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 121
    {"!RgbDetailsBitmap", ITEMKIND_HEADER, 2, 21404, 11501, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 122
    {"QVRGBInputProfile", ITEMKIND_LIST, 2, 0, 11502, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 123
    {"QVRGBGammaCorrection", ITEMKIND_LIST, 2, 0, 11503, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 124
    {"QVColorTemperature", ITEMKIND_LIST, 2, 0, 11504, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 125
    {"!CmykColorBitmap", ITEMKIND_HEADER, 2, 21404, 11505, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 126
    {"QVCMYKCorrectionTarget", ITEMKIND_LIST, 2, 0, 11506, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 127
    {"", ITEMKIND_HEADER, 1, 22600, 11600, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 128
    {"$ColorBalanceAdjustment", ITEMKIND_LIST, 2, 22601, 11601, 0, FALSE, 2, kOpt129, ITEMEXT_NONE, 0},  // 129
    {"$ColorBalanceTarget", ITEMKIND_LIST, 2, 22602, 11602, 0, FALSE, 4, kOpt130, ITEMEXT_NONE, 0},  // 130
    {"!ColorIndicator", ITEMKIND_HEADER, 2, 21404, 11606, 0, FALSE, 0, NULL, ITEMEXT_NONE, 0},  // 131
    {"$ColorDensity_BlackLow", ITEMKIND_UPDOWN, 2, 22603, 11603, 0, FALSE, 2, kOpt132, ITEMEXT_NONE, 0},  // 132
    {"$ColorDensity_BlackMiddle", ITEMKIND_UPDOWN, 2, 22604, 11604, 0, FALSE, 2, kOpt133, ITEMEXT_NONE, 0},  // 133
    {"$ColorDensity_BlackHigh", ITEMKIND_UPDOWN, 2, 22605, 11605, 0, FALSE, 2, kOpt134, ITEMEXT_NONE, 0},  // 134
    {"$ColorDensity_CyanLow", ITEMKIND_UPDOWN, 2, 22603, 11603, 0, FALSE, 2, kOpt135, ITEMEXT_NONE, 0},  // 135
    {"$ColorDensity_CyanMiddle", ITEMKIND_UPDOWN, 2, 22604, 11604, 0, FALSE, 2, kOpt136, ITEMEXT_NONE, 0},  // 136
    {"$ColorDensity_CyanHigh", ITEMKIND_UPDOWN, 2, 22605, 11605, 0, FALSE, 2, kOpt137, ITEMEXT_NONE, 0},  // 137
    {"$ColorDensity_MagentaLow", ITEMKIND_UPDOWN, 2, 22603, 11603, 0, FALSE, 2, kOpt138, ITEMEXT_NONE, 0},  // 138
    {"$ColorDensity_MagentaMiddle", ITEMKIND_UPDOWN, 2, 22604, 11604, 0, FALSE, 2, kOpt139, ITEMEXT_NONE, 0},  // 139
    {"$ColorDensity_MagentaHigh", ITEMKIND_UPDOWN, 2, 22605, 11605, 0, FALSE, 2, kOpt140, ITEMEXT_NONE, 0},  // 140
    {"$ColorDensity_YellowLow", ITEMKIND_UPDOWN, 2, 22603, 11603, 0, FALSE, 2, kOpt141, ITEMEXT_NONE, 0},  // 141
    {"$ColorDensity_YellowMiddle", ITEMKIND_UPDOWN, 2, 22604, 11604, 0, FALSE, 2, kOpt142, ITEMEXT_NONE, 0},  // 142
    {"$ColorDensity_YellowHigh", ITEMKIND_UPDOWN, 2, 22605, 11605, 0, FALSE, 2, kOpt143, ITEMEXT_NONE, 0},  // 143
};

// These keywords start with #, $ or !; those with % and those without a prefix do not appear. The
// list cannot be derived from kItemTable: $MixSizedStapleDocument and $MixSizedPunchDocument have
// no row there, and !DefaultButton stands once here for three rows. The orders differ too, with
// $MailNotify at index 4 here and in row 44 there, so look a keyword up afresh in each table. A
// count larger than the list would leave NULL pointers at the end.
const LPCSTR kPluginKeywordList[PLUGIN_KEYWORD_COUNT] = {
    "#Copies",
    "#TTOption",
    "#Scale",
    "$BannerSheet",
    "$MailNotify",
    "$MailAddress",
    "$UseDocumentMonitor",
    "$JobType",
    "$StoredJobUserId",
    "$StoredJobPassword",
    "$SpecifyDocName",
    "$DocumentName",
    "$StartPrintTime",
    "$DisableFrameNup",
    "$ImageRotation",
    "$BindMarginLocation",
    "$BindMarginFrontWidth",
    "$BindMarginBackWidth",
    "$SaddleMargin",
    "$SaddleMarginWidth",
    "$MixSizedStapleDocument",
    "$MixSizedPunchDocument",
    "$FeatureNone",
    "$MixSizedOrientation",
    "$UIStaple",
    "$UIPunch",
    "!MixSizeButton",
    "!DeviceBitmap",
    "!WebPageLinkIcon",
    "!EwsButton",
    "!LayoutPreviewBitmap",
    "!MarginButton",
    "!DefaultButton",
    "!PageSizeButton",
    "!JobTypeButton",
    "!JobTypeBitmap",
    "!DuplexBitmap",
    "!StapleBitmap",
    "!PunchBitmap",
    "!FoldBitmap",
    "!HelpButton",
    "!VersionButton",
    "!ColorModeBitmap",
    "!OutputModeBitmap",
    "$ColorDensity_BlackLow",
    "$ColorDensity_BlackMiddle",
    "$ColorDensity_BlackHigh",
    "$ColorDensity_CyanLow",
    "$ColorDensity_CyanMiddle",
    "$ColorDensity_CyanHigh",
    "$ColorDensity_MagentaLow",
    "$ColorDensity_MagentaMiddle",
    "$ColorDensity_MagentaHigh",
    "$ColorDensity_YellowLow",
    "$ColorDensity_YellowMiddle",
    "$ColorDensity_YellowHigh",
    "!ImageBalance",
    "!ColorBalance",
    "!RgbDetailsBitmap",
    "!CmykColorBitmap",
    "!ColorIndicator",
    "$GraphicsMode",
    "$ColorBalanceAdjustment",
    "$ColorBalanceTarget",
    "!MSILeadingEdgeBitmap",
    "$LineCorrection",
};

// The records hold no keyword, so position is all that tells them apart, and reordering them
// changes what any reader by index gets. The last record has zeros where the first three carry
// numbers in their final two places.
const ItemButtonDef kItemButtons[ITEM_BUTTON_RECORDS] = {
    {0x80, 1, 64072, 21409},
    {0, 1, 64072, 21410},
    {0, 1, 64072, 21408},
    {0, 1, 0, 0},
};

// Each row gives its default in one of two forms. With an option keyword the number is 0 and has
// no meaning. With NULL the number is the default, as for #Copies (1), #Scale (100) and
// %OutputPSLevel (3), the three updown items here. Test the option for NULL before using it as a
// string. The InputSlot default cannot be checked against a kOpt array, since its item row has no
// options.
const CoreFeatureDefault kCoreFeatureDefaults[CORE_DEFAULT_ROWS] = {
    {"#Color", "Color", 0},
    {"#Copies", NULL, 1},
    {"#TTOption", "SubDev", 0},
    {"#Scale", NULL, 100},
    {"#ICMMethod", "None", 0},
    {"#ICMIntent", "Contrast", 0},
    {"%MetafileSpooling", "True", 0},
    {"%Mirroring", "False", 0},
    {"%Negative", "False", 0},
    {"%Orientation", "Portrait", 0},
    {"%OutputFormat", "Speed", 0},
    {"%OutputPSLevel", NULL, 3},
    {"%PageOrder", "FrontToBack", 0},
    {"%PagePerSheet", "1", 0},
    {"%PSErrorHandler", "True", 0},
    {"%TTDownloadFormat", "Automatic", 0},
    {"InputSlot", "*UseFormTrayTable", 0},
};

// Each row joins the keyword of a $UI item, the QV feature beside it, and a Boolean setting that
// has no item of its own and so is reached through getPrivateFlag and setPrivateFlag. The first
// two columns are the search keys of the two lookups below, so each must stay unique within its
// column.
const UiFinishingPair kUiFinishingPairs[UI_FINISHING_PAIRS] = {
    {"$UIStaple", "QVStaple", "$MixSizedStapleDocument"},
    {"$UIPunch", "QVPunch", "$MixSizedPunchDocument"},
};

// Returns the first row whose keyword matches exactly, including case, or NULL. The result points
// into the constant table, so it stays valid for the life of the program and must not be freed.
// !DefaultButton occurs in rows 58, 86 and 105, and this lookup can only yield row 58; the other
// two have to be reached by index.
const ItemDef* findItemDef(LPCSTR pszKeyword) {
  // Untitled header rows have an empty keyword, so without the second test an empty string would
  // match row 1 and return an unrelated header. The NULL test has to come first because the second
  // one dereferences the pointer.
  if (pszKeyword == NULL || *pszKeyword == '\0') return NULL;
  // The loop variable must be a reference: the address of a copy would dangle once the function
  // returns. The other lookups depend on this as well.
  for (const ItemDef& def : kItemTable) {
    if (strcmp(def.pszKeyword, pszKeyword) == 0) return &def;
  }
  // NULL also covers keywords that exist without an item row, such as $MixSizedPunchDocument, so
  // it does not prove that a keyword is unknown.
  return NULL;
}

// Finds the built-in default for a keyword, or NULL when the table has none, as for $JobType. A
// found row can still have a NULL option, which means that its number is the default; callers have
// to tell these two cases apart.
const CoreFeatureDefault* findCoreDefault(LPCSTR pszKeyword) {
  // Only NULL needs a guard here. No row has an empty keyword, so an empty string runs through the
  // loop and gives NULL anyway.
  if (pszKeyword == NULL) return NULL;
  for (const CoreFeatureDefault& row : kCoreFeatureDefaults) {
    if (strcmp(row.pszKeyword, pszKeyword) == 0) return &row;
  }
  return NULL;
}

// Goes from the $UI keyword to its pair: "$UIStaple" gives the row with QVStaple and
// $MixSizedStapleDocument. Passing "QVStaple" gives NULL, because only the first column is
// compared.
const UiFinishingPair* findUiPair(LPCSTR pszUiKeyword) {
  if (pszUiKeyword == NULL) return NULL;
  for (const UiFinishingPair& pair : kUiFinishingPairs) {
    // The setting keyword in the third column is not a key in either lookup, so a pair cannot be
    // found from $MixSizedStapleDocument.
    if (strcmp(pair.pszUiKeyword, pszUiKeyword) == 0) return &pair;
  }
  return NULL;
}

// The reverse lookup, from the feature to the same row: "QVPunch" gives the pair that findUiPair
// returns for "$UIPunch". Both return the address of the shared table row, so their results can be
// compared as pointers.
const UiFinishingPair* findUiPairByFeature(LPCSTR pszFeature) {
  if (pszFeature == NULL) return NULL;
  for (const UiFinishingPair& pair : kUiFinishingPairs) {
    if (strcmp(pair.pszFeature, pszFeature) == 0) return &pair;
  }
  // NULL means that the feature has no $UI counterpart, which holds for QVFold and
  // QVNumPunchHoles, so callers must test the result before using the pair.
  return NULL;
}
