/*
 * Prepares private copies of a list of formulas and evaluates them for one cell after another.
 * Build makes the copies ready, Evaluate writes their results into a cell, and Clear destroys
 * them. The same copies serve every cell, so the caller must have the cell's data presented before
 * it calls Evaluate.
 */
#include "vl_SBreakdownCellFormulas.h"

#include "qel_MNotifier.h"
#include "vl_CAttributeReference.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_MNamespaceSource.h"
#include "vl_SBreakdownGrid.h"

vl_SBreakdownCellFormulas::vl_SBreakdownCellFormulas() = default;

vl_SBreakdownCellFormulas::~vl_SBreakdownCellFormulas() = default;

void vl_SBreakdownCellFormulas::Build(const std::vector<std::unique_ptr<vl_CFormula>>& formulas,
                                      const std::vector<vl_CAttributeReference>& required,
                                      vl_MNamespaceSource& source)
{
    mCopies.clear();
    const int32_t r = static_cast<int32_t>(required.size());
    for (const std::unique_ptr<vl_CFormula>& formula : formulas) {
        // Working on a copy leaves the engine's own formula with its empty slots.
        auto copy = std::make_unique<vl_CFormula>(*formula);
        copy->SetNamespace(source.MakeNamespace());
        copy->ExpandPromptArguments();
        // One required attribute fills every empty slot; with more, attribute k fills the
        // slots that are argument k, so that correlation( , ) takes them in order.
        for (int32_t k = 0; k < r; ++k)
            copy->FillPlaceholders(required[static_cast<size_t>(k)].GetName(), r < 2 ? -1 : k);
        // Comes last, when the namespace is set and the slots are filled.
        copy->PrepareForEvaluation();
        mCopies.push_back(std::move(copy));
    }
}

void vl_SBreakdownCellFormulas::RebindIdentifiers()
{
    for (const std::unique_ptr<vl_CFormula>& copy : mCopies) {
        copy->GetNamespace().RebindIdentifiers();
        copy->SetChanged();
    }
}

void vl_SBreakdownCellFormulas::Clear(qel_MReceiver* listener)
{
    for (std::unique_ptr<vl_CFormula>& copy : mCopies) {
        // The listener has to let go before the reset below destroys the copy whose namespace it
        // listens to. A namespace that is not a notifier is skipped.
        if (listener != nullptr)
            if (auto* notifier = dynamic_cast<qel_MNotifier*>(&copy->GetNamespace()))
                listener->StopListening(notifier);
        copy.reset();
    }
    mCopies.clear();
}

void vl_SBreakdownCellFormulas::Evaluate(vl_SBreakdownCell& cell)
{
    if (cell.mValues.size() != mCopies.size())
        cell.mValues.assign(mCopies.size(), vl_CDataElement());
    for (size_t f = 0; f < mCopies.size(); ++f) {
        vl_CFormula& copy = *mCopies[f];
        // Without this, results cached for the previous cell could be used again for this one.
        copy.ClearCachedValues();
        vl_CDataElement value;
        copy.EvaluateTo(value, -1);
        // Value f belongs to formula f, in the order given to Build.
        cell.mValues[f] = value;
    }
}
