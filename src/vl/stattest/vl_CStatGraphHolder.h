// vl_CStatGraphHolder: a test object's link to the graph component that shows the
// distribution of its statistic, and the statistic graph object that drives that graph.
#pragma once

#include "bdl_CComponent.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>

class qel_CReadStream;
class qel_CWriteStream;
class vl_CContent;
class vl_CStatContent;
class vl_CStatGraph;
class vl_CStatGraphImp;
class vl_CStatModel;

// Keeps the reference of the graph component that shows the test's statistic (empty when
// the test object has none) and the statistic graph object (owned; null when none), which
// follows the test: when the model replaces its test ('STtc') the graph object of the new
// test's kind ('SGst' for hypothesis tests, 'SGnl' otherwise) updates the graph or takes
// over from the old one. The graph component is found by reference and never owned; once
// it is gone the graph object does nothing.
//
// Streamed inside the test object's content as a record: the reference as a layered
// object, then a byte, 1 when a statistic graph object follows (its class id and the
// object, through vl_CStatGraphArchiver). A stored object of a class this build does not
// know is read by its layers and dropped. A record that ends after the reference (older
// documents) reads without error, and then, when the reference names a graph, the graph
// object of the current test's kind is made. Owned by the content; the content and the
// model are borrowed. Main thread.
class vl_CStatGraphHolder : public qel_MReceiver {
public:
    vl_CStatGraphHolder(vl_CStatContent* content, vl_CStatModel* model);
    ~vl_CStatGraphHolder() override;

    const bdl_CComponentReference& GetGraphReference() const { return mReference; }
    void SetGraphReference(const bdl_CComponentReference& reference) { mReference = reference; }
    vl_CStatGraph* GetGraph() const;
    // The content of the graph component the reference names, found anew each time; null
    // when the reference is empty or the component is gone.
    vl_CContent* GetGraphContent() const;

    // A new graph component shows the test's statistic: the holder refers to it, the test
    // object becomes its source, and a new graph object of the current test's kind takes
    // over its content (replacing any previous one).
    void SetGraphComponent(bdl_CComponent* graph, const bdl_CComponentReference& testObject);
    // After a document was read: the reference takes the document's owner id from the test
    // object's own reference, and the graph component it names (when it still exists)
    // gets the test object as its source again and its graph object, which takes over its
    // plot (a document read back draws its curve from the test again).
    void AttachToDocument(const bdl_CComponentReference& testObject);
    // 'STtc' from the model: the graph follows the new test (nothing without a graph).
    void TestChanged();

    int32_t GetRecordSize() const;
    void WriteRecord(qel_CWriteStream& stream) const;
    void ReadRecord(qel_CReadStream& stream);

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    // The graph object as the statistic graph the holder drives (null when it is none).
    vl_CStatGraphImp* GetGraphImp() const;
    void ReplaceGraph(std::unique_ptr<vl_CStatGraph> graph);
    qel_FourCC CurrentGraphKind() const;

    vl_CStatContent* mContent;
    vl_CStatModel* mModel;
    bdl_CComponentReference mReference;
    std::unique_ptr<vl_CStatGraph> mGraph;
};
