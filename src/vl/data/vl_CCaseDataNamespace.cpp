// vl_CCaseDataNamespace: case attributes and the case index as formula names.
#include "vl_CCaseDataNamespace.h"

#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCategorizationList.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_CComplexThing.h"
#include "vl_CThingNotification.h"
#include "vl_UFormulaMachine.h"
#include "vl_UNamedIcons.h"
#include "vl_UStdColors.h"

#include "qel_UStringLists.h"
#include "qel_UTextUtilities.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kCaseIndexWord = "caseIndex";

const qel_CString& LocalizedCaseIndexWord()
{
    static const qel_CString word = qel_CStringListItem(kTrueFalseWordList, 3).GetString();
    return word;
}

qel_CColor CaseDataColor(const qel_CColor& colour)
{
    return vl_CGlobalNamespace::GetUseColor() ? colour : qel_CColor();
}

// The number of the current case.
class CCaseIndex : public vl_CNamespace::CIdentifier {
public:
    explicit CCaseIndex(std::string_view name) : CIdentifier(nullptr, name, false) {}
    qel_CString GetInternalName() const override { return qel_CString(kCaseIndexWord); }
    qel_CString GetDisplayName() const override
    {
        const qel_CString& word = LocalizedCaseIndexWord();
        return word.empty() ? qel_CString(kCaseIndexWord) : word;
    }
    bool NeedsCase() const override { return true; }
    void Evaluate(int32_t caseIndex, vl_SStackElement& result) override
    {
        InitResultNumber(result, static_cast<double>(caseIndex) + 1);
    }
    qel_CColor GetColor() const override { return CaseDataColor(vl_UStdColors::GetRedColor()); }
};

// The values of a block read, taken from buffers kept for them: a read nested in another
// (a formula column computed while its values are read) takes the next buffer. The values
// are moved out after each read, so the buffers hold nothing between reads.
class StReadBuffer {
public:
    explicit StReadBuffer(int32_t count) : mIndex(sBuffersInUse)
    {
        if (count > kBufferCases) {
            mOwn.resize(static_cast<size_t>(count));
            mValues = mOwn.data();
            return;
        }
        if (sBuffers.size() <= mIndex)
            sBuffers.push_back(std::make_unique<vl_CDataElement[]>(kBufferCases));
        mValues = sBuffers[mIndex].get();
        ++sBuffersInUse;
        mCounted = true;
    }
    ~StReadBuffer()
    {
        if (mCounted)
            --sBuffersInUse;
    }
    StReadBuffer(const StReadBuffer&) = delete;
    StReadBuffer& operator=(const StReadBuffer&) = delete;

    vl_CDataElement* Get() { return mValues; }

private:
    static constexpr int32_t kBufferCases = vl_UFormulaMachine::kMaxBlockCases;
    static inline std::vector<std::unique_ptr<vl_CDataElement[]>> sBuffers;
    static inline size_t sBuffersInUse = 0;

    size_t mIndex;
    bool mCounted = false;
    vl_CDataElement* mValues = nullptr;
    std::vector<vl_CDataElement> mOwn;
};

// An attribute bound by reference: a case attribute of the node or an attribute of its
// thing. While it is evaluated for a case, that case is recorded, so that a formula reaching
// the same attribute for the same case gives the circular-reference error value instead of
// recursing.
class CAttribute : public vl_CNamespace::CIdentifier {
public:
    CAttribute(std::string_view name, const vl_CAttributeReference& reference)
        : CIdentifier(reference.GetAttribute()->GetOwner(), name, false), mReference(reference)
    {
    }
    qel_CString GetInternalName() const override
    {
        return IsPresent() ? mReference.GetAttribute()->GetLookupName() : GetName();
    }
    qel_CString GetDisplayName() const override
    {
        return IsPresent() ? mReference.GetAttribute()->GetName() : GetName();
    }
    bool IsSameBinding(const CIdentifier& other) const override
    {
        return typeid(*this) == typeid(other) && static_cast<const CAttribute&>(other).mReference == mReference;
    }
    bool IsEvaluatingCase(int32_t caseIndex) const override
    {
        return mEvaluatingCase == caseIndex
               || (caseIndex >= mEvaluatingFirst && caseIndex - mEvaluatingFirst < mEvaluatingCount);
    }
    void Evaluate(int32_t caseIndex, vl_SStackElement& result) final
    {
        if (IsEvaluatingCase(caseIndex)) {
            InitResultNumber(result, kNaN9);
            return;
        }
        StEvaluating evaluating(mEvaluatingCase, caseIndex);
        result.mCategories = nullptr;
        Deliver(caseIndex, result);
    }
    // The whole block is recorded as being evaluated while it is delivered; a block that
    // meets an evaluation under way goes case by case, so that exactly the cases under way
    // give the circular-reference value.
    void EvaluateBlock(int32_t firstCase, int32_t count, vl_SStackElement* results) final
    {
        if (mEvaluatingCount > 0 || mEvaluatingCase != kNoCase) {
            CIdentifier::EvaluateBlock(firstCase, count, results);
            return;
        }
        StEvaluatingBlock evaluating(*this, firstCase, count);
        for (int32_t k = 0; k < count; ++k)
            results[k].mCategories = nullptr;
        DeliverBlock(firstCase, count, results);
    }
    // Under the same record as EvaluateBlock; a block meeting an evaluation under way
    // takes the cells.
    bool EvaluatePlainBlock(int32_t firstCase, int32_t count, double* numbers) final
    {
        if (mEvaluatingCount > 0 || mEvaluatingCase != kNoCase)
            return false;
        StEvaluatingBlock evaluating(*this, firstCase, count);
        return DeliverPlainBlock(firstCase, count, numbers);
    }
    // The same for the values in place.
    const double* ViewPlainBlock(int32_t firstCase, int32_t count) final
    {
        if (mEvaluatingCount > 0 || mEvaluatingCase != kNoCase)
            return nullptr;
        StEvaluatingBlock evaluating(*this, firstCase, count);
        return DeliverPlainView(firstCase, count);
    }

    const vl_CAttributeReference& GetReference() const { return mReference; }
    // The holder ended: the identifier delivers nothing until rebinding replaces it.
    virtual void Forget() = 0;

protected:
    virtual void Deliver(int32_t caseIndex, vl_SStackElement& result) = 0;
    // Deliver for each case of the block here.
    virtual void DeliverBlock(int32_t firstCase, int32_t count, vl_SStackElement* results)
    {
        for (int32_t k = 0; k < count; ++k)
            Deliver(firstCase + k, results[k]);
    }
    // DeliverBlock's values as doubles when all are plain numbers without categories;
    // false (none here) sends the caller to DeliverBlock.
    virtual bool DeliverPlainBlock(int32_t /*firstCase*/, int32_t /*count*/, double* /*numbers*/) { return false; }
    // DeliverPlainBlock's values in place; null (here) sends the caller to
    // DeliverPlainBlock.
    virtual const double* DeliverPlainView(int32_t /*firstCase*/, int32_t /*count*/) { return nullptr; }

    vl_CAttributeReference mReference;

private:
    static constexpr int32_t kNoCase = -2;

    class StEvaluatingBlock {
    public:
        StEvaluatingBlock(CAttribute& attribute, int32_t first, int32_t count) : mAttribute(attribute)
        {
            mAttribute.mEvaluatingFirst = first;
            mAttribute.mEvaluatingCount = count;
        }
        ~StEvaluatingBlock()
        {
            mAttribute.mEvaluatingFirst = 0;
            mAttribute.mEvaluatingCount = 0;
        }
        StEvaluatingBlock(const StEvaluatingBlock&) = delete;
        StEvaluatingBlock& operator=(const StEvaluatingBlock&) = delete;

    private:
        CAttribute& mAttribute;
    };

    // Records the case for the scope and puts the previous one back, also on failure.
    class StEvaluating {
    public:
        StEvaluating(int32_t& slot, int32_t caseIndex) : mSlot(slot), mPrevious(slot) { mSlot = caseIndex; }
        ~StEvaluating() { mSlot = mPrevious; }
        StEvaluating(const StEvaluating&) = delete;
        StEvaluating& operator=(const StEvaluating&) = delete;

    private:
        int32_t& mSlot;
        int32_t mPrevious;
    };

    bool IsPresent() const
    {
        return mReference.IsBound() && mReference.GetOwnerList()->ContainsReference(mReference);
    }

    int32_t mEvaluatingCase = kNoCase;
    // The block being delivered (none while the count is 0).
    int32_t mEvaluatingFirst = 0;
    int32_t mEvaluatingCount = 0;
};

// A case attribute of the node: its value for the case (empty when the cases do not hold
// the attribute), with the attribute's categories in the pointer word.
class CCaseAttribute final : public CAttribute {
public:
    CCaseAttribute(std::string_view name, const vl_CAttributeReference& reference, vl_CCaseDataNode& node)
        : CAttribute(name, reference), mNode(&node)
    {
    }
    bool NeedsCase() const override { return true; }
    qel_CColor GetColor() const override { return CaseDataColor(vl_UStdColors::GetAttributeColor()); }
    void Forget() override { mNode = nullptr; }

private:
    void Deliver(int32_t caseIndex, vl_SStackElement& result) override
    {
        result.mValue.Clear();
        // The ownership test also keeps an attribute removed a moment ago (before the
        // rebinding that 'Tarm' starts) from being read.
        if (mNode == nullptr || !mNode->HasCaseAttribute(mReference) || !mNode->IsValidCaseIndex(caseIndex))
            return;
        mNode->GetValue(caseIndex, mReference, result.mValue, kUnitModeAsStored);
        vl_CCategoryReference categories;
        mNode->GetAttributeCategorization(mReference, categories);
        if (categories.IsValid())
            result.mCategories = categories.GetCategorization();
    }
    // One ownership test and one read of the node for the block, when every case of it is
    // a case of the node.
    void DeliverBlock(int32_t firstCase, int32_t count, vl_SStackElement* results) override
    {
        if (mNode == nullptr || !mNode->HasCaseAttribute(mReference) || count <= 0
            || !mNode->IsValidCaseIndex(firstCase) || !mNode->IsValidCaseIndex(firstCase + count - 1)) {
            CAttribute::DeliverBlock(firstCase, count, results);
            return;
        }
        StReadBuffer buffer(count);
        vl_CDataElement* values = buffer.Get();
        mNode->ReadValues(firstCase, count, mReference, values, kUnitModeAsStored);
        vl_CCategoryReference categories;
        mNode->GetAttributeCategorization(mReference, categories);
        const void* categorization = categories.IsValid() ? categories.GetCategorization() : nullptr;
        for (int32_t k = 0; k < count; ++k) {
            results[k].mValue = std::move(values[k]);
            results[k].mCategories = categorization;
        }
    }
    // The one read of the node as numbers, for an attribute without categories.
    bool DeliverPlainBlock(int32_t firstCase, int32_t count, double* numbers) override
    {
        return MayDeliverPlain(firstCase, count) && mNode->ReadPlainNumbers(firstCase, count, mReference, numbers);
    }
    const double* DeliverPlainView(int32_t firstCase, int32_t count) override
    {
        return MayDeliverPlain(firstCase, count) ? mNode->ViewPlainNumbers(firstCase, count, mReference) : nullptr;
    }
    // Whether the node's cases hold the range and the attribute is a case attribute
    // without categories: the ones whose values may come as plain numbers.
    bool MayDeliverPlain(int32_t firstCase, int32_t count) const
    {
        if (mNode == nullptr || !mNode->HasCaseAttribute(mReference) || count <= 0
            || !mNode->IsValidCaseIndex(firstCase) || !mNode->IsValidCaseIndex(firstCase + count - 1))
            return false;
        vl_CCategoryReference categories;
        mNode->GetAttributeCategorization(mReference, categories);
        return !categories.IsValid();
    }

    vl_CCaseDataNode* mNode;
};

// An attribute of the collection's thing (a value or a formula of the collection as a
// whole); the unrecognized-name error value once the thing no longer has it.
class CThingAttribute final : public CAttribute {
public:
    CThingAttribute(std::string_view name, const vl_CAttributeReference& reference, vl_CThing& holder)
        : CAttribute(name, reference), mHolder(&holder)
    {
    }
    qel_CColor GetColor() const override { return CaseDataColor(vl_UStdColors::GetThingAttributeColor()); }
    void Forget() override { mHolder = nullptr; }
    const vl_CThing* GetHolder() const { return mHolder; }

private:
    void Deliver(int32_t /*caseIndex*/, vl_SStackElement& result) override
    {
        if (mHolder == nullptr || !mHolder->OwnsAttribute(mReference)) {
            InitResultNumber(result, kNaN1);
            return;
        }
        mHolder->GetValue(mReference, result.mValue);
    }

    vl_CThing* mHolder;
};

// One of the program's named icons.
class CNamedIcon final : public vl_CNamespace::CIdentifier {
public:
    CNamedIcon(std::string_view name, int32_t id) : CIdentifier(nullptr, name, false), mID(id) {}
    qel_CString GetInternalName() const override { return vl_UNamedIcons::GetIconName(mID, true); }
    qel_CString GetDisplayName() const override { return vl_UNamedIcons::GetIconName(mID, false); }
    void Evaluate(int32_t /*caseIndex*/, vl_SStackElement& result) override
    {
        result.mCategories = nullptr;
        if (!vl_UNamedIcons::MakeIconValue(mID, result.mValue))
            InitResultNumber(result, kGeneralEvaluationError);
    }
    qel_CColor GetColor() const override { return CaseDataColor(vl_UStdColors::GetNamedIconColor()); }

private:
    int32_t mID;
};

constexpr qel_FourCC kCaseDataCodes[] = {kNotifyNotifierDying,  kNotifySourceAttached, kNotifySourceDetached,
                                         kNotifySourcesChanged, kNotifyCasesInserted,  kNotifyCasesRemoved,
                                         kNotifyAttributeAdded, kNotifyAttributeRemoved, kNotifyAttributeRenamed,
                                         kNotifyAllCleared};
constexpr qel_FourCC kThingCodes[] = {kNotifyNotifierDying, kNotifyAttributeAdded, kNotifyAttributeRemoved,
                                      kNotifyAttributeRenamed};

} // namespace

vl_CCaseDataNamespace::vl_CCaseDataNamespace(void* owner, vl_CCaseDataNode* node)
    : vl_CGlobalNamespace(owner), mNode(node)
{
    ListenToCaseData();
}

vl_CCaseDataNamespace::vl_CCaseDataNamespace(const vl_CCaseDataNamespace& other)
    : vl_CGlobalNamespace(other), mNode(other.mNode)
{
    ListenToCaseData();
}

vl_CCaseDataNamespace::~vl_CCaseDataNamespace() = default;

void vl_CCaseDataNamespace::ListenToCaseData()
{
    if (mNode == nullptr)
        return;
    for (const qel_FourCC code : kCaseDataCodes)
        ListenTo(mNode->AsNotifier(), code);
    mThing = mNode->GetConstThing();
    for (const qel_FourCC code : kThingCodes)
        ListenTo(mThing, code);
}

int32_t vl_CCaseDataNamespace::GetCaseCount() const { return mNode ? mNode->GetCaseCount() : 0; }

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CCaseDataNamespace::ResolveLocal(std::string_view name)
{
    if (auto identifier = ResolveCaseIndex(name))
        return identifier;
    if (auto identifier = ResolveCaseAttribute(name))
        return identifier;
    return ResolveThingAttribute(name);
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CCaseDataNamespace::ResolveGlobal(std::string_view name)
{
    if (auto identifier = ResolveGlobalValue(name))
        return identifier;
    return ResolveNamedIcon(name);
}

namespace {

// Binds found to the owner's attribute for the name; false when none is bound. A listed
// name is stored text: the attribute's lookup name, byte for byte, at any depth. Every
// attribute takes part, not only the built-in ones: formulas name the user's attributes
// this way too. Any other name goes through the owner's own search, at any depth.
bool FindNamedAttribute(const vl_MAttributeOwner& owner, std::string_view name, bool listed,
                        vl_CAttributeReference& found)
{
    const qel_CString text(name);
    if (listed) {
        std::unique_ptr<vl_CAttributeIterator> iterator = owner.NewAttributeIterator();
        if (!iterator || !vl_UAttributeSearch::FindAttributeRecursive(*iterator, text, found, false))
            return false;
    } else if (!owner.FindAttribute(text, found, true)) {
        return false;
    }
    return found.IsBound();
}

} // namespace

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CCaseDataNamespace::ResolveThingAttribute(std::string_view name)
{
    if (mNode == nullptr || mThing == nullptr)
        return nullptr;
    vl_CAttributeReference found;
    if (!FindNamedAttribute(*mThing, name, IsListedName(name), found))
        return nullptr;
    return std::make_unique<CThingAttribute>(name, found, *mThing);
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CCaseDataNamespace::ResolveNamedIcon(std::string_view name)
{
    int32_t id = 0;
    if (!vl_UNamedIcons::FindIconByName(name, IsListedName(name), id))
        return nullptr;
    return std::make_unique<CNamedIcon>(name, id);
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CCaseDataNamespace::ResolveCaseIndex(std::string_view name)
{
    bool matches = false;
    if (IsListedName(name)) {
        matches = qel_UTextUtilities::StringEqualNoCase(name, kCaseIndexWord);
    } else {
        const qel_CString& word = LocalizedCaseIndexWord();
        matches = qel_UTextUtilities::StringEqualNoCase(name, word.empty() ? qel_CString(kCaseIndexWord) : word);
    }
    return matches ? std::make_unique<CCaseIndex>(name) : nullptr;
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CCaseDataNamespace::ResolveCaseAttribute(std::string_view name)
{
    if (mNode == nullptr)
        return nullptr;
    vl_CAttributeReference found;
    if (!FindNamedAttribute(*mNode, name, IsListedName(name), found)
        || found.GetAttribute()->GetSubAttributes() != nullptr)
        return nullptr;
    return std::make_unique<CCaseAttribute>(name, found, *mNode);
}

bool vl_CCaseDataNamespace::UsesCaseIndex() const
{
    for (int32_t i = 0; i < GetIdentifierCount(); ++i)
        if (dynamic_cast<const CCaseIndex*>(GetIdentifierAt(i)) != nullptr)
            return true;
    return false;
}

void vl_CCaseDataNamespace::RenameAttributes(const vl_CAttributeReference& attribute)
{
    {
        qel_CChangeBatchScope batch(this);
        for (int32_t i = 0; i < GetIdentifierCount(); ++i) {
            auto* entry = dynamic_cast<CAttribute*>(GetIdentifierAt(i));
            if (entry == nullptr || !entry->GetReference().IsBound() || !(entry->GetReference() == attribute))
                continue;
            const qel_CString newName = entry->GetReference().GetAttribute()->GetName();
            const qel_CString oldName = entry->GetName();
            if (newName == oldName)
                continue;
            vl_CNamespaceNotification rename(oldName, newName);
            Broadcast(rename);
            entry->SetName(newName);
        }
    }
    RebindAndAnnounce();
}

void vl_CCaseDataNamespace::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    const qel_MNotifier* sender = notification.GetSender();
    if (mThing != nullptr && sender == mThing) {
        ReceiveFromThing(notification);
        return;
    }
    const bool fromNode = mNode != nullptr && sender == mNode->AsNotifier();
    if (!fromNode) {
        vl_CGlobalNamespace::ReceiveNotification(notification);
        return;
    }
    switch (code) {
    case kNotifyAllCleared:
    case kNotifySourcesChanged:
    case kNotifySourceAttached:
    case kNotifySourceDetached:
    case kNotifyAttributeAdded:
    case kNotifyAttributeRemoved:
        RebindAndAnnounce();
        break;
    case kNotifyCasesInserted:
    case kNotifyCasesRemoved:
        // The values of caseIndex shift even when no binding changes.
        if (!RebindAndAnnounce() && UsesCaseIndex())
            Notify(kNotifyNamespaceChanged);
        break;
    case kNotifyAttributeRenamed:
        if (const auto* change = dynamic_cast<const vl_CThingNotification*>(&notification))
            RenameAttributes(change->GetAttribute());
        break;
    case kNotifyNotifierDying:
        // The thing belongs to the node: both go.
        ForgetThing();
        for (int32_t i = 0; i < GetIdentifierCount(); ++i)
            if (auto* entry = dynamic_cast<CCaseAttribute*>(GetIdentifierAt(i)))
                entry->Forget();
        mNode = nullptr;
        RebindAndAnnounce();
        break;
    default:
        break;
    }
}

void vl_CCaseDataNamespace::ReceiveFromThing(qel_CNotification& notification)
{
    switch (notification.GetCode()) {
    case kNotifyAttributeAdded:
    case kNotifyAttributeRemoved:
        RebindAndAnnounce();
        break;
    case kNotifyAttributeRenamed:
        if (const auto* change = dynamic_cast<const vl_CThingNotification*>(&notification))
            RenameAttributes(change->GetAttribute());
        break;
    case kNotifyNotifierDying:
        ForgetThing();
        RebindAndAnnounce();
        break;
    default:
        break;
    }
}

void vl_CCaseDataNamespace::ForgetThing()
{
    if (mThing == nullptr)
        return;
    for (int32_t i = 0; i < GetIdentifierCount(); ++i)
        if (auto* entry = dynamic_cast<CThingAttribute*>(GetIdentifierAt(i)))
            entry->Forget();
    StopListening(mThing);
    mThing = nullptr;
}
