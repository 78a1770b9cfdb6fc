// vl_CNominalAnalysisEngine: the categories of one attribute, with their counts, cases
// and display order.
#pragma once

#include "vl_CAnalysisEngine.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class vl_CCategorization;

// One category: its name, how many cases and selected cases it holds, and its cases in
// ascending order.
struct vl_SNominalCategory {
    qel_CString name;
    int32_t count = 0;
    int32_t selectedCount = 0;
    std::vector<int32_t> cases;
};

namespace vl_UNominal {

// Called with each category in display order; true stops a search.
class CTestCategoryFunc {
public:
    virtual ~CTestCategoryFunc() = default;
    virtual bool operator()(int32_t position, const vl_SNominalCategory& category, int32_t count,
                            int32_t selectedCount) = 0;
};

class CDoToEachCategoryFunc {
public:
    virtual ~CDoToEachCategoryFunc() = default;
    virtual void operator()(int32_t position, const vl_SNominalCategory& category, int32_t count,
                            int32_t selectedCount) = 0;
};

} // namespace vl_UNominal

// Turns the attribute at (0, 0) into categories: every distinct text its values take (texts
// equal by the numeric-aware comparison share one category, named by the first case met;
// empty values belong to none). Categories are sorted numbers first, then texts without
// regard to case; when the attribute has a categorization, its names come first in its
// order (also those no case has), then the other values as the cases show them, and the
// categorization takes order changes instead of the engine.
//
// A display position p shows category order[p] under a custom order, else category p.
// Everything is recomputed lazily: a query first brings the categories up to date (Update).
// Case changes heard inside a change batch of the node (values, cases inserted or removed,
// the filter, the selection) take effect when the batch ends, as the base's statistics do:
// a query during the batch sees the categories as they were, and the batch costs one
// recount however many changes it holds. Outside a batch, a change of the values of a
// few cases files just those cases while their texts name existing categories and no
// category loses its last case or its name; anything else counts anew. A change that
// tells what it stored (vl_CCaseDataNotification::SetValuesSet) counts only the cases set
// when it stored this attribute's values, and nothing when it stored another attribute of
// the same list, unless this attribute has a formula.
// Sends 'NMcc' when its categories or their order changed, besides what the base sends.
// Main thread only.
//
// Layer 'annm': custom-order flag (byte), n (int32, the categories held when written), then
// n int32: the order when custom, else 0 ... n - 1. A stored order survives reading only
// if the categories then computed are as many. Writing brings the categories up to date
// first, so that the bytes written do not depend on what was asked before.
class vl_CNominalAnalysisEngine : public vl_CAnalysisEngine {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("annm");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CNominalAnalysisEngine, vl_CAnalysisEngine>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetClassID() const override { return kClassID; }

    explicit vl_CNominalAnalysisEngine(Owner owner);
    ~vl_CNominalAnalysisEngine() override;
    // The archiver's creator.
    static std::unique_ptr<vl_CAnalysisEngine> Create(Owner owner);

    using vl_CAnalysisEngine::SetAttribute;
    // The attribute to categorize. The current one changes nothing; another one empties
    // the categories and sends 'Aech' and 'NMcc'. The order stays.
    void SetAttribute(const vl_CAttributeReference& reference);
    // Nothing: the attribute is given with SetAttribute.
    void SetAttributes(const std::vector<SAttributeEntry>& entries) override;
    // Leaves its outputs as the caller set them.
    void GetRange(int32_t role, double& minimum, double& maximum, bool& allIntegers) override;
    // The base test, and the node holds the attribute.
    bool HasActiveNode() override;
    // The display position of the case's category; -1 for a case without one (or outside
    // the cases); 0 when there are no case entries.
    int32_t GetCellOfCase(int32_t caseIndex) override;

    // The answers of GetCellOfCase for walks that ask them case after case: GetCellLookup
    // brings the engine up to date once, and the lookup then reads its tables without
    // asking again. The tables are read as they are at each call, so a recomputation
    // during the walk is safe (and seen); the lookup must not outlive the engine.
    class CCellLookup {
    public:
        int32_t operator()(int32_t caseIndex) const
        {
            const std::vector<int32_t>& categories = *mCaseCategory;
            if (categories.empty())
                return 0;
            if (caseIndex < 0 || static_cast<size_t>(caseIndex) >= categories.size())
                return -1;
            const int32_t category = categories[static_cast<size_t>(caseIndex)];
            if (category < 0 || !*mCustomOrder)
                return category;
            const std::vector<int32_t>& positions = *mPositions;
            return static_cast<size_t>(category) < positions.size() ? positions[static_cast<size_t>(category)] : -1;
        }
        // Whether every case answers 0: the engine sorts no case into a category.
        bool PutsEveryCaseInCellZero() const { return mCaseCategory->empty(); }
        // The answers for cases first ... first + count - 1 into out, read from the tables
        // once for the block: a copy of the case categories in the default order.
        void Fill(int32_t first, int32_t count, int32_t* out) const
        {
            const std::vector<int32_t>& categories = *mCaseCategory;
            if (categories.empty()) {
                std::fill(out, out + count, 0);
                return;
            }
            // The cases of the block that have entries: begin ... end - 1, within the block.
            const int64_t size = static_cast<int64_t>(categories.size());
            const int64_t stop = static_cast<int64_t>(first) + count;
            const int64_t begin = std::min<int64_t>(std::max<int64_t>(first, 0), stop);
            const int64_t end = std::max(begin, std::min(stop, size));
            int32_t* inside = out + (begin - first);
            std::fill(out, inside, -1);
            std::fill(inside + (end - begin), out + count, -1);
            const int32_t* from = categories.data() + begin;
            if (!*mCustomOrder) {
                std::copy(from, from + (end - begin), inside);
                return;
            }
            const std::vector<int32_t>& positions = *mPositions;
            for (int64_t k = 0; k < end - begin; ++k) {
                const int32_t category = from[k];
                inside[k] = category < 0 ? category
                                         : (static_cast<size_t>(category) < positions.size()
                                                ? positions[static_cast<size_t>(category)]
                                                : -1);
            }
        }

    private:
        friend class vl_CNominalAnalysisEngine;
        const std::vector<int32_t>* mCaseCategory = nullptr;
        const std::vector<int32_t>* mPositions = nullptr;
        const bool* mCustomOrder = nullptr;
    };
    CCellLookup GetCellLookup();
    void ReceiveNotification(qel_CNotification& notification) override;

    // Brings categories and selected counts up to date; nothing without a node.
    void Update();
    int32_t GetCategoryCount();
    bool HasNoCategories();
    bool IsValidCategoryIndex(int32_t i);
    int32_t GetLastCategoryIndex();
    // Without categories, position 0 gives an empty text and other positions leave it.
    void GetCategoryName(int32_t position, qel_CString& text);
    // The position must be valid.
    void GetCategoryNameAt(int32_t position, qel_CString& text);
    // Without categories: the number of case entries for position 0, 0 for others.
    int32_t GetCount(int32_t position);
    int32_t GetSelectedCount(int32_t position);
    // Without categories, the number of case entries.
    int32_t GetTotalCount();
    // 2147483647 without categories.
    int32_t GetMinCount();
    // 0 without categories.
    int32_t GetMaxCount();
    // The count at the position; the engine's case count at or beyond the category count.
    int32_t GetCellCaseCount(int32_t position);
    // In display order; without categories once with (0, an empty category, 0, 0).
    void DoToEachCategory(vl_UNominal::CDoToEachCategoryFunc& func);
    // The first position the test accepts (same calls as DoToEachCategory); -1 for none.
    int32_t FindCategoryIf(vl_UNominal::CTestCategoryFunc& test);
    // The position whose name is exactly the text; -1 when none is or the text is empty.
    int32_t FindCategory(const qel_CString& name);
    // In one change batch of the node: clears the selection when replace is set, then adds
    // (or with toggle toggles) the category's cases.
    void SelectCasesInCategory(int32_t position, bool replace, bool toggle);
    // Chi-square of the counts against N p_j (p by category index) or, without p, against
    // N / k, with N the number of case entries (cases without category included). NaN for
    // fewer than two categories, or a proportion list shorter than the categories.
    double ComputeChiSquare(const std::vector<double>* proportions = nullptr);
    // The categorization of the attribute; null without a node.
    vl_CCategorization* GetCustomCategorization() const;
    // What defines the order: the categorization when there is one, else this engine.
    qel_MNotifier* GetCategorySource();
    // With a categorization it is reordered; otherwise the list (one entry per category)
    // becomes the custom order and 'NMcc' is sent. A list of another length, or one that is
    // not a permutation of the categories, is refused with std::invalid_argument.
    void SetCategoryOrder(const std::vector<int32_t>& order);
    // Exchanges the categories at two display positions (the categorization's, when there
    // is one). Positions outside the categories change nothing.
    void MoveCategory(int32_t a, int32_t b);
    // The identity order, unless (without force) the order already lists each category
    // once; true when it changed the order.
    bool EnsureDefaultOrder(bool force);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for a count that is negative or beyond the bytes left.
    void ReadLayer(qel_CReadStream& stream);

protected:
    void NodeChanged() override;

private:
    struct SImpl;
    // Categories from the cases; true when their names changed.
    bool Recompute(const vl_CAttributeReference& reference);
    // Notes a value change of a few cases, outside a batch, while the categories stand;
    // false when it must count anew instead.
    bool NoteValueChange(const qel_CNotification& notification);
    // Files the cases of value changes noted since into the categories they now name;
    // false when one names a category that does not exist or empties one (the categories
    // are then counted anew).
    bool RefileChangedCases(const vl_CAttributeReference& reference);
    void RecountSelected();
    // The category at a display position, or -1.
    int32_t CategoryAt(int32_t position) const;
    // The category at a display position, or null.
    const vl_SNominalCategory* CategoryAtPosition(int32_t position) const;
    void RebuildPositions();
    // The lookup over the tables as they stand.
    CCellLookup CurrentCellLookup() const;

    std::unique_ptr<SImpl> mImpl;
};
