// vl_CCategorization: a named, ordered list of category names (a "category set"), and the
// notification it sends when two categories change places.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "vl_CCaseDataNotification.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CStrmOrdStringSet;

// Notification codes of categorizations and their lists: kNotifyCategoriesChanged ('CStC')
// and the swap of two categories ('CtSw'), which collections pass on.
inline constexpr qel_FourCC kNotifyCategoriesSwapped = kNotifyCategoriesSwitched;

// A categorization assigned to an attribute fixes which values are its categories and in
// which order graphs and tables list them. Category names are kept in display order; no
// two are exactly equal, but two may differ only by letter case (a lookup by name ignores
// case and finds the first). Owned by its categorization list, or by the command that
// detached it. Notifies 'CStC' when its name or categories change and broadcasts a
// vl_CSwapCategoriesNtfn ('CtSw') when two categories change places. Main thread.
//
// Streamed with one 'CtSt' layer: the name (string), then the categories as a nested
// qel_CStrmOrdStringSet object.
class vl_CCategorization : public qel_MStreamable, public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CtSt");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCategorization, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCategorization();
    explicit vl_CCategorization(const qel_CString& name);
    // The name and the categories; no receivers and no separator yet.
    vl_CCategorization(const vl_CCategorization& other);
    vl_CCategorization& operator=(const vl_CCategorization&) = delete;
    ~vl_CCategorization() override;

    void GetName(qel_CString& name) const { name = mName; }
    const qel_CString& GetName() const { return mName; }
    // Stores the name and notifies 'CStC' when it differs byte for byte.
    void SetName(const qel_CString& name);
    // Equal ignoring letter case, in the user's collation.
    bool HasName(const qel_CString& name) const;

    int32_t GetCategoryCount() const;
    const qel_CStrmOrdStringSet& GetCategories() const { return *mCategories; }
    // The position of the first category equal to name ignoring case; -1 when none is.
    int32_t FindCategory(const qel_CString& name) const;
    // Appends the name unless an exactly equal one is present.
    void AddCategory(const qel_CString& name, bool notify);
    // Removes the first exactly equal name; nothing when none is.
    void RemoveCategory(const qel_CString& name, bool notify);
    // Without notifying.
    void ClearCategories();
    // Makes the categories exactly these names, in this order (an undo puts back what a
    // text could not carry); notifies 'CStC'.
    void RestoreCategories(const std::vector<qel_CString>& names);
    // The categories at the listed positions, in the listed order; positions at or past
    // the count are skipped, a repeated position adds its name once, unlisted positions
    // are dropped. Notifies 'CStC'.
    void ReorderCategories(const std::vector<int32_t>& positions);
    // Exchanges two categories and broadcasts 'CtSw' with both positions; nothing when
    // either position is outside the categories.
    void SwapCategories(int32_t a, int32_t b);

    // The categories as one line: separated by the separator and a blank, a name that
    // holds the separator in double quotes. Separator 0 means the list separator.
    void GetCategoriesText(qel_CString& text, char separator = 0);
    // Replaces the categories by the names of the text (the form GetCategoriesText
    // writes): tokens end at a separator outside quotes; a double quote toggles quoting;
    // an empty token ends the reading; tokens are trimmed, and blank ones and exact
    // duplicates are dropped. Notifies 'CStC'.
    void SetCategoriesFromText(const qel_CString& text, char separator = 0);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Clears name and categories, reads both, then notifies 'CStC'.
    void ReadLayer(qel_CReadStream& stream);

private:
    // The given separator, or the stored one, fixed on first use to the list separator.
    char SeparatorFor(char separator);

    qel_CString mName;
    std::unique_ptr<qel_CStrmOrdStringSet> mCategories;
    char mSeparator = 0;
};

// 'CtSw': the categorization as sender and the two positions that were exchanged. The
// notification also names the categorization, since those who pass it on (its list, the
// collection) become its sender.
class vl_CSwapCategoriesNtfn : public qel_CNotification {
public:
    vl_CSwapCategoriesNtfn(int32_t a, int32_t b, const vl_CCategorization* categorization = nullptr)
        : qel_CNotification(kNotifyCategoriesSwapped), mA(a), mB(b), mCategorization(categorization)
    {
    }

    int32_t GetFirstPosition() const { return mA; }
    int32_t GetSecondPosition() const { return mB; }
    const vl_CCategorization* GetCategorization() const { return mCategorization; }

private:
    int32_t mA;
    int32_t mB;
    const vl_CCategorization* mCategorization;
};
