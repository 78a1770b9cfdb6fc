// vl_CTestSpecificViewCreator and its registry: the views that show what is particular to
// one kind of test (an analysis-of-variance table, a settings panel, a
// multiple-regression table), made by the test's class id.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>
#include <map>
#include <memory>

class qel_CRect;
class qel_CSuperView;
class vl_CStatTest;

// Makes the view for one test class. Made once at registration; the registry owns it.
class vl_CTestSpecificViewCreator {
public:
    virtual ~vl_CTestSpecificViewCreator() = default;
    // A new view in the super view (which owns it), or null.
    virtual qel_CSuperView* Create(qel_CSuperView* superView, const qel_CRect& frame, vl_CStatTest* test) const = 0;
};

// A creator of view class V with the view id given at registration. V is made as
// V(superView, frame, viewId, test).
template <class V>
class vl_LIDTestSpecificViewCreator : public vl_CTestSpecificViewCreator {
public:
    explicit vl_LIDTestSpecificViewCreator(qel_FourCC viewId) : mViewId(viewId) {}
    qel_CSuperView* Create(qel_CSuperView* superView, const qel_CRect& frame, vl_CStatTest* test) const override
    {
        return new V(superView, frame, mViewId, test);
    }

private:
    qel_FourCC mViewId;
};

// Test class id -> creator. Filled by the test component's registration at start-up, only
// read afterwards; main thread only.
class vl_CTestSpecificViewRegistry {
public:
    // The first creator of an id stays; a later one for the same id is dropped.
    void Register(uint32_t testClassId, std::unique_ptr<vl_CTestSpecificViewCreator> creator);
    const std::map<uint32_t, std::unique_ptr<vl_CTestSpecificViewCreator>>& GetCreators() const { return mCreators; }

private:
    std::map<uint32_t, std::unique_ptr<vl_CTestSpecificViewCreator>> mCreators;
};

// The process-wide registry, made empty on first use.
vl_CTestSpecificViewRegistry& GetTestSpecificViewRegistry();
// The creator registered under the id, or null.
const vl_CTestSpecificViewCreator* FindTestSpecificViewCreator(const vl_CTestSpecificViewRegistry& registry,
                                                               uint32_t testClassId);
// The creator's view with its contents built (subviews and their handlers), or null when
// no creator is registered or it made no view.
qel_CSuperView* CreateTestSpecificView(const vl_CTestSpecificViewRegistry& registry, uint32_t testClassId,
                                       qel_CSuperView* superView, const qel_CRect& frame, vl_CStatTest* test);
