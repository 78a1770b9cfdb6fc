// Fuzz target: the styled math-text decoder over arbitrary bytes, with every option, and the
// encoder and plain-text writer over what it reads.
#include "qel_SMFSNode.h"
#include "qel_UMFSCodec.h"
#include "qel_UMFSEdit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Metrics from the size alone, drawing nothing: layout and editing over any tree.
class CQuietPort : public qel_MMFSPort {
public:
    // A size of zero or less becomes 1, so the metrics below never work from a negative or zero
    // size.
    void SetStyle(const qel_SMFSPortStyle& style) override { mSize = style.size > 0 ? style.size : 1; }
    void GetFontInfo(int32_t& ascent, int32_t& descent) override
    {
        // Rounded up while the descent rounds down, so the two add up to the size: 12 gives 9 and
        // 3, 5 gives 4 and 1.
        ascent = (mSize * 3 + 3) / 4;
        descent = mSize / 4;
    }
    int32_t TextWidth(std::string_view text) override { return static_cast<int32_t>(text.size()) * (mSize / 2); }
    void DrawText(qel_SMFSPoint, std::string_view) override {}
    size_t PixelToChar(std::string_view text, int32_t x, bool& trailing) override
    {
        trailing = false;
        // At size 1 the half width is 0, so the divisor falls back to 1. At size 12, x = 20 gives
        // 20 / 6 = 3, cut to the text's length if that is shorter.
        const int32_t w = mSize / 2 > 0 ? mSize / 2 : 1;
        return x <= 0 ? 0 : std::min(text.size(), static_cast<size_t>(x / w));
    }
    int32_t SymbolWidth(int32_t, int32_t size) override { return size / 2; }
    void DrawSymbol(qel_SMFSPoint, int32_t, int32_t) override {}
    qel_SMFSBracketMetrics MeasureScaledBracketPair(char, char, int32_t h) override
    {
        // The added 1 keeps each measure above zero even for a height of 0.
        return qel_SMFSBracketMetrics{h / 4 + 1, h / 4 + 1, h * 3 / 4 + 1, h / 4 + 1};
    }
    void DrawScaledBracketPair(qel_SMFSPoint, char, char, int32_t, int32_t) override {}
    void SetPenSize(int32_t, int32_t) override {}
    void DrawLine(qel_SMFSPoint, qel_SMFSPoint) override {}
    void FillRect(const qel_SMFSRect&) override {}
    void FramePolygon(std::span<const qel_SMFSPoint>) override {}
    void PaintPolygon(std::span<const qel_SMFSPoint>) override {}
    void FrameArc(const qel_SMFSRect&, int32_t, int32_t) override {}
    void EraseRect(const qel_SMFSRect&) override {}
    void XorLine(qel_SMFSPoint, qel_SMFSPoint) override {}
    void HiliteRect(const qel_SMFSRect&) override {}
    uint32_t TickCount() override { return 0; }
    void Beep() override {}

private:
    int32_t mSize = 12;
};

// Edits chosen by the input's last bytes, over a tree the input decoded to.
void EditTree(qel_SMFSNode* tree, const uint8_t* data, size_t size)
{
    CQuietPort port;
    qel_SMFSEnvironment environment;
    environment.port = &port;
    environment.style[qel_SMFSStyle::kSize] = 12;
    // The edits work on a copy, because the caller still copies and frees the tree it passed in.
    qel_SMFSNode* root = CopyTree(tree);
    if (root == nullptr)
        return;
    root->needsTidy = 1;
    root = TidyTree(root, environment.style);
    MarkSubtreeDirty(root);
    UpdateLayout(root, environment);
    // Each edit takes three bytes, going back from the end, eight edits at most. The first test
    // keeps size - 3 - i from wrapping: 7 bytes give two edits, and byte 0 goes unused.
    for (size_t i = 0; i + 2 < size && i < 24; i += 3) {
        // The edit before may have changed the number of positions, which bounds the two picked
        // next.
        RecountPositions(root);
        const int32_t n = root->positions;
        // The remainder by n + 1 lets the end position n be chosen too: with n = 5, a byte of 17
        // gives 5.
        const int32_t a = n > 0 ? data[size - 1 - i] % (n + 1) : 0;
        const int32_t b = n > 0 ? data[size - 2 - i] % (n + 1) : 0;
        const int32_t lo = a < b ? a : b;
        const int32_t hi = a < b ? b : a;
        switch (data[size - 3 - i] % 4) {
        case 0: ReplaceRange(root, lo, hi, environment, nullptr, nullptr); break;
        // Bit 2 plays no part in the remainder by 4, so it sets the flag independently: byte 1
        // passes false, byte 5 true.
        case 1: BreakLine(root, lo, environment, (data[size - 3 - i] & 4) != 0); break;
        case 2: {
            qel_SMFSStyle style;
            style[qel_SMFSStyle::kItalic] = 2;
            ApplyStyleToRange(root, environment, lo, hi, style);
            break;
        }
        default: {
            qel_SMFSNode* select = nullptr;
            ReplaceRange(root, lo, hi, environment, NewTemplate(kMFSFraction, &select), nullptr);
            break;
        }
        }
        // The queries below need a layout that matches the edited tree. They reuse lo and hi as a
        // point's coordinates.
        UpdateLayout(root, environment);
        PixelToPosition(root, environment, qel_SMFSPoint{lo, hi});
        CaretPoints(root, environment, lo);
    }
    // The loop never reassigns root, so this relies on each edit leaving the root node itself in
    // place.
    FreeTree(root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (uint16_t flags = 0; flags < 4; ++flags) {
        qel_SMFSCodecOptions options;
        options.flags = flags;
        qel_SMFSDecodeResult result = DecodeMFS(text, &options);
        // Codes up to kMFSDecodeReplaced count as a successful read, so a tree with replacements
        // goes through the checks below too.
        if (result.code > kMFSDecodeReplaced) {
            if (result.tree != nullptr)
                __builtin_trap(); // a failed read hands back no tree
            continue;
        }
        // The consumed count must stop on the closing '>', not after it; its range is tested
        // before it is used as an index.
        if (result.tree == nullptr || result.consumed >= size || text[result.consumed] != '>')
            __builtin_trap();
        // What was read writes back to a form that reads again into an equal tree.
        const std::string encoded = EncodeMFS(result.tree);
        qel_SMFSCodecOptions keep;
        keep.flags = kMFSDecodeKeepWrapWidths;
        qel_SMFSDecodeResult again = DecodeMFS(encoded, &keep);
        // The second read must be a plain OK, without replacements. Equality is judged by
        // comparing encodings, not nodes.
        if (again.code != kMFSDecodeOK || EncodeMFS(again.tree) != encoded)
            __builtin_trap();
        WriteMFSPlain(result.tree);
        // Editing runs only in the pass without flags, so at most once per input.
        if (flags == 0)
            EditTree(result.tree, data, size);
        qel_SMFSNode* copy = CopyTree(result.tree);
        if (copy != nullptr) {
            copy->needsTidy = 1;
            qel_SMFSNode* tidied = TidyTree(copy, qel_SMFSStyle());
            RecountPositions(tidied);
            FreeTree(tidied);
        }
        FreeTree(again.tree);
        FreeTree(result.tree);
    }
    return 0;
}
