/*
 * Runs the life of a statistical test between a data node, an analysis engine, a list of named
 * operands and two texts. Changes reported by the node or by a watched operand arrive in
 * ReceiveNotification and lead to Recompute, at once or when the open batch ends; Recompute calls
 * Compute and then has the node announce new values. The texts are built only when asked for and
 * emptied when attributes or the reason for being incomplete change. An engine must be installed
 * after construction before attributes can be held, and nothing is computed until a node is set.
 */
#include "vl_CStatTest.h"

#include "qel_CFlagScope.h"
#include "qel_CTableControlText.h"
#include "qel_CTextNugget.h"
#include "qel_CTextResource.h"
#include "qel_UFormatProperties.h"
#include "vl_CFormulaValueNugget.h"
#include "vl_COperandChoiceNugget.h"
#include "vl_COperandNugget.h"
#include "vl_CPValueNugget.h"
#include "vl_CTextTemplate.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAttributeReference.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"

#include <array>
#include <set>
#include <utility>
#include <vector>

namespace {

// The position in this table is the operand's index, so the order must match the index constants
// of vl_UStatOperandNames: index 0 is "df" and index 2 is "pValue". A surplus name fails to
// compile, but a lacking one leaves an empty name at the end.
constexpr std::array<std::string_view, vl_UStatOperandNames::kCount> kOperandNames = {
    "df", "chiSquareValue", "pValue", "attribute", "attribute1", "attribute2", "columnAttribute",
    "rowAttribute", "sampleCount", "count1", "count2", "sampleMean", "mean1", "mean2", "differenceOfMeans",
    "sampleStdDev", "stdDev1", "stdDev2", "stdError", "stdError1", "stdError2", "pooledStdDev",
    "lowerConfidenceBound", "upperConfidenceBound", "confidenceWidth", "category", "category1", "category2",
    "sampleProportion", "lower", "upper", "shadeLower", "shadeUpper", "tValue", "choice", "confidence",
    "nullMean", "nullProp", "whichStat", "statValue", "group", "response", "df_treatments", "df_error",
    "df_total", "ss_treatments", "ss_error", "ss_total", "ms_treatments", "ms_error", "F", "slope", "seSlope",
    "intercept", "correlationCoefficient", "correlationCoefficientSquared", "slopeConfidenceLevel",
    "slopeHalfWidth", "independentValue", "predictedValue", "predictedValueConfidenceLevel",
    "predictedValueHalfWidth", "countInCategory", "categoryIndex", "usingNormal", "numCategories",
    "numCategories1", "numCategories2", "cat1Name", "cat2Name", "cat1Index", "cat2Index", "sample1Proportion",
    "sample2Proportion", "countInCategory1", "countInCategory2", "warning", "poolingChoice",
    "likelihoodChoice", "RSquared", "adjustedRSquared", "stdErrorOfEstimate"};

// Codes a test reacts to on its node.
constexpr qel_FourCC kNodeCodes[] = {
    kNotifyChangeBatchBegins, kNotifyChangeBatchEnds, kNotifyTestAttributeRemoved, kNotifyTestAttributeAssigned,
    kNotifyTestAttributeNameChanged, qel_FourChar("Csin"), qel_FourChar("Csrm"), qel_FourChar("Csch"),
    qel_FourChar("Ccin"), qel_FourChar("Ccrm"), qel_FourChar("Ccvl"), qel_FourChar("Cacr")};

// The text of a new operand: its cell holds the value, both names come from the table.
std::unique_ptr<vl_COperand> NewOperand(int32_t index, const vl_CDataElement& value, int32_t sortGroup, bool flag)
{
    const std::string_view name = vl_UStatOperandNames::Get(index);
    return std::make_unique<vl_COperand>(name, name, value, sortGroup, flag);
}

} // namespace

std::string_view vl_UStatOperandNames::Get(int32_t index)
{
    // An index outside the table gives an empty name instead of reading past its end.
    return index >= 0 && index < kCount ? kOperandNames[static_cast<size_t>(index)] : std::string_view();
}

struct vl_CStatTest::SImpl {
    explicit SImpl(bool owns) : operands(owns) {}

    vl_MStatTestNode* node = nullptr;
    std::unique_ptr<qel_CTableControlText> verboseText = std::make_unique<qel_CTableControlText>();
    std::unique_ptr<qel_CTableControlText> terseText = std::make_unique<qel_CTableControlText>();
    // Null until InstallAnalysisEngine runs; the methods that reach for attributes check for that
    // and then do nothing or answer zero, false or an empty name.
    std::unique_ptr<vl_CAnalysisEngine> engine;
    int32_t incompleteReason = 0;
    // Set while a text is emptied to be rebuilt at once: no 'STxc' for it.
    bool clearingQuietly = false;
    vl_COperandList operands;
    // Codes to send once the batch has ended. Being a set, it holds a code once however often the
    // change occurred during the batch.
    std::set<uint32_t> postponedCodes;
    // A data change arrived during the batch, so the nuggets' editability has to be worked out
    // again at its end.
    bool pending = false;
    // True while Recompute runs; it keeps the end of a batch from starting another computation.
    bool computing = false;
    bool verbose = true;
    // Owned by the texts; emptied with them.
    std::vector<vl_COperandNugget*> registeredNuggets;
};

vl_CStatTest::vl_CStatTest(int32_t kind, bool ownsOperands)
    : mImpl(std::make_unique<SImpl>(ownsOperands)), mKind(kind)
{
}

// The explicit order matters: left to the reverse order of declaration, the operands would be
// destroyed before the engine, which was made with a pointer to this test.
vl_CStatTest::~vl_CStatTest()
{
    // The node is not touched: it may be gone already (its notifier then detached this
    // test), and the receiver base lets go of whatever it still listens to.
    mImpl->engine.reset();
    // The operands go before the texts whose nuggets may still point at them; the list
    // deletes them (and their formulas' namespaces, which listen to the list).
    mImpl->operands.Clear();
    mImpl->terseText.reset();
    mImpl->verboseText.reset();
}

void vl_CStatTest::InstallAnalysisEngine()
{
    std::unique_ptr<vl_CAnalysisEngine> engine = MakeAnalysisEngine();
    // Two owners cannot hold the same engine, so the pointers are equal only when both are null. A
    // new engine replaces the old one and has to be told the node, since SetCaseDataNode may have
    // run before it existed.
    if (engine.get() != mImpl->engine.get()) {
        mImpl->engine = std::move(engine);
        if (mImpl->node != nullptr)
            mImpl->engine->SetCaseDataNode(mImpl->node->GetCaseDataNode());
    }
}

vl_CAnalysisEngine* vl_CStatTest::GetAnalysisEngine() const
{
    return mImpl->engine.get();
}

std::unique_ptr<vl_CAnalysisEngine> vl_CStatTest::MakeAnalysisEngine()
{
    return std::make_unique<vl_CAnalysisEngine>(this);
}

void vl_CStatTest::SetCaseDataNode(vl_MStatTestNode* node)
{
    if (node != mImpl->node) {
        // The old node's notifier is let go first, so that a test moved to another node no longer
        // reacts to changes in the one it left.
        if (mImpl->node != nullptr)
            StopListening(&mImpl->node->GetNodeNotifier());
        mImpl->node = node;
        if (node != nullptr) {
            for (const qel_FourCC code : kNodeCodes)
                ListenTo(&node->GetNodeNotifier(), code);
        }
    }
    // Done even when the node is the one already held, so a repeated call still hands its case
    // data to the engine and brings the nuggets up to date.
    if (mImpl->engine != nullptr)
        mImpl->engine->SetCaseDataNode(node != nullptr ? node->GetCaseDataNode() : nullptr);
    UpdateNuggetEditability();
}

vl_MStatTestNode* vl_CStatTest::GetCaseDataNode() const
{
    return mImpl->node;
}

// Tells the codes that are passed on to the test's own receivers after recomputing. The other node
// codes that concern values, such as 'Ccvl', cause a recomputation but are not passed on.
bool vl_CStatTest::IsDataChangeCode(uint32_t code) const
{
    switch (code) {
    case qel_FourChar("Cacr"):
    case qel_FourChar("Csch"):
    case qel_FourChar("Csin"):
    case qel_FourChar("Csrm"):
    case kNotifyTestAttributeAssigned:
    case kNotifyTestAttributeRemoved:
        return true;
    default:
        return false;
    }
}

void vl_CStatTest::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (IsDataChangeCode(code)) {
        // In a batch the code is only remembered: several changes then cost one recomputation at
        // the end, and EndChangeBatch sends the codes after it.
        if (IsInChangeBatch()) {
            mImpl->pending = true;
            mImpl->postponedCodes.insert(code);
        } else {
            // The code goes out last, so that receivers which look at the operands in response
            // find the new results.
            UpdateNuggetEditability();
            Recompute();
            Notify(code);
        }
        return;
    }
    switch (code) {
    case qel_FourChar("CStC"):
    case qel_FourChar("Ccin"):
    case qel_FourChar("Ccrm"):
    case qel_FourChar("Ccvl"):
    case kNotifyValueChanged:
    case qel_FourChar("TBcc"):
        // Nothing needs remembering in a batch, because its end recomputes in any case. This also
        // stops a loop: Compute runs inside a batch, so the value changes of operands the test
        // listens to do not start a nested computation.
        if (!IsInChangeBatch())
            Recompute();
        break;
    case kNotifyChangeBatchBegins:
        BeginChangeBatch();
        break;
    case kNotifyChangeBatchEnds:
        EndChangeBatch();
        break;
    case kNotifyTestAttributeNameChanged:
        Notify(kNotifyTestAttributeNameChanged);
        break;
    default:
        break;
    }
}

void vl_CStatTest::BeginChangeBatch()
{
    // Batches do not nest: a second begin is ignored, so the first end closes the batch whoever
    // opened it. The texts' batches are opened along with the test's own.
    if (IsInChangeBatch())
        return;
    qel_MNotifier::BeginChangeBatch();
    if (!mImpl->verboseText->IsInChangeBatch())
        mImpl->verboseText->BeginChangeBatch();
    if (!mImpl->terseText->IsInChangeBatch())
        mImpl->terseText->BeginChangeBatch();
}

void vl_CStatTest::EndChangeBatch()
{
    if (!IsInChangeBatch())
        return;
    if (mImpl->pending)
        UpdateNuggetEditability();
    mImpl->pending = false;
    // Recomputes even when no data change was recorded, because value changes ignored during the
    // batch leave no trace. The batch is still open at this point, so codes raised by clearing the
    // texts are postponed too.
    if (!mImpl->computing)
        Recompute();
    if (mImpl->verboseText->IsInChangeBatch())
        mImpl->verboseText->EndChangeBatch();
    if (mImpl->terseText->IsInChangeBatch())
        mImpl->terseText->EndChangeBatch();
    qel_MNotifier::EndChangeBatch();
    // Each postponed code once, smallest first; a receiver may open a new batch and add
    // codes, so the set is read afresh after every post.
    while (!mImpl->postponedCodes.empty() && !IsInChangeBatch()) {
        const uint32_t code = *mImpl->postponedCodes.begin();
        mImpl->postponedCodes.erase(mImpl->postponedCodes.begin());
        Notify(code);
    }
}

vl_COperandList& vl_CStatTest::GetOperandList() const
{
    return mImpl->operands;
}

int32_t vl_CStatTest::GetOperandCount() const
{
    return mImpl->operands.GetCount();
}

vl_COperand* vl_CStatTest::FindOperand(std::string_view name) const
{
    return mImpl->operands.FindOperand(name);
}

void vl_CStatTest::SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t /*categorical*/,
                                int32_t index)
{
    if (mImpl->engine != nullptr) {
        // A role that takes one attribute uses place 0 whatever index is passed: index 3 for a
        // role of capacity 1 replaces the reference at 0. A role of larger capacity uses the index
        // as given.
        if (GetRoleCapacity(role) <= 1)
            mImpl->engine->SetAttribute(role, reference, 0);
        else
            mImpl->engine->SetAttribute(role, reference, index);
    }
    // The texts are emptied before the code is sent, so a receiver that asks for one gets it built
    // for the new attribute. No computation is started here; that is left to the caller or to a
    // later notification.
    ClearTexts();
    UpdateNuggetEditability();
    Notify(kNotifyTestAttributeAssigned);
}

void vl_CStatTest::RemoveAttribute(int32_t role, int32_t index)
{
    if (mImpl->engine != nullptr)
        mImpl->engine->SetAttribute(role, vl_CAttributeReference(), index);
    ClearTexts();
    UpdateNuggetEditability();
    Notify(kNotifyTestAttributeRemoved);
}

int32_t vl_CStatTest::GetRoleCapacity(int32_t role) const
{
    // Each valid role takes one attribute unless a test says otherwise; a role out of range has
    // capacity 0, which makes loops over its places run zero times.
    return role >= 0 && role < GetRoleCount() ? 1 : 0;
}

void vl_CStatTest::GetStatisticDensityFormula(qel_CString& formula) const
{
    formula.clear();
}

void vl_CStatTest::GetStatisticAxis(double& low, double& high) const
{
    low = -4.0;
    high = 4.0;
}

void vl_CStatTest::GetDensityAxis(double& low, double& high) const
{
    low = 0.0;
    high = 1.0;
}

void vl_CStatTest::GetStatisticAxisLabel(int16_t& list, int32_t& item) const
{
    list = 843;
    item = 4;
}

void vl_CStatTest::GetDensityAxisLabel(int16_t& list, int32_t& item) const
{
    list = 843;
    item = 5;
}

qel_FourCC vl_CStatTest::GetStatGraphClassID() const
{
    return qel_FourChar("SGnl");
}

void vl_CStatTest::WatchFormulaValues(qel_MReceiver& /*receiver*/) {}

int32_t vl_CStatTest::GetStoredIncompleteReason() const
{
    return mImpl->incompleteReason;
}

void vl_CStatTest::ClearIncompleteReason()
{
    mImpl->incompleteReason = 0;
}

void vl_CStatTest::NotifyTexts(uint32_t code)
{
    mImpl->verboseText->Notify(code);
    mImpl->terseText->Notify(code);
}

bool vl_CStatTest::HasData() const
{
    return mImpl->node != nullptr && mImpl->node->IsActive();
}

bool vl_CStatTest::UsesTypedValues() const
{
    // With an active node the values come from the data, so formulas do not count. Without one, a
    // single operand holding a formula is enough; an empty operand list answers false.
    if (HasData())
        return false;
    for (int32_t i = 0; i < mImpl->operands.GetCount(); ++i) {
        if (mImpl->operands.GetOperand(i)->HasFormula())
            return true;
    }
    return false;
}

int32_t vl_CStatTest::CountAssignedAttributes() const
{
    if (mImpl->engine == nullptr)
        return 0;
    int32_t count = 0;
    vl_CAttributeReference reference;
    for (int32_t role = 0; role < GetRoleCount(); ++role) {
        for (int32_t index = 0; index < GetRoleCapacity(role); ++index) {
            mImpl->engine->GetAttribute(role, reference, index);
            // Counts references that are not null, whether bound or not, while HasAttribute asks
            // for a bound one. The count can therefore be higher than the number of places for
            // which HasAttribute is true.
            if (!reference.IsNull())
                ++count;
        }
    }
    return count;
}

bool vl_CStatTest::HasAttribute(int32_t role, int32_t index) const
{
    if (mImpl->engine == nullptr)
        return false;
    vl_CAttributeReference reference;
    mImpl->engine->GetAttribute(role, reference, index);
    return reference.IsBound();
}

void vl_CStatTest::SetOperandToAttributeName(int32_t role, vl_COperand& operand)
{
    qel_CString name;
    if (mImpl->engine != nullptr && role < CountAssignedAttributes())
        mImpl->engine->GetAttributeName(role, name, 0);
    operand.SetStringValue(name);
}

void vl_CStatTest::ReevaluateFormulaValues()
{
    for (int32_t i = 0; i < mImpl->operands.GetCount(); ++i)
        mImpl->operands.GetOperand(i)->UpdateValue();
}

qel_CTableControlText& vl_CStatTest::GetVerboseText()
{
    BuildTextOnDemand(*mImpl->verboseText, true);
    return *mImpl->verboseText;
}

qel_CTableControlText& vl_CStatTest::GetTerseText()
{
    BuildTextOnDemand(*mImpl->terseText, false);
    return *mImpl->terseText;
}

void vl_CStatTest::RemoveAttributeReference(int32_t role, const vl_CAttributeReference& reference)
{
    if (mImpl->engine == nullptr)
        return;
    const int32_t count = mImpl->engine->GetAttributeCount(role);
    for (int32_t i = 0; i < count; ++i) {
        vl_CAttributeReference held;
        mImpl->engine->GetAttribute(role, held, i);
        // The match is by name and ends at the first hit. Returning at once matters, since the
        // count and index were taken before the removal.
        if (held.GetName() == reference.GetName()) {
            RemoveAttribute(role, i);
            return;
        }
    }
}

void vl_CStatTest::GetRoleLabel(int32_t /*role*/, int16_t& list, int32_t& item) const
{
    list = 843;
    item = 2;
}

void vl_CStatTest::GetRoleKindLabel(int32_t /*role*/, int16_t& list, int32_t& item) const
{
    list = 843;
    item = 11;
}

// Answers the text without building it, so it may be empty; GetVerboseText is the one that fills
// it.
qel_CTableControlText& vl_CStatTest::GetVerboseTextAsIs()
{
    return *mImpl->verboseText;
}

qel_CTableControlText& vl_CStatTest::GetTerseTextAsIs()
{
    return *mImpl->terseText;
}

void vl_CStatTest::AppendTextResource(qel_CTableControlText& text, int32_t textID)
{
    // A control text breaks lines only at line-break nuggets: each line of the resource is
    // a static nugget of its own, with a break nugget between two lines.
    const qel_CString all = qel_CTextResource(textID).GetText();
    // "a\nb" gives the text "a", a break and the text "b". A final newline is followed by one more
    // empty text, and an empty resource gives a single empty text without a break.
    size_t start = 0;
    for (;;) {
        const size_t end = all.find('\n', start);
        text.AppendStaticText(all.substr(start, end == qel_CString::npos ? qel_CString::npos : end - start));
        if (end == qel_CString::npos)
            break;
        text.AppendNugget(std::make_unique<qel_CNewLineNugget>());
        start = end + 1;
    }
}

// Fills the text if it is empty, with a hint when the test is incomplete and with the full wording
// otherwise. A text already built is kept, except for a hint whose reason has changed: then both
// texts are emptied, because they share the one stored reason.
void vl_CStatTest::BuildTextOnDemand(qel_CTableControlText& text, bool verbose)
{
    if (!text.IsEmpty()) {
        // A hint stays only while the reason for it does (a node may go inactive unheard).
        if (mImpl->incompleteReason == 0 || GetIncompleteReason() == mImpl->incompleteReason)
            return;
        // Whoever asks gets the text rebuilt below; the other text is asked for afresh.
        qel_CFlagScope quiet(mImpl->clearingQuietly);
        ClearTexts();
    }
    // Stored before anything is built, because Recompute compares against it when data is present.
    // With an outdated reason, the recomputation at the end of the batch below would empty the
    // text just built.
    mImpl->incompleteReason = GetIncompleteReason();
    if (mImpl->incompleteReason != 0) {
        const int32_t hint = GetHintTextID();
        // A hint id of 0 or less stands for no hint, and the template is then filled from an empty
        // string.
        vl_CTextTemplate filled(hint > 0 ? GetTemplateText(hint) : qel_CString(), text);
        return;
    }
    // Gathers the changes made while building. When this batch ends outside a computation,
    // EndChangeBatch calls Recompute, so asking for a text can itself compute.
    qel_CChangeBatchScope batch(this);
    if (verbose)
        BuildVerboseText();
    else
        BuildTerseText();
    UpdateNuggetEditability();
}

bool vl_CStatTest::IsVerbose() const
{
    return mImpl->verbose;
}

void vl_CStatTest::SetVerbose(bool verbose)
{
    if (verbose == mImpl->verbose)
        return;
    // The choice is stored before the hook and the notification, so both see the new value. The
    // texts are left alone, since each is built separately and can exist beside the other.
    mImpl->verbose = verbose;
    VerboseChanged();
    Notify(kNotifyTestVerboseChanged);
}

void vl_CStatTest::ResetTexts()
{
    ClearTexts();
}

void vl_CStatTest::ClearTexts()
{
    // The list holds plain pointers to nuggets the texts own, so it is emptied before they are
    // deleted; otherwise the next lock or unlock would use dead pointers.
    mImpl->registeredNuggets.clear();
    // Taken before the removal, because afterwards both texts are empty. If neither held anything,
    // no view has to ask again and no code is sent.
    const bool held = !mImpl->verboseText->IsEmpty() || !mImpl->terseText->IsEmpty();
    mImpl->verboseText->RemoveAllNuggets();
    mImpl->terseText->RemoveAllNuggets();
    if (!held || mImpl->clearingQuietly)
        return;
    // A view that shows a text must ask for it again, which builds it; inside a batch (a
    // read, a recomputation) that waits until the operands are complete.
    if (IsInChangeBatch())
        mImpl->postponedCodes.insert(kNotifyTestTextsCleared);
    else
        Notify(kNotifyTestTextsCleared);
}

// Registered nuggets are read-only while the node supplies data and editable otherwise. This
// overrides the state a nugget was made with, so one that must keep its own state has to stay
// unregistered.
void vl_CStatTest::UpdateNuggetEditability()
{
    if (HasData())
        LockNuggets();
    else
        UnlockNuggets();
}

void vl_CStatTest::LockNuggets()
{
    for (vl_COperandNugget* nugget : mImpl->registeredNuggets)
        nugget->MakeReadOnly();
}

void vl_CStatTest::UnlockNuggets()
{
    for (vl_COperandNugget* nugget : mImpl->registeredNuggets)
        nugget->MakeEditable();
}

int32_t vl_CStatTest::GetRegisteredNuggetCount() const
{
    return static_cast<int32_t>(mImpl->registeredNuggets.size());
}

// Makes the nugget, hands it to the text and answers a reference that is valid only until the
// texts are emptied. With registered and readOnly both true, the nugget becomes editable at the
// next update without data. Negative digits leave the nugget's own setting.
vl_COperandNugget& vl_CStatTest::MakeOperandNugget(int32_t placeholder, vl_COperand& operand, vl_CTextTemplate& text,
                                                   bool registered, bool readOnly, int32_t digits, bool pValue)
{
    std::unique_ptr<vl_COperandNugget> made;
    if (pValue)
        made = std::make_unique<vl_CPValueNugget>(&operand, true);
    else
        made = std::make_unique<vl_COperandNugget>(&operand, true);
    vl_COperandNugget* nugget = made.get();
    if (registered)
        mImpl->registeredNuggets.push_back(nugget);
    if (readOnly)
        nugget->MakeReadOnly();
    text.PlaceNugget(placeholder, std::move(made));
    if (digits >= 0)
        nugget->SetDigits(digits);
    return *nugget;
}

vl_COperandNugget& vl_CStatTest::MakePValueNugget(int32_t placeholder, vl_COperand& operand, vl_CTextTemplate& text,
                                                  bool registered, bool readOnly)
{
    return MakeOperandNugget(placeholder, operand, text, registered, readOnly, 2, true);
}

vl_CFormulaValueNugget& vl_CStatTest::MakeFormulaValueNugget(int32_t placeholder, vl_CFormulaValue& value,
                                                             vl_CTextTemplate& text, bool registered, bool readOnly)
{
    auto made = std::make_unique<vl_CFormulaValueNugget>(&value, true);
    vl_CFormulaValueNugget* nugget = made.get();
    if (registered)
        mImpl->registeredNuggets.push_back(nugget);
    if (readOnly)
        nugget->MakeReadOnly();
    text.PlaceNugget(placeholder, std::move(made));
    return *nugget;
}

vl_COperandNugget& vl_CStatTest::MakeInputNugget(int32_t placeholder, vl_COperand& operand, vl_CTextTemplate& text,
                                                 bool registered)
{
    // A formula value is also an operand, so it has to be tested for first to get the nugget of
    // its own kind. Either nugget starts editable; if registered, it is locked once there is data.
    if (auto* value = dynamic_cast<vl_CFormulaValue*>(&operand))
        return MakeFormulaValueNugget(placeholder, *value, text, registered, false);
    return MakeOperandNugget(placeholder, operand, text, registered, false);
}

// Differs from MakeChoiceNugget only in the last argument, false here and true there. Neither kind
// is registered, so the arrival of data does not change its editability.
void vl_CStatTest::MakeShownChoiceNugget(int32_t placeholder, vl_COperand& operand, vl_CTextTemplate& text,
                                         int16_t list, int32_t first, int32_t count)
{
    text.PlaceNugget(placeholder, std::make_unique<vl_CResourceChoiceNugget>(&operand, list, first, count, false));
}

void vl_CStatTest::MakeChoiceNugget(int32_t placeholder, vl_COperand& operand, vl_CTextTemplate& text, int16_t list,
                                    int32_t first, int32_t count)
{
    text.PlaceNugget(placeholder, std::make_unique<vl_CResourceChoiceNugget>(&operand, list, first, count, true));
}

vl_CFormulaValueNugget& vl_CStatTest::MakeFixedFormulaValueNugget(int32_t placeholder, vl_CFormulaValue& value,
                                                                  vl_CTextTemplate& text)
{
    // Not registered and not read-only, so the value is not locked when the node supplies data,
    // unlike that of a registered input.
    vl_CFormulaValueNugget& nugget = MakeFormulaValueNugget(placeholder, value, text, false, false);
    nugget.SetNumberFormat(qel_UFormatProperties::kNotationFixed);
    nugget.SetDigits(1);
    return nugget;
}

qel_CString vl_CStatTest::GetTemplateText(int32_t textID)
{
    return qel_CTextResource(textID).GetText();
}

bool vl_CStatTest::IsComputing() const
{
    return mImpl->computing;
}

void vl_CStatTest::Recompute()
{
    // Held in a local so that the node marked here is the one cleared at the end, even if the test
    // is given another node meanwhile.
    vl_MStatTestNode* node = mImpl->node;
    if (node == nullptr)
        return;
    node->MarkComputing();
    mImpl->computing = true;
    try {
        if (HasData()) {
            const int32_t reason = GetIncompleteReason();
            // A changed reason makes both texts wrong. Going from 0 to another value, the full
            // text is dropped and the next request builds the hint; going back to 0 does the
            // reverse. An unchanged reason leaves the texts in place.
            if (reason != mImpl->incompleteReason) {
                mImpl->incompleteReason = reason;
                ClearTexts();
                Notify(kNotifyTestIncompleteChanged);
            }
        }
        // The batch ends while the computing flag is still set, so that its end does not
        // compute a second time.
        qel_CChangeBatchScope batch(this);
        Compute();
    } catch (...) {
        // A test left marked as computing would never recompute at the end of a batch
        // again.
        mImpl->computing = false;
        node->ClearComputing();
        throw;
    }
    mImpl->computing = false;
    // Sent twice on purpose of state: first while the node is still marked as computing, then
    // after the mark is cleared. When Compute throws, neither is sent.
    node->GetNodeNotifier().Notify(kNotifyValueChanged);
    node->ClearComputing();
    node->GetNodeNotifier().Notify(kNotifyValueChanged);
}

// The namespace points at this test's operand list, so a formula that owns it must not outlive the
// test. It is handed out disabled; enabling it is up to the caller.
std::unique_ptr<vl_CFunctionNamespace> vl_CStatTest::MakeTestNamespace()
{
    auto ns = std::make_unique<vl_CFunctionNamespace>(nullptr, nullptr, &mImpl->operands);
    ns->SetEnabled(false);
    return ns;
}

// Callers must go on with the reference answered, not with a pointer kept from before: adding a
// second operand named "pValue" answers the first one. If listen is set, a later change of its
// value recomputes the test unless a batch is open.
vl_COperand& vl_CStatTest::AddOperand(std::unique_ptr<vl_COperand> operand, bool listen)
{
    // Copied before the operand is offered to the list, since the operand may be gone by the time
    // the name is needed for the lookup.
    const qel_CString name = operand->GetInternalNameOrName();
    vl_COperand* kept = operand.get();
    // The list is owning: an operand whose name is present is deleted and the one of
    // that name answered instead.
    if (!mImpl->operands.AddOperandIfMissing(operand))
        kept = mImpl->operands.FindOperand(name);
    if (listen)
        ListenTo(kept, kNotifyValueChanged);
    return *kept;
}

// The index picks the name from the table, so index 2 makes an operand called "pValue"; an index
// out of range makes one with an empty name. The caller owns the result until it passes it to
// AddOperand.
std::unique_ptr<vl_COperand> vl_CStatTest::MakeNamedOperand(int32_t index, int32_t value, int32_t sortGroup,
                                                            bool flag)
{
    vl_CDataElement cell;
    cell.SetInteger(value);
    return NewOperand(index, cell, sortGroup, flag);
}

std::unique_ptr<vl_COperand> vl_CStatTest::MakeNamedRealOperand(int32_t index, double value, int32_t sortGroup,
                                                                bool flag)
{
    vl_CDataElement cell;
    cell.SetReal(value);
    return NewOperand(index, cell, sortGroup, flag);
}

std::unique_ptr<vl_COperand> vl_CStatTest::MakeNamedStringOperand(int32_t index, std::string_view value,
                                                                  int32_t sortGroup, bool flag)
{
    vl_CDataElement cell;
    cell.SetString(value);
    return NewOperand(index, cell, sortGroup, flag);
}

std::unique_ptr<vl_CFormulaValue> vl_CStatTest::MakeNamedFormulaValue(int32_t index,
                                                                      std::unique_ptr<vl_CFunctionNamespace> ns,
                                                                      double value, int32_t sortGroup)
{
    const std::string_view name = vl_UStatOperandNames::Get(index);
    // The formula is made from the namespace alone and takes it over; the starting number is set
    // afterwards as the value.
    const vl_CFormula formula(std::move(ns));
    auto formulaValue = std::make_unique<vl_CFormulaValue>(name, name, formula, sortGroup);
    formulaValue->SetNumericValue(value);
    return formulaValue;
}
