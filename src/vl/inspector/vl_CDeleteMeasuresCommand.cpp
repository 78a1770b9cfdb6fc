#include "vl_CDeleteMeasuresCommand.h"

#include "qel_CPropertyList.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CComplexThing.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"

#include <vector>

namespace {

// The inspector's undo texts (items from 0): one measure, then more than one.
constexpr int16_t kUndoTexts = 1091;
constexpr int32_t kUndoOneMeasure = 0;
constexpr int32_t kUndoMeasures = 2;

struct SSavedMeasure {
    vl_CAttributeReference reference;
    std::unique_ptr<vl_CThingAttribute> copy;
    // The display name of the measure that followed, empty when it was the last.
    qel_CString successor;
    // The last run removed it (a measure another change removed first is not ours to
    // bring back).
    bool removed = false;
};

// Binds the reference to the thing's attribute: kept while the thing still owns it, else
// found again by its name.
bool Rebind(const vl_CComplexThing& measures, vl_CAttributeReference& reference)
{
    if (reference.IsBound() && measures.OwnsAttribute(reference)) {
        reference.RefreshName();
        return true;
    }
    reference.Unbind();
    return measures.FindAttribute(reference.GetName(), reference, false) && reference.IsBound();
}

} // namespace

struct vl_CDeleteMeasuresCommand::SImpl {
    vl_CComplexThing& measures;
    int32_t commandNumber;
    std::vector<SSavedMeasure> saved;
};

vl_CDeleteMeasuresCommand::vl_CDeleteMeasuresCommand(qel_MCommandOwner* owner, vl_CComplexThing& measures,
                                                     int32_t commandNumber)
    : qel_CCommand(owner, kUndoSingleAction, true, true),
      mImpl(std::make_unique<SImpl>(SImpl{measures, commandNumber, {}}))
{
    SetUndoRedoNames(kUndoTexts, kUndoOneMeasure, kUndoOneMeasure + 1);
}

vl_CDeleteMeasuresCommand::~vl_CDeleteMeasuresCommand() = default;

void vl_CDeleteMeasuresCommand::AddMeasure(const vl_CAttributeReference& measure)
{
    SSavedMeasure saved;
    saved.reference = measure;
    if (!Rebind(mImpl->measures, saved.reference))
        return;
    const auto* attribute = dynamic_cast<const vl_CThingAttribute*>(saved.reference.GetAttribute());
    if (attribute == nullptr)
        return;
    // The copy constructor takes names, flags, properties, the value and a copy of the
    // formula; the value of a formula measure is not needed, since undo gives the formula
    // back and it computes the value again.
    saved.copy = std::make_unique<vl_CThingAttribute>(*attribute);
    mImpl->saved.push_back(std::move(saved));
    if (mImpl->saved.size() == 2)
        SetUndoRedoNames(kUndoTexts, kUndoMeasures, kUndoMeasures + 1);
}

int32_t vl_CDeleteMeasuresCommand::CountMeasures() const
{
    return static_cast<int32_t>(mImpl->saved.size());
}

int32_t vl_CDeleteMeasuresCommand::GetCommandNumber() const
{
    return mImpl->commandNumber;
}

void vl_CDeleteMeasuresCommand::DoIt()
{
    vl_CComplexThing& measures = mImpl->measures;
    // Last to first, so that of two neighbours the first records the second's successor,
    // which is still there when it is re-inserted first at undo.
    for (auto it = mImpl->saved.rbegin(); it != mImpl->saved.rend(); ++it) {
        SSavedMeasure& saved = *it;
        saved.removed = false;
        if (!Rebind(measures, saved.reference))
            continue;
        saved.successor.clear();
        std::unique_ptr<vl_CAttributeIterator> walk = measures.NewAttributeIterator();
        vl_CAttributeReference current;
        for (walk->First(current); !walk->IsDone(); walk->Next(current)) {
            if (current.GetAttribute() != saved.reference.GetAttribute())
                continue;
            walk->Next(current);
            if (!walk->IsDone())
                saved.successor = current.GetAttribute()->GetName();
            break;
        }
        measures.RemoveAttribute(saved.reference);
        saved.reference.Unbind();
        saved.removed = true;
    }
}

void vl_CDeleteMeasuresCommand::UndoIt()
{
    vl_CComplexThing& measures = mImpl->measures;
    for (SSavedMeasure& saved : mImpl->saved) {
        if (!saved.removed)
            continue;
        saved.removed = false;
        const vl_CThingAttribute& copy = *saved.copy;
        vl_CAttributeReference before;
        if (!saved.successor.empty() && measures.FindAttribute(saved.successor, before, false) && before.IsBound())
            measures.InsertAttribute(before, saved.reference, copy.GetName(), copy.GetFlags());
        else
            measures.AddAttribute(saved.reference, copy.GetName(), copy.GetFlags());
        if (!saved.reference.IsBound())
            continue;
        // The number format and units come back with the measure, not only its contents.
        saved.reference.GetAttribute()->GetProperties() = copy.GetProperties();
        if (copy.GetFormula() != nullptr) {
            measures.SetAttributeFormula(saved.reference, std::make_unique<vl_CFormula>(*copy.GetFormula()));
        } else {
            vl_CDataElement value;
            copy.GetValue(value);
            measures.SetValue(saved.reference, value);
        }
    }
}

void vl_CDeleteMeasuresCommand::RedoIt()
{
    DoIt();
}
