// qel_CTreeViewApproxState: which items of a tree list were expanded, and its scroll place.
#pragma once

#include "qel_CStringVector.h"
#include "qel_LStreamableClass.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qel_NTreeView {

// What saving and restoring the approximate state need of a tree list. Items are
// numbered from 1 in the list's order; 0 means none or the top level.
class MApproxStateList {
public:
    virtual ~MApproxStateList() = default;

    virtual int32_t CountItems() const = 0;
    virtual bool IsExpandable(int32_t item) const = 0;
    virtual bool IsExpanded(int32_t item) const = 0;
    virtual qel_CString GetItemText(int32_t item) const = 0;
    virtual void ExpandItem(int32_t item) = 0;
    virtual void CollapseAll() = 0;
    // The list's own saved place (scroll position), as bytes only the list reads back.
    virtual std::vector<unsigned char> SavePlace() const = 0;
    virtual void RestorePlace(const std::vector<unsigned char>& place) = 0;
};

} // namespace qel_NTreeView

// Keeps which items of a tree list were expanded and where the list was scrolled, so that a
// panel rebuilt later shows the tree as it was. Items are remembered by their text, so the
// state survives the list being rebuilt with new item numbers. A value type; it owns its
// platform place. Main thread.
//
// Streams as one 'tvst' layer holding the expanded texts as a complete nested 'StVc'
// object. The platform place is not stored: a record read back re-expands its items but
// leaves the list at its default place.
class qel_CTreeViewApproxState : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("tvst");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<qel_CTreeViewApproxState, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    const qel_CStringVector& GetExpandedTexts() const { return mExpandedTexts; }
    bool HasPlatformState() const { return mPlatformState.has_value(); }

    // Replaces the record with the list's state: the text of every expandable item that is
    // expanded, in list order, and the list's place (the old place is dropped).
    void SaveFrom(const qel_NTreeView::MApproxStateList& list);
    // Collapses the whole list, then expands, for each saved text in order, the first
    // expandable item with exactly that text; texts no longer in the list are skipped.
    // When the record holds a place, it gives it up and the list returns to it, so a
    // second restore re-expands the items but leaves the scroll place alone.
    void RestoreTo(qel_NTreeView::MApproxStateList& list);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Replaces the expanded texts with the stored ones and drops the platform place. The
    // errors are those of the nested string vector.
    void ReadLayer(qel_CReadStream& stream);

private:
    qel_CStringVector mExpandedTexts;
    std::optional<std::vector<unsigned char>> mPlatformState;
};

// Registers the class nodes of the framework views' streamed classes. Called at start-up
// before anything is read; calling it again changes nothing.
void qel_RegisterUIClasses();
