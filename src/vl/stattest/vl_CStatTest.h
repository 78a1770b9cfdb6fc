// vl_CStatTest: the base of every hypothesis test, interval estimate and linear model of a
// test object, the test node's face toward it, and the named-operand factories.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <string_view>

class qel_CMenu;
class qel_CTableControlText;
class vl_CAnalysisEngine;
class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CFormulaValue;
class vl_CFunctionNamespace;
class vl_COperandNugget;
class vl_CFormulaValueNugget;
class vl_CStatSharedModel;
class vl_CTextTemplate;
class vl_COperand;
class vl_COperandList;

// Codes a test posts on itself: the incomplete state changed, the verbose flag changed, an
// attribute was assigned or removed; 'Tanc' is passed on from the node.
inline constexpr qel_FourCC kNotifyTestIncompleteChanged = qel_FourChar("STet");
inline constexpr qel_FourCC kNotifyTestVerboseChanged = qel_FourChar("STvc");
inline constexpr qel_FourCC kNotifyTestTextsCleared = qel_FourChar("STxc");
inline constexpr qel_FourCC kNotifyTestAttributeAssigned = qel_FourChar("Tain");
inline constexpr qel_FourCC kNotifyTestAttributeRemoved = qel_FourChar("Tarm");
inline constexpr qel_FourCC kNotifyTestAttributeNameChanged = qel_FourChar("Tanc");

// The kind of a test object and of every test it holds.
enum vl_EStatTestKind : int32_t { kStatEstimate = 0, kStatHypothesisTest = 1, kStatLinearModel = 2 };

// What a test needs of the node that feeds it its cases (the test object's test node): its
// notifier, which the test listens to and posts 'NVvc' on after each computation; the case
// data its engine reads; whether it is active (the test then has data and shows the values
// of its attributes instead of typed summary values); and the computing mark that makes
// the node look busy while the test computes. The test does not own it.
class vl_MStatTestNode {
public:
    virtual ~vl_MStatTestNode() = default;
    virtual qel_MNotifier& GetNodeNotifier() = 0;
    virtual vl_CCaseDataNode* GetCaseDataNode() = 0;
    virtual bool IsActive() const = 0;
    virtual void MarkComputing() = 0;
    virtual void ClearComputing() = 0;
};

// The names of the operands of tests, by index: internal and display name alike
// ("df", "chiSquareValue", "pValue", ...). 82 names.
namespace vl_UStatOperandNames {
inline constexpr int32_t kCount = 82;
// The name at the index; empty outside 0 ... kCount - 1.
std::string_view Get(int32_t index);
} // namespace vl_UStatOperandNames

// The abstract test. It owns its analysis engine (made by MakeAnalysisEngine when the
// model installs it), its operand list (owning its operands unless made without), the
// verbose and the terse result texts; it does not own its test node.
//
// Every change of its inputs ends in Recompute: data changes from the node, value changes
// of the operands it listens to. Compute runs inside a change batch of the test itself, so
// the 'NVvc' of its own result operands do not start another computation. Data-change
// codes that arrive during a batch are posted on the test once each, in ascending order
// of code, after the batch's own recomputation. Texts are built on demand and emptied on
// every attribute change; the nuggets in them follow their operands live.
//
// Sends 'NSbg'/'NSen' around batches, 'STet', 'STvc', 'Tain', 'Tarm', 'Tanc' and the
// postponed data-change codes. Main thread only.
//
// Layer 'STts': empty; reading it empties the texts.
class vl_CStatTest : public qel_MStreamable, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("STts");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CStatTest, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CStatTest(const vl_CStatTest&) = delete;
    vl_CStatTest& operator=(const vl_CStatTest&) = delete;
    // The engine, the operand list (and, when it owns them, the operands: each is told it
    // is being destroyed first), the terse and the verbose text, in that order.
    ~vl_CStatTest() override;

    virtual qel_FourCC GetClassID() const = 0;
    int32_t GetKind() const { return mKind; }

    // MakeAnalysisEngine; a result different from the current engine replaces it.
    virtual void InstallAnalysisEngine();
    vl_CAnalysisEngine* GetAnalysisEngine() const;
    // Listens to a new node for its data-change and batch codes and hands its cases to the
    // engine (null: no node; the test then neither computes nor changes its texts).
    virtual void SetCaseDataNode(vl_MStatTestNode* node);
    vl_MStatTestNode* GetCaseDataNode() const;
    virtual bool IsDataChangeCode(uint32_t code) const;
    void ReceiveNotification(qel_CNotification& notification) override;
    void BeginChangeBatch() override;
    void EndChangeBatch() override;

    vl_COperandList& GetOperandList() const;
    int32_t GetOperandCount() const;
    // The operand of that internal name (case ignored), or null.
    vl_COperand* FindOperand(std::string_view name) const;

    // When the role takes at most one attribute, replaces its place 0; else inserts at the
    // index. Then empties the texts, updates the nuggets' editability and posts 'Tain'.
    virtual void SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                              int32_t index);
    // An empty reference in the place; texts emptied; 'Tarm'.
    virtual void RemoveAttribute(int32_t role, int32_t index);
    // The attribute of the role with that reference (by name) leaves the role through
    // RemoveAttribute; nothing when the role does not hold it.
    void RemoveAttributeReference(int32_t role, const vl_CAttributeReference& reference);
    // The string-list item of a role's label ("Attribute: ", list 843 item 2, here) and of
    // the kind of attribute it takes ("numeric", list 843 item 11, here).
    virtual void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const;
    virtual void GetRoleKindLabel(int32_t role, int16_t& list, int32_t& item) const;
    // Adds the test's own items to its object menu; nothing here.
    virtual void AddMenuItems(qel_CMenu& /*menu*/) const {}
    // Hooks of the test model around its attribute assignments: after it handed stored
    // attributes back, after one dropped attribute (its role, place and position in a drop
    // of several), after the references were bound afresh. Nothing here.
    virtual void AttributesRestored() {}
    virtual void AttributeAssigned(const vl_CAttributeReference& /*reference*/, int32_t /*role*/,
                                   int32_t /*index*/, int32_t /*order*/)
    {
    }
    virtual void AttributesAssigned() {}
    // The model's attribute selection and test context (not owned; null to let go). Tests
    // that add attributes of their own add them there; the base only keeps it.
    virtual void SetSharedModel(vl_CStatSharedModel* shared) { mSharedModel = shared; }
    vl_CStatSharedModel* GetSharedModel() const { return mSharedModel; }
    // Removes the attributes the test added to the shared context; nothing here, since the
    // base adds none.
    virtual void ReleaseTestAttributes() {}
    // Removes and adds again the attributes the test adds; answers whether it added any.
    virtual bool ReattachSharedModel() { return false; }
    virtual int32_t GetRoleCount() const = 0;
    // The rows of the attribute panel against the roles: how many rows, the role a row
    // shows and the row of a role (-1 for a role without a row). One row per role in role
    // order here; a test whose panel lists its roles in another order, or leaves some out
    // (those dropped elsewhere), says so.
    virtual int32_t GetPanelRowCount() const { return GetRoleCount(); }
    virtual int32_t GetRoleOfPanelRow(int32_t row) const { return row; }
    virtual int32_t GetPanelRowOfRole(int32_t role) const { return role; }
    // 1 for a role below GetRoleCount, else 0.
    virtual int32_t GetRoleCapacity(int32_t role) const;
    virtual int32_t GetMenuNameIndex() const = 0;
    virtual bool IsRealTest() const { return true; }
    // Whether the model's stream may hold this test in the lead test's place (the empty
    // model stands behind an empty estimate instead).
    virtual bool IsWrittenFirst() const { return true; }
    // The formula of the density of the test statistic; empty here.
    virtual void GetStatisticDensityFormula(qel_CString& formula) const;
    // The range of the statistic graph's axes: -4 to 4 and 0 to 1 here.
    virtual void GetStatisticAxis(double& low, double& high) const;
    virtual void GetDensityAxis(double& low, double& high) const;
    // Where the labels of those axes are: string list 843, item 4 ("Test Statistic") and
    // item 5 ("Probability Density") here.
    virtual void GetStatisticAxisLabel(int16_t& list, int32_t& item) const;
    virtual void GetDensityAxisLabel(int16_t& list, int32_t& item) const;
    // 'SGnl', the empty statistic graph.
    virtual qel_FourCC GetStatGraphClassID() const;
    // Makes the receiver listen for 'NSdc' to the formula values whose formulas the views
    // follow; nothing here.
    virtual void WatchFormulaValues(qel_MReceiver& receiver);
    // 0 when the test can show results; otherwise a reason whose hint text shows instead.
    virtual int32_t GetIncompleteReason() const { return 0; }
    virtual int32_t GetHintTextID() const { return 0; }
    bool HasResults() const { return GetIncompleteReason() == 0; }
    int32_t GetStoredIncompleteReason() const;

    // The node is set and active.
    bool HasData() const;
    // Without data: some operand has a formula.
    bool UsesTypedValues() const;
    int32_t CountAssignedAttributes() const;
    // The engine's reference in the place is bound to an attribute.
    bool HasAttribute(int32_t role, int32_t index) const;
    // The name of the first attribute of the role as the operand's text; empty when the
    // role is not below CountAssignedAttributes.
    void SetOperandToAttributeName(int32_t role, vl_COperand& operand);
    // Asks every operand to evaluate its formula again.
    void ReevaluateFormulaValues();

    // The texts, built first when empty; while the test is incomplete they hold the
    // test's hint text (text GetHintTextID) instead of the results.
    qel_CTableControlText& GetVerboseText();
    qel_CTableControlText& GetTerseText();
    bool IsVerbose() const;
    // A changed flag is stored, VerboseChanged runs and 'STvc' is posted.
    void SetVerbose(bool verbose);
    // Empties both texts, so that they are built again when next asked for.
    virtual void ResetTexts();
    // Empties both texts and forgets the registered nuggets (the texts owned them); when
    // either held anything, posts 'STxc' (at the end of a change batch of the test, when in
    // one), so that views ask for the texts again.
    void ClearTexts();
    // The registered nuggets, which follow the data state: read-only while the test has
    // data (its summary values come from the data), editable without (the user types them).
    virtual void UpdateNuggetEditability();
    void LockNuggets();
    void UnlockNuggets();
    int32_t GetRegisteredNuggetCount() const;

    // Compute inside a change batch of the test, around the node's computing mark and
    // the test's computing flag (both cleared again on an exception, which passes on);
    // then 'NVvc' on the node before and after its mark is cleared. Nothing without a
    // node.
    void Recompute();
    bool IsComputing() const;

    // A new namespace over the test's operands, for the formulas of its formula values;
    // the caller owns it.
    std::unique_ptr<vl_CFunctionNamespace> MakeTestNamespace();

protected:
    vl_CStatTest(int32_t kind, bool ownsOperands = true);

    // Takes the operand over and adds it unless one of its name is there (then it is
    // deleted and the one present answered); listen: the test recomputes on its 'NVvc'.
    vl_COperand& AddOperand(std::unique_ptr<vl_COperand> operand, bool listen);
    template <class T>
    T& AddOperandAndKeep(std::unique_ptr<T> operand, bool listen)
    {
        T* kept = operand.get();
        vl_COperand& added = AddOperand(std::move(operand), listen);
        return &added == kept ? *kept : static_cast<T&>(added);
    }

    // The named-operand factories: the name at the index of vl_UStatOperandNames, the
    // value, the sort group (the list's order) and the shown-as-attribute flag.
    static std::unique_ptr<vl_COperand> MakeNamedOperand(int32_t index, int32_t value, int32_t sortGroup,
                                                         bool flag);
    static std::unique_ptr<vl_COperand> MakeNamedRealOperand(int32_t index, double value, int32_t sortGroup,
                                                             bool flag);
    static std::unique_ptr<vl_COperand> MakeNamedStringOperand(int32_t index, std::string_view value,
                                                               int32_t sortGroup, bool flag);
    // A formula value whose (empty) formula is over the namespace, set to the number.
    static std::unique_ptr<vl_CFormulaValue> MakeNamedFormulaValue(int32_t index,
                                                                   std::unique_ptr<vl_CFunctionNamespace> ns,
                                                                   double value, int32_t sortGroup);

    virtual void Compute() = 0;
    virtual void BuildVerboseText() {}
    virtual void BuildTerseText() {}
    virtual void VerboseChanged() {}
    virtual std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine();

    void ClearIncompleteReason();
    // Posts the code on both texts as they are, without building them.
    void NotifyTexts(uint32_t code);
    // A P-value nugget (pValue) or an operand nugget on the operand, editable, placed at the
    // template's placeholder; registered to follow the data state when asked, read-only
    // when asked; digits 0 or more set its display digits. The text owns the nugget.
    vl_COperandNugget& MakeOperandNugget(int32_t placeholder, vl_COperand& operand, vl_CTextTemplate& text,
                                         bool registered, bool readOnly, int32_t digits = -1, bool pValue = false);
    // MakeOperandNugget of a P-value nugget with 2 digits.
    vl_COperandNugget& MakePValueNugget(int32_t placeholder, vl_COperand& operand, vl_CTextTemplate& text,
                                        bool registered, bool readOnly);
    // A formula-value nugget on the value, editable unless readOnly, registered when asked,
    // placed at the placeholder.
    vl_CFormulaValueNugget& MakeFormulaValueNugget(int32_t placeholder, vl_CFormulaValue& value,
                                                   vl_CTextTemplate& text, bool registered, bool readOnly);
    // A typed input's nugget: a formula-value nugget when the operand is a formula value,
    // else an operand nugget; editable, registered when asked.
    vl_COperandNugget& MakeInputNugget(int32_t placeholder, vl_COperand& operand, vl_CTextTemplate& text,
                                       bool registered);
    // A read-only choice among the items first, first + 1 of the string list on the
    // operand (a phrase that follows a choice), placed at the placeholder.
    void MakeShownChoiceNugget(int32_t placeholder, vl_COperand& operand, vl_CTextTemplate& text, int16_t list,
                               int32_t first, int32_t count);
    // An editable choice, as MakeShownChoiceNugget otherwise.
    void MakeChoiceNugget(int32_t placeholder, vl_COperand& operand, vl_CTextTemplate& text, int16_t list,
                          int32_t first, int32_t count);
    // An editable formula-value nugget with one fixed decimal (a confidence level: 95.0).
    vl_CFormulaValueNugget& MakeFixedFormulaValueNugget(int32_t placeholder, vl_CFormulaValue& value,
                                                        vl_CTextTemplate& text);
    // The text resource that a result text is filled from (empty when there is none).
    static qel_CString GetTemplateText(int32_t textID);
    // The texts as they are, for BuildVerboseText and BuildTerseText to fill.
    qel_CTableControlText& GetVerboseTextAsIs();
    qel_CTableControlText& GetTerseTextAsIs();
    // Appends the text resource as static nuggets, one per line, with a line-break nugget
    // between lines (a missing resource gives one empty nugget): the one text of the
    // empty tests.
    static void AppendTextResource(qel_CTableControlText& text, int32_t textID);

public:
    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) { ClearTexts(); }

private:

    void BuildTextOnDemand(qel_CTableControlText& text, bool verbose);

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
    const int32_t mKind;
    vl_CStatSharedModel* mSharedModel = nullptr;
};
