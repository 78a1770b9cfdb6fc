// vl_CCellAnalysisEngine: engines that split their cases into cells by the categories of a
// nominal engine; vl_CUnivariateAE, which visits the primary attribute's values by cell.
#pragma once

#include "vl_CAnalysisEngine.h"
#include "vl_CNominalAnalysisEngine.h"

#include <cstdint>
#include <memory>

// One cell per category of the primary nominal engine (the engine of the split role), and
// optionally sub-cells by the categories of a secondary one (the categorical legend, role
// 2). The nominal engines are the caller's: the cell engine refers to them, listens to them
// for 'Aech' and 'NMcc' (passed on to its own receivers), and lets go of one that is
// destroyed, announcing 'Aech'. Without a primary engine every case is in cell 0, but
// HasActiveNode is false, so the walks that test it visit nothing. Main thread only.
//
// Class id 'Acel' in the class registry; GetClassID still answers 'anen', so a plain cell
// engine is never archived. Layer 'Acel': the split role as int32 (4 bytes). The nominal
// engines are not streamed: they are handed over again after reading.
class vl_CCellAnalysisEngine : public vl_CAnalysisEngine {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Acel");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCellAnalysisEngine, vl_CAnalysisEngine>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit vl_CCellAnalysisEngine(Owner owner);
    ~vl_CCellAnalysisEngine() override;

    // The base behaviour, then the split role from the bound entries: the last entry of
    // role 0 or 1 decides (role 0 splits by itself when categorical, else by role 1; role 1
    // by itself when categorical, else by role 0).
    void SetAttributes(const std::vector<SAttributeEntry>& entries) override;
    // The split role's engine becomes the primary one, role 2's the secondary one; other
    // roles store nothing.
    void SetCategoryEngine(int32_t role, vl_CNominalAnalysisEngine* engine) override;
    // A connected node, a primary engine, and the attributes at (0, 0) and (1, 0) in the
    // node where bound, at least one of them.
    bool HasActiveNode() override;
    bool HasSecondarySplit() override;
    vl_CNominalAnalysisEngine* GetSecondaryEngine() const override { return mSecondary; }
    // The primary engine's cell of the case (-1: no category); 0 without one. Final: the
    // walks below read the same cells through CCellWalk.
    int32_t GetCellOfCase(int32_t caseIndex) final;

    virtual vl_CNominalAnalysisEngine* GetCategoryEngine() const { return mPrimary; }
    // The primary engine's count of the cell; the case count without one.
    virtual int32_t GetCellCaseCount(int32_t cell);
    // The primary engine's categories, when the node is active.
    virtual void DoToEachCell(vl_UNominal::CDoToEachCategoryFunc& func);
    // -1 here.
    virtual int32_t FindCellIf(vl_UNominal::CTestCategoryFunc& test);

    // The secondary engine's cell of the case; 0 without one.
    int32_t GetSecondaryCellOfCase(int32_t caseIndex);
    // The primary engine's category count; 0 without one.
    int32_t GetCellCount();
    int32_t GetMaxCellCount();
    int32_t GetMinCellCount();
    // The primary engine's name of the cell when it has categories; else text is left.
    void GetCellName(int32_t cell, qel_CString& text);
    void ResetCellOrder();
    void GetPrimaryAttributeName(qel_CString& text);
    int32_t GetSplitRole() const { return mSplitRole; }

    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    void NotifierDying(qel_MNotifier* notifier) override;
    // The primary engine, then the secondary one.
    void LetCategoryEnginesHearFirst(qel_CNotification& notification) override;
    // Without a primary engine every case is in cell 0.
    bool HasOneCell(int32_t& cell) final;

    // The cells of the cases for one walk over them, as GetCellOfCase and
    // GetSecondaryCellOfCase answer: each nominal engine is brought up to date when the
    // walk is set up (primary first) and then read from its tables. Once an engine has
    // been handed over or let go (Recheck, between blocks of the walk), the cell engine is
    // asked case by case.
    class CCellWalk {
    public:
        explicit CCellWalk(vl_CCellAnalysisEngine& engine);
        void Recheck();
        int32_t GetCell(int32_t caseIndex) const
        {
            if (mAskEngine)
                return mEngine.GetCellOfCase(caseIndex);
            return mPrimary != nullptr ? mPrimaryCells(caseIndex) : 0;
        }
        int32_t GetSecondaryCell(int32_t caseIndex) const
        {
            if (mAskEngine)
                return mEngine.GetSecondaryCellOfCase(caseIndex);
            return mSecondary != nullptr ? mSecondaryCells(caseIndex) : 0;
        }
        // GetCell and GetSecondaryCell of cases first ... first + count - 1, case by case
        // once the engine is asked, else from the tables a block at a time.
        void GetCells(int32_t first, int32_t count, int32_t* cells, int32_t* secondaryCells) const;

    private:
        vl_CCellAnalysisEngine& mEngine;
        vl_CNominalAnalysisEngine* mPrimary;
        vl_CNominalAnalysisEngine* mSecondary;
        vl_CNominalAnalysisEngine::CCellLookup mPrimaryCells;
        vl_CNominalAnalysisEngine::CCellLookup mSecondaryCells;
        bool mAskEngine = false;
    };

private:
    int32_t mSplitRole = -1;
    vl_CNominalAnalysisEngine* mPrimary = nullptr;
    vl_CNominalAnalysisEngine* mSecondary = nullptr;
    qel_MNotifier* mPrimaryNotifier = nullptr;
    qel_MNotifier* mSecondaryNotifier = nullptr;
};

// The numeric side: the finite values of the primary attribute with their cells. Class id
// 'anuv', an empty layer.
class vl_CUnivariateAE : public vl_CCellAnalysisEngine {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("anuv");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CUnivariateAE, vl_CCellAnalysisEngine>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetClassID() const override { return kClassID; }

    explicit vl_CUnivariateAE(Owner owner);
    static std::unique_ptr<vl_CAnalysisEngine> Create(Owner owner);

    // Each finite value of (0, 0) whose case is in a cell and, with a legend, in a legend
    // cell: (x, cell, secondary cell, case, selected), in the node's order. The selection
    // is the node's when the walk begins, and the nominal engines are brought up to date
    // once, at the first finite value; O(n) for n cases.
    virtual void DoToEachValue(vl_UAnalysis::CDoToEachValueFunc& func);
    using vl_CAnalysisEngine::DoToEachValuePair;
    // The pairs of (0, 0) and the numeric legend (4, 0), when the node is active.
    void DoToEachValuePair(vl_UAnalysis::CDoToEachPairedValueFunc& func);
    // The number of values DoToEachValue visits.
    int32_t CountValues();
    // Role 0: the range of the values DoToEachValue visits; other roles as the base.
    void GetRange(int32_t role, double& minimum, double& maximum, bool& allIntegers) override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};
