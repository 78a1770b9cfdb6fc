// vl_CStatContent: the content of a test object: the test node, the local-attributes node,
// the test model and the statistic graph's holder, made and freed as one bundle.
#pragma once

#include "vl_CEngineContent.h"

#include <cstdint>
#include <memory>

class vl_CLocalAttributesNode;
class vl_COperandThing;
class vl_CStatGraphHolder;
class vl_CStatModel;
class vl_CStatTestNode;
class vl_MGlobalValueScope;

// The cases flow from the source component's output node through the test node (filtered
// by the frame's filter formula) and the local-attributes node (the attributes a test adds)
// into the test; the local-attributes node is what the content offers downstream. The
// source component is named by reference (vl_CContent), never owned; the global value
// scope is borrowed. The test node is named "Test of <1>" until a test names it. The
// content owns the test inspector state (vl_CStatInspectorState) it makes with itself; the
// state travels in the content's 'VlCn' layer.
//
// Layer 'STcn': four layered objects in this order: the test node, the model ('STmd'),
// the statistic graph's record and the local-attributes node; the layer's size is the sum
// of theirs. Reading asks the test to rebuild its own attributes and remembers whether it
// added any, so that attaching to the document announces 'Csch' on the local-attributes
// node. Document storage ('Qdoc') writes the whole content; an attribute drag ('DCar')
// writes the selected attributes in the attribute format and text storage ('Qtxt') their
// names; other kinds write nothing. Main thread.
class vl_CStatContent : public vl_CContent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("STcn");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // kind: 0 estimate, 1 test, 2 model. A failure while building deletes what was made
    // and passes on.
    vl_CStatContent(vl_MGlobalValueScope* scope, int32_t kind);
    ~vl_CStatContent() override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    vl_CStatModel& GetModel() const;
    vl_CStatTestNode& GetTestNode() const;
    vl_CLocalAttributesNode& GetLocalAttributesNode() const;
    vl_CStatGraphHolder& GetGraphHolder() const;
    // The test's operands as a thing (a vl_COperandThing), made on the first call.
    vl_CThing* GetOperandThing() const override;
    // The test node's upstream node (the source's output node), or null.
    vl_CCaseDataNode* GetUpstreamNode() const;

    // Both the local-attributes node.
    vl_CCaseDataNode* GetCaseDataNode() const override;
    vl_CCaseDataNode* GetOutputNode() const override;
    // The test node: a source that reads from this object is refused as circular.
    vl_CCaseDataNode* GetInputNode() const override;
    // The node the new source offers becomes the test node's upstream node (none when the
    // reference names nothing).
    void SourceChanged(const bdl_CComponentReference& oldSource, const bdl_CComponentReference& newSource) override;
    // For a document read or a snapshot (purpose 1) the base's source validation first;
    // then the test node reads from the current source (or from none), the model attaches, and 'Csch' on the local-attributes node when the test had
    // added attributes of its own.
    void AttachToDocument(const bdl_CStorageSpec& storageSpec) override;
    int32_t GetSizeForStorage(const bdl_CStorageSpec& storageSpec) const override;
    void WriteForStorage(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const override;
    void ReadForStorage(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec) override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
