// vl_MEAlgebra: the formula editor's algebra commands: their codes, the process-wide algebra
// settings, the command table the editor window builds its menus from, and the dispatcher
// that runs a command on the current expression's selection.
#pragma once

#include "vl_MEAlgebraCommands.h"

#include <cstdint>
#include <string>

// Command codes. MEDispatchCommand (vl_MEEditing.h) hands every one of them to
// MERunAlgebraCommand, through the installed MEAlgebraCommands (MEAlgebra below), after
// taking the undo snapshot: a command is one undo step, except that moves in a row (8448 to
// 8457) share one.
enum MEAlgebraCode : int32_t {
    kMEAlgDifferentiateEquations = 8192,
    kMEAlgSimplifyKeepingFractions = 8193,
    kMEAlgSimplifyExpanded = 8194,
    kMEAlgExpandOnce = 8195,
    kMEAlgDifferentiate = 8196,
    kMEAlgDifferentiateOneStep = 8197,
    kMEAlgIntegrate = 8198,
    kMEAlgSnapshotOnly = 8199,
    kMEAlgSnapshotOnly2 = 8200,
    kMEAlgPeelFirstTerm = 8201,
    kMEAlgExpandFiniteSums = 8202,
    kMEAlgEvaluateSubstitutions = 8203,
    kMEAlgFactorOut = 8204,
    kMEAlgCollectFactor = 8205,
    kMEAlgPolynomialDivisionStep = 8206,
    kMEAlgTranspose = 8207,
    kMEAlgDistributeOverEquations = 8208,
    kMEAlgDistribute = 8209,
    kMEAlgDivisionsToPowers = 8210,
    kMEAlgDivisionsToPowersTop = 8211,
    kMEAlgPowersToDivisions = 8212,
    kMEAlgPowersToDivisionsTop = 8213,
    kMEAlgSolveFor = 8214,
    kMEAlgMatrixArithmetic = 8215,
    kMEAlgSortByDegreeDescending = 8216,
    kMEAlgSortByDegreeAscending = 8217,
    kMEAlgSimplifyOverCommonDenominator = 8218,
    kMEAlgSpecialForms = 8219,
    kMEAlgUngroup = 8220,
    kMEAlgEquationWithItself = 8221,
    kMEAlgToSinesAndCosines = 8222,
    kMEAlgToExponentials = 8223,
    kMEAlgVectorComponents = 8224,
    kMEAlgTaylorSeries = 8225,
    kMEAlgVectorCalculusSpherical = 8226,
    kMEAlgVectorCalculusCylindrical = 8227,
    kMEAlgVectorCalculusCartesian = 8228,
    kMEAlgSphericalToCartesian = 8229,
    kMEAlgCartesianToSpherical = 8230,
    kMEAlgCylindricalToCartesian = 8231,
    kMEAlgCartesianToCylindrical = 8232,
    kMEAlgMoveRight = 8448,
    kMEAlgMoveRightIntoNeighbour = 8449,
    kMEAlgMoveRightToEnd = 8450,
    kMEAlgMoveLeft = 8451,
    kMEAlgMoveLeftIntoNeighbour = 8452,
    kMEAlgMoveLeftToEnd = 8453,
    kMEAlgMoveUp = 8454,
    kMEAlgMoveDown = 8455,
    kMEAlgSwapLeft = 8456,
    kMEAlgSwapRight = 8457,
    kMEAlgRememberRule = 8708,
    kMEAlgApplyRules = 8709
};

// Whether the code is one of the algebra commands above.
bool MEIsAlgebraCode(int32_t code);
// The moves 8448 to 8457, which share one undo step when they follow each other.
bool MEIsAlgebraMove(int32_t code);

// The settings the rewriting rules read. Commands change some of them for their own length
// and restore them, also when they are refused. Process-wide; main thread only.
struct MEAlgebraSettings {
    bool expandProducts = false;
    bool expandOnce = false;
    bool combineFractions = false;
    bool keepFractionsApart = false;
    bool moveToEnd = false;
    bool moveIntoNeighbour = false;
    bool sortDescending = true;
    bool mergePowers = true;
    bool collectLikeTerms = true;
    bool canonicalFactorOrder = true;
    bool simplifyAfterCommand = true;
    bool singleStep = false;
    bool topNodeOnly = false;
};
MEAlgebraSettings& MEGetAlgebraSettings();

// One row of the command table: the code, the title of the menu that holds it, the item's
// title and the key the engine's key table binds to it (modifier bits of vl_MEEntryPoints.h
// and the key character, an upper-case letter typed with Shift; character 0 when the command
// has no key). Rows of one menu follow each other. The table is constant.
struct MEAlgebraCommandInfo {
    int32_t code;
    const char* menu;
    const char* title;
    int32_t modifiers;
    char32_t key;
};
// The rows in menu order; count set to their number.
const MEAlgebraCommandInfo* MEAlgebraCommandTable(int32_t& count);

// What a command did: whether the tree changed, and a message for the user when the
// command refused its input because the work would grow past its bounds (empty otherwise:
// a selection a command's pattern does not fit is left unchanged without a message).
struct MEAlgebraOutcome {
    bool changed = false;
    std::string message;
};

// Bounds of one command. A selection of more nodes or levels is refused before any work; a
// command whose results would pass the node bound, or whose steps pass the step bound, is
// refused and the expression is left exactly as it was.
constexpr int32_t kMEAlgebraMaxInputNodes = 4000;
constexpr int32_t kMEAlgebraMaxDepth = 200;
constexpr int64_t kMEAlgebraMaxNodes = 60000;
constexpr int64_t kMEAlgebraMaxSteps = 400000;

// Runs an algebra command on the current expression (MEGetCurrentExpression, which must be
// set): a selected run of children is first gathered into one node (not for 8708); a node
// selection runs the command once, a block of matrix cells once per cell; other selections
// do nothing. The expression is marked for layout afterwards. Takes no undo snapshot (the
// editing dispatcher does). Never throws but for memory.
MEAlgebraOutcome MERunAlgebraCommand(int32_t code);
// Whether the current selection (a node or a run of children) is an operand the move
// commands act on: an operand of a product, sum, list, equation, negation, grouping or
// quotient, the body of an integral, sum or product with bounds, or the base of a power. The
// editor asks before it lets a drag move the selection.
bool MECanMoveSelection();
// The message of the last refused command, empty after one that was not refused.
const std::string& MELastAlgebraMessage();
// Forgets the remembered rewriting rules.
void MEClearAlgebraRules();
// The algebra commands for the editing dispatcher, MEIsAlgebraCode, MEIsAlgebraMove and
// MERunAlgebraCommand; the engine's registration installs them for the program's lifetime.
MEAlgebraCommands& MEAlgebra();
// How many times Remember Rule has kept a rule (a rewriting rule or a named one) in this
// run; the editor compares it across a command to tell the user that a rule was kept.
int32_t MECountRememberedRules();
