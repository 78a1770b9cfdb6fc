// bdl_MDocument: a document's component container with its undo history and content root,
// which reads and writes the document-content part of a document file; the content root
// (bdl_CDocumentContent), its component coordinator, and bdl_CStreamableFrames, the frames
// part.
//
// The document file of the application is, in order: its header and unit table, then
// WriteDocumentContent (the content root as one layered object, whose 'bdDC' layer holds
// the coordinator and the font table, followed by the components block), then one
// bdl_CStreamableFrames object for the page's overlap container, then the window bounds.
// Reading goes the same way with ReadDocumentContent and bdl_CStreamableFrames::Read. The
// application passes streams in the file's byte order.
#pragma once

#include "bdl_CComponentContainer.h"
#include "bdl_CFontTableIO.h"

#include "qel_CCommand.h"
#include "qel_MNotifier.h"
#include "qel_MStreamable.h"

#include <cstdint>
#include <map>
#include <memory>

class bdl_CFrameContainer;
class qel_CUndoHistory;

// 'bdCC': coordinates the components of a document after they were read; its layer is
// empty. The application's content root makes a subclass.
class bdl_CComponentCoordinator : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("bdCC");

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    // After the components of the document were read, also when reading them failed.
    virtual void DidReadComponents(uint32_t) {}
};

// 'bdDC': the coordinator as one layered object, then the font table ('FnTb') of the
// current font helper. Reading records where the font table began under 'Font'. Owns its
// coordinator (made by Init through MakeCoordinator).
class bdl_CDocumentContent : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("bdDC");

    explicit bdl_CDocumentContent(uint32_t ownerId) : mOwnerID(ownerId) {}
    ~bdl_CDocumentContent() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    virtual void Init();
    bdl_CComponentCoordinator* GetCoordinator() const { return mCoordinator.get(); }
    const std::map<qel_FourCC, int32_t>& GetPositions() const { return mPositions; }
    uint32_t GetOwnerID() const { return mOwnerID; }

protected:
    virtual std::unique_ptr<bdl_CComponentCoordinator> MakeCoordinator();
    // For the layers of subclasses, read after this class's: where a part began.
    void RecordPosition(qel_FourCC part, int32_t position) { mPositions[part] = position; }

private:
    uint32_t mOwnerID;
    std::unique_ptr<bdl_CComponentCoordinator> mCoordinator;
    std::map<qel_FourCC, int32_t> mPositions;
};

// The document's side of the container: one undo history for every component and command
// of the document, and the content root (null until ResetContentRoot). The document is
// also the command owner of commands on its page (new and deleted components); marking it
// changed sets the owner's changed flag. Main thread only.
class bdl_MDocument : public bdl_CComponentContainer, public qel_MNotifier, public qel_MCommandOwner {
public:
    explicit bdl_MDocument(uint32_t ownerId);
    // The content root, then the undo history, then the components.
    ~bdl_MDocument() override;

    qel_CUndoHistory& GetUndoHistory() override;
    void MarkChanged() override;
    // The document's changed flag (the container's).
    using bdl_MComponentOwner::IsChanged;
    // A new root from MakeContentRoot, initialised; then ContentRootReset.
    void ResetContentRoot();
    bdl_CDocumentContent* GetContentRoot() const { return mContentRoot.get(); }
    bdl_CComponentCoordinator* GetCoordinator() const;

    // Writes the content root and the components (storageSpec: (1, 'Qdoc')) with a font helper
    // current that holds the fonts the components report through their 'FnSt' objects.
    // While the document holds placeholders of unknown classes, the font table read last
    // comes first, in its order, so that the fonts the placeholders' kept bytes name by
    // position stay theirs. Without a content root one is made first.
    void WriteDocumentContent(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec);
    // Reads them back (storageSpec: (1, 'Qdoc', this)); the coordinator hears DidReadComponents
    // also when reading fails, and the failure passes on (a partly read document gives
    // qel_XErrorReport with the partial-read text).
    void ReadDocumentContent(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec);

protected:
    virtual void ContentRootReset() {}
    virtual std::unique_ptr<bdl_CDocumentContent> MakeContentRoot(uint32_t ownerId);

private:
    std::unique_ptr<qel_CUndoHistory> mHistory;
    std::unique_ptr<bdl_CDocumentContent> mContentRoot;
    // The fonts of the table read last, in their order.
    std::vector<int32_t> mReadFonts;
};

// 'SFms': the frames of a frame container. Written: int32 count, each frame back to front
// as a frame-archiver record, then the container's mode (uint16). Read: frames are made on
// the container's window, placed at the container's top-left plus their stored page place
// less the scroll position, and dropped when their component is not in the document; then
// every frame hears DidReadFrames; frames at negative page places are shifted so that the
// outermost lie 5 units inside the page; fewer frames than the count is the format error
// "bdl_CStreamableFrames::PrivReadFrom error!". The container is not owned.
class bdl_CStreamableFrames : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SFms");

    explicit bdl_CStreamableFrames(bdl_CFrameContainer& container) : mContainer(container) {}

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const;

private:
    bdl_CFrameContainer& mContainer;
};
