// qel_CMFSExpression: one piece of styled math text as a document object: an engine tree
// in a notifier, with the environment it was last laid out in; and the adapters through
// which owners stream it.
#pragma once

#include "qel_MNotifier.h"
#include "qel_UMFSCodec.h"
#include "qel_UMFSLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class qel_CReadStream;
class qel_CWriteStream;

// The expression owns its tree unless it borrows it (mode 0 of the tree constructor).
// Notifications: 'ExCh' when the tree is replaced as a whole (swap, assignment, the end of
// an edit session, undo and redo of edit commands), 'LyCh' when styles, alignment, wrap
// width or the base style change. Memory exhaustion throws qel_XMemoryError and leaves
// the expression as it was. Main thread only.
class qel_CMFSExpression : public qel_MNotifier {
public:
    static constexpr uint32_t kExchanged = qel_FourChar("ExCh");
    static constexpr uint32_t kLayoutChanged = qel_FourChar("LyCh");
    enum ETreeMode : int { kBorrow = 0, kAdopt = 1, kCopy = 2 };

    // A tree of one node of the kind (callers pass the empty slot).
    explicit qel_CMFSExpression(int32_t kind = kMFSSlot);
    qel_CMFSExpression(const qel_CMFSExpression& other);
    qel_CMFSExpression(qel_SMFSNode* tree, int mode);
    ~qel_CMFSExpression() override;

    // Replaces the tree by one built from plain text (lines at CR, LF, CR LF, LF CR).
    void ConstructFromText(std::string_view text);
    qel_SMFSNode* GetRoot() const;
    int32_t GetPositionCount();
    bool IsEmpty();
    // Of the root lines node (through styled groups): 0 left, 1 centre, 2 right.
    int32_t GetAlignment() const;
    void InvalidateLayout();
    // Marks the tree for layout when the style differs from the remembered one; answers
    // whether it did.
    bool SetEnvironment(const qel_SMFSEnvironment& environment);
    void EnsureLayout(const qel_SMFSEnvironment& environment);
    void DrawInEnvironment(const qel_SMFSEnvironment& environment);
    // Width and height (ascent + descent) in pixels.
    std::pair<double, double> GetSize(const qel_SMFSEnvironment& environment);
    void ApplyStyle(const qel_SMFSEnvironment& environment, int32_t start, int32_t end, const qel_SMFSStyle& style);
    qel_SMFSStyle GetStyleOfRange(const qel_SMFSEnvironment& environment, int32_t start, int32_t end);
    void SetRangeAlignment(const qel_SMFSEnvironment& environment, int32_t start, int32_t end, int32_t alignment);
    void SetAlignment(const qel_SMFSEnvironment& environment, int32_t alignment);
    // Widths below 2 are taken as 1; makes a lines node the root when there is none.
    void SetWrapWidth(double width, uint8_t mode);
    // Puts a styled group of the style around the whole tree.
    void SetBaseStyle(const qel_SMFSStyle& style);
    // The origin that puts the anchor point at the edge or centre the code names:
    // (code & 0x0F) 2 right, 4 centre, else left; (code & 0xF0) 0x20 bottom, 0x40 middle,
    // else top.
    qel_SMFSPoint GetAnchoredOrigin(const qel_SMFSEnvironment& environment, double x, double y, int16_t code);
    void SetAnchoredOrigin(qel_SMFSEnvironment& environment, double x, double y, int16_t code);

    int32_t WriteEncoded(std::string* out, const qel_SMFSCodecOptions* options) const;
    int32_t GetEncodedLength(const qel_SMFSCodecOptions* options) const;
    std::string GetPlainText() const;
    void SetPlainText(std::string_view text);
    // Reads the encoded form: code 3 leaves the expression unchanged, 2 throws
    // qel_XMemoryError, otherwise the tree is replaced. No notification.
    int SetEncodedText(std::string_view text, const qel_SMFSCodecOptions* options);
    // Exchanges the tree with the caller's; notifies 'ExCh'.
    void SwapRoot(qel_SMFSNode*& tree);
    // Exchanges trees, remembered styles and owned flags; 'ExCh' on this, then on other.
    void Swap(qel_CMFSExpression& other);
    qel_CMFSExpression& operator=(const qel_CMFSExpression& other);
    void Reset();

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// Font numbers travel in documents as positions in the document's font table. The font
// table installs its mappers here; until then numbers pass unchanged.
void SetMFSFontIndexMappers(int32_t (*toIndex)(int32_t font), int32_t (*toFont)(int32_t index));
int32_t MFSFontToStoredIndex(int32_t font);
int32_t MFSStoredIndexToFont(int32_t index);

// Writes an expression into a stream: the encoded text and a NUL, GetSize bytes in all
// (the owner writes the size first). Text runs go out in Windows-1252 when they fit, as
// the other builds read them.
struct qel_SMFSExpressionWriter {
    const qel_CMFSExpression* expression = nullptr;
    int32_t cachedSize = 0;

    int32_t GetSize();
    void Write(qel_CWriteStream& stream);
};

// Reads an expression from stored text. Damaged text leaves the expression as it was.
struct qel_SMFSExpressionReader {
    qel_CMFSExpression* expression = nullptr;

    void Read(qel_CReadStream& stream, int32_t length);
    void Parse(std::string_view text);
};
