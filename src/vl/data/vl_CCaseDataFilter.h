// vl_CCaseDataFilter: the client node that shows only the cases for which a filter
// formula is true, and the formula interface it evaluates.
#pragma once

#include "vl_CCaseDataClient.h"

#include <memory>
#include <vector>

class vl_CCaseDataFilter;

// What the filter needs of a formula. The data layer supplies the implementation
// (vl_CFilterFormula), whose factory (vl_MFilterFormulaFactory) the engine's start-up
// registration installs; a filter treats a missing formula as the empty one.
class vl_MFilterFormula {
public:
    virtual ~vl_MFilterFormula() = default;
    // Nothing typed: every case passes.
    virtual bool IsEmpty() const = 0;
    // Gives the formula a namespace over the node's attributes (an empty one for a null or
    // unconnected node), whose owner is the filter, so that its name dependencies are
    // registered against it. Answers the namespace's notifier ('NSdc', 'IdNC', 'NSen'),
    // or null when it has none.
    virtual qel_MNotifier* Bind(vl_CCaseDataNode* node, vl_CCaseDataFilter& owner) = 0;
    // Re-resolves unbound names; true when a binding changed.
    virtual bool RebindNames() = 0;
    // The value for one case can depend on other cases (a whole-collection function).
    virtual bool DependsOnOtherCases() = 0;
    // The formula evaluated as a condition for the root case; the empty formula is true.
    // Never throws: a failed evaluation is not true.
    virtual bool EvaluateCondition(int32_t rootIndex) = 0;
    virtual void ClearCachedValues() = 0;
    // The text form: int32 0, then the text as a string.
    virtual int32_t GetStreamSize() const = 0;
    virtual void WriteTo(qel_CWriteStream& stream) const = 0;
    virtual void ReadFrom(qel_CReadStream& stream) = 0;
};

// Makes the formulas of filters; a service (qel_UServices.h). Main thread only.
class vl_MFilterFormulaFactory {
public:
    virtual ~vl_MFilterFormulaFactory() = default;
    // A new formula with nothing typed.
    virtual std::unique_ptr<vl_MFilterFormula> MakeFilterFormula() = 0;

    // The installed factory; without one, a factory that makes no formula (null).
    static vl_MFilterFormulaFactory& Get();
    // Installs the factory (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static vl_MFilterFormulaFactory* Install(vl_MFilterFormulaFactory* factory);
};

// Keeps `passing`, the ascending upstream indices of the cases that pass, up to date from
// the upstream node's notifications, re-examining only the cases a change names (all of
// them when the formula depends on other cases), and announces exactly which of its own
// cases appeared ('Ccin'), disappeared ('Ccrm') or changed ('Ccvl'): case by case while a
// formula filters, in runs of neighbouring cases while every case passes (so that an
// upstream range of n cases costs one announcement, not n). A change of the
// formula, or of a name it uses, re-examines everything and announces 'Cfch'; switching
// the filter on and off announces 'Cfad' and 'Cfrm' (not passed on by clients).
//
// Owns both of its formulas; the component that made it owns the filter. Index
// translation up is a vector lookup, down a binary search. Main thread only.
//
// Streamed after 'CDcl' with a 'CDFl' layer: the on flag as one byte, then the formula in
// force in its text form.
class vl_CCaseDataFilter : public vl_CCaseDataClient {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CDFl");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCaseDataFilter, vl_CCaseDataClient>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCaseDataFilter();
    ~vl_CCaseDataFilter() override;

    // The formula in force is present and not empty.
    virtual bool HasFilterFormula() const;
    // Switching exchanges the formula in force with the spare one, so that switching on
    // again puts the same formula back; nothing when the state does not change.
    virtual void SetFilterOn(bool on);
    // Gives the formula the namespace of the node; answers whether every change must
    // re-examine every case.
    virtual bool BindFormula(vl_CCaseDataNode* upstream);

    bool IsFilterOn() const { return mFilterOn; }
    // Borrowed; null when the filter has none.
    vl_MFilterFormula* GetFormula() const { return mFormula.get(); }
    // Takes the formula over (null allowed), binds it and re-examines every case.
    void SetFormula(std::unique_ptr<vl_MFilterFormula> formula);
    bool ShowsUpstreamCase(int32_t upstreamIndex) const;

    bool IsIndexMapped() const override;
    int32_t GetCaseCount() const override;
    int32_t ToUpstreamIndex(int32_t i) const override;
    // Does not rebuild first.
    int32_t FromUpstreamIndex(int32_t upstreamIndex) const override;
    // Asks the upstream node where its own cases are the upstream's first ones.
    bool HasRootIndices(int32_t first, int32_t count) const override;
    bool IsFiltered() const override;
    void SetUpstream(vl_CCaseDataNode* node) override;
    // Follows the filter's numbering.
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator(const vl_CAttributeReference& attribute) const override;
    // The upstream node's read while no filter formula maps the cases; false otherwise.
    bool ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                          double* numbers) const override;
    void UpstreamChanged() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    void HandleCaseDataNotification(vl_CCaseDataNotification& notification) override;
    void HandleCasesInserted(vl_CCaseDataNotification& notification) override;
    void HandleCasesRemoved(vl_CCaseDataNotification& notification) override;
    void HandleValuesChanged(vl_CCaseDataNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for a formula text that no installed formula factory can take.
    void ReadLayer(qel_CReadStream& stream);

private:
    bool Passes(int32_t upstreamIndex) const;
    void Rebuild() const;
    void EnsureBuilt() const;
    int32_t UpstreamCount() const;
    // Re-examines upstream cases first .. first + count - 1 in one pass and announces
    // each change in ascending order inside one change batch; 'Ccvl' only when
    // announceValues. inRuns announces neighbouring changes of one kind together (the
    // pass-all filter forwarding an upstream range), otherwise each case on its own.
    void Reclassify(int32_t first, int32_t count, bool announceValues, bool inRuns = false);
    void FormulaChanged();
    void ListenToNamespace(qel_MNotifier* names);
    // The passing upstream indices as a list in mPassing; and the list given up again
    // when it is 0 .. n - 1.
    void ListPassing() const;
    void PassFirst(int32_t count) const;
    void ForgetListIfAll() const;

    std::unique_ptr<vl_MFilterFormula> mFormula;
    std::unique_ptr<vl_MFilterFormula> mSpareFormula;
    // The passing upstream indices in ascending order. While mAllUpTo is not negative they
    // are 0 .. mAllUpTo - 1 and mPassing is empty: a filter every case passes (the usual
    // one, without a formula) keeps no index per case.
    mutable std::vector<int32_t> mPassing;
    mutable int32_t mAllUpTo = 0;
    mutable bool mDirty = false;
    bool mFilterOn = false;
    bool mPassAll = true;
    bool mWholeRecompute = false;
    bool mPendingFilterChange = false;
    qel_MNotifier* mNamespace = nullptr;
};
