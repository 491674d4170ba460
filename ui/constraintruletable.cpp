// The constraint rules in their order: mixed-size finishing needs mixed sizes
// and one page per sheet; binding margins exclude staple and punch positions,
// duplex directions, mixed-size print, signatures and booklets; stored jobs
// exclude banner sheets.
#include "ui/constraintrules.h"
#include "ui/ruleoptionsets.h"

// Holds the plug-in's conflict rules as constant data and hands them out through
// constraintRuleTable. A row joins a keyword and a set of its options to a list of conditions on
// other settings; while the conditions hold, the options in the set, or outside it for an inverted
// row, are in conflict. Option sets come first, then condition lists built from them, then the
// rows. Many conflicts are entered from both sides, so a change to one row usually calls for a
// change to its counterpart.
#define A RULE_AND
#define O RULE_OR
// These short macros must stay below the includes, since they would replace identifiers of the
// same name in a header read after them. A connector stands in a condition and links it to the
// next one; the last condition of a list carries E.
#define C RULE_OR_CHAIN
#define E RULE_END
#define IS COND_IS
#define NOT COND_NOT
// Works on real arrays only; for a pointer the division would give a wrong count.
#define COUNT(a) (DWORD)(sizeof(a) / sizeof((a)[0]))
// cond is used twice, for the count and for the pointer, so it has to be the name of an array. An
// inv of 1 turns the set into the options that remain allowed.
#define ROW(kw, set, inv, cond, reason) {kw, set, RULE_VALUE_OPTIONS, inv, COUNT(cond), cond, reason}

namespace {

// The written \0 ends the option and the literal's own terminator ends the list, so a set without
// the written one would lack its double terminator.
constexpr CHAR kSetNoTumble[] = "DuplexNoTumble\0";
constexpr CHAR kSetTumble[] = "DuplexTumble\0";
constexpr CHAR kSetSecureDelay[] = "Secure\0Delay\0";
constexpr CHAR kSetUsePrinter[] = "UsePrinterSetting\0";
constexpr CHAR kSetNoneMixStaple[] = "None\0MixStapleSingle\0MixStapleDouble\0";
constexpr CHAR kSetNoneMixPunch[] = "None\0MixPunch\0";
// Split into separate literals because digits after \0 would join the escape: "\04" is a single
// byte of value 4, and "\016" one of value 14. Escapes are resolved before neighbouring literals
// are joined.
constexpr CHAR kSetNupMulti[] = "2\0" "4\0" "6\0" "9\0" "16\0";
constexpr CHAR kSetNupOne[] = "1\0";
constexpr CHAR kSetNup2[] = "2\0";
constexpr CHAR kSetNup4[] = "4\0";
constexpr CHAR kSetNup6[] = "6\0";
constexpr CHAR kSetNup9[] = "9\0";
constexpr CHAR kSetNup16[] = "16\0";
constexpr CHAR kSetTopSef[] = "TopSef\0";
constexpr CHAR kSetLeftSef[] = "LeftSef\0";
constexpr CHAR kSetRightSef[] = "RightSef\0";
constexpr CHAR kSetBottomSef[] = "BottomSef\0";
constexpr CHAR kSetTopLef[] = "TopLef\0";
constexpr CHAR kSetLeftLef[] = "LeftLef\0";
constexpr CHAR kSetRightLef[] = "RightLef\0";
constexpr CHAR kSetBottomLef[] = "BottomLef\0";

// Staple positions that a binding margin allows.
constexpr CHAR kStapleTopRightSef[] =
    "None\0UpperLeftSinglePort\0TopDoublePort\0UpperRightSinglePort\0UpperRightSingleLand\0RightDoubleLand\0"
    "LowerRightSingleLand\0";
// Apart from "None", this list shares no position with the one for top and right. The two lists
// for the Lef margins are split in the same way.
constexpr CHAR kStapleLeftBottomSef[] =
    "None\0LeftDoubleLand\0UpperLeftSingleLand\0LowerRightSinglePort\0BottomDoublePort\0LowerLeftSinglePort\0"
    "LowerLeftSingleLand\0";
// The lists serve inverted rows, so a name missing here is refused. "MixStapleSingle" is in none
// of the four staple lists and thus conflicts with these binding margins.
constexpr CHAR kStapleTopLeftLef[] =
    "None\0LeftDoublePort\0UpperLeftSinglePort\0UpperLeftSingleLand\0TopDoubleLand\0UpperRightSingleLand\0"
    "LowerLeftSinglePort\0";
constexpr CHAR kStapleRightBottomLef[] =
    "None\0UpperRightSinglePort\0RightDoublePort\0LowerRightSinglePort\0LowerRightSingleLand\0BottomDoubleLand\0"
    "LowerLeftSingleLand\0";
// Punch positions that a binding margin allows.
constexpr CHAR kPunchTopRightSef[] = "None\0TopPort\0RightLand\0";
// Shares only "None" with the top and right list, as with the staple positions.
constexpr CHAR kPunchLeftBottomSef[] = "None\0LeftLand\0BottomPort\0";
constexpr CHAR kPunchTopLeftLef[] = "None\0LeftPort\0TopLand\0";
constexpr CHAR kPunchRightBottomLef[] = "None\0RightPort\0BottomLand\0";

// Either setting is enough: mixed stapling or mixed punching.
const RuleCondition kMixOn[] = {IS(kKwUiStaple, kSetMixStaple, O), IS(kKwUiPunch, kSetMixPunch, E)};
const RuleCondition kNotMixSize[] = {NOT(kKwPageSize, kSetMixSizes, E)};
const RuleCondition kBindSef[] = {IS(kKwBindMargin, kSetSef, E)};
const RuleCondition kBindLef[] = {IS(kKwBindMargin, kSetLef, E)};
// Makes a list of one condition, true while the binding margin is in the given set.
#define BIND(name, set) const RuleCondition name[] = {IS(kKwBindMargin, set, E)}
BIND(kBindTopSef, kSetTopSef);
BIND(kBindLeftSef, kSetLeftSef);
BIND(kBindRightSef, kSetRightSef);
BIND(kBindBottomSef, kSetBottomSef);
BIND(kBindTopLef, kSetTopLef);
BIND(kBindLeftLef, kSetLeftLef);
BIND(kBindRightLef, kSetRightLef);
BIND(kBindBottomLef, kSetBottomLef);
const RuleCondition kBindOn[] = {NOT(kKwBindMargin, kSetNone, E)};
const RuleCondition kMixPrintOn[] = {NOT(kKwMixSizePrint, kSetFalse, E)};
// A binding margin is in conflict with the finishing and duplex around it.
#define MARGIN(name, staple, punch, duplex) \
  const RuleCondition name[] = {NOT(kKwUiStaple, staple, O), NOT(kKwUiPunch, punch, O), IS(kKwDuplex, duplex, E)}
// The view from the margin's side. TopSef is refused while stapling is "LeftDoubleLand", which is
// not among the allowed positions, while punching is outside its list, or while duplex is
// "DuplexNoTumble".
MARGIN(kMarginTopRightSef, kStapleTopRightSef, kPunchTopRightSef, kSetNoTumble);
MARGIN(kMarginLeftBottomSef, kStapleLeftBottomSef, kPunchLeftBottomSef, kSetNoTumble);
// The Lef margins exclude "DuplexTumble", where the Sef margins above exclude "DuplexNoTumble";
// rows C3 and C4 make the same split from the duplex side.
MARGIN(kMarginTopLeftLef, kStapleTopLeftLef, kPunchTopLeftLef, kSetTumble);
MARGIN(kMarginRightBottomLef, kStapleRightBottomLef, kPunchRightBottomLef, kSetTumble);
// Reads as two groups joined by C: 2 or 6 pages in portrait, or 1, 4, 9 or 16 pages in landscape.
// Four pages in landscape meet the second group, so row C31 then refuses the margins in
// kSetBindK1.
const RuleCondition kNupK1[] = {
    IS(kKwPagePerSheet, kSetNup2, O),  IS(kKwPagePerSheet, kSetNup6, A),  IS(kKwOrientation, kSetPortrait, C),
    IS(kKwPagePerSheet, kSetNupOne, O), IS(kKwPagePerSheet, kSetNup4, O), IS(kKwPagePerSheet, kSetNup9, O),
    IS(kKwPagePerSheet, kSetNup16, A), IS(kKwOrientation, kSetLandscape, E)};
// The same page counts with the orientations exchanged: four pages in portrait meet this list and
// not kNupK1.
const RuleCondition kNupK2[] = {
    IS(kKwPagePerSheet, kSetNupOne, O), IS(kKwPagePerSheet, kSetNup4, O), IS(kKwPagePerSheet, kSetNup9, O),
    IS(kKwPagePerSheet, kSetNup16, A), IS(kKwOrientation, kSetPortrait, C),
    IS(kKwPagePerSheet, kSetNup2, O),  IS(kKwPagePerSheet, kSetNup6, A),  IS(kKwOrientation, kSetLandscape, E)};
const RuleCondition kSignatureOn[] = {NOT(kKwSignature, kSetNone, E)};
// Names the same five counts as kSetNupMulti. Rows C35 and C36 are two sides of one rule, so a
// count added to one place belongs in the other as well.
const RuleCondition kNupMulti[] = {IS(kKwPagePerSheet, kSetNup2, O), IS(kKwPagePerSheet, kSetNup4, O),
                                   IS(kKwPagePerSheet, kSetNup6, O), IS(kKwPagePerSheet, kSetNup9, O),
                                   IS(kKwPagePerSheet, kSetNup16, E)};
const RuleCondition kBannerSheet[] = {NOT("$BannerSheet", kSetUsePrinter, E)};
// True for a real punch position, which is neither "None" nor "MixPunch".
const RuleCondition kPunchPosition[] = {NOT(kKwUiPunch, kSetNoneMixPunch, E)};
const RuleCondition kPunchMixed[] = {IS(kKwUiPunch, kSetMixPunch, E)};
// True for a real staple position; "None" and both mixed staple options are left out.
const RuleCondition kStaplePosition[] = {NOT(kKwUiStaple, kSetNoneMixStaple, E)};
const RuleCondition kStapleMixed[] = {IS(kKwUiStaple, kSetMixStaple, E)};
const RuleCondition kBooklet[] = {IS(kKwPagePerSheet, kSetBooklet, E)};
// Wider than kNupMulti: whatever is not "1" meets it, including values outside the five counts.
const RuleCondition kNupNotOne[] = {NOT(kKwPagePerSheet, kSetNupOne, E)};

// C0 is inverted: while mixed stapling or punching is on, page sizes outside kSetMixSizes
// conflict. C1 and C2 state the same from the finishing side. Other pairs are C21 with C22, C33
// with C34, C35 with C36, C38 with C41, C39 with C40 and C42 with C43. A reason of 1 makes the
// notice name the conflicting setting; C37 carries a message id instead and has no counterpart for
// the banner sheet.
const ConstraintRule kConstraintRules[] = {
    ROW(kKwPageSize, kSetMixSizes, 1, kMixOn, 1),                         // C0
    ROW(kKwUiStaple, kSetMixStaple, 0, kNotMixSize, 1),                   // C1
    ROW(kKwUiPunch, kSetMixPunch, 0, kNotMixSize, 1),                     // C2
    ROW(kKwDuplex, kSetNoTumble, 0, kBindSef, 1),                         // C3
    ROW(kKwDuplex, kSetTumble, 0, kBindLef, 1),                           // C4
    ROW(kKwUiStaple, kStapleTopRightSef, 1, kBindTopSef, 1),              // C5
    ROW(kKwUiStaple, kStapleLeftBottomSef, 1, kBindLeftSef, 1),           // C6
    ROW(kKwUiStaple, kStapleTopRightSef, 1, kBindRightSef, 1),            // C7
    ROW(kKwUiStaple, kStapleLeftBottomSef, 1, kBindBottomSef, 1),         // C8
    ROW(kKwUiStaple, kStapleTopLeftLef, 1, kBindTopLef, 1),               // C9
    ROW(kKwUiStaple, kStapleTopLeftLef, 1, kBindLeftLef, 1),              // C10
    ROW(kKwUiStaple, kStapleRightBottomLef, 1, kBindRightLef, 1),         // C11
    ROW(kKwUiStaple, kStapleRightBottomLef, 1, kBindBottomLef, 1),        // C12
    ROW(kKwUiPunch, kPunchTopRightSef, 1, kBindTopSef, 1),                // C13
    ROW(kKwUiPunch, kPunchLeftBottomSef, 1, kBindLeftSef, 1),             // C14
    ROW(kKwUiPunch, kPunchTopRightSef, 1, kBindRightSef, 1),              // C15
    ROW(kKwUiPunch, kPunchLeftBottomSef, 1, kBindBottomSef, 1),           // C16
    ROW(kKwUiPunch, kPunchTopLeftLef, 1, kBindTopLef, 1),                 // C17
    ROW(kKwUiPunch, kPunchTopLeftLef, 1, kBindLeftLef, 1),                // C18
    ROW(kKwUiPunch, kPunchRightBottomLef, 1, kBindRightLef, 1),           // C19
    ROW(kKwUiPunch, kPunchRightBottomLef, 1, kBindBottomLef, 1),          // C20
    ROW(kKwMixSizePrint, kSetFalse, 1, kBindOn, 1),                       // C21
    ROW(kKwBindMargin, kSetNone, 1, kMixPrintOn, 1),                      // C22
    ROW(kKwBindMargin, kSetTopSef, 0, kMarginTopRightSef, 1),             // C23
    ROW(kKwBindMargin, kSetLeftSef, 0, kMarginLeftBottomSef, 1),          // C24
    ROW(kKwBindMargin, kSetRightSef, 0, kMarginTopRightSef, 1),           // C25
    ROW(kKwBindMargin, kSetBottomSef, 0, kMarginLeftBottomSef, 1),        // C26
    ROW(kKwBindMargin, kSetTopLef, 0, kMarginTopLeftLef, 1),              // C27
    ROW(kKwBindMargin, kSetLeftLef, 0, kMarginTopLeftLef, 1),             // C28
    ROW(kKwBindMargin, kSetRightLef, 0, kMarginRightBottomLef, 1),        // C29
    ROW(kKwBindMargin, kSetBottomLef, 0, kMarginRightBottomLef, 1),       // C30
    ROW(kKwBindMargin, kSetBindK1, 0, kNupK1, 1),                         // C31
    ROW(kKwBindMargin, kSetBindK2, 0, kNupK2, 1),                         // C32
    ROW(kKwSignature, kSetNone, 1, kBindOn, 1),                           // C33
    ROW(kKwBindMargin, kSetNone, 1, kSignatureOn, 1),                     // C34
    ROW(kKwSignature, kSetNone, 1, kNupMulti, 1),                         // C35
    ROW(kKwPagePerSheet, kSetNupMulti, 0, kSignatureOn, 1),               // C36
    ROW(kKwJobType, kSetSecureDelay, 0, kBannerSheet, 23144),             // C37
    ROW(kKwUiStaple, kSetMixStaple, 0, kPunchPosition, 1),                // C38
    ROW(kKwUiStaple, kSetNoneMixStaple, 1, kPunchMixed, 1),               // C39
    ROW(kKwUiPunch, kSetMixPunch, 0, kStaplePosition, 1),                 // C40
    ROW(kKwUiPunch, kSetNoneMixPunch, 1, kStapleMixed, 1),                // C41
    ROW(kKwBindMargin, kSetNone, 1, kBooklet, 1),                         // C42
    ROW(kKwPagePerSheet, kSetBooklet, 0, kBindOn, 1),                     // C43
    ROW(kKwPagePerSheet, kSetBooklet, 0, kStapleMixed, 1),                // C44
    ROW(kKwPagePerSheet, kSetBooklet, 0, kPunchMixed, 1),                 // C45
    ROW(kKwUiStaple, kSetMixStaple, 0, kBooklet, 1),                      // C46
    ROW(kKwUiPunch, kSetMixPunch, 0, kBooklet, 1),                        // C47
    ROW(kKwUiStaple, kSetMixStaple, 0, kNupNotOne, 1),                    // C48
    ROW(kKwUiPunch, kSetMixPunch, 0, kNupNotOne, 1),                      // C49
    ROW(kKwPagePerSheet, kSetNupOne, 1, kMixOn, 1),                       // C50
};

}  // namespace

// Returns a static array that must not be freed; pdwCount must not be NULL. The count is 51, for
// C0 to C50, and follows the array when rows are added. Callers use positions in this array as row
// numbers.
const ConstraintRule* constraintRuleTable(DWORD* pdwCount) {
  *pdwCount = COUNT(kConstraintRules);
  return kConstraintRules;
}
