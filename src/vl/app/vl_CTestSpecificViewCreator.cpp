/*
 * Finds a view maker by test class id and lets it build a view. The lookup hands out a pointer the
 * registry still owns, and creation runs through that lookup before building the view's contents.
 */
#include "vl_CTestSpecificViewCreator.h"

#include "qel_CView.h"

void vl_CTestSpecificViewRegistry::Register(uint32_t testClassId, std::unique_ptr<vl_CTestSpecificViewCreator> creator)
{
    // Null is kept out of the map, so a null from the lookup means that the id has no creator.
    if (creator)
        mCreators.emplace(testClassId, std::move(creator));
}

vl_CTestSpecificViewRegistry& GetTestSpecificViewRegistry()
{
    static vl_CTestSpecificViewRegistry registry;
    return registry;
}

const vl_CTestSpecificViewCreator* FindTestSpecificViewCreator(const vl_CTestSpecificViewRegistry& registry,
                                                               uint32_t testClassId)
{
    const auto it = registry.GetCreators().find(testClassId);
    return it == registry.GetCreators().end() ? nullptr : it->second.get();
}

qel_CSuperView* CreateTestSpecificView(const vl_CTestSpecificViewRegistry& registry, uint32_t testClassId,
                                       qel_CSuperView* superView, const qel_CRect& frame, vl_CStatTest* test)
{
    const vl_CTestSpecificViewCreator* creator = FindTestSpecificViewCreator(registry, testClassId);
    if (creator == nullptr)
        return nullptr;
    qel_CSuperView* view = creator->Create(superView, frame, test);
    // Runs after the view's constructor has returned, so virtual calls made here reach the view's
    // own class.
    if (view != nullptr)
        view->BuildContents();
    return view;
}
