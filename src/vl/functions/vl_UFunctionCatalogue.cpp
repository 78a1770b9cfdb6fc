/*
 * Fills the function registry in one fixed sequence from constant tables, so that an entry's index
 * follows from its place in a table and from the order of the calls in RegisterAll. A row carries
 * the naming and help data together with what is needed to create the function; AddEntry splits it
 * into a registration-info object and a creator and hands both to the registry. The other helpers
 * only choose rows, category and group. Operators and lookups have no rows here and are registered
 * by calls between the tables, which is why the logical functions are split into a table and a
 * single row.
 */
#include "vl_UFunctionCatalogue.h"

#include "vl_CFunctionRegistry.h"
#include "vl_CKernelFunction.h"
#include "vl_CLookupFunctions.h"
#include "vl_UArithmeticFunctions.h"
#include "vl_UBinFunctions.h"
#include "vl_UBuiltinFunctions.h"
#include "vl_UCardIconFunctions.h"
#include "vl_UDateTimeFunctions.h"
#include "vl_UDistributionFunctions.h"
#include "vl_UListFunctions.h"
#include "vl_ULogicalFunctions.h"
#include "vl_URandomFunctions.h"
#include "vl_UStatisticsCatalogue.h"
#include "vl_UTextFunctions.h"
#include "vl_UUnitFunctions.h"

#include <memory>
#include <span>

namespace vl_UFunctionCatalogue {

namespace {

// Categories and groups: items of string list 1152.
constexpr int16_t kLogical = 0;
constexpr int16_t kList = 1;
constexpr int16_t kArithmetic = 2;
constexpr int16_t kRandomNumbers = 3;
constexpr int16_t kText = 4;
constexpr int16_t kStatistical = 5;
constexpr int16_t kTrigonometric = 6;
constexpr int16_t kDistributions = 7;
// The numbers are positions in the string list, not a running count. 8 is not used here, and
// closing the gap would give the entries below another item's text.
constexpr int16_t kDateAndTime = 9;
constexpr int16_t kOther = 10;
// Lies outside the item numbers, which start at 0 with kLogical, so it cannot be taken for a
// group.
constexpr int16_t kNoGroup = -1;
// Comes from the same list as the categories but serves as a group: bin pairs it with
// kStatistical.
constexpr int16_t kTransformations = 33;

// One plain function of the catalogue: stored name, item of the display-name list, help
// text resource, category, group, and its kernel with the argument bounds.
struct SPlainRow {
    const char* name;
    int16_t nameNumber;
    // Not at one fixed distance from nameNumber, so it is written out in each row: numbers 0 to 7
    // lie 18470 below their id (round: 4 and 18474), numbers from 8 on 18473 below it (concat: 8
    // and 18481).
    int16_t helpId;
    int16_t category;
    int16_t group;
    // The kernel, then the fewest and the most arguments. The bounds must fit what the kernel
    // reads without testing its count: NthItem reads args[1] at once, so its row starts at 2, but
    // it tests the count before it touches args[2].
    vl_SKernelRow kernel;
};

namespace ar = vl_UArithmeticFunctions;
namespace dt = vl_UDateTimeFunctions;
namespace li = vl_UListFunctions;
namespace lo = vl_ULogicalFunctions;
namespace tx = vl_UTextFunctions;

// Row order sets the registry index and does not follow the display numbers: logRelativeError has
// number 44 but stands last, after 60. With 58 entries before them, the ten rows take 58 to 67.
constexpr SPlainRow kArithmeticRows[] = {
    {"round", 4, 18474, kArithmetic, kNoGroup, {ar::Round, 1, 2}},
    {"floor", 5, 18475, kArithmetic, kNoGroup, {ar::Floor, 1, 1}},
    {"ceiling", 6, 18476, kArithmetic, kNoGroup, {ar::Ceiling, 1, 1}},
    {"trunc", 39, 18512, kArithmetic, kNoGroup, {ar::Trunc, 1, 1}},
    {"abs", 40, 18513, kArithmetic, kNoGroup, {ar::Abs, 1, 1}},
    {"sqrt", 41, 18514, kArithmetic, kNoGroup, {ar::Sqrt, 1, 1}},
    {"modulo", 46, 18519, kArithmetic, kNoGroup, {ar::Modulo, 2, 2}},
    {"gcd", 47, 18520, kArithmetic, kNoGroup, {ar::Gcd, 2, 2}},
    {"combinations", 60, 18533, kArithmetic, kNoGroup, {ar::Combinations, 2, 2}},
    {"logRelativeError", 44, 18517, kArithmetic, kNoGroup, {ar::LogRelativeError, 2, 2}},
};

// "isPrime" follows the operators of the logical unit.
constexpr SPlainRow kLogicalRows[] = {
    {"exists", 0, 18470, kLogical, kNoGroup, {lo::Exists, 1, 1}},
    {"missing", 1, 18471, kLogical, kNoGroup, {lo::Missing, 1, 1}},
    {"isNumber", 2, 18472, kLogical, kNoGroup, {lo::IsNumber, 1, 1}},
    {"even", 42, 18515, kLogical, kNoGroup, {lo::Even, 1, 1}},
    {"odd", 43, 18516, kLogical, kNoGroup, {lo::Odd, 1, 1}},
    {"inRange", 3, 18473, kLogical, kNoGroup, {lo::InRange, 3, 3}},
};
// Cannot simply join kLogicalRows, because the operators come in between: the six rows take 82 to
// 87, the operators 88 to 91 and this entry 92.
constexpr SPlainRow kIsPrimeRow = {"isPrime", 45, 18518, kLogical, kNoGroup, {lo::IsPrime, 1, 1}};

// Category and position are independent. These rows share a table because their indices adjoin (93
// to 97), while bin is filed under kStatistical and cardIcon under kOther.
constexpr SPlainRow kRandomAndSpecialRows[] = {
    {"random", 7, 18477, kRandomNumbers, kNoGroup, {vl_URandomFunctions::Random, 0, 2}},
    {"randomInteger", 49, 18522, kRandomNumbers, kNoGroup, {vl_URandomFunctions::RandomInteger, 0, 2}},
    {"randomPick", 61, 18534, kRandomNumbers, kNoGroup, {vl_URandomFunctions::RandomPick, 1, 1000}},
    {"bin", 62, 18535, kStatistical, kTransformations, {vl_UBinFunctions::Bin, 1, 4}},
    {"cardIcon", 136, 18609, kOther, kNoGroup, {vl_UCardIconFunctions::CardIcon, 1, 2}},
};

// "includes" is registered twice with one class, under "Logical" and under "Text": typing
// it finds the first, reading stored formula text the second.
constexpr SPlainRow kStringRows[] = {
    {"indexOfCategory", 9, 18482, kOther, kNoGroup, {tx::IndexOfCategory, 1, 2}},
    {"concat", 8, 18481, kText, kNoGroup, {tx::Concat, 0, 1000}},
    {"stringToNumber", 132, 18605, kText, kNoGroup, {tx::StringToNumber, 1, 1}},
    {"includes", 51, 18524, kLogical, kNoGroup, {tx::Includes, 2, 2}},
    {"includes", 51, 18524, kText, kNoGroup, {tx::Includes, 2, 2}},
    {"stringLength", 133, 18606, kText, kNoGroup, {tx::StringLength, 1, 1}},
    {"beginsWith", 134, 18607, kText, kNoGroup, {tx::BeginsWith, 2, 2}},
    {"endsWith", 135, 18608, kText, kNoGroup, {tx::EndsWith, 2, 2}},
    {"numToChar", 139, 18612, kText, kNoGroup, {tx::NumToChar, 1, 1}},
    {"charToNum", 140, 18613, kText, kNoGroup, {tx::CharToNum, 1, 1}},
    {"findString", 141, 18614, kText, kNoGroup, {tx::FindString, 2, 3}},
    {"leftString", 142, 18615, kText, kNoGroup, {tx::LeftString, 2, 2}},
    {"rightString", 146, 18619, kText, kNoGroup, {tx::RightString, 2, 2}},
    {"midString", 143, 18616, kText, kNoGroup, {tx::MidString, 2, 3}},
    {"replaceChars", 144, 18617, kText, kNoGroup, {tx::ReplaceChars, 4, 4}},
    {"repeatString", 145, 18618, kText, kNoGroup, {tx::RepeatString, 2, 2}},
    {"replaceString", 147, 18620, kText, kNoGroup, {tx::ReplaceString, 3, 3}},
    {"lowerCase", 148, 18621, kText, kNoGroup, {tx::LowerCase, 1, 1}},
    {"upperCase", 149, 18622, kText, kNoGroup, {tx::UpperCase, 1, 1}},
    {"firstItem__", 52, 18525, kList, kNoGroup, {li::FirstItem, 1, 2}},
    {"nthItem__", 53, 18526, kList, kNoGroup, {li::NthItem, 2, 3}},
    {"lastItem__", 54, 18527, kList, kNoGroup, {li::LastItem, 1, 2}},
    {"itemCount__", 55, 18528, kList, kNoGroup, {li::ItemCount, 1, 2}},
    {"itemSum__", 56, 18529, kList, kNoGroup, {li::ItemSum, 1, 2}},
    {"matchCount__", 57, 18530, kList, kNoGroup, {li::MatchCount, 2, 3}},
    {"sortItems__", 58, 18531, kList, kNoGroup, {li::SortItems, 1, 2}},
};

// Opens the trigonometric block at index 134; the operators registered after it take 135 to 146.
constexpr SPlainRow kAtan2Row = {"atan2", 48, 18521, kTrigonometric, kNoGroup, {ar::Atan2, 2, 2}};

// Filed under arithmetic but registered near the end, at 170 and 171. Moving them into
// kArithmeticRows would shift the index of each entry from 68 to 169 by two.
constexpr SPlainRow kUnitRows[] = {
    {"scalar", 150, 18623, kArithmetic, kNoGroup, {vl_UUnitFunctions::Scalar, 1, 1}},
    {"unitOf", 151, 18624, kArithmetic, kNoGroup, {vl_UUnitFunctions::UnitOf, 1, 1}},
};

// This table is registered last, so a row appended at its end leaves the existing indices as they
// are; kEntryCount has to grow with it.
constexpr SPlainRow kDateTimeRows[] = {
    {"ticks", 152, 18625, kDateAndTime, kNoGroup, {dt::Ticks, 0, 0}},
    {"today__", 153, 18626, kDateAndTime, kNoGroup, {dt::Today, 0, 0}},
    {"now__", 154, 18627, kDateAndTime, kNoGroup, {dt::Now, 0, 0}},
    {"date__", 155, 18628, kDateAndTime, kNoGroup, {dt::Date, 1, 3}},
    {"stringToDateTime__", 156, 18629, kDateAndTime, kNoGroup, {dt::StringToDateTime, 1, 1}},
    {"dayOfMonth__", 158, 18631, kDateAndTime, kNoGroup, {dt::DayOfMonth, 1, 1}},
    {"dayOfWeek__", 159, 18632, kDateAndTime, kNoGroup, {dt::DayOfWeek, 1, 1}},
    {"DayOfWeekName__", 160, 18633, kDateAndTime, kNoGroup, {dt::DayOfWeekName, 1, 1}},
    {"dayOfYear__", 161, 18634, kDateAndTime, kNoGroup, {dt::DayOfYear, 1, 1}},
    {"month__", 162, 18635, kDateAndTime, kNoGroup, {dt::Month, 1, 1}},
    {"monthName__", 163, 18636, kDateAndTime, kNoGroup, {dt::MonthName, 1, 1}},
    {"year__", 164, 18637, kDateAndTime, kNoGroup, {dt::Year, 1, 1}},
    {"hour__", 165, 18638, kDateAndTime, kNoGroup, {dt::Hour, 1, 1}},
    {"minute__", 166, 18639, kDateAndTime, kNoGroup, {dt::Minute, 1, 1}},
    {"second__", 167, 18640, kDateAndTime, kNoGroup, {dt::Second, 1, 1}},
};

// The distribution units in registration order, each with its group under "Distributions".
struct SDistributionUnit {
    vl_UDistributionFunctions::EFamily family;
    int16_t group;
};
namespace di = vl_UDistributionFunctions;
// The position in this array, not the value of the family constant, decides the indices. With four
// operations to a family, normal at position 6 takes 24 to 27.
constexpr SDistributionUnit kDistributionUnits[] = {
    {di::kBeta, 24},    {di::kCauchy, 28},   {di::kChiSquare, 23}, {di::kExponential, 22}, {di::kF, 25},
    {di::kGamma, 21},   {di::kNormal, 17},   {di::kT, 20},         {di::kUniform, 26},     {di::kBinomial, 19},
    {di::kGeometric, 27}, {di::kHyperGeom, 30}, {di::kPoisson, 29}, {di::kUniformLattice, 18},
};
// Compares counts only, so each family must also be listed exactly once.
static_assert(std::size(kDistributionUnits) == di::kFamilyCount);
// The help texts of the distribution functions follow their name numbers.
constexpr int16_t kDistributionHelpBase = 18473;

// T is the class of the function and is named by the caller, while TRow is deduced from the row.
// That lets one routine serve kernel, distribution and statistics rows, whose types differ.
template <class T, class TRow>
void AddEntry(vl_CFunctionRegistry& registry, const char* name, int16_t nameNumber, int16_t helpId,
              int16_t category, int16_t group, const TRow& row)
{
    auto info = std::make_unique<vl_CStdResourceFunctionRegInfo>(name, nameNumber, helpId, category, group);
    // Both objects are handed over as unique pointers, so info must not be used after this line.
    registry.Add(std::move(info), std::make_unique<vl_CRowFunctionCreator<T, TRow>>(row));
}

void AddPlain(vl_CFunctionRegistry& registry, const SPlainRow& row)
{
    AddEntry<vl_CKernelFunction>(registry, row.name, row.nameNumber, row.helpId, row.category, row.group,
                                 row.kernel);
}

// A whole table converts to a span and arrives here; a lone row such as kAtan2Row picks the
// overload above.
void AddPlain(vl_CFunctionRegistry& registry, std::span<const SPlainRow> rows)
{
    for (const SPlainRow& row : rows)
        AddPlain(registry, row);
}

void AddDistributions(vl_CFunctionRegistry& registry)
{
    for (const SDistributionUnit& unit : kDistributionUnits) {
        // The operations form the inner loop, which keeps the functions of one family next to each
        // other in the registry.
        for (int32_t op = 0; op < di::kOperationCount; ++op) {
            const di::SFunctionInfo& row = di::GetFunctionInfo(unit.family, static_cast<di::EOperation>(op));
            // The random-number function of a family is filed beside "random" but keeps its index
            // inside the family's block. It gets no group, because unit.group belongs under the
            // distributions category.
            const bool random = row.mOperation == di::kRandom;
            AddEntry<vl_CDistributionFunction>(registry, row.mName, static_cast<int16_t>(row.mNameNumber),
                                               static_cast<int16_t>(kDistributionHelpBase + row.mNameNumber),
                                               random ? kRandomNumbers : kDistributions,
                                               random ? kNoGroup : unit.group, row);
        }
    }
}

// Statistics catalogue rows [first, first + count): the two-attribute statistics, the
// transformations, the one-attribute statistics.
void AddStatistics(vl_CFunctionRegistry& registry, size_t first, size_t count)
{
    // subspan does not check its range: first + count must not exceed the number of entries.
    for (const vl_UStatisticsCatalogue::SEntry& row : vl_UStatisticsCatalogue::GetEntries().subspan(first, count))
        AddEntry<vl_CStatisticsFunction>(registry, row.storedName, row.nameNumber, row.helpId,
                                         vl_UStatisticsCatalogue::kStatisticalCategory, row.group, row);
}

// The three counts cut the statistics entries into adjoining slices: 0 to 9, 10 to 19 and 20 to
// 42. A row added to the source table needs the count of its slice raised as well, or the later
// slices would begin one row off.
constexpr size_t kBivariateCount = 10;
constexpr size_t kTransformCount = 10;
constexpr size_t kUnivariateCount = 23;

} // namespace

// The order of these calls is the catalogue order, so regrouping them by category would renumber
// entries. The running totals after each block are 56, 58, 72, 82, 93, 98, 124, 134, 147, 170, 172
// and finally 187, which equals kEntryCount.
void RegisterAll(vl_CFunctionRegistry& registry)
{
    // Holds the slice lengths to their total at build time, since they also serve as offsets
    // below.
    static_assert(kBivariateCount + kTransformCount + kUnivariateCount == 43);
    AddDistributions(registry);
    vl_RegisterFunction<vl_CLookupValueByIndex>(registry, "lookupValueByIndex", 137, 18610, kOther, kNoGroup);
    vl_RegisterFunction<vl_CLookupValueByKey>(registry, "lookupValueByKey", 138, 18611, kOther, kNoGroup);
    AddPlain(registry, kArithmeticRows);
    // Closes the arithmetic block with the four indices 68 to 71.
    vl_UBuiltinFunctions::RegisterArithmeticOperators(registry);
    AddStatistics(registry, 0, kBivariateCount);
    AddPlain(registry, kLogicalRows);
    vl_UBuiltinFunctions::RegisterLogicalOperators(registry);
    AddPlain(registry, kIsPrimeRow);
    AddPlain(registry, kRandomAndSpecialRows);
    // The two "includes" rows take an index each, 101 and 102, so dropping one would shift the
    // entries after it.
    AddPlain(registry, kStringRows);
    AddStatistics(registry, kBivariateCount, kTransformCount);
    AddPlain(registry, kAtan2Row);
    vl_UBuiltinFunctions::RegisterTrigonometricOperators(registry);
    // Starts at entry 10 + 10 = 20, where the transformations end.
    AddStatistics(registry, kBivariateCount + kTransformCount, kUnivariateCount);
    AddPlain(registry, kUnitRows);
    AddPlain(registry, kDateTimeRows);
}

} // namespace vl_UFunctionCatalogue
