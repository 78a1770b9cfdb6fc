/*
 * Keeps the text of one category name in step with the operand that stores it, and offers the
 * engine's category names as choices. UpdateText pulls the operand's string into the nugget and
 * ApplyText pushes the nugget's text back; the operand's value-changed notice then makes the
 * nugget pull again and tell its own listeners. The engine and the category operand are borrowed,
 * so both are watched for their dying notice and the pointer is dropped when it comes. The state
 * class at the end saves the values of both operands and puts them back.
 */
#include "vl_CCategoryChoiceNugget.h"

#include "qel_UStringLists.h"
#include "qel_UTextUtilities.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_UResourceIDs.h"

#include <algorithm>

namespace {

constexpr int16_t kTestWordsList = vl_UResourceIDs::kHypothesisWordsList;
constexpr int32_t kCategoryWordItem = 15;

} // namespace

const qel_MStreamable::CClassNode& vl_CCategoryChoiceNugget::ClassNode()
{
    return qel_LStreamableClass<vl_CCategoryChoiceNugget, vl_COperandChoiceNugget>::Instance();
}

vl_CCategoryChoiceNugget::vl_CCategoryChoiceNugget() : vl_CCategoryChoiceNugget(nullptr, nullptr) {}

vl_CCategoryChoiceNugget::vl_CCategoryChoiceNugget(vl_CNominalAnalysisEngine* engine, vl_COperand* categoryOperand)
    : mIndexOperand(std::make_unique<vl_COperand>("categoryIndex", "categoryIndex", 0, 0, true)), mEngine(engine),
      mCategoryOperand(categoryOperand)
{
    AttachOperand(mIndexOperand.get(), true);
    // Either pointer may be null, as the default constructor passes two nulls; listening is set up
    // just for what exists.
    if (mEngine != nullptr)
        ListenTo(mEngine, kNotifyNotifierDying);
    if (mCategoryOperand != nullptr) {
        ListenTo(mCategoryOperand, kNotifyNotifierDying);
        ListenTo(mCategoryOperand, kNotifyValueChanged);
    }
    UpdateText();
}

vl_CCategoryChoiceNugget::~vl_CCategoryChoiceNugget()
{
    // The index operand is ours: its dying notice must not turn this text into "<deleted>".
    StopListening(mIndexOperand.get());
}

bool vl_CCategoryChoiceNugget::HasLiveCategories() const
{
    // The tests run from the outside in: the category count is asked for after the engine is known
    // to have data and an active node. An active attribute with 0 categories counts as not live.
    return mEngine != nullptr && mEngine->GetCaseDataNode() != nullptr && mEngine->HasActiveNode() &&
           mEngine->GetCategoryCount() > 0;
}

void vl_CCategoryChoiceNugget::UpdateText()
{
    // Without an operand the nugget keeps the text it has; it is not emptied.
    if (mCategoryOperand == nullptr)
        return;
    qel_CString text;
    mCategoryOperand->GetValueString(text);
    // The default word needs both conditions: an empty name while an attribute is active stays
    // empty. The operand is set silently because its value-changed notice would lead through
    // ReceiveNotification straight back into this method.
    if (text.empty() && (mEngine == nullptr || !mEngine->HasActiveNode())) {
        qel_CStringListReader reader = OpenStringListReader(kTestWordsList);
        TryReadStringListItem(reader, kCategoryWordItem, text);
        mCategoryOperand->SetStringValueSilently(text);
    }
    SetText(text);
}

void vl_CCategoryChoiceNugget::ApplyText()
{
    if (mCategoryOperand != nullptr)
        mCategoryOperand->SetStringValue(GetText());
}

void vl_CCategoryChoiceNugget::GetChoices(std::vector<qel_CString>& choices) const
{
    if (mEngine == nullptr)
        return;
    // The loop runs at least once, so with a count of 0 the engine is still asked for the name at
    // index 0.
    const int32_t count = std::max(mEngine->GetCategoryCount(), 1);
    for (int32_t i = 0; i < count; ++i) {
        qel_CString name;
        mEngine->GetCategoryName(i, name);
        choices.push_back(name);
    }
    if (mCategoryOperand == nullptr)
        return;
    qel_CString current;
    mCategoryOperand->GetValueString(current);
    // The names come in the engine's order, which is this order unless a categorization
    // reorders them; the search then still finds a place, as the pop-up has always done.
    const auto place = std::lower_bound(choices.begin(), choices.end(), current,
                                        [](const qel_CString& a, const qel_CString& b) {
                                            return qel_UTextUtilities::StringLessNumericAware(a, b);
                                        });
    // The place found is the first name not less than the current one. If the current name is not
    // less than that name either, the two are equal in this order and nothing is added. With "a"
    // and "c" offered, "b" goes in before "c", while "C" counts as already there.
    if (place != choices.end() && !qel_UTextUtilities::StringLessNumericAware(current, *place))
        return;
    choices.insert(place, current);
}

std::unique_ptr<qel_CNuggetState> vl_CCategoryChoiceNugget::CreateState() const
{
    // Callers must expect null here: without a category operand there is nothing worth saving.
    if (mCategoryOperand == nullptr)
        return nullptr;
    return std::make_unique<vl_CCategoryChoiceNuggetState>(this);
}

void vl_CCategoryChoiceNugget::ReceiveNotification(qel_CNotification& notification)
{
    const qel_MNotifier* sender = notification.GetSender();
    // The cast to the notifier base makes both sides the same kind of pointer before the addresses
    // are compared. Notices from the engine end here whatever their code; the base class does not
    // see them.
    if (mEngine != nullptr && sender == static_cast<const qel_MNotifier*>(mEngine)) {
        if (notification.GetCode() == kNotifyNotifierDying)
            mEngine = nullptr;
        return;
    }
    if (mCategoryOperand != nullptr && sender == static_cast<const qel_MNotifier*>(mCategoryOperand)) {
        if (notification.GetCode() == kNotifyNotifierDying) {
            mCategoryOperand = nullptr;
            return;
        }
        // The text is refreshed before the two notices go out, so a listener that reads the nugget
        // in response gets the new name.
        UpdateText();
        Notify(kNuggetValueChanged);
        Notify(kNuggetDisplayChanged);
        return;
    }
    vl_COperandChoiceNugget::ReceiveNotification(notification);
}

// Both values are kept: a pick with live categories changes the category operand's name,
// so restoring the index alone would undo nothing the user sees.
struct vl_CCategoryChoiceNuggetState::SImpl {
    const vl_CCategoryChoiceNugget* nugget = nullptr;
    vl_CAttributeValue index;
    vl_CAttributeValue category;
};

vl_CCategoryChoiceNuggetState::vl_CCategoryChoiceNuggetState(const vl_CCategoryChoiceNugget* nugget)
    : mImpl(std::make_unique<SImpl>())
{
    mImpl->nugget = nugget;
    if (nugget->GetOperand() != nullptr)
        mImpl->index = nugget->GetOperand()->GetValue();
    if (nugget->GetCategoryOperand() != nullptr)
        mImpl->category = nugget->GetCategoryOperand()->GetValue();
}

vl_CCategoryChoiceNuggetState::~vl_CCategoryChoiceNuggetState() = default;

void vl_CCategoryChoiceNuggetState::Restore()
{
    const vl_CCategoryChoiceNugget* nugget = mImpl->nugget;
    if (nugget == nullptr)
        return;
    // The index goes back just while categories are live at this moment, whatever was true when
    // the state was made. The category is written last, so the saved name stands whatever setting
    // the index has set off.
    if (nugget->HasLiveCategories() && nugget->GetOperand() != nullptr)
        nugget->GetOperand()->SetValue(mImpl->index);
    if (nugget->GetCategoryOperand() != nullptr)
        nugget->GetCategoryOperand()->SetValue(mImpl->category);
}

void vl_CCategoryChoiceNuggetState::SetNugget(qel_CTextNugget* nugget)
{
    // A nugget of another kind becomes null through the cast, and Restore then does nothing.
    mImpl->nugget = dynamic_cast<const vl_CCategoryChoiceNugget*>(nugget);
}
