/*
 * Pairs source attributes with target attributes and then writes values through those pairs.
 * MatchAttributes asks MatchOneAttribute for each source and adds an attribute where none matches;
 * the two lists it fills are parallel, and the index is what ties a target to its source or value.
 * RecordValues and RecordGivenValues share Record and fill one case. RecordGivenCases fills many
 * cases in bulk, but goes back to RecordGivenValues when a target attribute would take on a unit.
 */
#include "vl_UAttributeMatching.h"

#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CComplexThing.h"
#include "vl_CDataElement.h"
#include "vl_COperandThing.h"

#include "qel_MNotifier.h"
#include "qel_UTextUtilities.h"

#include <algorithm>
#include <memory>

namespace vl_UAttributeMatching {

namespace {

bool HasSubAttributes(const vl_CAttribute& attribute)
{
    const vl_CAttributeList* sub = attribute.GetSubAttributes();
    return sub != nullptr && sub->GetCount() > 0;
}

} // namespace

bool MatchOneAttribute(const vl_CAttributeReference& source, vl_CCollection& target,
                       vl_CAttributeIterator& targetAttributes, vl_CAttributeReference& out)
{
    const vl_CAttribute* from = source.GetAttribute();
    if (from == nullptr)
        return false;
    const qel_CString lookupName = from->GetLookupName();
    const qel_CString displayName = from->GetName();

    vl_CAttributeReference found;
    if (!vl_UAttributeSearch::FindAttributeRecursive(targetAttributes, lookupName, found, false)) {
        if (!target.FindAttribute(displayName, found, false))
            return false;
        // Fixes the match: from now on the attribute is found by lookup name, even if its display
        // name changes.
        found.GetAttribute()->SetInternalName(lookupName);
        out = found;
        return true;
    }
    if (!qel_UTextUtilities::StringEqualNoCase(found.GetAttribute()->GetName(), displayName)) {
        // The name goes to the matched attribute; one that bears it already gives way.
        vl_CAttributeReference namesake;
        // The identity test keeps the matched attribute from being removed as its own namesake.
        // The removal precedes the rename so that the name is free by then.
        if (target.FindAttribute(displayName, namesake, false) && namesake.GetAttribute() != found.GetAttribute())
            target.RemoveAttribute(namesake);
        // Set before the rename, because an attribute without an internal name is looked up by its
        // display name, which is about to change.
        found.GetAttribute()->SetInternalName(lookupName);
        target.RenameAttribute(found, displayName);
        found.RefreshName();
    }
    out = found;
    return true;
}

void MatchAttributes(vl_CCollection& target, vl_CAttributeIterator& source,
                     std::vector<vl_CAttributeReference>& targets, std::vector<vl_CAttributeReference>& sources)
{
    const std::unique_ptr<vl_CAttributeIterator> targetAttributes = target.NewAttributeIterator();
    vl_CAttributeReference from;
    for (source.First(from); !source.IsDone(); source.Next(from)) {
        // The test for a bound reference comes first, as the next one dereferences the attribute.
        if (!from.IsBound() || HasSubAttributes(*from.GetAttribute()) || from.IsEligibleAttribute())
            continue;
        vl_CAttributeReference to;
        if (!MatchOneAttribute(from, target, *targetAttributes, to)) {
            target.AddAttribute(to, from.GetAttribute()->GetName(), 0);
            to.GetAttribute()->SetInternalName(from.GetAttribute()->GetLookupName());
        }
        // Both lists grow together, otherwise every later index would pair the wrong attributes.
        targets.push_back(to);
        sources.push_back(from);
    }
}

namespace {

// The batch and the case of a record; value(i, cell) gives pair i's value.
template <typename FValue>
void Record(vl_CCollection& target, const std::vector<vl_CAttributeReference>& targets, size_t pairs, bool addCase,
            FValue value)
{
    // Opened before the case is appended, so that the case and its values fall into one batch,
    // which also ends properly on the early return.
    qel_CChangeBatchScope batch(&target);
    if (addCase)
        target.AppendCases(1, 0);
    const int32_t last = target.GetCaseCount() - 1;
    if (last < 0)
        return;
    pairs = std::min(targets.size(), pairs);
    for (size_t i = 0; i < pairs; ++i) {
        // A fresh cell for each pair: a source that supplies nothing leaves it empty instead of
        // repeating the previous value.
        vl_CDataElement cell;
        value(i, cell);
        target.SetValue(last, targets[i], cell);
    }
}

} // namespace

void RecordValues(vl_CCollection& target, const std::vector<vl_CAttributeReference>& targets,
                  const std::vector<vl_CAttributeReference>& sources, bool addCase)
{
    Record(target, targets, sources.size(), addCase, [&](size_t i, vl_CDataElement& value) {
        if (const auto* thing = dynamic_cast<const vl_CThingAttribute*>(sources[i].GetAttribute()))
            thing->GetValue(value);
        else if (const auto* operand = dynamic_cast<const vl_COperandThingAttribute*>(sources[i].GetAttribute()))
            operand->GetValue(value);
    });
}

void RecordGivenValues(vl_CCollection& target, const std::vector<vl_CAttributeReference>& targets,
                       const std::vector<vl_CDataElement>& values, bool addCase)
{
    Record(target, targets, values.size(), addCase, [&](size_t i, vl_CDataElement& value) { value = values[i]; });
}

void RecordGivenCases(vl_CCollection& target, const std::vector<vl_CAttributeReference>& targets,
                      const std::vector<vl_CDataElement>& values, int32_t cases)
{
    if (cases <= 0)
        return;
    // Six values for 2 cases give a width of 3, so case 1, target 2 reads values[1 * 3 + 2], the
    // last one. The division rounds down, and a remainder at the end goes unused.
    const size_t width = values.size() / static_cast<size_t>(cases);
    const size_t pairs = std::min(targets.size(), width);
    const auto valueAt = [&](int32_t k, size_t i) -> const vl_CDataElement& {
        return values[static_cast<size_t>(k) * width + i];
    };
    // The first value with a unit gives a unitless attribute that unit, with a notice the
    // block would hold back: one by one, that notice goes out where it always did.
    for (size_t i = 0; i < pairs; ++i) {
        if (target.HasUnit(targets[i]))
            continue;
        for (int32_t k = 0; k < cases; ++k) {
            if (valueAt(k, i).GetUnit() == 0)
                continue;
            std::vector<vl_CDataElement> row(width);
            // Each pass overwrites the row with one case's values; with a width of 3, case 1
            // copies values[3] to values[5]. The return below keeps the bulk path from recording
            // the same cases again.
            for (int32_t c = 0; c < cases; ++c) {
                std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(c) * width),
                            static_cast<std::ptrdiff_t>(width), row.begin());
                RecordGivenValues(target, targets, row, true);
            }
            return;
        }
    }
    qel_CChangeBatchScope batch(&target);
    // Read before the append, so it is the index of the first new case: with 10 cases present and
    // 4 added, the new ones are 10 to 13.
    const int32_t first = target.GetCaseCount();
    // Held back, the cases and their values reach the receivers as one insertion of cases
    // that hold their values; the collection's selection still follows each change.
    const auto announce = [&] {
        // Must come before the broadcast, which would otherwise be held back too. The number added
        // is taken from the collection, so after a failure only cases that really exist are
        // announced. If the target is still suspended after this, nothing is broadcast.
        target.ResumeNotifications();
        const int32_t added = target.GetCaseCount() - first;
        if (added > 0 && !target.IsSuspended())
            target.BroadcastCaseDataChange(kNotifyCasesInserted, first, added);
    };
    target.SuspendNotifications();
    try {
        target.AppendCases(cases, 0);
        // Attribute by attribute: the cells are independent, and each attribute's values
        // are then told to the name dependencies once.
        std::vector<vl_CDataElement> column(static_cast<size_t>(cases));
        for (size_t i = 0; i < pairs; ++i) {
            // Gathers one attribute across the cases: with a width of 3 and 2 cases, attribute 1
            // takes values[1] and values[4].
            for (int32_t k = 0; k < cases; ++k)
                column[static_cast<size_t>(k)] = valueAt(k, i);
            target.SetValues(first, cases, targets[i], column.data());
        }
    } catch (...) {
        // Notifications have to resume on this way out as well, or the target would stay suspended
        // after the exception.
        announce();
        throw;
    }
    announce();
}

} // namespace vl_UAttributeMatching
