// vl_CPlotCreator: the creators of the plot kinds, the list they sit in, and the queries
// through which a graph chooses its plot.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"
#include "vl_CPlot.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CAttributePlacement;
class vl_CExpressionList;
class vl_CInquiry;
class vl_MGraphDisplayOperands;

// Makes one kind of inquiry and says whether the kind applies to a placement of
// attributes. The order number places it in the creator list (smaller first). Not
// streamed; creators live in the list until exit. Main thread.
class vl_CInquiryCreator {
public:
    explicit vl_CInquiryCreator(int32_t order) : mOrder(order) {}
    virtual ~vl_CInquiryCreator() = default;
    vl_CInquiryCreator(const vl_CInquiryCreator&) = delete;
    vl_CInquiryCreator& operator=(const vl_CInquiryCreator&) = delete;

    // The kind's display name; throws qel_XPlatformError when the text is not installed.
    virtual void GetName(qel_CString& text) const = 0;
    // A new inquiry of the kind with its engine. Errors of construction pass through, with
    // nothing left behind.
    virtual std::unique_ptr<vl_CInquiry> MakeInquiry(const void* context, vl_MGraphDisplayOperands* display,
                                                     vl_CExpressionList* expressions) const = 0;
    // 'dsnc' here: no kind.
    virtual qel_FourCC GetClassID() const { return kPlotKindNone; }
    virtual bool AppliesTo(const vl_CAttributePlacement& placement) const = 0;

    int32_t GetOrder() const { return mOrder; }

private:
    const int32_t mOrder;
};

// A creator of plots. Kinds this program cannot make yet keep their order number and
// applicability (so the graph offers them where they belong) and refuse to make a plot
// with a qel_XErrorReport naming the kind.
class vl_CPlotCreator : public vl_CInquiryCreator {
public:
    using vl_CInquiryCreator::vl_CInquiryCreator;
    // MakeInquiry as a plot.
    std::unique_ptr<vl_CPlot> MakePlot(const void* context, vl_MGraphDisplayOperands* display,
                                       vl_CExpressionList* expressions) const;
};

// One numeric attribute on one axis place (further ones there do not count), or one
// numeric and one categorical first attribute on the two axis places.
bool HasUnivariatePlacement(const vl_CAttributePlacement& placement);

// The process-wide list of creators, made on first use; it owns them.
class vl_SPlotCreatorList {
public:
    // Takes the creator; the list is no longer sorted.
    void Add(std::unique_ptr<vl_CInquiryCreator> creator);
    // Sorted by order number once, equal numbers keeping the order of adding.
    const std::vector<std::unique_ptr<vl_CInquiryCreator>>& GetSorted();
    // The first creator in the list's current order making the id; null for none.
    vl_CInquiryCreator* FindByClassID(qel_FourCC id) const;
    int32_t GetCount() const { return static_cast<int32_t>(mCreators.size()); }

private:
    std::vector<std::unique_ptr<vl_CInquiryCreator>> mCreators;
    bool mSorted = false;
};

vl_SPlotCreatorList& GetPlotCreatorList();

// Adds the creators of every plot kind, in their fixed order; a second call adds none.
void vl_RegisterPlotCreators();

// The graph's questions; all but the first sort the list first.
// Whether the plot's kind applies to the placement; false without a plot or a creator.
bool IsPlotStillApplicable(const vl_CPlot* plot, const vl_CAttributePlacement& placement);
vl_CInquiryCreator* FindPlotCreatorByClassID(qel_FourCC id);
// The default kind: the first creator that applies; null when none does.
vl_CInquiryCreator* FindFirstApplicablePlotCreator(const vl_CAttributePlacement& placement);
vl_CInquiryCreator* FindPlotCreatorByName(const qel_CString& name);
// Appends every creator that applies, in list order.
void ListApplicablePlotCreators(const vl_CAttributePlacement& placement, std::vector<vl_CInquiryCreator*>& creators);
