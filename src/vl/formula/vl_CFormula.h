// vl_CFormula: a formula as the program holds it: the editor's expression tree, its text,
// its namespace and its compiled code.
#pragma once

#include "vl_CDataElement.h"

#include "qel_CString.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class qel_CReadStream;
class qel_CWriteStream;
class vl_CNamespace;
struct vl_SCompiledCode;
struct vl_SBlockProgram;
class vl_MBlockResults;
struct MEExpression;
struct MENode;

// Owns one expression of the formula editor engine. The first holder of the program
// installs ME_QuarloInterface as the engine's client. Main thread only.
class vl_SExpressionHolder {
public:
    vl_SExpressionHolder();
    ~vl_SExpressionHolder();
    vl_SExpressionHolder(const vl_SExpressionHolder&) = delete;
    vl_SExpressionHolder& operator=(const vl_SExpressionHolder&) = delete;

    MEExpression* Get() const { return mExpression; }
    MENode* GetRoot() const;
    // Replaces the tree by root (parentless, taken over); the caret goes after it.
    void SetRoot(MENode* root);
    // Replaces the tree by a single empty placeholder.
    void MakeEmpty();
    // Every name node whose text is oldText (byte for byte) takes newText.
    void RenameIdentifier(std::string_view oldText, std::string_view newText);

private:
    MEExpression* mExpression;
};

// A formula: an attribute's formula, a filter, a graphed function, a slider's or a test's
// expression. The expression tree is its state; the text (WriteTo, ReadFrom, GetText,
// SetText) is made on demand from the tree and read into it. It compiles lazily: any change
// of content or namespace marks it changed, and the next evaluation or validity question
// compiles the tree against its namespace.
//
// Evaluation never throws: failures become error values. A formula that reaches itself for
// the same case while being evaluated (through the names its namespace evaluates) gives
// "#Circular reference#" for that case instead of recursing. A text the editor cannot read
// is kept as it was: the formula evaluates to "#Format error#", and GetText and WriteTo
// give the text back unchanged, so saving never loses it.
//
// Owns its namespace (never null) and listens to it for 'IdNC' (renames) when it is a
// notifier. Main thread only; the editor engine has one current expression, so text
// operations of two formulas must not interleave.
class vl_CFormula : public qel_MReceiver {
public:
    // Takes the namespace; null gives a plain namespace without owner. Empty, changed.
    explicit vl_CFormula(std::unique_ptr<vl_CNamespace> ns = nullptr);
    // A copy of the tree and a clone of the namespace; compiles on first use.
    vl_CFormula(const vl_CFormula& other);
    vl_CFormula& operator=(const vl_CFormula& other);
    ~vl_CFormula() override;

    void ReceiveNotification(qel_CNotification& notification) override;
    virtual bool IsFormulaObject() const { return true; }
    // True for an empty formula; else whether the value is the boolean true (error values,
    // numbers, texts and the empty value answer false).
    virtual bool EvaluateCondition(int32_t caseIndex);

    // --- Content
    // Replaces the tree by a copy of the other's; changed. Dependency propagation to the
    // namespace owner is blocked while it does so.
    void CopyExpression(const vl_CFormula& other);
    bool IsEmpty() const;
    MEExpression* GetExpression() const;
    void MakeEmpty();
    // Reads the editor's formula text into the tree (names are registered in the
    // namespace's names table, renames applied). An empty text makes the formula empty; a
    // text that does not read is kept (see above).
    void SetText(std::string_view text);
    // The formula text: the editor's serialisation with internal names and stored function
    // names; empty for an empty formula; the kept text of one that could not be read.
    void GetText(qel_CString& text) const;
    qel_CString GetText() const;
    // The formula as the user types it (WriteTypedText, vl_METypedText.h): the keystrokes
    // that rebuild it through TypeText, with caret moves (character 11) and tabs where the
    // typing needs them. Empty for an empty formula; the kept text of one that could not
    // be read.
    qel_CString GetTypedText() const;
    // The typed form made for reading, without caret moves: what lists and tables show.
    qel_CString GetShownText() const;
    // Types the text into a new empty expression, character by character (character 11
    // moves right); answers the number of characters the editor refused.
    int32_t TypeText(std::string_view text);
    // TypeText with classic punctuation ("." and "," as typed, exact function names).
    int32_t TypeTextClassic(std::string_view text);
    // Replaces empty placeholders by a name (or a text literal, for a text in double quotes)
    // made from the text: all of them for position -1, else those at that argument
    // position (0 directly in a function's parentheses, i at index i of an argument list).
    // Answers the number replaced; nothing for an empty formula or text.
    int32_t FillPlaceholders(std::string_view text, int32_t position);
    // The single empty argument of a call of a registered function whose minimum argument
    // count n is above 1 becomes a list of n empty placeholders.
    void ExpandPromptArguments();
    // Names of the names table whose binding now shows another name are renamed in the tree.
    void ApplyRenames();
    static void RenameInExpression(vl_CNamespace& ns, MENode* root);

    // --- Namespace
    // Takes the namespace (null: a plain one) and gives it the old one's names table; the old
    // one is deleted. Changed.
    void SetNamespace(std::unique_ptr<vl_CNamespace> ns);
    vl_CNamespace& GetNamespace() const { return *mNamespace; }
    void* GetNamespaceOwner() const;
    void SetTrackDependencies(bool track);
    // Starts a new evaluation pass: the aggregate values cached in the namespace are dropped.
    void ClearCachedValues();
    void SetChanged() { mChanged = true; }

    // --- Streams: a 32-bit tag 0 and the text as a string. Another tag reads as an empty
    // formula (its string is still consumed).
    void WriteTo(qel_CWriteStream& stream) const;
    void ReadFrom(qel_CReadStream& stream);
    int32_t GetStreamSize() const;

    // --- Compilation and evaluation
    // Compiles when changed; answers whether the formula can be evaluated without a case.
    bool PrepareForEvaluation();
    void EvaluateToElement(vl_SStackElement& result, int32_t caseIndex);
    void EvaluateTo(vl_CDataElement& result, int32_t caseIndex);
    // The number when the value is numeric, else the missing value.
    double EvaluateReal(int32_t caseIndex);
    // Case-free, and when strict without an empty placeholder inside a switch.
    bool IsValid(bool strict);
    bool HasUnboundNames();
    bool UsesAggregates();
    bool UsesPerCaseAggregates();
    // The most cases EvaluateBlock takes at once.
    static constexpr int32_t kBlockCases = 4096;
    enum class EBlockResult { kDone, kFailed, kNotStarted };
    // Whether the formula (compiled when changed) can be evaluated for blocks of cases.
    bool CanEvaluateBlocks();
    // Evaluates the cases firstCase .. firstCase + count - 1 (1 <= count <= kBlockCases) in
    // one run and hands results what EvaluateToElement gives for each case, in order: kDone.
    // kNotStarted, with nothing evaluated, when the formula has no block form or is being
    // evaluated already (its cases must then go one by one, for the circular-reference
    // rule); kFailed when the run failed for some case, with nothing handed over: EvaluateTo
    // for each case then gives the values and error values.
    EBlockResult EvaluateBlock(int32_t firstCase, int32_t count, vl_MBlockResults& results);
    // The compiled program of the last compilation; null before the first.
    const vl_SCompiledCode* GetCompiledCode() const { return mCode.get(); }
    bool HasUnreadText() const { return !mUnreadText.empty(); }
    // Whether an operand was left empty where one is needed (vl_UFormulaCompiler::
    // HasEmptyOperand): what "2+" or "x*(" type into. False for an empty formula and for
    // a kept unread text.
    bool HasEmptyOperand() const;

private:
    friend class vl_StFormulaContext;
    void AttachNamespace(std::unique_ptr<vl_CNamespace> ns);
    int32_t TypeWith(int32_t (*type)(std::string_view), std::string_view text);
    qel_CString WriteTyped(bool keystrokes) const;
    void DropCode();

    std::unique_ptr<vl_SExpressionHolder> mHolder;
    std::unique_ptr<vl_SCompiledCode> mCode;
    // The block form of mCode, null when it has none.
    std::unique_ptr<vl_SBlockProgram> mBlockProgram;
    std::unique_ptr<vl_CNamespace> mNamespace;
    qel_CString mUnreadText;
    std::vector<int32_t> mEvaluatingCases;
    // The block of cases being evaluated in one run (none while the count is 0).
    int32_t mBlockFirst = 0;
    int32_t mBlockCount = 0;
    bool mTrackDependencies = true;
    bool mChanged = true;
    bool mCaseFree = false;
    bool mUsesCollectionAggregates = false;
    bool mUsesPerCaseAggregates = false;
    bool mPromptInSwitch = false;
};

// Makes a formula's expression and namespace the engine's current ones for its lifetime and
// restores the previous ones afterwards. Scopes nest.
class vl_StFormulaContext {
public:
    explicit vl_StFormulaContext(const vl_CFormula& formula);
    ~vl_StFormulaContext();
    vl_StFormulaContext(const vl_StFormulaContext&) = delete;
    vl_StFormulaContext& operator=(const vl_StFormulaContext&) = delete;

private:
    MEExpression* mPreviousExpression;
    vl_CNamespace* mPreviousNamespace;
};
