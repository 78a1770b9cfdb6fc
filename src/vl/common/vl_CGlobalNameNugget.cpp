/*
 * Shows the name of a global value as editable text and turns an edit into a rename. A typed name
 * passes Validate, which corrects or refuses it, and then ApplyText, which gives it to the
 * operand; the operand's notice brings the text up to date. A nugget read from a stream holds just
 * a pending name until AttachToScope looks up the operand in the scope.
 */
#include "vl_CGlobalNameNugget.h"

#include "qel_CReadStream.h"
#include "qel_CTextResource.h"
#include "qel_CWriteStream.h"
#include "qel_UClassRegistry.h"
#include "vl_CGlobalValueScope.h"
#include "vl_COperand.h"
#include "vl_UAttributeNames.h"

#include <string>

const qel_MStreamable::CClassNode& vl_CGlobalNameNugget::ClassNode()
{
    return qel_LStreamableClass<vl_CGlobalNameNugget, qel_CTextNugget>::Instance();
}

vl_CGlobalNameNugget::vl_CGlobalNameNugget() { SetEditState(kEditableValue); }

vl_CGlobalNameNugget::vl_CGlobalNameNugget(vl_COperand* operand, uint32_t scopeKey) : mScopeKey(scopeKey)
{
    SetEditState(kEditableValue);
    SetOperand(operand);
}

vl_CGlobalNameNugget::~vl_CGlobalNameNugget() = default;

void vl_CGlobalNameNugget::WriteLayer(qel_CWriteStream& stream) const
{
    // Must write exactly what GetLayerSize counts: the name with an operand, nothing without one.
    if (mOperand != nullptr)
        stream << mOperand->GetName();
}

void vl_CGlobalNameNugget::ReadLayer(qel_CReadStream& stream)
{
    // An empty layer is a nugget saved without operand: nothing to bind later.
    if (stream.KnowsBytesLeft() && stream.GetBytesLeft() == 0)
        return;
    qel_CString name;
    stream >> name;
    mPendingName = std::move(name);
}

int32_t vl_CGlobalNameNugget::GetLayerSize() const
{
    return mOperand != nullptr ? mOperand->GetName().GetStreamedSize() : 0;
}

// Looked up anew on each call rather than kept, so no pointer to a scope outlives its entry in the
// table.
vl_CGlobalValueScope* vl_CGlobalNameNugget::GetScope() const
{
    // Asking the table for a key it does not know would give that key an empty entry.
    if (!vl_CGlobalValueScope::HasScopeEntry(mScopeKey))
        return nullptr;
    return vl_CGlobalValueScope::GetScopeFor(mScopeKey);
}

void vl_CGlobalNameNugget::AttachToScope(uint32_t scopeKey)
{
    // The key is kept even when there is nothing to bind, because Validate needs it to find the
    // scope.
    mScopeKey = scopeKey;
    if (mOperand != nullptr || !mPendingName)
        return;
    vl_COperand* found = nullptr;
    if (const vl_CGlobalValueScope* scope = GetScope()) {
        vl_COperand* candidate = scope->FindValueByName(*mPendingName);
        // Only a value of exactly that name is the one the text was saved with.
        if (candidate != nullptr && candidate->GetName() == *mPendingName)
            found = candidate;
    }
    // Dropped whether or not a value was found, so a later AttachToScope does not try this name
    // again.
    mPendingName.reset();
    SetOperand(found);
    UpdateText();
}

void vl_CGlobalNameNugget::SetOperand(vl_COperand* operand)
{
    // Unhooking comes first, so that notices of the former operand no longer reach this nugget.
    // With a null operand the text stays as it was.
    if (mOperand != nullptr)
        StopListening(mOperand);
    mOperand = operand;
    if (mOperand != nullptr) {
        ListenTo(mOperand, mOperand->GetNameChangedCode());
        ListenTo(mOperand, kNotifyNotifierDying);
        UpdateText();
    }
}

void vl_CGlobalNameNugget::UpdateText()
{
    if (mOperand != nullptr)
        SetText(mOperand->GetName());
}

void vl_CGlobalNameNugget::ApplyText()
{
    if (mOperand != nullptr)
        mOperand->SetName(GetText());
}

// Works in two stages. A name that can be corrected is replaced in the text and the answer becomes
// false, but the corrected name still goes on to the scope check; if it is taken, the second
// message replaces the first and the old name returns. If no legal character is left, the method
// stops early.
bool vl_CGlobalNameNugget::Validate(qel_CString& message)
{
    if (mOperand == nullptr)
        return true;
    const qel_CString typed = GetText();
    std::string legal = typed;
    const bool anyLeft = vl_UAttributeNames::MakeLegalIdentifier(legal);
    bool answer = true;
    // Emptiness is tested on its own, since an empty text could equal its corrected form.
    if (typed.empty() || legal != typed) {
        message = qel_CTextResource(kIllegalNameText).GetText();
        if (anyLeft)
            SetText(legal);
        else
            UpdateText();
        Notify(kNuggetValueChanged);
        answer = false;
        if (!anyLeft)
            return false;
    }
    const vl_CGlobalValueScope* scope = GetScope();
    // The operand goes along because only another value bearing the name counts as a clash.
    // Without a scope this check is skipped.
    if (scope != nullptr && !scope->IsNameFree(mOperand, legal)) {
        message = qel_CTextResource(kNameTakenText).GetText();
        UpdateText();
        Notify(kNuggetValueChanged);
        return false;
    }
    return answer;
}

std::unique_ptr<qel_CNuggetState> vl_CGlobalNameNugget::CreateState() const
{
    return std::make_unique<vl_CGlobalNameNuggetState>(*this);
}

qel_CColor vl_CGlobalNameNugget::GetTextColor() const { return kNameColor; }

void vl_CGlobalNameNugget::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying) {
        // Cleared before the notice goes out, so receivers find no operand. The text is set
        // directly because UpdateText does nothing once the operand is null.
        mOperand = nullptr;
        SetText("<>");
    } else {
        UpdateText();
    }
    Notify(kNuggetValueChanged);
}

vl_CGlobalNameNuggetState::vl_CGlobalNameNuggetState(const vl_CGlobalNameNugget& nugget)
    : mNugget(const_cast<vl_CGlobalNameNugget*>(&nugget)),
      mName(nugget.GetOperand() != nullptr ? nugget.GetOperand()->GetName() : qel_CString())
{
}

void vl_CGlobalNameNuggetState::Restore()
{
    // Renames whichever operand the nugget has now; the nugget's text follows through the
    // operand's name notice.
    if (mNugget != nullptr && mNugget->GetOperand() != nullptr)
        mNugget->GetOperand()->SetName(mName);
}

void vl_CGlobalNameNuggetState::SetNugget(qel_CTextNugget* nugget)
{
    mNugget = dynamic_cast<vl_CGlobalNameNugget*>(nugget);
}

void vl_RegisterGlobalNameNugget()
{
    qel_UClassRegistry::RegisterClassNode(vl_CGlobalNameNugget::ClassNode());
    // The creator yields an unbound nugget; its layer supplies the name and AttachToScope the
    // operand.
    qel_CNuggetArchiver::Instance().Register(vl_CGlobalNameNugget::kClassID, [](const void*) -> std::unique_ptr<qel_CTextNugget> {
        return std::make_unique<vl_CGlobalNameNugget>();
    });
}
