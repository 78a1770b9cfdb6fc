#include "qel_CTreeViewApproxState.h"

#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"

#include <utility>

void qel_CTreeViewApproxState::SaveFrom(const qel_NTreeView::MApproxStateList& list)
{
    // Gather into a fresh vector first so that a list that throws leaves the record whole.
    qel_CStringVector texts;
    const int32_t count = list.CountItems();
    for (int32_t item = 1; item <= count; ++item)
        if (list.IsExpandable(item) && list.IsExpanded(item))
            texts.push_back(list.GetItemText(item));
    std::vector<unsigned char> place = list.SavePlace();
    mExpandedTexts = std::move(texts);
    mPlatformState = std::move(place);
}

void qel_CTreeViewApproxState::RestoreTo(qel_NTreeView::MApproxStateList& list)
{
    list.CollapseAll();
    for (const qel_CString& text : mExpandedTexts) {
        // Expanding an item shows its children, so the item count is read again for each text.
        const int32_t count = list.CountItems();
        for (int32_t item = 1; item <= count; ++item) {
            if (list.IsExpandable(item) && list.GetItemText(item) == text) {
                list.ExpandItem(item);
                break;
            }
        }
    }
    if (mPlatformState) {
        const std::vector<unsigned char> place = std::move(*mPlatformState);
        mPlatformState.reset();
        list.RestorePlace(place);
    }
}

int32_t qel_CTreeViewApproxState::GetLayerSize() const
{
    return mExpandedTexts.GetStreamedSize();
}

void qel_CTreeViewApproxState::WriteLayer(qel_CWriteStream& stream) const
{
    mExpandedTexts.Write(stream);
}

void qel_CTreeViewApproxState::ReadLayer(qel_CReadStream& stream)
{
    mPlatformState.reset();
    qel_CStringVector texts;
    try {
        texts.Read(stream);
    } catch (const qel_XUnderflowError&) {
        // An empty layer holds no vector: nothing was expanded.
    }
    mExpandedTexts = std::move(texts);
}

void qel_RegisterUIClasses()
{
    qel_UClassRegistry::RegisterClassNode(qel_CTreeViewApproxState::ClassNode());
    qel_UClassRegistry::RegisterClassNode(qel_CStringVector::ClassNode());
}
