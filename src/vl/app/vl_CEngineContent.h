// vl_CEngineContent: vl_CContent, the engine's layer over the container's content (its
// source components and its inspector state), and vl_CSetSourceComponentCmd, the undoable
// change of a content's sources.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CCommand.h"
#include "qel_CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CCaseDataNode;
class vl_CComplexThing;
class vl_CThing;
class vl_CInspectorState;

// The base of every engine content. Holds:
//   - the sources: references to components of the same document whose cases the content
//     uses, in order; the first is the source of single-source contents. Only contents
//     that answer AcceptsSeveralSources hold more than one;
//   - the inspector state (owned, may be null): made by the contents that can be
//     inspected before they are read;
//   - a busy flag, set while a propagation through the content runs.
// Layer 'VlCn': the first source as a layered 'CmRf' object (the empty reference when
// there is none), a byte saying whether an inspector state follows, the state as one
// layered object, a 16-bit count of further sources and those references. References
// read from a stream lose their owner id: a stream names components by id alone, and
// AttachToDocument (or Reconnect) gives them the document's owner again, dropping those
// that no longer resolve, point into another document or would close a cycle.
// Each change of the sources goes to SourceChanged, where concrete contents rebuild their
// case-data links. Main thread only.
class vl_CContent : public bdl_CContent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("VlCn");
    using SourceList = std::vector<bdl_CComponentReference>;

    vl_CContent();
    ~vl_CContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    // A stored inspector state is read into the content's own state, or read and
    // discarded when the content has none. A further-source count beyond what the layer
    // can hold throws qel_XFormatError before anything is read.
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const;

    // The base's, then binds the inspector state (when there is one) to the reference.
    void SetComponentReference(const bdl_CComponentReference& reference) override;
    // ValidateSources, adopting the document's owner when the storage purpose is 1 (a
    // document file or a snapshot); then SourceChanged(empty, first) when sources remain,
    // and the inspector state is bound to the component again.
    void AttachToDocument(const bdl_CStorageSpec& storageSpec) override;
    // After a restore: ValidateSources adopting the owner, then SourceChanged(empty,
    // first) when sources remain.
    void Reconnect() override;

    // --- What concrete contents answer; null or false here.
    // The node the content heads (a collection's filter, a case table's sorter).
    virtual vl_CCaseDataNode* GetCaseDataNode() const { return nullptr; }
    // The node that dependents attach to.
    virtual vl_CCaseDataNode* GetOutputNode() const { return nullptr; }
    // The node the content reads from.
    virtual vl_CCaseDataNode* GetInputNode() const { return nullptr; }
    virtual vl_CComplexThing* GetThing() const { return nullptr; }
    // The content's operands shown as a thing whose attributes are the operands (a test's
    // results), whose values a measures collection records; null here.
    virtual vl_CThing* GetOperandThing() const { return nullptr; }
    virtual bool AcceptsSeveralSources() const { return false; }
    // Whether the reference may become a source. The text, when given, is cleared and
    // then holds the refusal shown to the user: "Cross-document references are not
    // currently supported." for another document, "Circular references among objects are
    // not allowed." for the content's own component or a source that reads from this
    // content. A reference that names no engine content is refused without a text.
    virtual bool CanUseSource(const bdl_CComponentReference& reference, qel_CString* text) const;
    // Called after every change of the sources with the old and new reference (either may
    // be empty); nothing here.
    virtual void SourceChanged(const bdl_CComponentReference& /*oldSource*/,
                               const bdl_CComponentReference& /*newSource*/)
    {
    }
    // True when any source content answers its QuerySources true.
    virtual bool QuerySources() const;
    // Forwards to every source content that resolves; the meaning of the arguments is the
    // concrete contents'.
    virtual void TellSources(void* a, void* b);
    // For every source content: busy while its PropagateToSources(a, b, false) runs.
    virtual void PropagateToSources(void* a, void* b, bool first);

    // --- Sources.
    // The first source, or the empty reference.
    const bdl_CComponentReference& GetSourceComponent() const;
    bool HasSource() const;
    // Equal in owner id and component id.
    bool IsSource(const bdl_CComponentReference& reference) const;
    const SourceList& GetSources() const;
    // Replaces every source by the reference (none when either id is 0) and reports the
    // change; nothing when it is already the only source.
    void SetSourceComponent(const bdl_CComponentReference& reference);
    // Single-source contents: SetSourceComponent. Otherwise appends a reference of
    // nonzero ids not yet held and reports it.
    void AddSourceComponent(const bdl_CComponentReference& reference);
    // Single-source contents: SetSourceComponent(empty). Otherwise erases a held
    // reference (the others keep their order) and reports it.
    void RemoveSourceComponent(const bdl_CComponentReference& reference);
    // Puts back a list taken before a change (undo).
    void SetSourceComponents(const SourceList& sources);
    // Gives every source this content's owner (with adoptOwner), empties those of
    // component id 0 or that CanUseSource refuses and erases the empty ones. False when a
    // source of nonzero component id was refused; text holds the last refusal's text.
    bool ValidateSources(qel_CString* text, bool adoptOwner);
    // Reads one reference object; it becomes the only source (without owner) when the
    // content has none yet, or only the empty first reference a read leaves, and its
    // component id is nonzero.
    void ReadSourceReference(qel_CReadStream& stream);

    // The engine content of the component the reference names; null when either id is 0
    // or the component or its engine content is missing.
    static vl_CContent* GetReferencedContent(const bdl_CComponentReference& reference);
    // Its output node, or null.
    static vl_CCaseDataNode* GetReferencedCaseDataNode(const bdl_CComponentReference& reference);

    // Busy while this content's PropagateToSources(a, b, first) runs.
    void ForwardToSources(void* a, void* b, bool first);
    // True when this content or one on its chain of first sources is busy.
    bool IsBusyUpstream() const;
    bool IsBusy() const;

    vl_CInspectorState* GetInspectorState() const;
    // Takes ownership; the previous state is deleted unless it is the same object.
    void SetInspectorState(std::unique_ptr<vl_CInspectorState> state);

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// Replaces the sources of a content by one reference (the empty one clears them). Undo
// puts back the sources the content had when the command was made. Undoable, changes
// its target; texts "Undo Source Change" / "Redo Source Change". The content is not
// owned and must outlive the command.
class vl_CSetSourceComponentCmd : public qel_CCommand {
public:
    vl_CSetSourceComponentCmd(qel_MCommandOwner* target, vl_CContent& content,
                              const bdl_CComponentReference& newSource);
    ~vl_CSetSourceComponentCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    vl_CContent& mContent;
    vl_CContent::SourceList mOldSources;
    bdl_CComponentReference mNewSource;
};
