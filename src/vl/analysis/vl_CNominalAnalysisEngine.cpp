#include "vl_CNominalAnalysisEngine.h"

#include "qel_CIndexSet.h"
#include "qel_Exceptions.h"
#include "qel_UTextUtilities.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CDataElement.h"
#include "qel_COrderedStringSet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FNumericAwareLess {
    bool operator()(const qel_CString& a, const qel_CString& b) const { return qel_UTextUtilities::StringLessNumericAware(a, b); }
};

// A category while the cases are sorted into categories.
struct SEntry {
    int32_t index;
    qel_CString name;
    int32_t count = 0;
    int32_t selectedCount = 0;
};

// Category texts are mostly a few bytes: compared and hashed inline, without a library
// call per case.
bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k])
            return false;
    return true;
}

// FNV-1a over the bytes, mixed at the end so that the low bits (the table's slot) depend on
// every byte.
size_t HashText(std::string_view text)
{
    uint64_t h = 1469598103934665603ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h);
}

// The entries of the texts met so far, found by exact equality: open addressing over a
// power-of-two table kept at most half full, so that a lookup costs one hash and, nearly
// always, one comparison.
class CTextIndex {
public:
    // The entry of the text, or null.
    SEntry* Find(std::string_view text, size_t hash) const
    {
        if (mSlots.empty())
            return nullptr;
        for (size_t k = hash & mMask;; k = (k + 1) & mMask) {
            const SSlot& slot = mSlots[k];
            if (slot.entry == nullptr)
                return nullptr;
            if (slot.hash == hash && SameText(mTexts[slot.text], text))
                return slot.entry;
        }
    }
    // The text must not be in the index yet.
    void Insert(const qel_CString& text, size_t hash, SEntry* entry)
    {
        if (2 * (mTexts.size() + 1) > mSlots.size())
            Grow();
        mTexts.push_back(text);
        Place({hash, mTexts.size() - 1, entry});
    }

private:
    struct SSlot {
        size_t hash = 0;
        size_t text = 0;
        SEntry* entry = nullptr;
    };
    void Place(const SSlot& slot)
    {
        size_t k = slot.hash & mMask;
        while (mSlots[k].entry != nullptr)
            k = (k + 1) & mMask;
        mSlots[k] = slot;
    }
    void Grow()
    {
        std::vector<SSlot> old = std::move(mSlots);
        mSlots.assign(std::max<size_t>(64, 2 * old.size()), SSlot());
        mMask = mSlots.size() - 1;
        for (const SSlot& slot : old) {
            if (slot.entry != nullptr)
                Place(slot);
        }
    }

    std::vector<SSlot> mSlots;
    std::vector<qel_CString> mTexts;
    size_t mMask = 0;
};

// The text by which a case falls into a category; empty for no category.
void CaseText(vl_CCaseDataNode& node, int32_t i, const vl_CAttributeReference& reference, vl_CDataElement& value,
              qel_CString& text)
{
    node.GetValue(i, reference, value, kUnitModeConvertible);
    if (value.IsString())
        value.GetString(text);
    else
        value.GetText(text);
}

// Each of 0 ... n - 1 once; an order read from a file may be anything.
bool IsPermutation(const std::vector<int32_t>& order)
{
    std::vector<bool> seen(order.size(), false);
    for (const int32_t category : order) {
        if (category < 0 || static_cast<size_t>(category) >= seen.size() || seen[static_cast<size_t>(category)])
            return false;
        seen[static_cast<size_t>(category)] = true;
    }
    return true;
}

using CEntries = std::map<qel_CString, SEntry, FNumericAwareLess>;

// Files each case 0 .. n - 1 of the node under its text: counts it (and its selection) in
// the text's entry, made when the text is new, and notes the entry's index in caseCategory
// (-1 stays for a case without text).
void FileCasesByText(vl_CCaseDataNode& node, const vl_CAttributeReference& reference, CEntries& entries,
                     std::vector<int32_t>& caseCategory)
{
    const int32_t n = node.GetCaseCount();
    vl_UAnalysis::CSelectionWalk selection(node.GetSelection());
    // The numeric-aware comparison parses both texts each time: a text met before finds
    // its entry by exact equality (equal texts always share an entry), and only a new text
    // searches the sorted map. Map entries never move, so the pointers stay valid.
    CTextIndex known;
    // The values come a block at a time in one read; a case that repeats the text of the
    // case before (grouped data) takes its entry without a search.
    constexpr int32_t kBlock = 512;
    std::vector<vl_CDataElement> values(static_cast<size_t>(std::min(std::max(n, 0), kBlock)));
    qel_CString text;
    SEntry* previous = nullptr;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = i % kBlock;
        if (k == 0)
            node.ReadValues(i, std::min(kBlock, n - i), reference, values.data(), kUnitModeConvertible);
        const vl_CDataElement& value = values[static_cast<size_t>(k)];
        if (value.IsString())
            value.GetString(text);
        else
            value.GetText(text);
        if (text.empty())
            continue;
        // Equal texts share an entry, so the exact text of the entry before finds it.
        if (previous != nullptr && SameText(text, previous->name)) {
            ++previous->count;
            if (selection.Contains(i))
                ++previous->selectedCount;
            caseCategory[static_cast<size_t>(i)] = previous->index;
            continue;
        }
        const size_t hash = HashText(text);
        SEntry* found = known.Find(text, hash);
        if (found == nullptr) {
            auto it = entries.find(text);
            if (it == entries.end()) {
                const int32_t index = static_cast<int32_t>(entries.size());
                it = entries.emplace(text, SEntry{index, text}).first;
            }
            found = &it->second;
            known.Insert(text, hash, found);
        }
        previous = found;
        SEntry& entry = *found;
        ++entry.count;
        if (selection.Contains(i))
            ++entry.selectedCount;
        caseCategory[static_cast<size_t>(i)] = entry.index;
    }
}

// The categories of the entries: in the order they were made beside a categorization, else
// in sorted order, the cases' categories renumbered to their places in the map; then each
// category's cases, ascending.
void MakeCategories(const CEntries& entries, bool inOrderMade, std::vector<vl_SNominalCategory>& categories,
                    std::vector<int32_t>& caseCategory)
{
    categories.resize(entries.size());
    if (inOrderMade) {
        for (const auto& [key, entry] : entries)
            categories[static_cast<size_t>(entry.index)] = {entry.name, entry.count, entry.selectedCount, {}};
    } else {
        std::vector<int32_t> placeOf(entries.size());
        int32_t place = 0;
        for (const auto& [key, entry] : entries) {
            placeOf[static_cast<size_t>(entry.index)] = place;
            categories[static_cast<size_t>(place)] = {entry.name, entry.count, entry.selectedCount, {}};
            ++place;
        }
        for (int32_t& category : caseCategory) {
            if (category != -1)
                category = placeOf[static_cast<size_t>(category)];
        }
    }
    for (vl_SNominalCategory& category : categories)
        category.cases.reserve(static_cast<size_t>(category.count));
    for (size_t i = 0; i < caseCategory.size(); ++i) {
        const int32_t category = caseCategory[i];
        if (category != -1)
            categories[static_cast<size_t>(category)].cases.push_back(static_cast<int32_t>(i));
    }
}

bool SameCategoryNames(const std::vector<vl_SNominalCategory>& a, const std::vector<vl_SNominalCategory>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].name != b[k].name)
            return false;
    }
    return true;
}

// The category whose name equals the text under the numeric-aware order, as the texts of
// one category are equal in Recompute; -2 for none. Sorted categories stand in that order
// and a search finds the text.
int32_t CategoryOfText(const std::vector<vl_SNominalCategory>& categories, bool sorted, const qel_CString& text)
{
    const auto less = [](const qel_CString& a, const qel_CString& b) {
        return qel_UTextUtilities::StringLessNumericAware(a, b);
    };
    if (sorted) {
        const auto it = std::lower_bound(categories.begin(), categories.end(), text,
                                         [&less](const vl_SNominalCategory& c, const qel_CString& t) {
                                             return less(c.name, t);
                                         });
        const bool found = it != categories.end() && !less(text, it->name) && !less(it->name, text);
        return found ? static_cast<int32_t>(it - categories.begin()) : -2;
    }
    for (size_t k = 0; k < categories.size(); ++k)
        if (!less(text, categories[k].name) && !less(categories[k].name, text))
            return static_cast<int32_t>(k);
    return -2;
}

// How many categories lead as the categorization's, under their own names; none when the
// categories do not begin with them (a categorization whose names fold together).
std::optional<size_t> NamedCategories(const std::vector<vl_SNominalCategory>& categories,
                                      const vl_CCategorization* categorization)
{
    if (categorization == nullptr)
        return 0;
    const auto& names = categorization->GetCategories().GetStrings();
    if (names.size() > categories.size())
        return std::nullopt;
    for (size_t k = 0; k < names.size(); ++k)
        if (categories[k].name != names[k])
            return std::nullopt;
    return names.size();
}

// Moves each changed case (ascending) from its category to now's, in the lists, counts and
// selected counts.
void MoveChangedCases(const std::vector<int32_t>& changed, const std::vector<int32_t>& now,
                      const qel_CIndexSet* selection, std::vector<vl_SNominalCategory>& categories,
                      std::vector<int32_t>& caseCategory)
{
    for (size_t k = 0; k < changed.size(); ++k) {
        const int32_t i = changed[k];
        int32_t& category = caseCategory[static_cast<size_t>(i)];
        if (category == now[k])
            continue;
        const bool selected = selection != nullptr && selection->Contains(i);
        if (category >= 0) {
            vl_SNominalCategory& old = categories[static_cast<size_t>(category)];
            old.cases.erase(std::lower_bound(old.cases.begin(), old.cases.end(), i));
            --old.count;
            old.selectedCount -= selected ? 1 : 0;
        }
        if (now[k] >= 0) {
            vl_SNominalCategory& joined = categories[static_cast<size_t>(now[k])];
            joined.cases.insert(std::lower_bound(joined.cases.begin(), joined.cases.end(), i), i);
            ++joined.count;
            joined.selectedCount += selected ? 1 : 0;
        }
        category = now[k];
    }
}

// Whether each touched category past the named ones still has the text of its first case
// as its name and, beside named ones, those categories still follow the order of their
// first cases.
bool OthersKeepNamesAndOrder(vl_CCaseDataNode& node, const vl_CAttributeReference& reference,
                             const std::vector<vl_SNominalCategory>& categories, const std::vector<int32_t>& touched,
                             size_t named)
{
    vl_CDataElement value;
    qel_CString text;
    for (const int32_t category : touched) {
        if (category < 0 || static_cast<size_t>(category) < named)
            continue;
        const vl_SNominalCategory& entry = categories[static_cast<size_t>(category)];
        CaseText(node, entry.cases.front(), reference, value, text);
        if (text != entry.name)
            return false;
    }
    if (named > 0)
        for (size_t k = named + 1; k < categories.size(); ++k)
            if (categories[k - 1].cases.front() > categories[k].cases.front())
                return false;
    return true;
}

} // namespace

struct vl_CNominalAnalysisEngine::SImpl {
    std::vector<vl_SNominalCategory> categories;
    // Per case index of the node, its category index or -1.
    std::vector<int32_t> caseCategory;
    // Display position -> category index.
    std::vector<int32_t> order;
    // Category index -> display position, kept with the order.
    std::vector<int32_t> positions;
    bool categoriesValid = false;
    bool selectionValid = false;
    bool customOrder = false;
    // Case changes heard inside a change batch of the node, applied when it ends.
    bool categoriesPending = false;
    bool selectionPending = false;
    // Cases whose values changed since the categories were counted (outside a batch, a
    // few at a time): filed again by the next Update while the categories stand.
    std::vector<int32_t> changedCases;
};

vl_CNominalAnalysisEngine::vl_CNominalAnalysisEngine(Owner owner)
    : vl_CAnalysisEngine(owner), mImpl(std::make_unique<SImpl>())
{
}

vl_CNominalAnalysisEngine::~vl_CNominalAnalysisEngine() = default;

std::unique_ptr<vl_CAnalysisEngine> vl_CNominalAnalysisEngine::Create(Owner owner)
{
    return std::make_unique<vl_CNominalAnalysisEngine>(owner);
}

void vl_CNominalAnalysisEngine::SetAttribute(const vl_CAttributeReference& reference)
{
    const vl_CAttributeSlotTable& slots = GetSlotTable();
    const vl_CAttributeReference current = slots.HasSlot(0, 0) ? slots.GetSlot(0, 0).reference : vl_CAttributeReference();
    if (reference == current)
        return;
    PutAttribute(reference, 0, 0);
    mImpl->categories.clear();
    mImpl->caseCategory.clear();
    mImpl->categoriesValid = false;
    mImpl->selectionValid = false;
    Notify(kNotifyNominalCategoriesChanged);
}

void vl_CNominalAnalysisEngine::SetAttributes(const std::vector<SAttributeEntry>& /*entries*/) {}

void vl_CNominalAnalysisEngine::GetRange(int32_t /*role*/, double& /*minimum*/, double& /*maximum*/,
                                         bool& /*allIntegers*/)
{
}

bool vl_CNominalAnalysisEngine::HasActiveNode()
{
    if (!vl_CAnalysisEngine::HasActiveNode())
        return false;
    const vl_CAttributeSlotTable& slots = GetSlotTable();
    return slots.HasSlot(0, 0) && GetCaseDataNode()->HasCaseAttribute(slots.GetSlot(0, 0).reference);
}

void vl_CNominalAnalysisEngine::NodeChanged()
{
    mImpl->categoriesValid = false;
    mImpl->selectionValid = false;
    // A batch of the former node no longer ends here; everything is recounted anyway.
    mImpl->categoriesPending = false;
    mImpl->selectionPending = false;
    vl_CAnalysisEngine::NodeChanged();
}

void vl_CNominalAnalysisEngine::Update()
{
    SImpl& d = *mImpl;
    vl_CCaseDataNode* node = GetCaseDataNode();
    // The node's batch may have ended before this engine heard its 'NSen' (a receiver of
    // the node that was told first asks now): the changes noted in the batch count already.
    if (node != nullptr && (d.categoriesPending || d.selectionPending) && !node->IsInChangeBatch()) {
        if (d.categoriesPending)
            d.categoriesValid = false;
        d.selectionValid = false;
        d.categoriesPending = false;
        d.selectionPending = false;
    }
    if ((d.categoriesValid && d.selectionValid && d.changedCases.empty()) || node == nullptr)
        return;
    vl_CAttributeReference reference;
    GetAttribute(0, reference, 0);
    if (reference.IsNull()) {
        d.categories.clear();
        d.caseCategory.clear();
        d.categoriesValid = true;
        d.selectionValid = true;
        return;
    }
    const vl_CAttributeReference before = reference;
    reference.Unbind();
    const bool resolved = node->ValidateReference(reference);
    // Stored again with its binding; 'Aech' only when the binding changed, since every
    // query may pass here while the attribute is missing.
    if (!(reference == before) || reference.IsBound() != before.IsBound()) {
        PutAttribute(reference, 0, 0);
    } else {
        Slots().PutReference(0, 0, reference);
    }
    if (!resolved) {
        d.categories.clear();
        d.caseCategory.clear();
        return;
    }
    if (d.categoriesValid && !d.changedCases.empty() && !RefileChangedCases(reference)) {
        d.categoriesValid = false;
        d.selectionValid = false;
    }
    d.changedCases.clear();
    bool changed = false;
    const bool recount = !d.categoriesValid;
    if (recount) {
        changed = Recompute(reference);
        changed = EnsureDefaultOrder(false) || changed;
    }
    // The recount counted the selected cases as it went.
    if (!d.selectionValid && !recount)
        RecountSelected();
    d.categoriesValid = true;
    d.selectionValid = true;
    if (changed)
        Notify(kNotifyNominalCategoriesChanged);
}

bool vl_CNominalAnalysisEngine::Recompute(const vl_CAttributeReference& reference)
{
    SImpl& d = *mImpl;
    const std::vector<vl_SNominalCategory> old = std::move(d.categories);
    d.categories.clear();
    d.caseCategory.clear();

    vl_CCaseDataNode& node = *GetCaseDataNode();
    CEntries entries;
    vl_CCategorization* categorization = GetCustomCategorization();
    if (categorization != nullptr) {
        for (const qel_CString& name : categorization->GetCategories().GetStrings()) {
            const int32_t index = static_cast<int32_t>(entries.size());
            entries.emplace(name, SEntry{index, name});
        }
    }
    d.caseCategory.assign(static_cast<size_t>(std::max(node.GetCaseCount(), 0)), -1);
    FileCasesByText(node, reference, entries, d.caseCategory);
    MakeCategories(entries, categorization != nullptr, d.categories, d.caseCategory);
    return !SameCategoryNames(old, d.categories);
}

bool vl_CNominalAnalysisEngine::NoteValueChange(const qel_CNotification& notification)
{
    SImpl& d = *mImpl;
    const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
    vl_CCaseDataNode* node = GetCaseDataNode();
    if (change == nullptr || node == nullptr || notification.GetSender() != static_cast<qel_MNotifier*>(node) ||
        IsInChangeBatch() || !d.categoriesValid)
        return false;
    const int64_t known = static_cast<int64_t>(d.caseCategory.size());
    int64_t first = change->GetFirst();
    int64_t count = change->GetCount();
    // A change that says what it stored: stored values of another attribute of the same
    // list leave this one's as they were, and those of this one changed in just the cases
    // set, unless this one is computed (its formula may read any value of any case).
    if (change->HasValuesSet() && GetSlotTable().HasSlot(0, 0)) {
        const vl_CAttributeReference& mine = GetSlotTable().GetSlot(0, 0).reference;
        const vl_CAttributeReference& set = change->GetSetAttribute();
        if (mine.IsBound() && mine.GetOwnerList() == set.GetOwnerList() && !node->AttributeHasFormula(mine)) {
            if (mine.GetAttribute() != set.GetAttribute())
                return true;
            first = change->GetSetFirst();
            count = change->GetSetCount();
        }
    }
    // Past an eighth of the cases, counting anew costs less than filing them one by one. A
    // change of every case is how a collection says its categorizations moved (the order
    // of the categories may change with the same texts), so it counts anew as well.
    if (first < 0 || count <= 0 || first + count > known || count == known ||
        8 * (static_cast<int64_t>(d.changedCases.size()) + count) > known + 64)
        return false;
    for (int64_t i = first; i < first + count; ++i)
        d.changedCases.push_back(static_cast<int32_t>(i));
    return true;
}

bool vl_CNominalAnalysisEngine::RefileChangedCases(const vl_CAttributeReference& reference)
{
    SImpl& d = *mImpl;
    vl_CCaseDataNode& node = *GetCaseDataNode();
    if (node.GetCaseCount() != static_cast<int32_t>(d.caseCategory.size()))
        return false;
    std::vector<int32_t> changed = std::move(d.changedCases);
    d.changedCases.clear();
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    const bool sorted = GetCustomCategorization() == nullptr;
    // Where each case goes; false sends the tables to the recount, which rebuilds them
    // whole.
    std::vector<int32_t> now(changed.size());
    std::vector<int32_t> before(changed.size());
    vl_CDataElement value;
    qel_CString text;
    std::vector<int32_t> counts;
    counts.reserve(d.categories.size());
    for (const vl_SNominalCategory& category : d.categories)
        counts.push_back(category.count);
    for (size_t k = 0; k < changed.size(); ++k) {
        CaseText(node, changed[k], reference, value, text);
        now[k] = text.empty() ? -1 : CategoryOfText(d.categories, sorted, text);
        if (now[k] == -2)
            return false;
        before[k] = d.caseCategory[static_cast<size_t>(changed[k])];
        if (before[k] >= 0)
            --counts[static_cast<size_t>(before[k])];
        if (now[k] >= 0)
            ++counts[static_cast<size_t>(now[k])];
    }
    // The categorization's categories stand even without cases; they come first, under
    // their own names.
    const std::optional<size_t> named = NamedCategories(d.categories, GetCustomCategorization());
    if (!named)
        return false;
    // Another category that loses its last case goes.
    for (size_t k = *named; k < counts.size(); ++k)
        if (counts[k] == 0)
            return false;
    MoveChangedCases(changed, now, node.GetSelection(), d.categories, d.caseCategory);
    // Another category is named by the text of its first case in case order ("B" where
    // that case reads "B", "b" elsewhere), and beside a categorization these categories
    // follow the order of their first cases: a change of either is the recount's to make
    // and announce.
    std::vector<int32_t> touched = now;
    touched.insert(touched.end(), before.begin(), before.end());
    return OthersKeepNamesAndOrder(node, reference, d.categories, touched, *named);
}

void vl_CNominalAnalysisEngine::RecountSelected()
{
    // One pass over the cases in order, with a walk over a copy of the selection's runs,
    // instead of a search of the selection for every case of every category.
    SImpl& d = *mImpl;
    vl_UAnalysis::CSelectionWalk selection(GetCaseDataNode()->GetSelection());
    std::vector<int32_t> counts(d.categories.size(), 0);
    for (size_t i = 0; i < d.caseCategory.size(); ++i) {
        const int32_t category = d.caseCategory[i];
        if (category >= 0 && static_cast<size_t>(category) < counts.size() && selection.Contains(static_cast<int32_t>(i)))
            ++counts[static_cast<size_t>(category)];
    }
    for (size_t k = 0; k < d.categories.size(); ++k)
        d.categories[k].selectedCount = counts[k];
}

bool vl_CNominalAnalysisEngine::EnsureDefaultOrder(bool force)
{
    SImpl& d = *mImpl;
    const size_t n = d.categories.size();
    if (!force && d.order.size() == n && IsPermutation(d.order))
        return false;
    d.order.resize(n);
    for (size_t i = 0; i < n; ++i)
        d.order[i] = static_cast<int32_t>(i);
    d.customOrder = false;
    RebuildPositions();
    return true;
}

void vl_CNominalAnalysisEngine::RebuildPositions()
{
    SImpl& d = *mImpl;
    d.positions.assign(d.order.size(), -1);
    for (size_t p = 0; p < d.order.size(); ++p) {
        const int32_t category = d.order[p];
        if (category >= 0 && static_cast<size_t>(category) < d.positions.size())
            d.positions[static_cast<size_t>(category)] = static_cast<int32_t>(p);
    }
}

int32_t vl_CNominalAnalysisEngine::CategoryAt(int32_t position) const
{
    const SImpl& d = *mImpl;
    const int32_t k = static_cast<int32_t>(d.categories.size());
    if (position < 0 || position >= k)
        return -1;
    if (!d.customOrder)
        return position;
    // A stored order of another length never survives Update; this guards the rest.
    if (static_cast<size_t>(position) >= d.order.size())
        return -1;
    const int32_t category = d.order[static_cast<size_t>(position)];
    return category >= 0 && category < k ? category : -1;
}

const vl_SNominalCategory* vl_CNominalAnalysisEngine::CategoryAtPosition(int32_t position) const
{
    const int32_t category = CategoryAt(position);
    return category < 0 ? nullptr : &mImpl->categories[static_cast<size_t>(category)];
}

int32_t vl_CNominalAnalysisEngine::GetCellOfCase(int32_t caseIndex)
{
    Update();
    return CurrentCellLookup()(caseIndex);
}

vl_CNominalAnalysisEngine::CCellLookup vl_CNominalAnalysisEngine::GetCellLookup()
{
    Update();
    return CurrentCellLookup();
}

vl_CNominalAnalysisEngine::CCellLookup vl_CNominalAnalysisEngine::CurrentCellLookup() const
{
    CCellLookup lookup;
    lookup.mCaseCategory = &mImpl->caseCategory;
    lookup.mPositions = &mImpl->positions;
    lookup.mCustomOrder = &mImpl->customOrder;
    return lookup;
}

int32_t vl_CNominalAnalysisEngine::GetCategoryCount()
{
    Update();
    return static_cast<int32_t>(mImpl->categories.size());
}

bool vl_CNominalAnalysisEngine::HasNoCategories()
{
    return GetCategoryCount() == 0;
}

bool vl_CNominalAnalysisEngine::IsValidCategoryIndex(int32_t i)
{
    return i >= 0 && i < GetCategoryCount();
}

int32_t vl_CNominalAnalysisEngine::GetLastCategoryIndex()
{
    return GetCategoryCount() - 1;
}

void vl_CNominalAnalysisEngine::GetCategoryName(int32_t position, qel_CString& text)
{
    Update();
    if (mImpl->categories.empty()) {
        if (position == 0)
            text.clear();
        return;
    }
    if (const vl_SNominalCategory* category = CategoryAtPosition(position))
        text = category->name;
}

void vl_CNominalAnalysisEngine::GetCategoryNameAt(int32_t position, qel_CString& text)
{
    GetCategoryName(position, text);
}

int32_t vl_CNominalAnalysisEngine::GetCount(int32_t position)
{
    Update();
    if (mImpl->categories.empty())
        return position == 0 ? static_cast<int32_t>(mImpl->caseCategory.size()) : 0;
    const vl_SNominalCategory* category = CategoryAtPosition(position);
    return category != nullptr ? category->count : 0;
}

int32_t vl_CNominalAnalysisEngine::GetSelectedCount(int32_t position)
{
    Update();
    const vl_SNominalCategory* category = CategoryAtPosition(position);
    return category != nullptr ? category->selectedCount : 0;
}

int32_t vl_CNominalAnalysisEngine::GetTotalCount()
{
    Update();
    if (mImpl->categories.empty())
        return static_cast<int32_t>(mImpl->caseCategory.size());
    int32_t total = 0;
    for (const vl_SNominalCategory& category : mImpl->categories)
        total += category.count;
    return total;
}

int32_t vl_CNominalAnalysisEngine::GetMinCount()
{
    Update();
    int32_t minimum = std::numeric_limits<int32_t>::max();
    for (const vl_SNominalCategory& category : mImpl->categories)
        minimum = std::min(minimum, category.count);
    return minimum;
}

int32_t vl_CNominalAnalysisEngine::GetMaxCount()
{
    Update();
    int32_t maximum = 0;
    for (const vl_SNominalCategory& category : mImpl->categories)
        maximum = std::max(maximum, category.count);
    return maximum;
}

int32_t vl_CNominalAnalysisEngine::GetCellCaseCount(int32_t position)
{
    Update();
    if (position >= static_cast<int32_t>(mImpl->categories.size()))
        return GetCaseCount();
    const vl_SNominalCategory* category = CategoryAtPosition(position);
    return category != nullptr ? category->count : 0;
}

void vl_CNominalAnalysisEngine::DoToEachCategory(vl_UNominal::CDoToEachCategoryFunc& func)
{
    Update();
    const int32_t k = static_cast<int32_t>(mImpl->categories.size());
    if (k == 0) {
        const vl_SNominalCategory empty;
        func(0, empty, 0, 0);
        return;
    }
    for (int32_t p = 0; p < k; ++p) {
        if (const vl_SNominalCategory* category = CategoryAtPosition(p))
            func(p, *category, category->count, category->selectedCount);
    }
}

int32_t vl_CNominalAnalysisEngine::FindCategoryIf(vl_UNominal::CTestCategoryFunc& test)
{
    Update();
    const int32_t k = static_cast<int32_t>(mImpl->categories.size());
    if (k == 0) {
        const vl_SNominalCategory empty;
        return test(0, empty, 0, 0) ? 0 : -1;
    }
    for (int32_t p = 0; p < k; ++p) {
        const vl_SNominalCategory* category = CategoryAtPosition(p);
        if (category != nullptr && test(p, *category, category->count, category->selectedCount))
            return p;
    }
    return -1;
}

int32_t vl_CNominalAnalysisEngine::FindCategory(const qel_CString& name)
{
    if (name.empty())
        return -1;
    Update();
    const int32_t k = static_cast<int32_t>(mImpl->categories.size());
    for (int32_t p = 0; p < k; ++p) {
        const vl_SNominalCategory* category = CategoryAtPosition(p);
        if (category != nullptr && category->name == name)
            return p;
    }
    return -1;
}

void vl_CNominalAnalysisEngine::SelectCasesInCategory(int32_t position, bool replace, bool toggle)
{
    Update();
    vl_CCaseDataNode* node = GetCaseDataNode();
    if (node == nullptr)
        return;
    qel_CChangeBatchScope batch(node);
    if (replace)
        node->ClearSelection();
    const qel_CIndexSet* current = node->GetSelection();
    qel_CIndexSet selection = current != nullptr ? *current : qel_CIndexSet();
    // The cases as they were when the batch began: clearing the selection recounts nothing.
    if (const vl_SNominalCategory* category = CategoryAtPosition(position)) {
        for (const int32_t i : category->cases) {
            if (toggle)
                selection.Toggle(i);
            else
                selection.Add(i);
        }
    }
    node->SetSelection(selection);
}

double vl_CNominalAnalysisEngine::ComputeChiSquare(const std::vector<double>* proportions)
{
    Update();
    const std::vector<vl_SNominalCategory>& categories = mImpl->categories;
    const size_t k = categories.size();
    if (k < 2 || (proportions != nullptr && proportions->size() < k))
        return kNaN;
    const double total = static_cast<double>(mImpl->caseCategory.size());
    double chiSquare = 0.0;
    for (size_t j = 0; j < k; ++j) {
        const double expected = proportions != nullptr ? total * (*proportions)[j] : total / static_cast<double>(k);
        const double d = categories[j].count - expected;
        chiSquare += d * d / expected;
    }
    return chiSquare;
}

vl_CCategorization* vl_CNominalAnalysisEngine::GetCustomCategorization() const
{
    const vl_CCaseDataNode* node = GetCaseDataNode();
    const vl_CAttributeSlotTable& slots = GetSlotTable();
    if (node == nullptr || !slots.HasSlot(0, 0))
        return nullptr;
    vl_CCategoryReference category;
    node->GetAttributeCategorization(slots.GetSlot(0, 0).reference, category);
    return category.GetCategorization();
}

qel_MNotifier* vl_CNominalAnalysisEngine::GetCategorySource()
{
    if (vl_CCategorization* categorization = GetCustomCategorization())
        return categorization;
    return this;
}

void vl_CNominalAnalysisEngine::SetCategoryOrder(const std::vector<int32_t>& order)
{
    if (vl_CCategorization* categorization = GetCustomCategorization()) {
        categorization->ReorderCategories(order);
        return;
    }
    SImpl& d = *mImpl;
    if (order.size() != d.categories.size() || !IsPermutation(order))
        throw std::invalid_argument("vl_CNominalAnalysisEngine: the order must list each category once");
    d.order = order;
    d.customOrder = true;
    RebuildPositions();
    Notify(kNotifyNominalCategoriesChanged);
}

void vl_CNominalAnalysisEngine::MoveCategory(int32_t a, int32_t b)
{
    if (vl_CCategorization* categorization = GetCustomCategorization()) {
        categorization->SwapCategories(a, b);
        return;
    }
    SImpl& d = *mImpl;
    if (!d.customOrder)
        EnsureDefaultOrder(false);
    const int32_t n = static_cast<int32_t>(d.order.size());
    if (a < 0 || b < 0 || a >= n || b >= n)
        return;
    std::swap(d.order[static_cast<size_t>(a)], d.order[static_cast<size_t>(b)]);
    d.customOrder = true;
    RebuildPositions();
    Notify(kNotifyNominalCategoriesChanged);
}

void vl_CNominalAnalysisEngine::ReceiveNotification(qel_CNotification& notification)
{
    SImpl& d = *mImpl;
    const uint32_t code = notification.GetCode();
    switch (code) {
    case kNotifyCategoriesChanged:
        if (d.customOrder && GetCustomCategorization() != nullptr)
            EnsureDefaultOrder(true);
        [[fallthrough]];
    case kNotifyAllCleared:
    case kNotifySourcesChanged:
    case kNotifySourceDetached:
    case kNotifyAttributeAdded:
    case kNotifyAttributeRemoved:
        d.categoriesValid = false;
        d.selectionValid = false;
        break;
    // Changes that come case by case: inside a change batch of the node they are only
    // noted, and the categories are recounted once when the batch ends, not once for
    // each change that a receiver answers with a query.
    case kNotifyCaseValuesChanged:
        if (NoteValueChange(notification))
            break;
        [[fallthrough]];
    case kNotifyCasesInserted:
    case kNotifyCasesRemoved:
    case kNotifyFilterChanged:
        d.changedCases.clear();
        if (IsInChangeBatch()) {
            d.categoriesPending = true;
        } else {
            d.categoriesValid = false;
            d.selectionValid = false;
        }
        break;
    case kNotifySelectionChanged:
        if (IsInChangeBatch())
            d.selectionPending = true;
        else
            d.selectionValid = false;
        break;
    case kNotifyChangeBatchEnds:
        // Before the base ends the engine's batch, whose 'NSen' its receivers answer.
        if (d.categoriesPending)
            d.categoriesValid = false;
        if (d.categoriesPending || d.selectionPending)
            d.selectionValid = false;
        d.categoriesPending = false;
        d.selectionPending = false;
        break;
    case kNotifyCategoriesSwapped:
        if (const auto* swap = dynamic_cast<const vl_CSwapCategoriesNtfn*>(&notification)) {
            const int32_t a = swap->GetFirstPosition();
            const int32_t b = swap->GetSecondPosition();
            const int32_t k = static_cast<int32_t>(d.categories.size());
            const vl_CCategorization* mine = GetCustomCategorization();
            if (mine != nullptr && swap->GetCategorization() == mine && a >= 0 && b >= 0 && a < k && b < k) {
                for (int32_t& category : d.caseCategory) {
                    if (category == a)
                        category = b;
                    else if (category == b)
                        category = a;
                }
                std::swap(d.categories[static_cast<size_t>(a)], d.categories[static_cast<size_t>(b)]);
                Notify(kNotifyNominalCategoriesChanged);
            }
        }
        break;
    default:
        break;
    }
    vl_CAnalysisEngine::ReceiveNotification(notification);
}

int32_t vl_CNominalAnalysisEngine::GetLayerSize() const
{
    // The categories are counted lazily; what is written must not depend on whether
    // something asked for them since the last change (a drawing, a query).
    const_cast<vl_CNominalAnalysisEngine*>(this)->Update();
    return 5 + 4 * static_cast<int32_t>(mImpl->categories.size());
}

void vl_CNominalAnalysisEngine::WriteLayer(qel_CWriteStream& stream) const
{
    const_cast<vl_CNominalAnalysisEngine*>(this)->Update();
    const SImpl& d = *mImpl;
    const int32_t n = static_cast<int32_t>(d.categories.size());
    stream.WriteBool(d.customOrder);
    stream.WriteInt32(n);
    for (int32_t i = 0; i < n; ++i) {
        const bool stored = d.customOrder && static_cast<size_t>(i) < d.order.size();
        stream.WriteInt32(stored ? d.order[static_cast<size_t>(i)] : i);
    }
}

void vl_CNominalAnalysisEngine::ReadLayer(qel_CReadStream& stream)
{
    SImpl& d = *mImpl;
    d.categoriesValid = false;
    d.selectionValid = false;
    d.order.clear();
    d.customOrder = false;
    const bool custom = stream.ReadBool();
    const int32_t n = stream.ReadInt32();
    stream.CheckCount(n, 4, "vl_CNominalAnalysisEngine: category count");
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int32_t& category : order)
        category = stream.ReadInt32();
    d.customOrder = custom;
    d.order = std::move(order);
    RebuildPositions();
    Notify(kNotifyNominalCategoriesChanged);
}
