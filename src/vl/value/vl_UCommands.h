// vl_UCommands: the command numbers of the engine, its modules and the application, each
// declared once here (the framework's own are in qel_UCommands.h); the menus' resources and
// every handler name them by these. scripts/check-commands refuses a number declared twice,
// in either header, or written as a number elsewhere; a second name for the same meaning is
// an alias of the first. "First" and "Last" numbers bound ranges of numbered items.
#pragma once

#include <cstdint>

namespace vl_UCommands {

// The numbers rise down the list and repeat only where a name is defined as an alias, so the gap
// up to the next name shows how much room a range has. As compile-time constants they can be case
// labels, but a name and its alias in one switch would not compile.
inline constexpr int32_t kValueTrue = 2616;
inline constexpr int32_t kValueFalse = 2617;
inline constexpr int32_t kImportFile = 7144;
inline constexpr int32_t kImportURL = 7145;
inline constexpr int32_t kImportSubmenu = 7146;
inline constexpr int32_t kOpenSampleDocument = 7148;
inline constexpr int32_t kSerialPort = 7150;
// The formula commands, 7164 to 7168; a formula handler with a command base adds it to
// each (the filter's base 7 gives 7171 to 7175).
inline constexpr int32_t kEditFormula = 7164;
// Lower bound of the formula range, an alias of its first command so that the two cannot drift
// apart. A command's place in the range is its distance from here: kClearFormula is 7167 - 7164 =
// 3.
inline constexpr int32_t kFirstFormula = kEditFormula;
inline constexpr int32_t kCutFormula = 7165;
inline constexpr int32_t kPasteFormula = 7166;
inline constexpr int32_t kClearFormula = 7167;
inline constexpr int32_t kCopyFormula = 7168;
// Inclusive upper bound: 7164 to 7168 holds five commands. Only 7169 lies free before the next
// name, so the run cannot grow by two without meeting kBeginNewAttributeValue.
inline constexpr int32_t kLastFormula = kCopyFormula;
// Stands between the formula commands and the filter's and belongs to neither: less the filter's
// base of 7 it would be 7163, just below kFirstFormula.
inline constexpr int32_t kBeginNewAttributeValue = 7170;
// The filter's five are written out as numbers, not computed from the formula commands, so both
// sets must keep the same order: edit, cut, paste, clear, copy. For example, 7173 - 7 = 7166,
// kPasteFormula.
inline constexpr int32_t kFilterFormula = 7171;
inline constexpr int32_t kCutFilterFormula = 7172;
inline constexpr int32_t kPasteFilterFormula = 7173;
inline constexpr int32_t kClearFilterFormula = 7174;
inline constexpr int32_t kCopyFilterFormula = 7175;
inline constexpr int32_t kShowUnits = 7188;
inline constexpr int32_t kShowFormulas = 7189;
inline constexpr int32_t kHideObject = 7190;
inline constexpr int32_t kShowHidden = 7191;
inline constexpr int32_t kShowPageBreaks = 7192;
inline constexpr int32_t kNewSubmenu = 7202;
inline constexpr int32_t kInspect = 7204;
inline constexpr int32_t kToggleFilter = 7206;
inline constexpr int32_t kNewCollection = 7207;
inline constexpr int32_t kNewCaseTable = 7208;
inline constexpr int32_t kNewGraph = 7209;
inline constexpr int32_t kNewSummaryTable = 7210;
inline constexpr int32_t kNewSlider = 7211;
inline constexpr int32_t kNewText = 7212;
inline constexpr int32_t kRerandomize = 7224;
inline constexpr int32_t kNewCases = 7225;
inline constexpr int32_t kLockData = 7227;
inline constexpr int32_t kRenameCollection = 7228;
inline constexpr int32_t kExportCollection = 7229;
inline constexpr int32_t kRevertCollection = 7231;
inline constexpr int32_t kNewAttribute = 7244;
inline constexpr int32_t kRenameAttribute = 7245;
inline constexpr int32_t kFormatAttributes = 7246;
inline constexpr int32_t kSortAscending = 7247;
inline constexpr int32_t kSortDescending = 7248;
inline constexpr int32_t kUseAsCaption = 7249;
inline constexpr int32_t kHideAttributes = 7250;
inline constexpr int32_t kShowHiddenAttributes = 7251;
inline constexpr int32_t kAutoFitColumnWidth = 7252;
inline constexpr int32_t kSample = 7264;
inline constexpr int32_t kScramble = 7265;
inline constexpr int32_t kMeasures = 7266;
inline constexpr int32_t kNewEstimate = 7267;
inline constexpr int32_t kNewTest = 7268;
inline constexpr int32_t kNewModel = 7269;
inline constexpr int32_t kStackAttributes = 7270;
// Help items 0 to 3: tutorials, help, movies, sample documents.
inline constexpr int32_t kHelpTutorials = 7284;
inline constexpr int32_t kFirstHelp = kHelpTutorials;
inline constexpr int32_t kHelpContents = 7285;
inline constexpr int32_t kHelpMovies = 7286;
inline constexpr int32_t kHelpSampleDocuments = 7287;
inline constexpr int32_t kLastHelp = kHelpSampleDocuments;
// From here on the help commands lie past kLastHelp (7287), so a test against the kFirstHelp to
// kLastHelp range does not take them in.
inline constexpr int32_t kHelpResources = 7289;
inline constexpr int32_t kHelpUpdate = 7290;
inline constexpr int32_t kHelpTroubleshooting = 7292;
inline constexpr int32_t kHelpSupport = 7293;
inline constexpr int32_t kNewMeter = 7343;
// Numbered items start here; the fourth is 7347. There is room for 56, up to 7399, before
// kFirstShownAlwaysMeterSource, so a test for this run needs that upper bound as well as this
// lower one.
inline constexpr int32_t kFirstMeterSource = 7344;
inline constexpr int32_t kFirstShownAlwaysMeterSource = 7400;
inline constexpr int32_t kLeastSquares = 9448;
inline constexpr int32_t kShowSquares = 9449;
inline constexpr int32_t kPlotValue = 9451;
inline constexpr int32_t kAddMovableLine = 9452;
inline constexpr int32_t kMedianMedian = 9453;
inline constexpr int32_t kRemoveLegend = 9456;
inline constexpr int32_t kRescale = 9457;
inline constexpr int32_t kLockIntercept = 9460;
inline constexpr int32_t kPlotFunction = 9461;
inline constexpr int32_t kMakeResidualPlot = 9462;
inline constexpr int32_t kStackDots = 9463;
inline constexpr int32_t kScaleFrequency = 9464;
inline constexpr int32_t kScaleRelativeFrequency = 9465;
inline constexpr int32_t kScaleDensity = 9466;
inline constexpr int32_t kScaleMenu = 9467;
inline constexpr int32_t kSortPlottedValues = 9468;
inline constexpr int32_t kSortBars = 9469;
inline constexpr int32_t kShowLinks = 9470;
inline constexpr int32_t kUnlink = 9471;
// Stands apart from the scale commands 9464 to 9466: a range test from kScaleFrequency to here
// would also catch kScaleMenu, the two sort commands, kShowLinks and kUnlink.
inline constexpr int32_t kScaleRelativePercentage = 9472;
inline constexpr int32_t kRemoveMovableLine = 9473;
inline constexpr int32_t kFormatNumbers = 9474;
inline constexpr int32_t kLockBackground = 9475;
inline constexpr int32_t kRemoveX = 9498;
inline constexpr int32_t kRemoveY = 9508;
// No Last is declared for this range; the next name is 10216, which leaves it 668 numbers, 9548 to
// 10215.
inline constexpr int32_t kFirstPlot = 9548;
inline constexpr int32_t kAddMeasureFormula = 10216;
inline constexpr int32_t kRemoveMeasureAttribute = 10217;
inline constexpr int32_t kAddBasicStatistics = 10218;
inline constexpr int32_t kSortCategories = 10219;
inline constexpr int32_t kCollectCells = 10220;
inline constexpr int32_t kAddFiveNumberSummary = 10221;
inline constexpr int32_t kFormatMeasures = 10222;
inline constexpr int32_t kShowDistribution = 10984;
inline constexpr int32_t kVerbose = 10985;
inline constexpr int32_t kRemoveTestAttribute = 10986;
inline constexpr int32_t kCollectMeasures = 10987;
inline constexpr int32_t kHideChart = 10988;
inline constexpr int32_t kHideAnova = 10989;
inline constexpr int32_t kShowPredictors = 10990;
inline constexpr int32_t kFirstStatPopup = 11004;
inline constexpr int32_t kFormatValue = 11752;
inline constexpr int32_t kFirstSimulationAttribute = 13308;
inline constexpr int32_t kDeleteInspectedCase = 14056;
inline constexpr int32_t kDeleteSet = 14057;
inline constexpr int32_t kNoSet = 14058;
inline constexpr int32_t kGenerateSet = 14059;
inline constexpr int32_t kDefineSet = 14060;
// The set commands 14057 to 14060 lie below this number, so a command from here up to, but not
// including, kFirstFontSizeItem is a numbered set: 14064 is the third.
inline constexpr int32_t kFirstSet = 14062;
inline constexpr int32_t kFirstFontSizeItem = 14824;
// Inclusive, so the range holds 14828 - 14824 + 1 = 5 items.
inline constexpr int32_t kLastFontSizeItem = 14828;
inline constexpr int32_t kCreateExperiment = 20200;
// The experiment panel's rate-unit pop-up numbers its four items from here; the pop-up
// answers them itself, so they never reach the menu bar's Create Experiment.
inline constexpr int32_t kFirstExperimentRateUnit = kCreateExperiment;
// The experiment ranges are packed closely: two numbers here (20212 and 20213), then four from
// kFirstExperimentEvent (20214 to 20217). A third item in this range would have the number of the
// first event.
inline constexpr int32_t kFirstPhotogate = 20212;
inline constexpr int32_t kFirstExperimentEvent = 20214;
inline constexpr int32_t kFirstExperimentSource = 20218;
inline constexpr int32_t kFirstImportModule = 20968;
inline constexpr int32_t kUploadSurvey = 23272;

} // namespace vl_UCommands
