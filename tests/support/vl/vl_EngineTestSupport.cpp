/*
 * Supplies the formula engine tests with names to resolve, functions to call and a dependency
 * graph that logs its changes. MakeFormula calls Functions first, so texts and functions are in
 * place before a formula's text is typed, then gives the formula a CTestNamespace over the shared
 * table. The identifiers made here refer to table data without copying it, so that data must
 * outlive them. The aggregates share one counter, gComputations, which rises once per computation
 * rather than once per case.
 */
#include "vl_EngineTestSupport.h"

#include "vl_CAggregateFunction.h"
#include "vl_CFunctionRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_FormulaTestSupport.h"
#include "vl_SEvaluationContext.h"
#include "vl_UBuiltinFunctions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vl_EngineTest {

namespace {

using CIdentifier = vl_CNamespace::CIdentifier;

// An attribute defined by a formula, evaluated for the case.
class CFormulaAttribute : public CIdentifier {
public:
    // The formula's address doubles as the owner passed to the base, which IsSameBinding compares:
    // two attributes of one name stay distinct when their formulas are different objects.
    CFormulaAttribute(std::string_view name, vl_CFormula& formula) : CIdentifier(&formula, name, false), mFormula(formula)
    {
    }
    bool NeedsCase() const override { return true; }
    bool IsSameBinding(const CIdentifier& other) const override
    {
        return CIdentifier::IsSameBinding(other) && other.GetOwner() == GetOwner();
    }
    void Evaluate(int32_t caseIndex, vl_SStackElement& result) override { mFormula.EvaluateToElement(result, caseIndex); }

private:
    vl_CFormula& mFormula;
};

// A value that is the same for each case. It refers to the element inside the table's globals map,
// so adding other globals leaves it valid, while erasing this one would leave it dangling.
class CGlobal : public CIdentifier {
public:
    CGlobal(std::string_view name, const vl_CDataElement& value) : CIdentifier(&value, name, false), mValue(value) {}
    bool IsSameBinding(const CIdentifier& other) const override
    {
        return CIdentifier::IsSameBinding(other) && other.GetOwner() == GetOwner();
    }
    void Evaluate(int32_t, vl_SStackElement& result) override
    {
        result.mValue = mValue;
        result.mCategories = nullptr;
    }

private:
    const vl_CDataElement& mValue;
};

// CMean and CRunningSum raise it in Begin, CCount in ComputeOverCases. Nothing here resets it; a
// test can do so through AggregateComputations.
int32_t gComputations = 0;

double NumberOrNaN(const vl_SStackElement& element)
{
    double x = 0;
    return GetNumberOrMissing(element.mValue, x) ? x : kMissingReal;
}

class CMean : public vl_CAggregateFunction {
public:
    CMean() : vl_CAggregateFunction(true, 1, 2) {}
    void Begin(const vl_CAggregateContext& context) override
    {
        vl_CAggregateFunction::Begin(context);
        ++gComputations;
        mSum = 0;
        mCount = 0;
        mUnit = 0;
    }
    void AccumulateCase(const vl_CAggregateContext& context, int32_t caseIndex) override
    {
        vl_SStackElement value;
        context.EvaluateArgument(0, caseIndex, value);
        const double x = NumberOrNaN(value);
        if (std::isnan(x))
            return;
        if (mCount == 0)
            mUnit = value.mValue.GetUnit();
        mSum += x;
        ++mCount;
    }
    void Finish(const vl_CAggregateContext&) override
    {
        vl_SStackElement result;
        // The values 2, missing and 4 give 6 / 2 = 3. Without a number the result stays as
        // constructed, and a division by zero is avoided.
        if (mCount > 0)
            SetResultNumberWithUnit(result, mSum / mCount, mUnit);
        SetResultOnce(result);
    }

private:
    double mSum = 0;
    int32_t mCount = 0;
    uint16_t mUnit = 0;
};

class CCount : public vl_CAggregateFunction {
public:
    CCount() : vl_CAggregateFunction(true, 0, 2) {}
    // Without an argument the answer is the case count and no case is visited, since
    // AccumulateCase would ask for an argument 0 that doesn't exist. The counter rises here and
    // not in Begin, so both paths count once.
    vl_SStackElement ComputeOverCases(const vl_CAggregateContext& context) override
    {
        ++gComputations;
        vl_SStackElement result;
        if (context.GetArgCount() == 0) {
            InitResultNumber(result, context.GetCaseCount());
            return result;
        }
        return vl_CAggregateFunction::ComputeOverCases(context);
    }
    void Begin(const vl_CAggregateContext& context) override
    {
        vl_CAggregateFunction::Begin(context);
        mCount = 0;
    }
    void AccumulateCase(const vl_CAggregateContext& context, int32_t caseIndex) override
    {
        vl_SStackElement value;
        context.EvaluateArgument(0, caseIndex, value);
        // Asks whether the value is missing, not whether it is a number, so a value that CMean
        // skips as not numeric can still count.
        if (!IsMissingValue(value.mValue))
            ++mCount;
    }
    void Finish(const vl_CAggregateContext&) override
    {
        vl_SStackElement result;
        InitResultNumber(result, mCount);
        SetResultOnce(result);
    }

private:
    int32_t mCount = 0;
};

// Computes every case's running sum in one pass and caches them all.
class CRunningSum : public vl_CAggregateFunction {
public:
    CRunningSum() : vl_CAggregateFunction(false, 1, 2) {}
    void Begin(const vl_CAggregateContext& context) override
    {
        vl_CAggregateFunction::Begin(context);
        ++gComputations;
        mSum = 0;
    }
    void AccumulateCase(const vl_CAggregateContext& context, int32_t caseIndex) override
    {
        vl_SStackElement value;
        context.EvaluateArgument(0, caseIndex, value);
        const double x = NumberOrNaN(value);
        // Adding a NaN would turn this sum and the later ones into NaN. A missing case repeats the
        // sum before it: 1, missing, 3 gives 1, 1, 4.
        if (!std::isnan(x))
            mSum += x;
        const vl_SAggregateEvalContext& call = context.GetEvalContext();
        vl_SStackElement sum;
        InitResultNumber(sum, mSum);
        call.mNamespace->SetAggregateCache(call.mCacheSlot, caseIndex, sum);
        // The requested case supplies the result, but the sum is cached for each case visited,
        // whichever was requested.
        if (caseIndex == call.mCaseIndex)
            SetResultOnce(sum);
    }

private:
    double mSum = 0;
};

class CMaxOf : public vl_CFormulaFunction {
public:
    CMaxOf() : vl_CFormulaFunction(false, false, 1, 3) {}
    vl_SStackElement EvaluateArgs(vl_SStackElement* arguments, int32_t count) override
    {
        vl_SStackElement result;
        // Starting below each finite number lets negative arguments win: -3 and -8 give -3, where
        // a start at 0 would give 0.
        double best = -kPositiveInfinity;
        for (int32_t i = 0; i < count; ++i) {
            // The first argument that isn't numeric settles the result; the ones after it aren't
            // looked at.
            if (!arguments[i].mValue.IsNumeric()) {
                InitResultNumber(result, kNaN4);
                return result;
            }
            best = std::max(best, arguments[i].mValue.GetReal());
        }
        InitResultNumber(result, best);
        return result;
    }
};

class CArgCount : public vl_CFormulaFunction {
public:
    CArgCount() : vl_CFormulaFunction(false, false, 0, 5) {}
    vl_SStackElement EvaluateArgs(vl_SStackElement*, int32_t count) override
    {
        vl_SStackElement result;
        InitResultNumber(result, count);
        return result;
    }
};

class CFailWith : public vl_CFormulaFunction {
public:
    CFailWith() : vl_CFormulaFunction(false, false, 1, 1) {}
    vl_SStackElement EvaluateArgs(vl_SStackElement* arguments, int32_t) override
    {
        const double code = arguments[0].mValue.GetReal();
        if (code == 4)
            throw vl_CDataElement::XIncompatibleTypes();
        if (code == 5)
            throw vl_CFormulaFunction::XBadArgumentCount();
        throw std::runtime_error("test failure");
    }
};

// Test entries show their stored name.
class CTestInfo : public vl_CFunctionRegistrationInfo {
public:
    explicit CTestInfo(std::string_view name) : mName(name) {}
    void GetName(qel_CString& name) const override { name = mName; }
    void GetDisplayName(qel_CString& name) const override { name = mName; }
    void GetCategoryName(qel_CString& name) const override { name = "Statistical"; }
    void GetGroupName(qel_CString& name) const override { name.clear(); }
    void GetHelpText(qel_CString& text) const override { text.clear(); }

private:
    qel_CString mName;
};

template <class T>
int32_t Register(const char* name)
{
    // Each call adds another entry and returns the number the registry gave it, so Functions keeps
    // the calls inside a one-time initializer.
    return vl_CFunctionRegistry::Instance().Add(std::make_unique<CTestInfo>(name),
                                                std::make_unique<vl_CStdFunctionCreator<T>>());
}

} // namespace

std::unique_ptr<CIdentifier> CTestNamespace::ResolveLocal(std::string_view name)
{
    // Columns come first, so a column hides a formula attribute of the same name.
    if (auto column = CColumnsNamespace::ResolveLocal(name))
        return column;
    const auto formula = mTable->formulaAttributes.find(std::string(name));
    if (formula != mTable->formulaAttributes.end())
        return std::make_unique<CFormulaAttribute>(name, *formula->second);
    return nullptr;
}

std::unique_ptr<CIdentifier> CTestNamespace::ResolveGlobal(std::string_view name)
{
    // Globals are tried before units: a global named m hides the metre.
    const auto global = mTable->globals.find(std::string(name));
    if (global != mTable->globals.end())
        return std::make_unique<CGlobal>(name, global->second);
    // Units registers the test units on its first call; the base could not find them by name
    // before that.
    vl_FormulaTest::Units();
    return CColumnsNamespace::ResolveGlobal(name);
}

std::shared_ptr<CTestNamespace::STable> MakeTable(const std::map<std::string, std::vector<double>>& columns)
{
    auto table = std::make_shared<CTestNamespace::STable>();
    for (const auto& [name, values] : columns) {
        std::vector<vl_CDataElement>& column = table->columns[name];
        for (const double x : values)
            column.push_back(vl_FormulaTest::Real(x));
        // Each column overwrites the count, so the last in name order decides it; that is why the
        // columns need one length. Without columns it stays 0.
        table->caseCount = static_cast<int32_t>(values.size());
    }
    return table;
}

std::unique_ptr<vl_CFormula> MakeFormula(const std::shared_ptr<CTestNamespace::STable>& table, std::string_view typed)
{
    Functions();
    auto formula = std::make_unique<vl_CFormula>(std::make_unique<CTestNamespace>(table));
    if (!typed.empty())
        formula->TypeTextClassic(typed);
    return formula;
}

const SFunctions& Functions()
{
    // The function-local static runs this once, at the first call. A second run would add the test
    // functions to the registry again.
    static const SFunctions functions = [] {
        vl_FormulaTest::InstallTexts();
        vl_RegisterFormulaFunctions();
        SFunctions f{};
        f.mean = Register<CMean>("mean");
        f.count = Register<CCount>("count");
        f.runningSum = Register<CRunningSum>("runningSum");
        f.maxOf = Register<CMaxOf>("maxOf");
        f.argCount = Register<CArgCount>("argCount");
        f.failWith = Register<CFailWith>("failWith");
        return f;
    }();
    return functions;
}

int32_t& AggregateComputations() { return gComputations; }

// Logs just the name depended on: a link to Height becomes "+Height", and the dependent key is
// dropped.
void CRecordingGraph::AddDependencyLink(const vl_SDependencyKey&, const vl_SDependencyKey& dependedOn)
{
    events.push_back("+" + dependedOn.mName);
}

void CRecordingGraph::RemoveDependencyLink(const vl_SDependencyKey&, const vl_SDependencyKey& dependedOn)
{
    events.push_back("-" + dependedOn.mName);
}

bool CRecordingGraph::SetPropagationBlocked(const void* owner, bool value)
{
    // An owner not seen before is entered as false by operator[], so a first call with true
    // returns false and a following call with false returns true. The returned value lets a caller
    // restore the earlier state.
    const bool previous = blocked[owner];
    blocked[owner] = value;
    blockHistory.push_back(value);
    return previous;
}

} // namespace vl_EngineTest
