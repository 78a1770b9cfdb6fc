// vl_CStatGraphHolder: a test object's link to the graph component that shows the
// distribution of its statistic.
#pragma once

#include "bdl_CComponent.h"

#include <cstdint>

class qel_CReadStream;
class qel_CWriteStream;

// Keeps the reference of the graph component that shows the test's statistic (empty when
// the test object has none). Streamed inside the test object's content as a record: the
// reference as a layered object, then a byte, 1 when a statistic graph object follows
// (its class id and the object). This program makes no statistic graph objects yet: it
// writes 0, and reads a stored graph object by its layers and drops it, keeping the
// reference. A record that ends after the reference (older documents) reads without
// error. Owned by the content. Main thread.
class vl_CStatGraphHolder {
public:
    const bdl_CComponentReference& GetGraphReference() const { return mGraph; }
    void SetGraphReference(const bdl_CComponentReference& reference) { mGraph = reference; }

    int32_t GetRecordSize() const;
    void WriteRecord(qel_CWriteStream& stream) const;
    void ReadRecord(qel_CReadStream& stream);

private:
    bdl_CComponentReference mGraph;
};
