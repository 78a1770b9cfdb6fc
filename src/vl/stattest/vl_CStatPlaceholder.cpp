#include "vl_CStatPlaceholder.h"

#include "bdl_CComponentContainer.h"
#include "vl_CStatComponent.h"
#include "vl_CStatFrame.h"

namespace {

std::unique_ptr<bdl_CComponent> MakePlaceholder(const bdl_CStorageSpec& storageSpec, qel_FourCC storedID)
{
    auto component = std::make_unique<vl_CStatPlaceholder>(storageSpec.GetContainer(), storedID);
    // Initialize runs here because the creators promise an initialized component; the frame
    // creators below only construct.
    component->Initialize();
    return component;
}

} // namespace

vl_CStatPlaceholder::vl_CStatPlaceholder(bdl_MComponentOwner* owner, qel_FourCC storedID)
    : bdl_CUnrecognizedComponent(owner), mStoredID(storedID)
{
}

std::unique_ptr<bdl_CComponent> vl_CStatPlaceholder::CreateForTest(const bdl_CStorageSpec& storageSpec)
{
    return MakePlaceholder(storageSpec, vl_CStatTestComponent::kClassID);
}

std::unique_ptr<bdl_CComponent> vl_CStatPlaceholder::CreateForEstimate(const bdl_CStorageSpec& storageSpec)
{
    return MakePlaceholder(storageSpec, vl_CStatEstimateComponent::kClassID);
}

vl_CStatPlaceholderFrame::vl_CStatPlaceholderFrame(qel_CHostWindow* window, qel_FourCC storedID)
    : bdl_CUnrecognizedFrame(window), mStoredID(storedID)
{
}

std::unique_ptr<bdl_CComponentFrame> vl_CStatPlaceholderFrame::CreateForTest(qel_CHostWindow* window)
{
    return std::make_unique<vl_CStatPlaceholderFrame>(window, vl_CStatTestFrame::kClassID);
}

std::unique_ptr<bdl_CComponentFrame> vl_CStatPlaceholderFrame::CreateForEstimate(qel_CHostWindow* window)
{
    return std::make_unique<vl_CStatPlaceholderFrame>(window, vl_CStatEstimateFrame::kClassID);
}
