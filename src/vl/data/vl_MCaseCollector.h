// vl_MCaseCollector: the interface of objects that collect cases from several holders and
// say, through their collection order, which holder stores each case.
#pragma once

class vl_CCollectionOrder;

// Implemented by the case store of a collection and by the collection itself, which answers
// with its store's order. The order belongs to the collector and outlives every attribute
// that keeps a pointer to it. Main thread.
class vl_MCaseCollector {
public:
    virtual ~vl_MCaseCollector() = default;
    // The order for changing in place: a caller that rewrites its entries announces 'Ccmv'.
    virtual vl_CCollectionOrder& GetOrder() = 0;
    virtual const vl_CCollectionOrder& GetConstOrder() const = 0;
};
