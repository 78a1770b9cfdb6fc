// vl_CFormula: content, text, streams, compilation and evaluation of a formula.
#include "vl_CFormula.h"

#include "ME_QuarloInterface.h"
#include "vl_CFormulaFunction.h"
#include "vl_CEvaluationStack.h"
#include "vl_CNamespace.h"
#include "vl_CNotifyingNamespace.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"
#include "vl_SCompiledCode.h"
#include "vl_UFormulaCompiler.h"
#include "vl_UFormulaMachine.h"
#include "vl_UFunctionQueries.h"

#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEFormulaText.h"
#include "vl_MENode.h"
#include "vl_METypedText.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"

#include <algorithm>
#include <utility>

namespace {

void SetErrorResult(vl_SStackElement& result, double error)
{
    InitResultNumber(result, error);
}

// Keeps a case on the formula's list of cases being evaluated while a run lasts.
class StEvaluatingCase {
public:
    // The list works as a stack: evaluations of the same formula for other cases may nest, and
    // each scope removes its own entry at the end, also when the run throws.
    StEvaluatingCase(std::vector<int32_t>& cases, int32_t caseIndex) : mCases(cases) { mCases.push_back(caseIndex); }
    ~StEvaluatingCase() { mCases.pop_back(); }
    StEvaluatingCase(const StEvaluatingCase&) = delete;
    StEvaluatingCase& operator=(const StEvaluatingCase&) = delete;

private:
    std::vector<int32_t>& mCases;
};

// Records the block of cases a run evaluates for its lifetime.
class StEvaluatingBlock {
public:
    StEvaluatingBlock(int32_t& first, int32_t& count, int32_t blockFirst, int32_t blockCount)
        : mFirst(first), mCount(count)
    {
        mFirst = blockFirst;
        mCount = blockCount;
    }
    ~StEvaluatingBlock()
    {
        // Zero, not an earlier block, is put back: EvaluateBlock refuses to start while a block is
        // recorded, so these scopes never nest.
        mFirst = 0;
        mCount = 0;
    }
    StEvaluatingBlock(const StEvaluatingBlock&) = delete;
    StEvaluatingBlock& operator=(const StEvaluatingBlock&) = delete;

private:
    int32_t& mFirst;
    int32_t& mCount;
};

// EvaluateBlock checks its count against the header's constant and then hands it to the machine,
// so the two limits must stay equal.
static_assert(vl_CFormula::kBlockCases == vl_UFormulaMachine::kMaxBlockCases);

// Sets the owner's dependency-propagation block flag for a scope, in the graph of the
// formula's namespace.
class StPropagationBlock {
public:
    // Without a namespace or an owner no graph is asked for, and the scope does nothing. mOwner
    // must stay declared before mGraph, whose initialiser reads it.
    explicit StPropagationBlock(vl_CNamespace* ns)
        : mOwner(ns != nullptr ? ns->GetOwnerKey().mOwner : nullptr),
          mGraph(mOwner != nullptr ? &ns->GetDependencyGraph() : nullptr)
    {
        // The earlier state is kept and put back, so an inner scope does not lift the block of an
        // outer one.
        if (mOwner)
            mPrevious = mGraph->SetPropagationBlocked(mOwner, true);
    }
    ~StPropagationBlock()
    {
        if (mOwner)
            mGraph->SetPropagationBlocked(mOwner, mPrevious);
    }
    StPropagationBlock(const StPropagationBlock&) = delete;
    StPropagationBlock& operator=(const StPropagationBlock&) = delete;

private:
    const void* mOwner;
    vl_MDependencyGraph* mGraph;
    bool mPrevious = false;
};

// The argument position of an empty placeholder: 0 directly in a function's parentheses,
// its index in an argument list, -2 otherwise.
int32_t ArgumentPosition(const MENode* prompt)
{
    const MENode* parent = prompt->parent;
    if (!parent)
        return -2;
    // In a list of three arguments the last placeholder has index 2 and so position 2. The -2 of
    // the other cases stays distinct from -1, which FillPlaceholders takes as all positions.
    if (parent->kind == kMEComma)
        return prompt->indexInParent;
    if (MEIsFunctionArgument(parent))
        return 0;
    return -2;
}

} // namespace

// --- vl_SExpressionHolder

vl_SExpressionHolder::vl_SExpressionHolder() : mExpression(MENewExpression())
{
    // The static's initialiser runs once in the program, when the first holder is constructed;
    // later holders skip it.
    static const bool installed = [] {
        MEClientCallbacks::Install(&ME_QuarloInterface::Get());
        return true;
    }();
    (void)installed;
}

vl_SExpressionHolder::~vl_SExpressionHolder() { MEFreeExpression(mExpression); }

MENode* vl_SExpressionHolder::GetRoot() const { return mExpression->root; }

// The old tree is freed before root is used, so root must not be a part of it: pass a new or
// copied tree. All four node pointers of the expression then move to root, so that none is left
// pointing into the freed tree.
void vl_SExpressionHolder::SetRoot(MENode* root)
{
    MEExpression* previous = MEGetCurrentExpression();
    MEFreeTree(mExpression->root);
    root->parent = nullptr;
    root->indexInParent = -1;
    mExpression->root = mExpression->current = mExpression->layoutStart = mExpression->layoutRoot = root;
    // The caret is set with this expression as the engine's current one; the caller's current
    // expression is put back afterwards.
    MESetCurrentExpression(mExpression);
    MESetCaret(root, kSelAfter);
    MESetCurrentExpression(previous);
}

// The whole expression is exchanged, not just its tree, so pointers obtained earlier from Get are
// no longer valid. If the engine was working on the old expression it is moved to the new one
// before the old one is freed.
void vl_SExpressionHolder::MakeEmpty()
{
    MEExpression* fresh = MENewExpression();
    if (MEGetCurrentExpression() == mExpression)
        MESetCurrentExpression(fresh);
    MEFreeExpression(mExpression);
    mExpression = fresh;
}

void vl_SExpressionHolder::RenameIdentifier(std::string_view oldText, std::string_view newText)
{
    MERenameNames(mExpression->root, oldText, newText);
}

// --- vl_StFormulaContext

vl_StFormulaContext::vl_StFormulaContext(const vl_CFormula& formula)
    : mPreviousExpression(MEGetCurrentExpression()), mPreviousNamespace(GetCurrentFormulaNamespace())
{
    MESetCurrentExpression(formula.mHolder->Get());
    SetCurrentFormulaNamespace(formula.mNamespace.get());
}

vl_StFormulaContext::~vl_StFormulaContext()
{
    // The saved pointers are put back as they are, so the expression and namespace that were
    // current before must still exist when the scope ends.
    MESetCurrentExpression(mPreviousExpression);
    SetCurrentFormulaNamespace(mPreviousNamespace);
}

// --- Construction

vl_CFormula::vl_CFormula(std::unique_ptr<vl_CNamespace> ns) : mHolder(std::make_unique<vl_SExpressionHolder>())
{
    SetNamespace(std::move(ns));
}

vl_CFormula::vl_CFormula(const vl_CFormula& other)
    : qel_MReceiver(), mHolder(std::make_unique<vl_SExpressionHolder>()), mUnreadText(other.mUnreadText),
      mTrackDependencies(other.mTrackDependencies)
{
    // The tree must be in place before SetNamespace, which applies the renames of the clone to it
    // and starts listening to the clone. The compiled code is not copied; mChanged starts as true,
    // so the first use compiles.
    mHolder->SetRoot(MECopyTree(other.mHolder->GetRoot()));
    SetNamespace(std::unique_ptr<vl_CNamespace>(other.mNamespace->Clone()));
}

vl_CFormula& vl_CFormula::operator=(const vl_CFormula& other)
{
    if (&other == this)
        return *this;
    CopyExpression(other);
    // The clone gets this formula's own dependency tracking setting in AttachNamespace; unlike the
    // copy constructor, assignment does not take over the other's.
    SetNamespace(std::unique_ptr<vl_CNamespace>(other.mNamespace->Clone()));
    return *this;
}

vl_CFormula::~vl_CFormula()
{
    // The code is released while the namespace still exists. Left to the members' destructors, the
    // namespace would go first, being declared after mCode.
    mNamespace->ResetCompilation();
    mCode.reset();
}

// --- Notifications

void vl_CFormula::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() != kNotifyIdentifierNameChanged)
        return;
    // Only names in the tree change. mChanged is left as it is, so a rename by itself causes no
    // new compilation.
    if (const auto* rename = dynamic_cast<const vl_CNamespaceNotification*>(&notification))
        mHolder->RenameIdentifier(rename->GetOldText(), rename->GetNewText());
}

// --- Content

void vl_CFormula::CopyExpression(const vl_CFormula& other)
{
    if (&other == this)
        return;
    StPropagationBlock block(mNamespace.get());
    mHolder->SetRoot(MECopyTree(other.mHolder->GetRoot()));
    mUnreadText = other.mUnreadText;
    DropCode();
    mChanged = true;
}

// A formula with unread text has a lone placeholder as its tree but does not count as empty, so
// its text is still given back and written.
bool vl_CFormula::IsEmpty() const
{
    const MENode* root = mHolder->GetRoot();
    return mUnreadText.empty() && root->kind == kMEPrompt && root->childCount == 0;
}

MEExpression* vl_CFormula::GetExpression() const { return mHolder->Get(); }

// Clears the content only: the namespace and its names table stay, so text read or typed next
// meets the same names.
void vl_CFormula::MakeEmpty()
{
    mHolder->MakeEmpty();
    mUnreadText.clear();
    DropCode();
    mChanged = true;
}

void vl_CFormula::SetText(std::string_view text)
{
    // This comes before the context below, because it replaces the expression that the context
    // makes current.
    MakeEmpty();
    if (!text.empty()) {
        vl_StFormulaContext context(*this);
        MENode* root = nullptr;
        try {
            root = ReadFormulaText(text);
        } catch (const qel_XFormatError&) {
            // Nested beyond the reader's limits: kept as unreadable text below.
            root = nullptr;
        }
        if (root)
            mHolder->SetRoot(root);
        else
            mUnreadText.assign(text);
        mNamespace->ResetCompilation();
    }
    // The text may carry names as they were stored. If the names table stores x and its binding
    // now shows y, the tree read with x shows y from here on.
    ApplyRenames();
    mChanged = true;
}

void vl_CFormula::GetText(qel_CString& text) const
{
    // This test comes first because the tree of an unread formula is only a placeholder and would
    // not give the text back.
    if (!mUnreadText.empty()) {
        text = mUnreadText;
        return;
    }
    if (IsEmpty()) {
        text.clear();
        return;
    }
    vl_StFormulaContext context(*this);
    text = WriteFormulaText(mHolder->GetRoot());
}

qel_CString vl_CFormula::GetText() const
{
    qel_CString text;
    GetText(text);
    return text;
}

qel_CString vl_CFormula::GetTypedText() const { return WriteTyped(true); }

qel_CString vl_CFormula::GetShownText() const { return WriteTyped(false); }

qel_CString vl_CFormula::WriteTyped(bool keystrokes) const
{
    if (!mUnreadText.empty())
        return mUnreadText;
    if (IsEmpty())
        return qel_CString();
    vl_StFormulaContext context(*this);
    return qel_CString(WriteTypedText(mHolder->GetRoot(), keystrokes ? METypedTextUse::kKeystrokes : METypedTextUse::kReading));
}

int32_t vl_CFormula::TypeText(std::string_view text) { return TypeWith(METypeText, text); }

int32_t vl_CFormula::TypeTextClassic(std::string_view text) { return TypeWith(METypeTextClassic, text); }

int32_t vl_CFormula::TypeWith(int32_t (*type)(std::string_view), std::string_view text)
{
    // The type function works on the engine's current expression, so the expression is renewed
    // first and only then made current by the context.
    MakeEmpty();
    int32_t rejected = 0;
    {
        vl_StFormulaContext context(*this);
        rejected = type(text);
        // Programmatic typing is no user edit: the undo snapshot it made is dropped.
        MEFreeSnapshot();
    }
    ApplyRenames();
    mChanged = true;
    return rejected;
}

int32_t vl_CFormula::FillPlaceholders(std::string_view text, int32_t position)
{
    if (IsEmpty() || text.empty())
        return 0;
    MENode* root = mHolder->GetRoot();
    // Matches are collected before anything is replaced, since replacing a node during the walk
    // would take away the node the walk continues from. For a call with two empty arguments,
    // position 1 collects only the second.
    std::vector<MENode*> prompts;
    for (MENode* node = root; node; node = MEPreorderNextWithin(node, root))
        if (node->kind == kMEPrompt && (position == -1 || ArgumentPosition(node) == position))
            prompts.push_back(node);
    for (MENode* prompt : prompts) {
        MENode* name = MENewString(text);
        if (prompt == root) {
            mHolder->SetRoot(name);
            root = name;
        } else {
            MEReplaceNode(name, prompt);
        }
    }
    if (!prompts.empty()) {
        DropCode();
        mChanged = true;
    }
    return static_cast<int32_t>(prompts.size());
}

void vl_CFormula::ExpandPromptArguments()
{
    if (IsEmpty())
        return;
    MENode* root = mHolder->GetRoot();
    std::vector<std::pair<MENode*, int32_t>> expansions;
    for (MENode* node = root; node; node = MEPreorderNextWithin(node, root)) {
        if (node->kind != kMECustomfxn || node->functionIndex < 0 || node->childCount == 0)
            continue;
        MENode* argument = node->children[0];
        // The argument may be wrapped in a node with a single child; the placeholder is looked for
        // inside it.
        if (argument->kind == kMEId && argument->childCount == 1)
            argument = argument->children[0];
        const int32_t n = vl_UFunctionQueries::GetMinArgCount(node->functionIndex);
        // With a minimum of 3, a call with one empty placeholder gets a list of three. An argument
        // with content, or one that is already a list, is left alone, so a second call changes
        // nothing there.
        if (argument->kind == kMEPrompt && n > 1)
            expansions.emplace_back(argument, n);
    }
    for (const auto& [prompt, n] : expansions) {
        MENode* list = MENewNode(kMEComma, n);
        for (int32_t i = 0; i < n; ++i)
            list->children[i] = MENewPromptAt(list, i);
        MEReplaceNode(list, prompt);
    }
    if (!expansions.empty()) {
        DropCode();
        mChanged = true;
    }
}

void vl_CFormula::ApplyRenames() { RenameInExpression(*mNamespace, mHolder->GetRoot()); }

void vl_CFormula::RenameInExpression(vl_CNamespace& ns, MENode* root)
{
    const int32_t count = ns.GetNameCount();
    for (int32_t i = 0; i < count; ++i) {
        qel_CString stored;
        qel_CString current;
        // Entries without a rename, or whose name is unchanged, cost no walk through the tree.
        if (ns.GetRename(i, stored, current) && stored != current)
            MERenameNames(root, stored, current);
    }
}

// --- Namespace

void vl_CFormula::SetNamespace(std::unique_ptr<vl_CNamespace> ns)
{
    if (!ns)
        ns = std::make_unique<vl_CNamespace>();
    if (mNamespace) {
        // The old namespace is still needed for its names, for ending the listening and for
        // resetting its compilation, so it is deleted only after these steps.
        ns->CopyNames(*mNamespace);
        if (auto* notifier = dynamic_cast<qel_MNotifier*>(mNamespace.get()))
            StopListening(notifier);
        // The old code's indices belong to the old namespace.
        mNamespace->ResetCompilation();
        DropCode();
        mNamespace.reset();
    }
    AttachNamespace(std::move(ns));
    mChanged = true;
}

void vl_CFormula::AttachNamespace(std::unique_ptr<vl_CNamespace> ns)
{
    mNamespace = std::move(ns);
    mNamespace->SetTrackDependencies(mTrackDependencies);
    // Renames made before this moment are picked up from the names table here; later ones arrive
    // through ReceiveNotification if the namespace is a notifier.
    ApplyRenames();
    if (auto* notifier = dynamic_cast<qel_MNotifier*>(mNamespace.get()))
        ListenTo(notifier, kNotifyIdentifierNameChanged);
}

void* vl_CFormula::GetNamespaceOwner() const { return mNamespace->GetOwner(); }

void vl_CFormula::SetTrackDependencies(bool track)
{
    // Kept in the formula as well, so that AttachNamespace can pass it to a namespace set later.
    mTrackDependencies = track;
    mNamespace->SetTrackDependencies(track);
}

void vl_CFormula::ClearCachedValues() { mNamespace->InvalidateAggregateCache(); }

// Does not set mChanged; each caller must do so. Otherwise PrepareForEvaluation would return early
// and the evaluation would use a null mCode.
void vl_CFormula::DropCode()
{
    // A run in progress keeps the code it executes; it is replaced at the next compilation.
    if (mEvaluatingCases.empty() && mBlockCount == 0) {
        mBlockProgram.reset();
        mCode.reset();
    }
}

// --- Streams

void vl_CFormula::WriteTo(qel_CWriteStream& stream) const
{
    const qel_CString text = GetText();
    stream.WriteInt32(0);
    stream << text;
}

void vl_CFormula::ReadFrom(qel_CReadStream& stream)
{
    MakeEmpty();
    const int32_t tag = stream.ReadInt32();
    qel_CString text;
    stream >> text;
    if (tag == 0)
        SetText(text);
}

// Must match what WriteTo writes: four bytes for the tag, then the streamed string.
int32_t vl_CFormula::GetStreamSize() const { return 4 + GetText().GetStreamedSize(); }

// --- Compilation and evaluation

bool vl_CFormula::PrepareForEvaluation()
{
    // Never recompile under a run of this formula: the run executes the current code.
    if (!mChanged || ((!mEvaluatingCases.empty() || mBlockCount > 0) && mCode))
        return mCaseFree;
    const MENode* root = mHolder->GetRoot();
    mNamespace->ResetCompilation();
    mBlockProgram.reset();
    mCode.reset();
    mCode = vl_UFormulaCompiler::Compile(root, *mNamespace);
    mBlockProgram = vl_UFormulaMachine::MakeBlockProgram(*mCode);
    // Reached only when compiling and making the block program did not throw. After a throw the
    // formula stays changed, and the next call tries again.
    mChanged = false;
    bool perCase = false;
    // At most one of the two flags becomes true: perCase chooses which one when the tree has
    // aggregates, and without them both are cleared.
    if (vl_UFormulaCompiler::ClassifyAggregates(root, perCase)) {
        mUsesCollectionAggregates = !perCase;
        mUsesPerCaseAggregates = perCase;
    } else {
        mUsesCollectionAggregates = mUsesPerCaseAggregates = false;
    }
    if (IsEmpty()) {
        mCaseFree = true;
        mPromptInSwitch = false;
    } else {
        mCaseFree = vl_UFormulaCompiler::CheckCaseFree(root, *mNamespace, mPromptInSwitch);
    }
    return mCaseFree;
}

bool vl_CFormula::CanEvaluateBlocks()
{
    // A formula that fails to compile just has no block form here; evaluated case by case, it
    // gives its error value through EvaluateToElement.
    try {
        PrepareForEvaluation();
    } catch (...) {
        return false;
    }
    return mBlockProgram != nullptr;
}

vl_CFormula::EBlockResult vl_CFormula::EvaluateBlock(int32_t firstCase, int32_t count, vl_MBlockResults& results)
{
    // A count of 4096 is accepted, while 0 or 4097 gives kNotStarted. The checks for a run in
    // progress come before CanEvaluateBlocks, so nothing is compiled when one is found.
    if (count <= 0 || count > kBlockCases || !mEvaluatingCases.empty() || mBlockCount > 0 || !CanEvaluateBlocks())
        return EBlockResult::kNotStarted;
    // While the block runs, EvaluateToElement finds its cases in this range and answers a request
    // for one of them with the circular reference value.
    StEvaluatingBlock evaluating(mBlockFirst, mBlockCount, firstCase, count);
    return vl_UFormulaMachine::ExecuteBlock(*mBlockProgram, *mCode, *mNamespace, firstCase, count, results)
               ? EBlockResult::kDone
               : EBlockResult::kFailed;
}

void vl_CFormula::EvaluateToElement(vl_SStackElement& result, int32_t caseIndex)
{
    // For a block of 50 cases from 100, case 149 gives 49 < 50 and is circular, while 150 is not.
    // With no block recorded the count is 0 and the second test cannot hold.
    if (std::find(mEvaluatingCases.begin(), mEvaluatingCases.end(), caseIndex) != mEvaluatingCases.end()
        || (caseIndex >= mBlockFirst && caseIndex - mBlockFirst < mBlockCount)) {
        SetErrorResult(result, kNaN9);
        return;
    }
    try {
        // Compiling comes before the case is listed: PrepareForEvaluation does not recompile
        // existing code while a case is on the list, so a changed formula would run its old code.
        // It stands inside the try so that a failed compilation also becomes an error value.
        PrepareForEvaluation();
        StEvaluatingCase evaluating(mEvaluatingCases, caseIndex);
        vl_SStackElement value = vl_UFormulaMachine::Execute(*mCode, mNamespace->GetLocalSlots(), *mNamespace, caseIndex);
        // The result is written only after the run has succeeded; when it throws, one of the
        // handlers below writes an error value instead.
        vl_TransferElement(result, value);
    } catch (const vl_CDataElement::XIncompatibleTypes&) {
        SetErrorResult(result, kNaN4);
    } catch (const vl_CFormulaFunction::XBadArgumentCount&) {
        SetErrorResult(result, kNaN5);
    } catch (...) {
        SetErrorResult(result, kGeneralEvaluationError);
    }
}

void vl_CFormula::EvaluateTo(vl_CDataElement& result, int32_t caseIndex)
{
    vl_SStackElement element;
    EvaluateToElement(element, caseIndex);
    result = std::move(element.mValue);
}

double vl_CFormula::EvaluateReal(int32_t caseIndex)
{
    vl_SStackElement element;
    EvaluateToElement(element, caseIndex);
    return element.mValue.IsNumeric() ? element.mValue.GetReal() : kMissingReal;
}

bool vl_CFormula::EvaluateCondition(int32_t caseIndex)
{
    if (IsEmpty())
        return true;
    vl_CDataElement value;
    EvaluateTo(value, caseIndex);
    return value.GetBoolean();
}

bool vl_CFormula::IsValid(bool strict)
{
    // Exceptions from compiling are not caught here, unlike in EvaluateToElement, and reach the
    // caller.
    PrepareForEvaluation();
    return mCaseFree && (!strict || !mPromptInSwitch);
}

bool vl_CFormula::HasEmptyOperand() const
{
    // Reads the tree directly and needs no compilation. An unread text is excluded first, because
    // the lone placeholder in its tree says nothing about the text.
    return mUnreadText.empty() && vl_UFormulaCompiler::HasEmptyOperand(mHolder->GetRoot());
}

bool vl_CFormula::HasUnboundNames()
{
    // The namespace is asked only after the tree has been compiled against it, so the answer fits
    // the present content.
    PrepareForEvaluation();
    return mNamespace->HasUnboundIdentifiers();
}

bool vl_CFormula::UsesAggregates()
{
    PrepareForEvaluation();
    return mUsesCollectionAggregates || mUsesPerCaseAggregates;
}

bool vl_CFormula::UsesPerCaseAggregates()
{
    PrepareForEvaluation();
    return mUsesPerCaseAggregates;
}
