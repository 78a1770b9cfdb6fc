// vl_CEngineComponent: vl_CComponent, the engine's layer over the container's component:
// the user-visible name, the thing interface and the component side of data sources.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CString.h"

#include <cstdint>
#include <memory>

class vl_CCaseDataNode;
class vl_CContent;

// The base of every engine component (collections, graphs, case tables, summary tables,
// tests, sliders, meters). Adds to bdl_CComponent:
//   - a name, empty at construction, streamed in layer 'DCmp' as one qel_CString (one
//     length byte up to 126 characters, else 127 and a 32-bit length; then the bytes);
//     it changes only through SetName (no command, no notification);
//   - the thing interface 'ThIn' (vl_CThingInterface), owned by the component, which
//     answers the thing of GetOutputNode;
//   - the source operations. The source references live in the component's content
//     (vl_CContent); the component forwards to it and wraps changes in undoable commands
//     recorded in the owner's undo history.
// A content that is not a vl_CContent (or none) has no sources: the queries answer the
// empty reference, null or false, and the source commands do nothing.
// Main thread only.
class vl_CComponent : public bdl_CComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("DCmp");

    explicit vl_CComponent(bdl_MComponentOwner* owner);
    vl_CComponent(bdl_MComponentOwner* owner, int16_t nameListId);
    ~vl_CComponent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    // A short layer leaves the name empty.
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const;

    // The first component of the owner, in id order, that is an engine component whose
    // name equals name in the user's collation, ignoring case; null when none (or no
    // container interface is installed).
    static vl_CComponent* FindComponentByName(uint32_t ownerId, const qel_CString& name);

    void GetName(qel_CString& name) const;
    const qel_CString& GetName() const;
    virtual void SetName(const qel_CString& name);
    // A pasted or duplicated component that must not share its name with another component
    // of the document takes an unused one here; the rest keep the name they were stored with.
    virtual void TakeUnusedName() {}
    // A pasted or duplicated component, its content attached to the document: the
    // content lets go of what only the original may keep. Nothing here.
    virtual void AfterCopied() {}

    // 'ThIn' answers the thing interface (a vl_CThingInterface*); other ids the base's.
    void* QueryInterface(qel_FourCC id) override;
    // Keeps an open inspector window across the restore: closed before the base reads
    // the component back, opened again afterwards (vl_MInspectorWindows).
    void RestoreWithContent(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec) override;
    // The document tells every component that the referenced one is being removed: a
    // component drops it from its sources (undoably), and its own removal clears its
    // source. Nothing when the component has no source to lose.
    void NoteReference(const bdl_CComponentReference& removed) override;

    // The engine content, or null when the content is none or not an engine content.
    vl_CContent* GetEngineContent() const;

    // The owner key of the namespaces of the component's formulas: a content makes its
    // collections (vl_CCollection) and other formula owners with it, so that their
    // formulas read the global values of the component's document. A component made with
    // an owner is bound to the owner's id (vl_CGlobalValueScopeLookup) from construction
    // to destruction, so the key finds the document's scope before the content is made.
    void* GetNamespaceOwner() { return this; }

    // --- Sources. The base answers are binding; components that show or analyse cases
    // override them.
    // Whether the component accepts a source component; false here.
    virtual bool CanTakeSource() const { return false; }
    // The node the content reads from; null here.
    virtual vl_CCaseDataNode* GetInputNode() const { return nullptr; }
    virtual vl_CCaseDataNode* GetSourceNode() const { return nullptr; }
    // Sets the content's source at once, without a command; nothing here.
    virtual void SetSourceDirect(const bdl_CComponentReference& /*reference*/) {}
    // The content's first source, or the empty reference; answers whether both ids are
    // nonzero.
    virtual bool GetSourceReference(bdl_CComponentReference& reference) const;
    // Undoable removal of the reference from the sources: a content of several sources
    // loses that one (when it holds it); any other content is left without a source,
    // whatever reference is given.
    virtual void DetachSource(const bdl_CComponentReference& reference);
    // Undoable: DetachSource of the empty reference when the content has a source.
    virtual void ClearSource();
    // Whether the component holds cases (its frames then install the data handlers);
    // false here.
    virtual bool HoldsCaseData() const { return false; }
    virtual vl_CCaseDataNode* GetCasesNode() const { return nullptr; }
    // The node that dependents, frames, data-source views and the thing interface use;
    // null here.
    virtual vl_CCaseDataNode* GetOutputNode() const { return nullptr; }
    // The content's QuerySources; false without an engine content.
    virtual bool SourceQuery() const;

    // True when the reference names this component or a component on its chain of first
    // sources; false as soon as a component or its engine content is missing.
    bool IsDerivedFrom(const bdl_CComponentReference& reference) const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
