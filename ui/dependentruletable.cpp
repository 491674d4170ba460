// The dependent-setting rules in their order: mixed-size finishing keeps the
// rotation, fold and device positions in step with size and orientation;
// binding margins follow the page layout; booklet needs spooling and duplex;
// colour management resets the colour settings.
#include "ui/dependentrules.h"
#include "ui/ruleoptionsets.h"

// A join letter is the last argument of each term and ties it to the next one, so the final term
// of every array must carry E. As the arrays below use them, O pairs two neighbouring terms, A
// adds a further requirement and C starts a new alternative. The short names are defined after the
// includes, so they cannot alter the headers.
#define A RULE_AND
#define O RULE_OR
#define C RULE_OR_CHAIN
#define E RULE_END
#define IS COND_IS
#define NOT COND_NOT
#define COUNT(a) (DWORD)(sizeof(a) / sizeof((a)[0]))
// COUNT works on whole arrays, so cond and act must be arrays and not pointers, even for a single
// term or action. Rows built here match by option text, which leaves the number field at 0.
#define ROW(kw, set, inv, cond, act) {kw, set, 0, RULE_VALUE_OPTIONS, inv, COUNT(cond), cond, COUNT(act), act}
// With a condition count of 0 rowFires() returns before it reads the condition pointer, so NULL is
// enough.
#define ROW_ALWAYS(kw, set, inv, act) {kw, set, 0, RULE_VALUE_OPTIONS, inv, 0, NULL, COUNT(act), act}

namespace {

constexpr CHAR kColorBalance[] = "$ColorBalanceAdjustment";
constexpr CHAR kColorTarget[] = "$ColorBalanceTarget";
constexpr CHAR kMetafile[] = "%MetafileSpooling";
constexpr CHAR kEngineScreen[] = "QVEngineScreen";
constexpr CHAR kRgbCorrection[] = "QVRGBCorrection";
constexpr CHAR kOutputMode[] = "QVOutputMode";
constexpr CHAR kRgbImageType[] = "QVRGBImageType";
// The written \0 and the literal's own terminator together make the double zero that ends a list
// of strings. Without the written one, a reader of the list would run past the end of the array.
constexpr CHAR kSetBlack[] = "Black\0";
constexpr CHAR kSetExpert[] = "Expert\0";
constexpr CHAR kSetDuplexNone[] = "None\0";
constexpr CHAR kSetBottomSef[] = "BottomSef\0";
constexpr CHAR kSetTopSef[] = "TopSef\0";
constexpr CHAR kSetLeftSef[] = "LeftSef\0";
constexpr CHAR kSetRightSef[] = "RightSef\0";
constexpr CHAR kSetTopLef[] = "TopLef\0";
constexpr CHAR kSetLeftLef[] = "LeftLef\0";
constexpr CHAR kSetRightLef[] = "RightLef\0";
constexpr CHAR kSetBottomLef[] = "BottomLef\0";

// Mixed-size finishing is chosen: the pair of terms ahead of an AND.
#define MIX_AND IS(kKwUiStaple, kSetMixStaple, O), IS(kKwUiPunch, kSetMixPunch, A)

// The first term asks for mixed staple although the row fires when staple is set to something
// else. It can only hold while the state still has the old option, so collect() has to run before
// the new option is stored. If punch is still mixed the row stays quiet, because mixed-size print
// is still needed. The last two terms are a pair: one setting left to reset is enough.
const RuleCondition kLeaveMixStaple[] = {
    IS(kKwUiStaple, kSetMixStaple, A), COND_NOT_OR_ABSENT(kKwUiPunch, kSetMixPunch, A),
    NOT(kKwMixSizePrint, kSetFalse, O), NOT(kKwImageRotation, kSetNone, E)};
// An absent "$UIStaple" counts as not mixed, as an absent "$UIPunch" does
// above, so that leaving mixed punch without staple turns mixed-size print off.
const RuleCondition kLeaveMixPunch[] = {
    IS(kKwUiPunch, kSetMixPunch, A), COND_NOT_OR_ABSENT(kKwUiStaple, kSetMixStaple, A),
    NOT(kKwMixSizePrint, kSetFalse, O), NOT(kKwImageRotation, kSetNone, E)};
// Four alternatives, each repeating its first two terms because C starts afresh. Large sizes need
// no rotation in portrait, or in landscape when the mixed orientation is landscape too; small
// sizes need none in landscape, or in portrait when the mixed orientation is portrait too. The
// leading term skips the action when rotation is already "None".
const RuleCondition kRotationNone[] = {
    NOT(kKwImageRotation, kSetNone, A), IS(kKwPageSize, kSetLargeSizes, A), IS(kKwOrientation, kSetPortrait, C),
    NOT(kKwImageRotation, kSetNone, A), IS(kKwPageSize, kSetLargeSizes, A), IS(kKwOrientation, kSetLandscape, A),
    IS(kKwMixOrientation, kSetLandscape, C),
    NOT(kKwImageRotation, kSetNone, A), IS(kKwPageSize, kSetSmallSizes, A), IS(kKwOrientation, kSetLandscape, C),
    NOT(kKwImageRotation, kSetNone, A), IS(kKwPageSize, kSetSmallSizes, A), IS(kKwOrientation, kSetPortrait, A),
    IS(kKwMixOrientation, kSetPortrait, E)};
// The combination of large sizes that kRotationNone leaves out: landscape pages mixed with
// portrait ones, which get "PortOnly". kRotationLand is its mirror for small sizes, portrait mixed
// with landscape, and gives "LandOnly".
const RuleCondition kRotationPort[] = {
    IS(kKwPageSize, kSetLargeSizes, A), IS(kKwOrientation, kSetLandscape, A), IS(kKwMixOrientation, kSetPortrait, E)};
const RuleCondition kRotationLand[] = {
    IS(kKwPageSize, kSetSmallSizes, A), IS(kKwOrientation, kSetPortrait, A), IS(kKwMixOrientation, kSetLandscape, E)};
// From here to kD21 the same rotation choices are split by trigger: kD10 to kD13 for a new page
// size, kD14 to kD17 for a new orientation, kD18 to kD21 for a new mixed orientation. The setting
// being changed is left out of the terms, since the state still holds its old value; the row's
// option set stands for it. A change to one choice therefore has to be made in all three groups
// and in the kRotation arrays.
const RuleCondition kD10[] = {MIX_AND, IS(kKwOrientation, kSetPortrait, C),
                              MIX_AND, IS(kKwOrientation, kSetLandscape, A), IS(kKwMixOrientation, kSetLandscape, E)};
const RuleCondition kD11[] = {MIX_AND, IS(kKwOrientation, kSetLandscape, C),
                              MIX_AND, IS(kKwOrientation, kSetPortrait, A), IS(kKwMixOrientation, kSetPortrait, E)};
const RuleCondition kD12[] = {MIX_AND, IS(kKwOrientation, kSetLandscape, A), IS(kKwMixOrientation, kSetPortrait, E)};
const RuleCondition kD13[] = {MIX_AND, IS(kKwOrientation, kSetPortrait, A), IS(kKwMixOrientation, kSetLandscape, E)};
// Used when the orientation becomes portrait. Large sizes then need no rotation whatever the mixed
// orientation is; small sizes need none only if that is portrait. Small with landscape is left to
// kD17, which gives "LandOnly".
const RuleCondition kD14[] = {MIX_AND, IS(kKwPageSize, kSetLargeSizes, C),
                              MIX_AND, IS(kKwPageSize, kSetSmallSizes, A), IS(kKwMixOrientation, kSetPortrait, E)};
const RuleCondition kD15[] = {MIX_AND, IS(kKwPageSize, kSetSmallSizes, C),
                              MIX_AND, IS(kKwPageSize, kSetLargeSizes, A), IS(kKwMixOrientation, kSetLandscape, E)};
const RuleCondition kD16[] = {MIX_AND, IS(kKwPageSize, kSetLargeSizes, A), IS(kKwMixOrientation, kSetPortrait, E)};
const RuleCondition kD17[] = {MIX_AND, IS(kKwPageSize, kSetSmallSizes, A), IS(kKwMixOrientation, kSetLandscape, E)};
// Used when the mixed orientation becomes landscape. Large sizes give "None" in both orientations,
// and small sizes only in landscape; small in portrait falls to kD21 instead.
const RuleCondition kD18[] = {MIX_AND, IS(kKwPageSize, kSetLargeSizes, C),
                              MIX_AND, IS(kKwOrientation, kSetLandscape, A), IS(kKwPageSize, kSetSmallSizes, E)};
const RuleCondition kD19[] = {MIX_AND, IS(kKwPageSize, kSetSmallSizes, C),
                              MIX_AND, IS(kKwOrientation, kSetPortrait, A), IS(kKwPageSize, kSetLargeSizes, E)};
const RuleCondition kD20[] = {MIX_AND, IS(kKwOrientation, kSetLandscape, A), IS(kKwPageSize, kSetLargeSizes, E)};
const RuleCondition kD21[] = {MIX_AND, IS(kKwOrientation, kSetPortrait, A), IS(kKwPageSize, kSetSmallSizes, E)};
// The fold arrays from here to kD30 keep one rule: "ZFoldLeft" goes with large landscape pages and
// "ZFoldRight" with the other combinations. Each asks for the opposite fold first, so a job
// without a Z-fold is not given one.
const RuleCondition kD22[] = {MIX_AND, IS(kKwOrientation, kSetPortrait, A), IS(kKwFold, kSetZFoldLeft, E)};
// Shared by D23 and D25. A small size and a portrait orientation each rule out large landscape on
// their own, so no further term is needed, and there is no kD25.
const RuleCondition kD23[] = {MIX_AND, IS(kKwFold, kSetZFoldLeft, E)};
const RuleCondition kD24[] = {MIX_AND, IS(kKwOrientation, kSetLandscape, A), IS(kKwFold, kSetZFoldRight, E)};
const RuleCondition kD26[] = {MIX_AND, IS(kKwPageSize, kSetSmallSizes, A), IS(kKwFold, kSetZFoldLeft, E)};
const RuleCondition kD27[] = {MIX_AND, IS(kKwPageSize, kSetLargeSizes, A), IS(kKwFold, kSetZFoldRight, E)};
// Shared by D28 and D29: a new mixed orientation does not affect which fold fits, so both
// directions use the same terms. kD30 serves D30 and D31 in the same way.
const RuleCondition kD28[] = {MIX_AND, IS(kKwPageSize, kSetSmallSizes, A), IS(kKwFold, kSetZFoldLeft, C),
                              MIX_AND, IS(kKwPageSize, kSetLargeSizes, A), IS(kKwOrientation, kSetPortrait, A),
                              IS(kKwFold, kSetZFoldLeft, E)};
const RuleCondition kD30[] = {MIX_AND, IS(kKwPageSize, kSetLargeSizes, A), IS(kKwOrientation, kSetLandscape, A),
                              IS(kKwFold, kSetZFoldRight, E)};

// The device positions of mixed-size finishing: {finishing term, size or orientation term}.
#define FINISH(name, kw, set, other, otherSet) \
  const RuleCondition name[] = {IS(kw, set, A), IS(other, otherSet, E)}
// In these names P is portrait and Ls landscape, while L is large sizes and S small sizes;
// kDoubleLs and kDoubleL are easily confused. The orientation versions serve page size triggers
// and the size versions serve orientation triggers, so trigger and term together always give both
// facts.
FINISH(kDoubleP, kKwUiStaple, kSetMixStapleDouble, kKwOrientation, kSetPortrait);
FINISH(kDoubleLs, kKwUiStaple, kSetMixStapleDouble, kKwOrientation, kSetLandscape);
FINISH(kPunchP, kKwUiPunch, kSetMixPunch, kKwOrientation, kSetPortrait);
FINISH(kPunchLs, kKwUiPunch, kSetMixPunch, kKwOrientation, kSetLandscape);
FINISH(kDoubleL, kKwUiStaple, kSetMixStapleDouble, kKwPageSize, kSetLargeSizes);
FINISH(kDoubleS, kKwUiStaple, kSetMixStapleDouble, kKwPageSize, kSetSmallSizes);
FINISH(kPunchL, kKwUiPunch, kSetMixPunch, kKwPageSize, kSetLargeSizes);
FINISH(kPunchS, kKwUiPunch, kSetMixPunch, kKwPageSize, kSetSmallSizes);
// Has no size term because the single staple's position follows the orientation alone, so only
// orientation rows use it.
const RuleCondition kSingle[] = {IS(kKwUiStaple, kSetMixStapleSingle, E)};

// A margin set that suits one page layout parity is cleared when the other is chosen. For an even
// layout that is kSetBindK1 in portrait or kSetBindK2 in landscape; kD52 swaps the two sets for an
// odd layout.
const RuleCondition kD51[] = {IS(kKwBindMargin, kSetBindK1, A), IS(kKwOrientation, kSetPortrait, C),
                              IS(kKwBindMargin, kSetBindK2, A), IS(kKwOrientation, kSetLandscape, E)};
const RuleCondition kD52[] = {IS(kKwBindMargin, kSetBindK2, A), IS(kKwOrientation, kSetPortrait, C),
                              IS(kKwBindMargin, kSetBindK1, A), IS(kKwOrientation, kSetLandscape, E)};
#define BIND(name, nup, bind) const RuleCondition name[] = {IS(kKwPagePerSheet, nup, A), IS(kKwBindMargin, bind, E)}
// These pairs turn the binding edge with the page, and each move has its way back. With an even
// layout, "BottomSef" becomes "LeftSef" on a change to portrait (D53) and "BottomSef" again on a
// change to landscape (D62). Odd layouts do the same with the orientations exchanged. Dropping one
// row of a pair would leave the margin on the wrong edge after turning back.
BIND(kEvenBottomSef, kSetEvenNup, kSetBottomSef);
BIND(kOddBottomSef, kSetOddNup, kSetBottomSef);
BIND(kEvenTopSef, kSetEvenNup, kSetTopSef);
BIND(kOddTopSef, kSetOddNup, kSetTopSef);
BIND(kEvenLeftLef, kSetEvenNup, kSetLeftLef);
BIND(kOddLeftLef, kSetOddNup, kSetLeftLef);
BIND(kEvenRightLef, kSetEvenNup, kSetRightLef);
BIND(kOddRightLef, kSetOddNup, kSetRightLef);
BIND(kOddLeftSef, kSetOddNup, kSetLeftSef);
BIND(kEvenLeftSef, kSetEvenNup, kSetLeftSef);
BIND(kOddRightSef, kSetOddNup, kSetRightSef);
BIND(kEvenRightSef, kSetEvenNup, kSetRightSef);
BIND(kOddTopLef, kSetOddNup, kSetTopLef);
BIND(kEvenTopLef, kSetEvenNup, kSetTopLef);
BIND(kOddBottomLef, kSetOddNup, kSetBottomLef);
BIND(kEvenBottomLef, kSetEvenNup, kSetBottomLef);

// Limits D69 to the case where spooling is off. D70 is its counterpart: switching spooling off
// while booklet is chosen sets the layout back to "1". The setting changed last wins, and the
// other one gives way.
const RuleCondition kMetafileOff[] = {IS(kMetafile, kSetFalse, E)};
const RuleCondition kBookletOn[] = {IS(kKwPagePerSheet, kSetBooklet, E)};
// Works like the spooling pair: choosing booklet without duplex turns on "DuplexNoTumble" (D71),
// and turning duplex off during booklet ends the booklet (D72).
const RuleCondition kDuplexOff[] = {IS(kKwDuplex, kSetDuplexNone, E)};
const RuleCondition kBalanceOn[] = {IS(kColorBalance, kSetTrue, E)};
// Avoids storing "Black" again when the colour mode becomes black and the balance target has that
// option already.
const RuleCondition kTargetNotBlack[] = {NOT(kColorTarget, kSetBlack, E)};
const RuleCondition kRgbCorrectionNone[] = {IS(kRgbCorrection, kSetNone, E)};

// Makes a one-element array with flags 0, so the stored change is silent.
#define ACT(name, target, option) const RuleAction name[] = {{target, option, 0}}
ACT(kMixPrintOn, kKwMixSizePrint, "True");
// The only actions here with summary flags, so leaving mixed-size finishing is the one change the
// user is told about. Both lines go into a single notice.
const RuleAction kMixPrintOff[] = {{kKwMixSizePrint, "False", RULE_FLAGS_SUMMARY},
                                   {kKwImageRotation, "None", RULE_FLAGS_SUMMARY}};
ACT(kRotNone, kKwImageRotation, "None");
ACT(kRotPort, kKwImageRotation, "PortOnly");
ACT(kRotLand, kKwImageRotation, "LandOnly");
ACT(kFoldRight, kKwFold, "ZFoldRight");
ACT(kFoldLeft, kKwFold, "ZFoldLeft");
// Takes the option from the state's default for the target when the action is applied, so no hole
// count is fixed here.
ACT(kHolesDefault, "QVNumPunchHoles", kRuleDefaultOption);
// The conditions read the user interface's staple and punch keywords, but these actions write the
// separate kKwStaple and kKwPunch. For two staples, large portrait and small landscape take the
// top edge, while large landscape and small portrait take the left edge.
ACT(kStTopDoublePort, kKwStaple, "TopDoublePort");
ACT(kStTopDoubleLand, kKwStaple, "TopDoubleLand");
ACT(kStLeftDoubleLand, kKwStaple, "LeftDoubleLand");
ACT(kStLeftDoublePort, kKwStaple, "LeftDoublePort");
ACT(kStSinglePort, kKwStaple, "UpperLeftSinglePort");
ACT(kStSingleLand, kKwStaple, "UpperLeftSingleLand");
ACT(kPuTopPort, kKwPunch, "TopPort");
ACT(kPuTopLand, kKwPunch, "TopLand");
ACT(kPuLeftLand, kKwPunch, "LeftLand");
ACT(kPuLeftPort, kKwPunch, "LeftPort");
ACT(kBindNone, kKwBindMargin, "None");
ACT(kBindLeftSef, kKwBindMargin, "LeftSef");
ACT(kBindRightSef, kKwBindMargin, "RightSef");
ACT(kBindTopLef, kKwBindMargin, "TopLef");
ACT(kBindBottomLef, kKwBindMargin, "BottomLef");
ACT(kBindBottomSef, kKwBindMargin, "BottomSef");
ACT(kBindTopSef, kKwBindMargin, "TopSef");
ACT(kBindLeftLef, kKwBindMargin, "LeftLef");
ACT(kBindRightLef, kKwBindMargin, "RightLef");
ACT(kMetafileOn, kMetafile, "True");
ACT(kNupOne, kKwPagePerSheet, "1");
ACT(kDuplexLong, kKwDuplex, "DuplexNoTumble");
ACT(kBalanceOff, kColorBalance, "False");
ACT(kTargetBlack, kColorTarget, "Black");
// Shared by D76 to D79, which are inverted: each fires for an option outside kSetAny.
ACT(kScreenAuto, kEngineScreen, "Auto");
ACT(kCorrectionPerceptual, kRgbCorrection, "Perceptual");
// Eleven actions for one trigger. Together with kBalanceOff from D73 a colour management method
// other than "None" can collect 12, and apply() accepts at most 14. Three more actions on that
// trigger would make it refuse the list and store none of them.
const RuleAction kColorDefaults[] = {
    {kOutputMode, kRuleDefaultOption, 0},      {"QVBrightness", kRuleDefaultOption, 0},
    {kKwGraphicsMode, kRuleDefaultOption, 0},  {kRgbImageType, kRuleDefaultOption, 0},
    {kRgbCorrection, kRuleDefaultOption, 0},   {"QVCMYKCorrectionSTD", "None", 0},
    {kEngineScreen, kRuleDefaultOption, 0},    {"QVRGBInputProfile", kRuleDefaultOption, 0},
    {"QVRGBGammaCorrection", kRuleDefaultOption, 0}, {"QVColorTemperature", kRuleDefaultOption, 0},
    {"QVCMYKCorrectionTarget", kRuleDefaultOption, 0}};

// Matching rows are collected from top to bottom and stored in that order, so if two write the
// same target the later one wins. The D numbers equal the array index, which collect() records in
// adwRules; a row put in the middle shifts those after it. Stored actions do not fire further
// rows, so each row must name its full effect itself.
const DependentRule kDependentRules[] = {
    ROW_ALWAYS(kKwUiStaple, kSetMixStaple, 0, kMixPrintOn),                      // D0
    ROW(kKwUiStaple, kSetMixStaple, 1, kLeaveMixStaple, kMixPrintOff),           // D1
    ROW_ALWAYS(kKwUiPunch, kSetMixPunch, 0, kMixPrintOn),                        // D2
    ROW(kKwUiPunch, kSetMixPunch, 1, kLeaveMixPunch, kMixPrintOff),              // D3
    ROW(kKwUiStaple, kSetMixStaple, 0, kRotationNone, kRotNone),                 // D4
    ROW(kKwUiPunch, kSetMixPunch, 0, kRotationNone, kRotNone),                   // D5
    ROW(kKwUiStaple, kSetMixStaple, 0, kRotationPort, kRotPort),                 // D6
    ROW(kKwUiPunch, kSetMixPunch, 0, kRotationPort, kRotPort),                   // D7
    ROW(kKwUiStaple, kSetMixStaple, 0, kRotationLand, kRotLand),                 // D8
    ROW(kKwUiPunch, kSetMixPunch, 0, kRotationLand, kRotLand),                   // D9
    ROW(kKwPageSize, kSetLargeSizes, 0, kD10, kRotNone),                         // D10
    ROW(kKwPageSize, kSetSmallSizes, 0, kD11, kRotNone),                         // D11
    ROW(kKwPageSize, kSetLargeSizes, 0, kD12, kRotPort),                         // D12
    ROW(kKwPageSize, kSetSmallSizes, 0, kD13, kRotLand),                         // D13
    ROW(kKwOrientation, kSetPortrait, 0, kD14, kRotNone),                        // D14
    ROW(kKwOrientation, kSetLandscape, 0, kD15, kRotNone),                       // D15
    ROW(kKwOrientation, kSetLandscape, 0, kD16, kRotPort),                       // D16
    ROW(kKwOrientation, kSetPortrait, 0, kD17, kRotLand),                        // D17
    ROW(kKwMixOrientation, kSetLandscape, 0, kD18, kRotNone),                    // D18
    ROW(kKwMixOrientation, kSetPortrait, 0, kD19, kRotNone),                     // D19
    ROW(kKwMixOrientation, kSetPortrait, 0, kD20, kRotPort),                     // D20
    ROW(kKwMixOrientation, kSetLandscape, 0, kD21, kRotLand),                    // D21
    ROW(kKwPageSize, kSetLargeSizes, 0, kD22, kFoldRight),                       // D22
    ROW(kKwPageSize, kSetSmallSizes, 0, kD23, kFoldRight),                       // D23
    ROW(kKwPageSize, kSetLargeSizes, 0, kD24, kFoldLeft),                        // D24
    ROW(kKwOrientation, kSetPortrait, 0, kD23, kFoldRight),                      // D25
    ROW(kKwOrientation, kSetLandscape, 0, kD26, kFoldRight),                     // D26
    ROW(kKwOrientation, kSetLandscape, 0, kD27, kFoldLeft),                      // D27
    ROW(kKwMixOrientation, kSetLandscape, 0, kD28, kFoldRight),                  // D28
    ROW(kKwMixOrientation, kSetPortrait, 0, kD28, kFoldRight),                   // D29
    ROW(kKwMixOrientation, kSetPortrait, 0, kD30, kFoldLeft),                    // D30
    ROW(kKwMixOrientation, kSetLandscape, 0, kD30, kFoldLeft),                   // D31
    ROW_ALWAYS(kKwUiPunch, kSetNone, 0, kHolesDefault),                          // D32
    ROW(kKwPageSize, kSetLargeSizes, 0, kDoubleP, kStTopDoublePort),             // D33
    ROW(kKwPageSize, kSetSmallSizes, 0, kDoubleLs, kStTopDoubleLand),            // D34
    ROW(kKwPageSize, kSetLargeSizes, 0, kDoubleLs, kStLeftDoubleLand),           // D35
    ROW(kKwPageSize, kSetSmallSizes, 0, kDoubleP, kStLeftDoublePort),            // D36
    ROW(kKwPageSize, kSetLargeSizes, 0, kPunchP, kPuTopPort),                    // D37
    ROW(kKwPageSize, kSetSmallSizes, 0, kPunchLs, kPuTopLand),                   // D38
    ROW(kKwPageSize, kSetLargeSizes, 0, kPunchLs, kPuLeftLand),                  // D39
    ROW(kKwPageSize, kSetSmallSizes, 0, kPunchP, kPuLeftPort),                   // D40
    ROW(kKwOrientation, kSetPortrait, 0, kSingle, kStSinglePort),                // D41
    ROW(kKwOrientation, kSetLandscape, 0, kSingle, kStSingleLand),               // D42
    ROW(kKwOrientation, kSetPortrait, 0, kDoubleL, kStTopDoublePort),            // D43
    ROW(kKwOrientation, kSetLandscape, 0, kDoubleS, kStTopDoubleLand),           // D44
    ROW(kKwOrientation, kSetLandscape, 0, kDoubleL, kStLeftDoubleLand),          // D45
    ROW(kKwOrientation, kSetPortrait, 0, kDoubleS, kStLeftDoublePort),           // D46
    ROW(kKwOrientation, kSetPortrait, 0, kPunchL, kPuTopPort),                   // D47
    ROW(kKwOrientation, kSetLandscape, 0, kPunchS, kPuTopLand),                  // D48
    ROW(kKwOrientation, kSetLandscape, 0, kPunchL, kPuLeftLand),                 // D49
    ROW(kKwOrientation, kSetPortrait, 0, kPunchS, kPuLeftPort),                  // D50
    ROW(kKwPagePerSheet, kSetEvenNup, 0, kD51, kBindNone),                       // D51
    ROW(kKwPagePerSheet, kSetOddNup, 0, kD52, kBindNone),                        // D52
    ROW(kKwOrientation, kSetPortrait, 0, kEvenBottomSef, kBindLeftSef),          // D53
    ROW(kKwOrientation, kSetLandscape, 0, kOddBottomSef, kBindLeftSef),          // D54
    ROW(kKwOrientation, kSetPortrait, 0, kEvenTopSef, kBindRightSef),            // D55
    ROW(kKwOrientation, kSetLandscape, 0, kOddTopSef, kBindRightSef),            // D56
    ROW(kKwOrientation, kSetPortrait, 0, kEvenLeftLef, kBindTopLef),             // D57
    ROW(kKwOrientation, kSetLandscape, 0, kOddLeftLef, kBindTopLef),             // D58
    ROW(kKwOrientation, kSetPortrait, 0, kEvenRightLef, kBindBottomLef),         // D59
    ROW(kKwOrientation, kSetLandscape, 0, kOddRightLef, kBindBottomLef),         // D60
    ROW(kKwOrientation, kSetPortrait, 0, kOddLeftSef, kBindBottomSef),           // D61
    ROW(kKwOrientation, kSetLandscape, 0, kEvenLeftSef, kBindBottomSef),         // D62
    ROW(kKwOrientation, kSetPortrait, 0, kOddRightSef, kBindTopSef),             // D63
    ROW(kKwOrientation, kSetLandscape, 0, kEvenRightSef, kBindTopSef),           // D64
    ROW(kKwOrientation, kSetPortrait, 0, kOddTopLef, kBindLeftLef),              // D65
    ROW(kKwOrientation, kSetLandscape, 0, kEvenTopLef, kBindLeftLef),            // D66
    ROW(kKwOrientation, kSetPortrait, 0, kOddBottomLef, kBindRightLef),          // D67
    ROW(kKwOrientation, kSetLandscape, 0, kEvenBottomLef, kBindRightLef),        // D68
    ROW(kKwPagePerSheet, kSetBooklet, 0, kMetafileOff, kMetafileOn),             // D69
    ROW(kMetafile, kSetFalse, 0, kBookletOn, kNupOne),                           // D70
    ROW(kKwPagePerSheet, kSetBooklet, 0, kDuplexOff, kDuplexLong),               // D71
    ROW(kKwDuplex, kSetDuplexNone, 0, kBookletOn, kNupOne),                      // D72
    ROW(kKwIcmMethod, kSetNone, 1, kBalanceOn, kBalanceOff),                     // D73
    ROW(kKwColorMode, kSetBlack, 0, kTargetNotBlack, kTargetBlack),              // D74
    ROW_ALWAYS(kKwIcmMethod, kSetNone, 1, kColorDefaults),                       // D75
    ROW_ALWAYS(kKwColorMode, kSetAny, 1, kScreenAuto),                           // D76
    ROW_ALWAYS(kOutputMode, kSetAny, 1, kScreenAuto),                            // D77
    ROW_ALWAYS(kRgbCorrection, kSetAny, 1, kScreenAuto),                         // D78
    ROW_ALWAYS(kRgbImageType, kSetAny, 1, kScreenAuto),                          // D79
    ROW(kKwGraphicsMode, kSetExpert, 0, kRgbCorrectionNone, kCorrectionPerceptual),  // D80
};

}  // namespace

// The table is constant and lasts as long as the module, so the action pointers gathered by
// collect() are still valid in apply(). pdwCount is written without a check and must not be null.
const DependentRule* dependentRuleTable(DWORD* pdwCount) {
  *pdwCount = COUNT(kDependentRules);
  return kDependentRules;
}
