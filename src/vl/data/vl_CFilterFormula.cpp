#include "vl_CFilterFormula.h"

#include "vl_CCaseDataNamespace.h"
#include "vl_CCollection.h"

#include <utility>

vl_CFilterFormula::vl_CFilterFormula() : mFormula(std::make_unique<vl_CCaseDataNamespace>(nullptr, nullptr)) {}

vl_CFilterFormula::~vl_CFilterFormula() = default;

std::unique_ptr<vl_MFilterFormula> vl_CFilterFormula::Create() { return std::make_unique<vl_CFilterFormula>(); }

bool vl_CFilterFormula::IsEmpty() const { return mFormula.IsEmpty(); }

qel_MNotifier* vl_CFilterFormula::Bind(vl_CCaseDataNode* node, vl_CCaseDataFilter& owner)
{
    // The filter evaluates root case indices: the namespace must number the cases as the
    // root source does, so it is made over that source and not over the node in between.
    std::unique_ptr<vl_CCaseDataNamespace> ns;
    vl_CCollection* collection = vl_CCollection::CollectionOf(node);
    // An empty formula names nothing, so a namespace without names that it already has
    // over the same collection and for the same filter is what a new one would be; the
    // filters of a collection bind again whenever its case holders change, which a
    // sample's run does every time.
    if (auto* current = dynamic_cast<vl_CCaseDataNamespace*>(&mFormula.GetNamespace());
        current != nullptr && collection != nullptr && mFormula.IsEmpty() && current->GetIdentifierCount() == 0 &&
        current->GetCaseDataNode() == collection && current->GetOwnerKey().mOwner == &owner)
        return current;
    if (collection != nullptr)
        ns = collection->MakeNamespace();
    else
        ns = std::make_unique<vl_CCaseDataNamespace>(nullptr, node != nullptr ? node->NextRootSource(nullptr) : nullptr);
    // Before the formula compiles, so that every dependency it records names the filter.
    ns->SetOwnerReference(&owner, "filter");
    qel_MNotifier* notifier = ns.get();
    mFormula.SetNamespace(std::move(ns));
    return notifier;
}

bool vl_CFilterFormula::RebindNames()
{
    if (!mFormula.GetNamespace().RebindIdentifiers())
        return false;
    // An unbound name that became an attribute (or the reverse) is compiled afresh.
    mFormula.SetChanged();
    return true;
}

bool vl_CFilterFormula::DependsOnOtherCases() { return mFormula.UsesAggregates(); }

bool vl_CFilterFormula::EvaluateCondition(int32_t rootIndex) { return mFormula.EvaluateCondition(rootIndex); }

void vl_CFilterFormula::ClearCachedValues() { mFormula.ClearCachedValues(); }

int32_t vl_CFilterFormula::GetStreamSize() const { return mFormula.GetStreamSize(); }

void vl_CFilterFormula::WriteTo(qel_CWriteStream& stream) const { mFormula.WriteTo(stream); }

void vl_CFilterFormula::ReadFrom(qel_CReadStream& stream) { mFormula.ReadFrom(stream); }
