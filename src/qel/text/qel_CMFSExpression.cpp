/*
 * Holds a math-text tree with the style it was last laid out for, and converts it to and from
 * plain and encoded text. Calls that depend on layout go through SetEnvironment, which marks the
 * tree dirty when the style differs, and then update or draw it with the caller's environment.
 * Replacing the tree forgets the remembered style; changes and exchanges are announced through
 * Notify. The writer and reader at the end store the encoded form in a stream, mapping font
 * numbers and converting text runs between UTF-8 and Windows-1252.
 */
#include "qel_CMFSExpression.h"

#include "qel_CReadStream.h"
#include "qel_CString.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UMFSEdit.h"
#include "qel_UTextEncoding.h"
#include "qel_UUtf8.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Shared by the whole program; while null, font numbers are stored and read unchanged.
int32_t (*gToIndex)(int32_t) = nullptr;
int32_t (*gToFont)(int32_t) = nullptr;

// The argument completes the message: "copying" gives "Out of memory while copying styled text".
[[noreturn]] void OutOfMemory(const char* what)
{
    throw qel_XMemoryError(std::string("Out of memory while ") + what + " styled text");
}

struct STreeDeleter {
    void operator()(qel_SMFSNode* node) const { FreeTree(node); }
};

} // namespace

// The environment here is a memory of the last style and origin, compared in SetEnvironment;
// layout and drawing use the one the caller passes. The owned flag decides whether the root is
// freed, so it has to change together with the root.
struct qel_CMFSExpression::SImpl {
    qel_SMFSEnvironment environment;
    qel_SMFSNode* root = nullptr;
    bool owned = false;

    ~SImpl()
    {
        if (owned)
            FreeTree(root);
    }
    // Frees the old tree if it was owned and takes ownership of the new one, even when the
    // expression only borrowed before. It sends no notification.
    void Replace(qel_SMFSNode* tree)
    {
        if (owned)
            FreeTree(root);
        root = tree;
        owned = true;
        // The remembered style belonged to the old tree; clearing it lets the next SetEnvironment
        // with a real style mark the new tree dirty.
        ClearMFSStyle(environment.style);
    }
};

qel_CMFSExpression::qel_CMFSExpression(int32_t kind) : mImpl(std::make_unique<SImpl>())
{
    qel_SMFSNode* node = CreateNode(kind, nullptr, 0);
    if (node == nullptr)
        OutOfMemory("making");
    mImpl->root = node;
    mImpl->owned = true;
}

// The notifier base starts afresh instead of being copied, and the remembered environment stays at
// its defaults. A source without a tree gives a copy without one.
qel_CMFSExpression::qel_CMFSExpression(const qel_CMFSExpression& other)
    : qel_MNotifier(), mImpl(std::make_unique<SImpl>())
{
    qel_SMFSNode* copy = other.mImpl->root ? CopyTree(other.mImpl->root) : nullptr;
    if (other.mImpl->root != nullptr && copy == nullptr)
        OutOfMemory("copying");
    mImpl->root = copy;
    mImpl->owned = true;
}

// With kBorrow the caller keeps the tree and must keep it alive as long as this expression uses
// it; with kAdopt this expression frees it; with kCopy the caller's tree is left alone. A null
// tree is accepted in these modes and leaves the expression without a root.
qel_CMFSExpression::qel_CMFSExpression(qel_SMFSNode* tree, int mode) : mImpl(std::make_unique<SImpl>())
{
    switch (mode) {
    case kBorrow: mImpl->root = tree; break;
    case kAdopt:
        mImpl->root = tree;
        mImpl->owned = true;
        break;
    case kCopy:
        if (tree != nullptr) {
            mImpl->root = CopyTree(tree);
            if (mImpl->root == nullptr)
                OutOfMemory("copying");
        }
        mImpl->owned = true;
        break;
    default: break;
    }
}

// Defined here because destroying the unique_ptr needs the complete SImpl.
qel_CMFSExpression::~qel_CMFSExpression() = default;

void qel_CMFSExpression::ConstructFromText(std::string_view text) { SetPlainText(text); }

qel_SMFSNode* qel_CMFSExpression::GetRoot() const { return mImpl->root; }

int32_t qel_CMFSExpression::GetPositionCount()
{
    if (mImpl->root == nullptr)
        return 0;
    RecountPositions(mImpl->root);
    return mImpl->root->positions;
}

bool qel_CMFSExpression::IsEmpty() { return GetPositionCount() == 0; }

int32_t qel_CMFSExpression::GetAlignment() const
{
    int32_t width = 0;
    int32_t alignment = 0;
    if (mImpl->root != nullptr)
        GetLinesInfo(mImpl->root, width, alignment);
    return alignment;
}

void qel_CMFSExpression::InvalidateLayout()
{
    if (mImpl->root != nullptr)
        MarkSubtreeDirty(mImpl->root);
}

// Returns true if the style differed and the layout was marked dirty. A new origin alone changes
// nothing and is not remembered, since moving the text does not alter its measures.
bool qel_CMFSExpression::SetEnvironment(const qel_SMFSEnvironment& environment)
{
    if (mImpl->environment.style == environment.style)
        return false;
    InvalidateLayout();
    mImpl->environment.style = environment.style;
    mImpl->environment.originH = environment.originH;
    mImpl->environment.originV = environment.originV;
    return true;
}

void qel_CMFSExpression::EnsureLayout(const qel_SMFSEnvironment& environment)
{
    SetEnvironment(environment);
    if (mImpl->root != nullptr)
        UpdateLayout(mImpl->root, environment);
}

void qel_CMFSExpression::DrawInEnvironment(const qel_SMFSEnvironment& environment)
{
    SetEnvironment(environment);
    if (mImpl->root != nullptr)
        DrawTree(mImpl->root, environment);
}

std::pair<double, double> qel_CMFSExpression::GetSize(const qel_SMFSEnvironment& environment)
{
    EnsureLayout(environment);
    if (mImpl->root == nullptr)
        return {0.0, 0.0};
    return {static_cast<double>(mImpl->root->width), static_cast<double>(mImpl->root->ascent + mImpl->root->descent)};
}

void qel_CMFSExpression::ApplyStyle(const qel_SMFSEnvironment& environment, int32_t start, int32_t end,
                                    const qel_SMFSStyle& style)
{
    EnsureLayout(environment);
    if (mImpl->root == nullptr)
        return;
    ApplyStyleToRange(mImpl->root, environment, start, end, style);
    Notify(kLayoutChanged);
}

qel_SMFSStyle qel_CMFSExpression::GetStyleOfRange(const qel_SMFSEnvironment& environment, int32_t start, int32_t end)
{
    // Styles are resolved against the environment, so it has to be taken over first; without a
    // tree, its style is the answer.
    EnsureLayout(environment);
    if (mImpl->root == nullptr)
        return environment.style;
    return GetRangeStyle(mImpl->root, environment, start, end);
}

// Notifies if either the alignment was set or the environment brought a new style, because both
// change the layout.
void qel_CMFSExpression::SetRangeAlignment(const qel_SMFSEnvironment& environment, int32_t start, int32_t end,
                                           int32_t alignment)
{
    const bool changed = SetEnvironment(environment);
    bool set = false;
    if (mImpl->root != nullptr && alignment != GetAlignment())
        set = SetAlignmentInRange(mImpl->root, environment, start, end, alignment);
    if (set || changed)
        Notify(kLayoutChanged);
}

void qel_CMFSExpression::SetAlignment(const qel_SMFSEnvironment& environment, int32_t alignment)
{
    if (alignment == GetAlignment())
        return;
    SetRangeAlignment(environment, 0, GetPositionCount(), alignment);
}

void qel_CMFSExpression::SetWrapWidth(double width, uint8_t mode)
{
    // The width is clamped before the cast, since converting a double outside the range of int32_t
    // is undefined. Infinite, NaN and small widths end up as 1: 300.7 gives 300, 1.9 gives 1.
    int32_t w = std::isfinite(width) ? static_cast<int32_t>(std::clamp(width, -1e9, 1e9)) : 1;
    if (w < 2)
        w = 1;
    int32_t current = 0;
    int32_t alignment = 0;
    GetLinesInfo(mImpl->root, current, alignment);
    if (current == w)
        return;
    if (!SetLinesMode(mImpl->root, w, mode))
        OutOfMemory("wrapping");
    Notify(kLayoutChanged);
}

// Puts the present root under a new styled node instead of changing the nodes below, so styles set
// deeper in the tree stay as they are. A second call adds another node on top.
void qel_CMFSExpression::SetBaseStyle(const qel_SMFSStyle& style)
{
    qel_SMFSNode* group = CreateNode(kMFSStyled, nullptr, 0);
    if (group == nullptr)
        OutOfMemory("styling");
    group->style = style;
    AppendChild(group, mImpl->root);
    mImpl->root = group;
    Notify(kLayoutChanged);
}

// Returns the baseline origin that places the text's box at (x, y). The low digit of code picks
// the horizontal anchor (2 right edge, 4 centre, else left), the high digit the vertical one (0x20
// bottom, 0x40 middle, else top). Width 100, ascent 30, descent 10 and code 0x44 at (200, 50) give
// h = 200 - 50 = 150 and v = 50 + 30 - 20 = 60.
qel_SMFSPoint qel_CMFSExpression::GetAnchoredOrigin(const qel_SMFSEnvironment& environment, double x, double y, int16_t code)
{
    EnsureLayout(environment);
    const double w = mImpl->root ? mImpl->root->width : 0;
    const double a = mImpl->root ? mImpl->root->ascent : 0;
    const double d = mImpl->root ? mImpl->root->descent : 0;
    double dx = 0;
    double dy = 0;
    switch (code & 0x0F) {
    case 2: dx = -w; break;
    case 4: dx = -w / 2; break;
    default: break;
    }
    switch (code & 0xF0) {
    case 0x20: dy = -(a + d); break;
    case 0x40: dy = -(a + d) / 2; break;
    default: break;
    }
    // Limits the result to 16 bits, so the casts in SetAnchoredOrigin lose nothing; fractions are
    // cut toward zero.
    auto clamp16 = [](double v) { return static_cast<int32_t>(std::clamp(std::trunc(v), -32768.0, 32767.0)); };
    return qel_SMFSPoint{clamp16(x + dx), clamp16(y + a + dy)};
}

void qel_CMFSExpression::SetAnchoredOrigin(qel_SMFSEnvironment& environment, double x, double y, int16_t code)
{
    const qel_SMFSPoint origin = GetAnchoredOrigin(environment, x, y, code);
    environment.originH = static_cast<int16_t>(origin.h);
    environment.originV = static_cast<int16_t>(origin.v);
}

int32_t qel_CMFSExpression::WriteEncoded(std::string* out, const qel_SMFSCodecOptions* options) const
{
    return EncodeMFS(mImpl->root, out, options);
}

int32_t qel_CMFSExpression::GetEncodedLength(const qel_SMFSCodecOptions* options) const
{
    // A null output makes the encoder count only. The length matches a later write only if the
    // same options are used for both.
    return WriteEncoded(nullptr, options);
}

std::string qel_CMFSExpression::GetPlainText() const { return WriteMFSPlain(mImpl->root); }

void qel_CMFSExpression::SetPlainText(std::string_view text)
{
    // The new tree is built before the old one is released, so running out of memory leaves the
    // expression as it was.
    qel_SMFSNode* tree = TreeFromPlainText(text, true);
    if (tree == nullptr)
        OutOfMemory("reading");
    mImpl->Replace(tree);
}

int qel_CMFSExpression::SetEncodedText(std::string_view text, const qel_SMFSCodecOptions* options)
{
    qel_SMFSDecodeResult result = DecodeMFS(text, options);
    // On a syntax error the present tree stays in place and the code is returned. Other results,
    // apart from lack of memory, replace the tree, and their code is passed on to the caller.
    if (result.code == kMFSDecodeSyntax)
        return result.code;
    if (result.code == kMFSDecodeNoMemory)
        OutOfMemory("reading");
    mImpl->Replace(result.tree);
    return result.code;
}

// Exchanges only the pointer and leaves the owned flag alone: the new tree is treated as the old
// one was, and the caller becomes responsible for the tree it gets back.
void qel_CMFSExpression::SwapRoot(qel_SMFSNode*& tree)
{
    std::swap(mImpl->root, tree);
    ClearMFSStyle(mImpl->environment.style);
    Notify(kExchanged);
}

void qel_CMFSExpression::Swap(qel_CMFSExpression& other)
{
    std::swap(mImpl->root, other.mImpl->root);
    // Ownership travels with the tree; otherwise a borrowed tree could be freed, or an owned one
    // leaked.
    std::swap(mImpl->owned, other.mImpl->owned);
    std::swap(mImpl->environment.style, other.mImpl->environment.style);
    std::swap(mImpl->environment.originH, other.mImpl->environment.originH);
    std::swap(mImpl->environment.originV, other.mImpl->environment.originV);
    Notify(kExchanged);
    other.Notify(kExchanged);
}

qel_CMFSExpression& qel_CMFSExpression::operator=(const qel_CMFSExpression& other)
{
    if (this == &other)
        return *this;
    // Copied before Replace, so a failed copy throws with the target still intact.
    qel_SMFSNode* copy = other.mImpl->root ? CopyTree(other.mImpl->root) : nullptr;
    if (other.mImpl->root != nullptr && copy == nullptr)
        OutOfMemory("copying");
    mImpl->Replace(copy);
    Notify(kExchanged);
    return *this;
}

void qel_CMFSExpression::Reset()
{
    // The old tree moves into the temporary, which frees it on return if it was owned.
    qel_CMFSExpression empty;
    Swap(empty);
}

// The two functions should be inverses of each other, or fonts would change when a text is written
// and read back. Null restores the unchanged numbers.
void SetMFSFontIndexMappers(int32_t (*toIndex)(int32_t), int32_t (*toFont)(int32_t))
{
    gToIndex = toIndex;
    gToFont = toFont;
}

int32_t MFSFontToStoredIndex(int32_t font) { return gToIndex ? gToIndex(font) : font; }
int32_t MFSStoredIndexToFont(int32_t index) { return gToFont ? gToFont(index) : index; }

namespace {

// Text runs that fit Windows-1252 are written in it, as the other builds read runs.
bool WriteRunForOtherBuilds(const qel_SMFSNode* node, std::string* out, int32_t& count, const qel_SMFSCodecOptions*)
{
    if (node->kind != kMFSText)
        return false;
    const std::string_view text = node->Text();
    // Pure ASCII has the same bytes in both encodings, so the run needs no conversion and is
    // declined.
    if (std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return false;
    qel_CString bytes(std::string(node->Text()));
    if (!qel_UTextEncoding::UTF8ToEncoding(bytes, qel_UTextEncoding::ETextEncoding::kWindowsLatin1))
        return false;
    qel_SMFSNode* copy = CreateNode(kMFSText, nullptr, 0);
    if (copy == nullptr || !SetNodeText(copy, std::string_view(bytes.data(), bytes.size()))) {
        FreeTree(copy);
        return false;
    }
    // The null options keep this hook from being called again for the copy, whose bytes are no
    // longer UTF-8. In a measuring pass out is null and count is still set, so that the measured
    // and written lengths agree.
    count = EncodeMFS(copy, out, nullptr);
    FreeTree(copy);
    return true;
}

// Used for both measuring and writing, since the hook can shorten a run: "é" takes two bytes in
// UTF-8 and one in Windows-1252.
qel_SMFSCodecOptions WriterOptions()
{
    qel_SMFSCodecOptions options;
    options.fontToStored = MFSFontToStoredIndex;
    options.nodeHook = WriteRunForOtherBuilds;
    return options;
}

// Runs read from a Windows-build document are Windows-1252, unless they are UTF-8 that
// this build wrote (a run that does not fit Windows-1252 keeps its UTF-8 bytes).
void ConvertRuns(qel_SMFSNode* node)
{
    if (node == nullptr)
        return;
    // A single byte 0xE9 is not valid UTF-8, so it is converted to the two bytes of "é"; a run
    // already holding those two bytes is left alone.
    if (node->kind == kMFSText && qel_UTextEncoding::HasHighCharactersFromWindows(node->text, node->length) &&
        !qel_UUtf8::IsValid(node->Text())) {
        qel_CString text(std::string(node->Text()));
        qel_UTextEncoding::EncodingToUTF8(text, qel_UTextEncoding::ETextEncoding::kWindowsLatin1);
        SetNodeText(node, std::string_view(text.data(), text.size()));
    }
    for (qel_SMFSNode* c = node->firstChild; c; c = c->next)
        ConvertRuns(c);
}

} // namespace

// The size includes a closing NUL, so it is at least 1 for a measured text and 0 can mean not yet
// measured. The result is kept, so the expression must not change between this call and Write.
int32_t qel_SMFSExpressionWriter::GetSize()
{
    if (cachedSize == 0) {
        const qel_SMFSCodecOptions options = WriterOptions();
        cachedSize = expression->GetEncodedLength(&options) + 1;
    }
    return cachedSize;
}

void qel_SMFSExpressionWriter::Write(qel_CWriteStream& stream)
{
    const qel_SMFSCodecOptions options = WriterOptions();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(GetSize()));
    expression->WriteEncoded(&bytes, &options);
    // Brings the bytes to exactly the size GetSize reported, because a reader takes that many from
    // the stream; the added byte is the closing NUL.
    bytes.resize(static_cast<size_t>(GetSize()), '\0');
    bytes.back() = '\0';
    stream.WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void qel_SMFSExpressionReader::Read(qel_CReadStream& stream, int32_t length)
{
    // Checked before the cast, which would turn a negative length into an enormous size.
    if (length < 0)
        throw qel_XFormatError("styled text: negative length " + std::to_string(length));
    std::vector<char> bytes(static_cast<size_t>(length));
    if (length > 0)
        stream.ReadBytes(bytes.data(), length);
    std::string_view text(bytes.data(), bytes.size());
    // The text ends at the first NUL, or at the full length if there is none. All the bytes have
    // been read from the stream by then, so it stands after the record either way.
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    Parse(text);
}

void qel_SMFSExpressionReader::Parse(std::string_view text)
{
    qel_SMFSCodecOptions options;
    options.storedToFont = MFSStoredIndexToFont;
    // After a syntax error the expression still holds its earlier tree, whose runs must not be
    // converted, so the conversion waits for an accepted result.
    if (expression->SetEncodedText(text, &options) != kMFSDecodeSyntax && qel_UTextEncoding::IsReadingWindowsDocument())
        ConvertRuns(expression->GetRoot());
}
