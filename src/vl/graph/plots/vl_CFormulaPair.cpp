/*
 * Keeps a formula together with a copy that is made only when first asked for and has a namespace
 * of its own. The copy is derived state: SetFormula, or reading a stored formula, discards it, and
 * the next GetWorkingCopy makes it afresh. Rebinding keeps the copy and changes only its
 * namespace.
 */
#include "vl_CFormulaPair.h"

#include "vl_CFormula.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CNamespace.h"
#include "vl_MNamespaceSource.h"

vl_CFormulaPair::vl_CFormulaPair() = default;

vl_CFormulaPair::vl_CFormulaPair(std::unique_ptr<vl_CFormula> formula)
{
    SetFormula(std::move(formula));
}

vl_CFormulaPair::~vl_CFormulaPair() = default;

vl_CFormula* vl_CFormulaPair::GetFormula() const
{
    if (mFormula)
        mFormula->PrepareForEvaluation();
    return mFormula.get();
}

void vl_CFormulaPair::SetFormula(std::unique_ptr<vl_CFormula> formula)
{
    // A copy left here would go on standing for the old formula, since GetWorkingCopy makes one
    // only when none exists.
    mWorkingCopy.reset();
    mFormula = std::move(formula);
    if (mFormula)
        mFormula->PrepareForEvaluation();
}

vl_CFormula* vl_CFormulaPair::GetWorkingCopy(vl_MNamespaceSource& source)
{
    // The source matters only while a copy is being made; an existing copy comes back with the
    // namespace it already has.
    if (!mWorkingCopy && mFormula) {
        auto copy = std::make_unique<vl_CFormula>(*mFormula);
        copy->SetNamespace(source.MakeNamespace());
        mWorkingCopy = std::move(copy);
    }
    return mWorkingCopy.get();
}

void vl_CFormulaPair::DropWorkingCopy()
{
    mWorkingCopy.reset();
}

void vl_CFormulaPair::RebindNamespaces(vl_MNamespaceSource& source)
{
    if (mFormula) {
        mFormula->SetNamespace(source.MakeNamespace());
        mFormula->PrepareForEvaluation();
    }
    // A second MakeNamespace call, so that formula and copy do not share one namespace object.
    if (mWorkingCopy)
        mWorkingCopy->SetNamespace(source.MakeNamespace());
}

void vl_CFormulaPair::RebindIdentifiers()
{
    if (mFormula)
        mFormula->GetNamespace().RebindIdentifiers();
    if (mWorkingCopy)
        mWorkingCopy->GetNamespace().RebindIdentifiers();
}

int32_t vl_CFormulaPair::GetLayerSize() const
{
    return 1 + (mFormula ? mFormula->GetStreamSize() : 0);
}

void vl_CFormulaPair::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteBool(mFormula != nullptr);
    if (mFormula)
        mFormula->WriteTo(stream);
}

void vl_CFormulaPair::ReadLayer(qel_CReadStream& stream)
{
    if (stream.ReadUInt8() == 0)
        return;
    if (!mFormula)
        mFormula = std::make_unique<vl_CFormula>(std::make_unique<vl_CFunctionNamespace>(nullptr, nullptr, nullptr));
    mWorkingCopy.reset();
    mFormula->ReadFrom(stream);
    mFormula->PrepareForEvaluation();
}
