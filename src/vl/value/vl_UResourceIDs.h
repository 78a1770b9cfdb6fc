// vl_UResourceIDs: the resource ids that more than one file of the engine, its modules or the
// application reads, each declared once here (the framework's are in qel_UResourceIDs.h).
// A file refers to an id here by name, or under a local name defined from it
// (`constexpr int16_t kTableTexts = vl_UResourceIDs::kTableTextsList;`); an id that one file
// alone reads may be declared in that file. scripts/check-resources refuses an id of one
// kind declared with its number in two places.
#pragma once

#include <cstdint>

namespace vl_UResourceIDs {

// String lists (resources/strings/<id>.txt)
inline constexpr int16_t kGeneralTextsList = 128;
inline constexpr int16_t kFolderNamesList = 448;
inline constexpr int16_t kCommonWordsList = 512;
inline constexpr int16_t kDocumentItemsList = 514;
inline constexpr int16_t kComponentNamesList = 515;
inline constexpr int16_t kImportTextsList = 518;
inline constexpr int16_t kOperandNamesList = 520;
inline constexpr int16_t kCollectionNamesList = 576;
inline constexpr int16_t kCaseTextsList = 577;
inline constexpr int16_t kOriginTextsList = 580;
inline constexpr int16_t kCaseUndoList = 581;
inline constexpr int16_t kTableTextsList = 641;
inline constexpr int16_t kTableStatusList = 643;
inline constexpr int16_t kTableUndoList = 644;
inline constexpr int16_t kGraphUndoList = 705;
inline constexpr int16_t kGraphMenuList = 711;
inline constexpr int16_t kGraphAxisNamesList = 714;
inline constexpr int16_t kAxisHintsList = 717;
inline constexpr int16_t kMeasuresTableList = 769;
inline constexpr int16_t kSummaryUndoList = 772;
inline constexpr int16_t kCellValueAlertsList = 773;
inline constexpr int16_t kCellTextsList = 774;
inline constexpr int16_t kStatUndoList = 842;
inline constexpr int16_t kStatTestLabelsList = 843;
inline constexpr int16_t kStatObjectMenuList = 845;
inline constexpr int16_t kHypothesisWordsList = 848;
inline constexpr int16_t kAnovaLabelsList = 850;
inline constexpr int16_t kRegressionHeadingsList = 852;
inline constexpr int16_t kStatTableTextsList = 855;
inline constexpr int16_t kValueObjectTitlesList = 898;
inline constexpr int16_t kSliderOperandNamesList = 900;
inline constexpr int16_t kValueObjectTipsList = 901;
inline constexpr int16_t kSimulationPanelList = 1024;
inline constexpr int16_t kSimulationTitlesList = 1026;
inline constexpr int16_t kInspectorTitlesList = 1088;
inline constexpr int16_t kCategoryMenuList = 1090;
inline constexpr int16_t kFunctionCategoriesList = 1152;
inline constexpr int16_t kConstantWordsList = 1155;
inline constexpr int16_t kFormulaTitlesList = 1169;
inline constexpr int16_t kFormulaItemsList = 1170;
inline constexpr int16_t kEvaluationErrorsList = 1171;
inline constexpr int16_t kAboutTextsList = 1216;
inline constexpr int16_t kDialogButtonsList = 1344;
inline constexpr int16_t kComponentUndoList = 1408;
inline constexpr int16_t kPlotNamesList = 1472;
inline constexpr int16_t kReadoutList = 1474;
inline constexpr int16_t kExpressionTextsList = 1476;
inline constexpr int16_t kAxisLabelsList = 1477;
inline constexpr int16_t kSurveyTextsList = 1856;

// Text resources (resources/texts/<id>.txt)
inline constexpr int32_t kCircularReferenceText = 21504;
inline constexpr int32_t kNotUniqueText = 21507;
inline constexpr int32_t kNameTakenText = 21510;
inline constexpr int32_t kCannotImportText = 21512;
inline constexpr int32_t kNoImportableDataText = 21518;
inline constexpr int32_t kInvalidNameText = 21526;
inline constexpr int32_t kCircularMeasuresText = 21529;
inline constexpr int32_t kNotWellFormedText = 21530;

// Menus (resources/menus)
inline constexpr int16_t kFormulaMenu = 2304;

// Sounds (resources/sounds)
inline constexpr int16_t kDropSound = 257;
inline constexpr int16_t kSnapSound = 259;

// Cursors (resources/cursors)
inline constexpr int16_t kOpenHandCursor = 128;
inline constexpr int16_t kClosedHandCursor = 129;
inline constexpr int16_t kZoomOutCursor = 135;
inline constexpr int16_t kZoomInCursor = 136;

} // namespace vl_UResourceIDs
