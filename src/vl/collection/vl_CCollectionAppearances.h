// vl_CCollectionAppearances: a collection's entry point to the appearances of its cases by
// case index: origin, icon and caption, bounds and shape, the placement of new cases and
// the default case icon.
#pragma once

#include "qel_CIcon.h"
#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CString.h"
#include "qel_MNotifier.h"
#include "vl_UCaseGrid.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class qel_CShape;
class vl_CAppearanceComposite;
class vl_CAttributeReference;
class vl_CCaptionGeometry;
class vl_CCollection;
class vl_CFormula;
class vl_CIconGeometry;
class vl_COriginGeometry;
class vl_CCaseDataNode;

// Translates a case index into (holder, row) through the collection's order, finds and
// caches each holder's appearance parts, refreshes formula-driven values before reading,
// and forwards to the parts (vl_CAppearanceComposite). A holder that has no "Display"
// composite gets one on first use (appended behind its ordinary attributes, one row per
// case). The collection is not owned and must outlive this object; holders are cached by
// identity and forgotten when they announce their destruction (-102). Main thread.
//
// Per-case operations need a valid case index (std::out_of_range otherwise), except
// GetOrigin, which answers (0, 0), and Intersects, which answers false.
class vl_CCollectionAppearances : public vl_MCaseOrigins, public qel_MReceiver {
public:
    // The parts of one holder; null where absent.
    struct SParts {
        vl_CAppearanceComposite* display = nullptr;
        vl_COriginGeometry* origin = nullptr;
        vl_CIconGeometry* picture = nullptr;
        vl_CCaptionGeometry* caption = nullptr;
    };

    // The default icon is the icon registry's; it is first loaded when needed, so that
    // making a collection never depends on icon art.
    explicit vl_CCollectionAppearances(vl_CCollection& collection);
    ~vl_CCollectionAppearances() override;
    vl_CCollectionAppearances(const vl_CCollectionAppearances&) = delete;
    vl_CCollectionAppearances& operator=(const vl_CCollectionAppearances&) = delete;

    // The parts of the holder (all null for null), bound on first use.
    SParts GetParts(vl_CCaseDataNode* holder);

    // The appearances made for the collection while they exist (the first made, when
    // several were), or null: lets code that holds only the collection (an import, a
    // paste into a table) reach the caption of the collection's content.
    static vl_CCollectionAppearances* Of(const vl_CCollection& collection);

    // --- vl_MCaseOrigins
    int32_t GetCaseCount() const override;
    qel_CPoint GetOrigin(int32_t i) const override;
    void SetOrigin(int32_t i, const qel_CPoint& origin) override;

    // --- Per case; each refreshes the part it reads first.
    qel_CString GetCaptionText(int32_t i);
    void SetCaptionText(int32_t i, const qel_CString& text);
    void SetCaptionOffset(int32_t i, const qel_CPoint& offset);
    qel_CIcon GetIcon(int32_t i);
    // Stores the icon and sizes the case to its pixel edge both ways.
    void SetIcon(int32_t i, const qel_CIcon& icon);
    qel_CPoint GetIconPosition(int32_t i);
    void SetIconPosition(int32_t i, const qel_CPoint& position);
    // The case's area in the box (moved by its origin).
    void GetBounds(int32_t i, qel_CRect& out);
    virtual bool Intersects(int32_t i, const qel_CRect& rect);
    // A new shape of the case at its place; copies of the pointer share it.
    virtual std::shared_ptr<qel_CShape> MakeShape(int32_t i);
    // Calls each(i, bounds) for the cases of [first, first + count) within the collection,
    // by increasing index, with the bounds GetBounds gives; the cases that stand in
    // consecutive rows of one holder are refreshed a run at a time, column by column.
    void ForEachBounds(int32_t first, int32_t count,
                       const std::function<void(int32_t, const qel_CRect&)>& each);
    // The same bounds a block at a time: each(i, bounds, n) for the n consecutive cases
    // from i, bounds[k] being case i + k's.
    void ForEachBoundsBlock(int32_t first, int32_t count,
                            const std::function<void(int32_t, const qel_CRect*, int32_t)>& each);
    // The union of every case's bounds, worked out once and kept until something can have
    // moved, sized or captioned a case anew: a notification of the collection about its
    // cases, attributes or sources, a change of the preferences (the default text's size),
    // a setter of this object, or ForgetContentBounds. The boxes made for the collection as
    // its page is read, shown and put away in turn share the one answer.
    qel_CRect GetContentBounds();
    // The next GetContentBounds works the union out again; for a box that has heard of a
    // change before this object did.
    void ForgetContentBounds() { mHasContentBounds = false; }
    // Brings the appearance values of the cases of [first, first + count) up to date (those
    // with formulas), a holder's run of rows at a time.
    void RefreshCases(int32_t first, int32_t count);
    // Whether bounds that GetBounds gave meet the rectangle, as Intersects answers.
    static bool BoundsMeet(const qel_CRect& bounds, const qel_CRect& rect);

    // --- Collection-wide
    // Places the count cases from first on the grid after start (after the last occupied
    // cell when start is not finite), each with the default icon at (0, 0) and the caption
    // "a case" at (0, 8); values with formulas keep them. Without the default icon's art
    // the cases are placed and captioned, and their icon values stay as they were.
    void PlaceNewCases(int32_t first, int32_t count, const qel_CPoint& start);
    // Places, as PlaceNewCases after the last occupied cell, the cases of the range whose
    // origin is not a finite point (cases that came without a place: new and imported ones;
    // pasted, dropped and restored cases bring theirs and keep it). Costs a pass over all
    // cases for each run of unplaced ones.
    void PlaceUnplacedCases(int32_t first, int32_t count);
    qel_CPoint GetLastGridCell() const;
    // Cases showing a resource icon take the new one; pasted and computed icons stay.
    void SetDefaultIcon(const qel_CIcon& icon);
    // The icon registry's default case icon until SetDefaultIcon, fetched on first use;
    // false (icon unchanged) while its art cannot be loaded.
    bool GetDefaultIcon(qel_CIcon& icon) const;
    // Gives the caption attribute of the collection the formula, then 'Ccvl' over all cases.
    void SetCaptionFormula(std::unique_ptr<vl_CFormula> formula);
    // A copy of the case-caption formula (as the first holder's caption column has it), or
    // null when there is none, or it is empty.
    std::unique_ptr<vl_CFormula> GetCaptionFormula();
    // The first ordinary attribute as the caption formula; nothing when there is none.
    void UseFirstAttributeAsCaption();

    // Whether the collection's cases carry appearances (the hidden "Display" composite), as
    // those of a collection shown in a box do; nothing is bound or made.
    static bool CarriesAppearances(vl_CCollection& collection);
    // Takes the "Display" composites out of a collection without cases (its store's and
    // those of the holders it still has), as it was before its first cases bound them:
    // what undoes those cases leaves the collection as it was. The appearances made for
    // the collection forget the parts they bound. Nothing for a collection with cases.
    static void DropAppearances(vl_CCollection& collection);

    // References to the appearance attributes in the cases' own attribute list.
    bool FindOriginPart(vl_CAttributeReference& out) const;
    bool FindOriginX(vl_CAttributeReference& out) const;
    bool FindOriginY(vl_CAttributeReference& out) const;
    bool FindPicturePart(vl_CAttributeReference& out) const;
    bool FindImage(vl_CAttributeReference& out) const;
    bool FindWidth(vl_CAttributeReference& out) const;
    bool FindHeight(vl_CAttributeReference& out) const;
    bool FindCaptionPart(vl_CAttributeReference& out) const;
    bool FindCaption(vl_CAttributeReference& out) const;

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    struct SEntry {
        SParts parts;
        int32_t row = -1;
    };
    // The holder and row of case i with its parts; throws std::out_of_range outside.
    SEntry Locate(int32_t i);
    // Calls run(i, entry, n) for each run of n cases from i within [first, first + count)
    // (and the collection) that stand in consecutive rows of one holder: entry is case i's.
    void ForEachRun(int32_t first, int32_t count, const std::function<void(int32_t, const SEntry&, int32_t)>& run);
    SParts BindHolder(vl_CCaseDataNode* holder);
    // vl_UCaseGrid::PlaceNewCases, with the origin columns that keep their cases on the
    // grid taking the cells as their default.
    void PlaceOnGrid(int32_t first, int32_t count, const qel_CPoint& start);
    bool FindPath(std::initializer_list<int32_t> path, vl_CAttributeReference& out) const;

    vl_CCollection& mCollection;
    mutable qel_CIcon mDefaultIcon;
    mutable bool mHasDefaultIcon = false;
    std::map<const qel_MNotifier*, SParts> mParts;
    qel_CRect mContentBounds;
    bool mHasContentBounds = false;
};
