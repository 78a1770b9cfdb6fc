/*
 * Builds a grid of breakdown engines and makes it act as one: formulas and the case node go out to
 * every engine in turn, and changes heard from the engines come back as one stream of codes on the
 * grid's notifier. The engines lie in a single vector, row by row. Listening is set up once in the
 * constructor and ended in the destructor before the engines die.
 */
#include "vl_CBreakdownWorlds.h"

#include "qel_Exceptions.h"
#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CFormula.h"

#include <string>

namespace {

// What the first engine passes on: cases, attributes, selection and batches.
constexpr qel_FourCC kFirstEngineCodes[] = {
    qel_FourChar("Tslc"), qel_FourChar("Tain"), qel_FourChar("TBci"), qel_FourChar("TBri"), qel_FourChar("Csin"),
    qel_FourChar("Tarm"), qel_FourChar("Tanc"), qel_FourChar("Ccrm"), qel_FourChar("Cacr"), qel_FourChar("Ccin"),
    qel_FourChar("Ccvl"), qel_FourChar("FLfc"), qel_FourChar("NSbg"), qel_FourChar("NSen")};
// What every engine passes on: its categories and its namespaces.
constexpr qel_FourCC kEveryEngineCodes[] = {qel_FourChar("CStC"), qel_FourChar("CtSw"), qel_FourChar("NMcc"),
                                             qel_FourChar("NSdc")};

} // namespace

vl_CBreakdownWorlds::vl_CBreakdownWorlds(int32_t rows, int32_t columns, Owner owner) : mRows(rows), mColumns(columns)
{
    // Multiplied in 64 bits, since 65536 x 65536 would overflow an int32.
    const int64_t count = static_cast<int64_t>(rows) * columns;
    // Each size is tested for itself, because two negative sizes have a positive product.
    if (rows < 0 || columns < 0 || count >= kMaxEngines)
        throw qel_XMemoryError("vl_CBreakdownWorlds: a grid of " + std::to_string(rows) + " x " +
                               std::to_string(columns) + " engines cannot be made");
    mEngines.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        mEngines.push_back(std::make_unique<vl_CBreakdownAnalysisEngine>(owner));
    for (size_t i = 0; i < mEngines.size(); ++i) {
        // The engines share their cases, so listening to all of them for these codes would repeat
        // one change per engine, 12 times in a 3 x 4 grid.
        if (i == 0) {
            for (const qel_FourCC code : kFirstEngineCodes)
                ListenTo(mEngines[i].get(), code);
        }
        for (const qel_FourCC code : kEveryEngineCodes)
            ListenTo(mEngines[i].get(), code);
    }
}

vl_CBreakdownWorlds::~vl_CBreakdownWorlds()
{
    // The engines go first, while nothing is told of it.
    for (std::unique_ptr<vl_CBreakdownAnalysisEngine>& engine : mEngines)
        StopListening(engine.get());
    mEngines.clear();
}

vl_CBreakdownAnalysisEngine* vl_CBreakdownWorlds::GetEngine(int32_t row, int32_t column) const
{
    if (row < 0 || column < 0 || row >= mRows || column >= mColumns)
        return nullptr;
    // In a grid of 2 x 3 the engine at (1, 2) is number 1 * 3 + 2 = 5.
    return mEngines[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)].get();
}

void vl_CBreakdownWorlds::SetFormulaInAll(int16_t index, const vl_CFormula& formula, bool removeEmpty)
{
    for (std::unique_ptr<vl_CBreakdownAnalysisEngine>& engine : mEngines)
        engine->SetFormula(index, formula, removeEmpty);
}

void vl_CBreakdownWorlds::AppendFormulaToAll(const vl_CFormula& formula)
{
    for (std::unique_ptr<vl_CBreakdownAnalysisEngine>& engine : mEngines)
        engine->AppendFormulaCopy(formula);
}

void vl_CBreakdownWorlds::InsertFormulaInAll(int16_t index, const vl_CFormula& formula)
{
    for (std::unique_ptr<vl_CBreakdownAnalysisEngine>& engine : mEngines)
        engine->InsertFormula(index, formula);
}

void vl_CBreakdownWorlds::SetCaseDataNodeForAll(vl_CCaseDataNode* node)
{
    for (std::unique_ptr<vl_CBreakdownAnalysisEngine>& engine : mEngines)
        engine->SetCaseDataNode(node);
}

vl_CCaseDataNode* vl_CBreakdownWorlds::GetCaseDataNode() const
{
    // A grid with no rows or no columns has no engines, and front() on an empty vector is
    // undefined.
    return mEngines.empty() ? nullptr : mEngines.front()->GetCaseDataNode();
}

void vl_CBreakdownWorlds::ReceiveNotification(qel_CNotification& notification)
{
    // Passing this code on would tell the grid's own listeners that the grid itself is dying.
    if (notification.GetCode() == kNotifyNotifierDying)
        return;
    // Only the code is passed on; listeners get it from the grid and do not learn which engine
    // posted it.
    Notify(notification.GetCode());
}
