// vl_CTwoPropStats: what the test and the estimate of two proportions share: the engines
// that count, the populations and success categories they describe, and the two ways of
// reading two categorical attributes.
#pragma once

#include "qel_CString.h"
#include "qel_CTextNugget.h"
#include "qel_LStreamableClass.h"
#include "vl_COperand.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CAttributeReference;
class vl_CBreakdownAnalysisEngine;
class vl_CCaseDataNode;
class vl_CNominalAnalysisEngine;
class vl_COperand;

// Two categorical attributes A (role 0) and B (role 1) are read either as two populations
// (population 1 is A, population 2 is B, each with a success category of its own), or as A
// grouped by a category g of B (population 1 is A where B is g; population 2 is A where B
// is the other category when B has exactly two, else A where B is not g; both success
// categories are categories of A). The reading is kept in the population texts: a text
// that is one of the population choices selects that reading.
//
// Owns its three engines (a nominal engine for A, one for B, and a breakdown of B's
// categories (rows) by A's (columns)); the four operands belong to the owning test's list
// and must outlive this object. Sends nothing of its own. Main thread only.
//
// Layer 'Stpg': int32, the group position of population 1 (-1 for two attributes). Read,
// it is kept for ApplyStoredGroup.
class vl_CTwoPropStats : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Stpg");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CTwoPropStats, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The engines are made over the owner (the owning test).
    vl_CTwoPropStats(const void* owner, vl_COperand& population1, vl_COperand& population2, vl_COperand& category1,
                     vl_COperand& category2);
    ~vl_CTwoPropStats() override;
    vl_CTwoPropStats(const vl_CTwoPropStats&) = delete;
    vl_CTwoPropStats& operator=(const vl_CTwoPropStats&) = delete;

    vl_COperand& GetPopulationOperand(bool first) const { return first ? mPopulation1 : mPopulation2; }
    vl_COperand& GetCategoryOperand(bool first) const { return first ? mCategory1 : mCategory2; }
    vl_CNominalAnalysisEngine& GetEngine(bool first) const;
    vl_CBreakdownAnalysisEngine& GetBreakdownEngine() const;

    // Role 0 is A, role 1 is B (in its nominal engine and in the breakdown); other roles
    // change nothing.
    void SetRoleAttribute(int32_t role, const vl_CAttributeReference& reference);
    void SetCaseDataNode(vl_CCaseDataNode* node);
    // Both nominal engines have an active node with their attribute.
    bool HasBothAttributes() const;

    // The text of a population for the group position k of B: "<A> where <B> is <g>" (text
    // 13313) for population 1; for population 2 "is" the other category when B has exactly
    // two, else "is not" g. A position that is no category of B: the name of A (first) or B.
    qel_CString GetPopulationText(int32_t position, bool first) const;
    // Both population operands from GetPopulationText at the position.
    void SetPopulationTexts(int32_t position);
    // The texts for -1 (two attributes), then for each category of B: one more entry than B
    // has categories.
    std::vector<qel_CString> GetPopulationChoices(bool first) const;
    // The entry of the population's text among its choices; -1 when it is none of them.
    // Above 0: read as A grouped by B.
    int32_t FindPopulationChoice(bool first) const;
    // The categories of the engine a success category is chosen from: A's for category 1
    // and whenever the populations are grouped, else B's; in display order.
    std::vector<qel_CString> GetGroupChoices(bool first) const;
    // The reading of choice entry k (0 two attributes, k > 0 grouped by B's category k - 1):
    // rewrites both population texts when both attributes are there; otherwise nothing.
    void ChoosePopulation(int32_t entry);

    // With both attributes: keeps the reading the population texts name, or (for texts that
    // name none) takes A grouped by B's first category when B has two categories and two
    // attributes otherwise; a success category that names no category of its engine
    // becomes that engine's first category.
    void UpdatePopulations();
    // The success category's position in its engine, its count x and the population's size
    // n. Grouped, both counts come from the breakdown, so a case counts only when it has
    // values of both A and B: n is the number of such cases in group g (population 1) or
    // outside it (population 2).
    void GetCounts(bool first, int32_t& position, int32_t& x, int32_t& n);
    // A snapshot of the two populations and the two success categories, for the undo of
    // an edit of any of them: choosing a population rewrites all four together.
    std::unique_ptr<qel_CNuggetState> MakePopulationState() const;
    // The population texts of the stored group position, when both attributes are there
    // (without them the typed texts stay).
    void ApplyStoredGroup();
    int32_t GetStoredGroup() const { return mStoredGroup; }

    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    // Sets the operand to the engine's first category when it names none of its categories.
    static void EnsureCategory(vl_COperand& operand, vl_CNominalAnalysisEngine& engine);
    int32_t CategoryCountOfB() const;

    std::unique_ptr<vl_CNominalAnalysisEngine> mFirstEngine;
    std::unique_ptr<vl_CNominalAnalysisEngine> mSecondEngine;
    std::unique_ptr<vl_CBreakdownAnalysisEngine> mBreakdownEngine;
    vl_COperand& mPopulation1;
    vl_COperand& mPopulation2;
    vl_COperand& mCategory1;
    vl_COperand& mCategory2;
    int32_t mStoredGroup = -1;
};

// The values of a statistics object's two populations and two success categories, taken
// when made. Restore puts all four back through their notifying SetValue. The operands
// (and the nugget it is given, if any) are not owned and must outlive it. Main thread only.
class vl_CPopulationGroupState : public qel_CNuggetState {
public:
    explicit vl_CPopulationGroupState(const vl_CTwoPropStats& stats);
    void Restore() override;
    void SetNugget(qel_CTextNugget* nugget) override { mNugget = nugget; }
    qel_CTextNugget* GetNugget() const { return mNugget; }

private:
    struct SSaved {
        vl_COperand* operand;
        vl_CAttributeValue value;
    };
    qel_CTextNugget* mNugget = nullptr;
    std::vector<SSaved> mSaved;
};
