/*
 * Checks the codec that turns formula trees into a bracketed text form and back, and into plain
 * text. Fixed examples pin the exact spelling, damaged or unusual input pins the result codes, and
 * random trees must survive encoding and decoding unchanged. Decoding returns a code together with
 * a tree that the caller owns: tests either wrap trees in MFSTree or hand them to FreeTree. A
 * syntax error or a lack of memory gives a null tree, while code 1 still comes with a usable one.
 */
#include "qel_UMFSCodec.h"

#include "MFSTestTrees.h"
#include "qel_UMFSMemory.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Builds a random tree of every kind the stored form carries.
qel_SMFSNode* RandomTree(std::mt19937& rng, int depth)
{
    // Gives 0 to n - 1, so n must be at least 1.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto randomText = [&]() {
        std::string bytes;
        const int n = pick(6);
        // Any byte may occur, including '>', quotes and zero, so the stored text has to rely on
        // its count and not on a delimiter.
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<char>(pick(256)));
        return bytes;
    };
    // From depth 4 on only leaves are drawn, which ends the recursion. Above that the number drawn
    // is the node kind itself, and several cases below pass it straight to CreateNode.
    const int kind = depth > 3 ? (pick(2) == 0 ? kMFSText : kMFSSymbol) : pick(13);
    switch (kind) {
    case 0: case 1: { // row, lines
        qel_SMFSNode* node = CreateNode(kind == 0 ? kMFSRow : kMFSLines, nullptr, 0);
        // At least one child, because a list of lines without any, "<VL>", is refused by the
        // decoder.
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i)
            AppendChild(node, RandomTree(rng, depth + 1));
        if (kind == 1) {
            node->alignment = pick(3);
            if (n >= 2 && pick(2) == 0) {
                // Starts at 1, since a stored wrap width of 0 is a syntax error.
                node->wrapWidth = 1 + pick(500);
                AllocLineBreaks(node);
                // One break must be a character: with only hard ends (0) the encoder writes no
                // break table, the wrap width would be lost, and the round trip would fail.
                SetLineBreak(node, 0, static_cast<uint8_t>(' '));
                // The other lines get a hard end (0) or a character from 2 to 255; the value 1 is
                // never produced.
                for (int i = 1; i < n; ++i)
                    SetLineBreak(node, i, static_cast<uint8_t>(pick(3) == 0 ? 0 : 2 + pick(254)));
            }
        }
        return node;
    }
    case 2: case 3: case 4: case 5: case 6: {
        qel_SMFSNode* node = CreateNode(kind, nullptr, 0);
        AppendChild(node, RandomTree(rng, depth + 1));
        return node;
    }
    case 8: case 10: case 12: {
        qel_SMFSNode* node = CreateNode(kind, nullptr, 0);
        AppendChild(node, RandomTree(rng, depth + 1));
        AppendChild(node, RandomTree(rng, depth + 1));
        return node;
    }
    case 9: {
        qel_SMFSNode* node = CreateNode(kMFSStyled, nullptr, 0);
        // About one field in three is set, to a value from -100 to 499, so that negative values
        // are encoded too.
        for (int i = 0; i < qel_SMFSStyle::kFieldCount; ++i)
            if (pick(3) == 0)
                node->style[i] = static_cast<int16_t>(pick(600) - 100);
        AppendChild(node, RandomTree(rng, depth + 1));
        return node;
    }
    case 11: {
        qel_SMFSNode* node = CreateNode(kMFSSymbol, nullptr, 0);
        // Codes run from 0 to 258, so some need more than two hexadecimal digits.
        node->code = pick(259);
        return node;
    }
    case 7:
    default: {
        // About a quarter of these leaves are empty slots, the rest text of up to five bytes.
        if (pick(4) == 0)
            return CreateNode(kMFSSlot, nullptr, 0);
        return CreateTextNode(randomText(), nullptr);
    }
    }
}

TEST(QelMFSCodec, EncodesTheDocumentedExamples)
{
    // Each row: a tree built by hand and its exact stored form.
    MFSTree text(CreateTextNode("ab", nullptr));
    // Text is stored as T, its length in hexadecimal, an x, and then the bytes themselves.
    EXPECT_EQ(EncodeMFS(text.get()), "<T2xab>");

    MFSTree row(CreateNode(kMFSRow, nullptr, 0));
    CreateTextNode("ab", row.get());
    EXPECT_EQ(EncodeMFS(row.get()), "<H<T2xab>>");

    MFSTree squared(CreateNode(kMFSSuper, nullptr, 0));
    CreateTextNode("x", squared.get());
    CreateTextNode("2", squared.get());
    EXPECT_EQ(EncodeMFS(squared.get()), "<+<T1xx><T1x2>>");

    MFSTree group(CreateNode(kMFSStyled, nullptr, 0));
    group->style[qel_SMFSStyle::kSize] = 14;
    group->style[qel_SMFSStyle::kBold] = 2;
    qel_SMFSNode* half = CreateNode(kMFSFraction, group.get(), 0);
    CreateTextNode("1", half);
    CreateTextNode("2", half);
    // Only the fields that were set are written, each as a letter and a hexadecimal value: size 14
    // becomes #E and the bold field W2.
    EXPECT_EQ(EncodeMFS(group.get()), "<S#EW2</<T1x1><T1x2>>>");

    MFSTree slotRow(CreateRowWithSlot(nullptr));
    EXPECT_EQ(EncodeMFS(slotRow.get()), "<H<0>>");

    MFSTree empty(CreateNode(kMFSText, nullptr, 0));
    // A length of zero is written as no digits at all.
    EXPECT_EQ(EncodeMFS(empty.get()), "<Tx>");
}

TEST(QelMFSCodec, WritesAndReadsTheBreakTableOfWrappedLines)
{
    MFSTree lines(CreateNode(kMFSLines, nullptr, 0));
    CreateTextNode("hello", lines.get());
    CreateTextNode("world", lines.get());
    lines->wrapWidth = 200;
    ASSERT_TRUE(AllocLineBreaks(lines.get()));
    SetLineBreak(lines.get(), 0, ' ');
    const std::string encoded = EncodeMFS(lines.get());
    EXPECT_EQ(encoded, "<VL<T5xhello><T5xworld><F19xxC8x20x8x>>");

    MFSTree kept = MFSParse(encoded, kMFSDecodeKeepWrapWidths);
    EXPECT_EQ(kept->wrapWidth, 200);
    EXPECT_EQ(GetLineBreak(kept.get(), 0), ' ');
    EXPECT_EQ(GetLineBreak(kept.get(), 1), 0);
    EXPECT_EQ(EncodeMFS(kept.get()), encoded);

    // Without the keep flag the width is taken again from the natural layout.
    MFSTree natural = MFSParse(encoded, 0);
    // The width of -1 marks it as still to be taken from the layout, whereas ignoring the breaks
    // below gives width 0 and hard ends.
    EXPECT_EQ(natural->wrapWidth, -1);
    MFSTree ignored = MFSParse(encoded, kMFSDecodeIgnoreBreaks);
    EXPECT_EQ(ignored->wrapWidth, 0);
    EXPECT_EQ(GetLineBreak(ignored.get(), 0), 0);

    // Three lines, only hard ends: no table at all.
    lines->breaks[0] = 0;
    // The wrap width is still 200 here; it is the absence of any break character that drops the
    // table.
    EXPECT_EQ(EncodeMFS(lines.get()), "<VL<T5xhello><T5xworld>>");
}

TEST(QelMFSCodec, NestsALevelPerBreakCharacter)
{
    MFSTree lines(CreateNode(kMFSLines, nullptr, 0));
    for (const char* word : {"a", "b", "c"})
        CreateTextNode(word, lines.get());
    lines->wrapWidth = 50;
    AllocLineBreaks(lines.get());
    SetLineBreak(lines.get(), 0, '\t');
    SetLineBreak(lines.get(), 1, ' ');
    const std::string encoded = EncodeMFS(lines.get());
    EXPECT_EQ(encoded, "<VL<T1xa><T1xb><T1xc><F18xx32x9x8x<F19xx32x20x4x>>>");
    MFSTree back = MFSParse(encoded);
    EXPECT_TRUE(EqualMFSTrees(back.get(), lines.get()));
}

TEST(QelMFSCodec, DecodesEdgeForms)
{
    // Quoted text, an unknown alignment (centred, code 1), an external item without a
    // hook (an empty slot, code 1), a foreign element holding a known one.
    struct Row {
        const char* name;
        const char* text;
        int code;
        const char* reencoded;
    } rows[] = {
        {"quoted text", "<T\"a>b\">", 0, "<T3xa>b>"},
        {"single quotes", "<T'q'>", 0, "<T1xq>"},
        {"unknown alignment", "<VQ<H<0>>>", 1, "<VC<H<0>>>"},
        {"external without hook", "<H<%\"name\">>", 1, "<H<0>>"},
        {"external counted", "<H<%3xabc>>", 1, "<H<0>>"},
        {"foreign keeps last", "<H<FPCx<T1xa><T1xb>>>", 0, "<H<T1xb>>"},
        {"foreign other form", "<H<FQ2xzz<T1xa>>>", 0, "<H<0>>"},
        {"style letters and unknown letter", "<S#CZ5W2<T1xa>>", 0, "<S#CW2<T1xa>>"},
        {"negative style value", "<S+FFFFFFFF<Tx>>", 0, "<S+FFFFFFFF<Tx>>"},
        {"choice", "<?2x7<T1xa><T1xb>>", 0, "<?2x7<T1xa><T1xb>>"},
        {"symbol", "<!102>", 0, "<!102>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qel_SMFSDecodeResult result = DecodeMFS(row.text);
        // Code 1 reports that something was replaced, such as an unknown alignment by centring or
        // an external item by an empty slot. Unknown style letters and foreign elements are
        // dropped with code 0.
        EXPECT_EQ(result.code, row.code);
        ASSERT_NE(result.tree, nullptr);
        EXPECT_EQ(EncodeMFS(result.tree), row.reencoded);
        FreeTree(result.tree);
    }
}

TEST(QelMFSCodec, RejectsDamagedText)
{
    // Each row is damaged in one place; every one is a syntax error with no tree.
    const char* rows[] = {
        "",
        "T1xa>",
        "<Z>",
        "<T5xab>",      // count past the end
        "<T\"abc>",     // quote never closed
        "<T1xa",        // no closing '>'
        "<T1a>",        // no 'x' after the count
        "<?3<T1xa>>",   // selected alternative beyond the alternatives
        "</<T1x1>>",    // a fraction with one child
        "<+<T1x1><T1x2><T1x3>>",
        "<(>",
        "<VL>",
        "<VL<T1xa><T1xb><F1FFxxC8x20x8x>>", // table length past the end
        "<VL<T1xa><T1xb><F19xx0x20x8x>>",   // wrap width 0
        "<VL<T1xa><T1xb><F19xxC8x20xGx>>",  // not a digit in the line bits
        "<H<%\"abc>>",
        "<H<%9xab>>",
        "<H<T1xa>",
        "<S#C>",
    };
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        qel_SMFSDecodeResult result = DecodeMFS(text);
        EXPECT_EQ(result.code, kMFSDecodeSyntax);
        EXPECT_EQ(result.tree, nullptr);
    }
}

TEST(QelMFSCodec, DeepNestingIsASyntaxErrorNotAStackOverflow)
{
    // The brackets balance, so depth is the only reason to refuse this text. The decoder has to
    // stop at its limit before the recursion uses up the stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<H";
    deep += "<0>";
    for (int i = 0; i < 100000; ++i)
        deep += ">";
    qel_SMFSDecodeResult result = DecodeMFS(deep);
    EXPECT_EQ(result.code, kMFSDecodeSyntax);
    EXPECT_EQ(result.tree, nullptr);

    // At the limit it still reads.
    std::string limit;
    // The limit counts the rows around the slot; the slot inside the innermost one is still
    // accepted.
    for (int i = 0; i < kMFSMaxNesting; ++i)
        limit += "<H";
    limit += "<0>";
    for (int i = 0; i < kMFSMaxNesting; ++i)
        limit += ">";
    result = DecodeMFS(limit);
    EXPECT_EQ(result.code, kMFSDecodeOK);
    FreeTree(result.tree);
}

TEST(QelMFSCodec, OutOfMemoryFreesEverythingAndAnswersTwo)
{
    // Moves the failing allocation one step further on each pass, from the first onwards. Every
    // pass must end in either no tree or the complete one, never a partial tree.
    for (int64_t allowed = 0; allowed < 12; ++allowed) {
        SCOPED_TRACE(allowed);
        qel_UMFSMemory::SetFailureAfter(allowed);
        qel_SMFSDecodeResult result = DecodeMFS("<H<T2xab></<T1x1><T1x2>><!41>>");
        // Lifts the limit before anything else runs, so that the encoding below cannot fail for
        // lack of memory.
        qel_UMFSMemory::SetFailureAfter(-1);
        if (result.tree == nullptr)
            EXPECT_EQ(result.code, kMFSDecodeNoMemory);
        else
            EXPECT_EQ(EncodeMFS(result.tree), "<H<T2xab></<T1x1><T1x2>><!41>>");
        // Also reached with a null tree, on the passes where decoding failed.
        FreeTree(result.tree);
    }
}

TEST(QelMFSCodec, RoundTripsRandomTrees)
{
    // The fixed seed yields the same trees on every run, so the traced index identifies a failing
    // one.
    std::mt19937 rng(20261219);
    qel_SMFSCodecOptions options;
    // Without this flag decoded wrap widths would come back as -1, and trees with wrapped lines
    // would not compare equal.
    options.flags = kMFSDecodeKeepWrapWidths;
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        MFSTree tree(RandomTree(rng, 0));
        const std::string encoded = EncodeMFS(tree.get());
        // With a null third argument the call just returns the encoded length, which must agree
        // with the string form.
        EXPECT_EQ(EncodeMFS(tree.get(), nullptr, nullptr), static_cast<int32_t>(encoded.size()));
        qel_SMFSDecodeResult back = DecodeMFS(encoded, &options);
        ASSERT_EQ(back.code, kMFSDecodeOK) << encoded;
        // consumed is the index of the closing '>' and not a length: for "<Tx>", four characters
        // long, it is 3.
        EXPECT_EQ(back.consumed + 1, encoded.size());
        EXPECT_TRUE(EqualMFSTrees(back.tree, tree.get())) << encoded;
        EXPECT_EQ(EncodeMFS(back.tree), encoded);
        FreeTree(back.tree);
    }
}

TEST(QelMFSCodec, EncoderOptionsAndFontMappers)
{
    MFSTree tree = MFSParse("<VC<SP3W2<T1xa>><T1xb>>");
    qel_SMFSCodecOptions options;
    options.flags = kMFSEncodeNoStyles | kMFSEncodeFlattenLines;
    // Flattening turns the lines into a row that keeps the alignment C and puts a space between
    // former lines, while the style element vanishes and leaves its child in place.
    EXPECT_EQ(EncodeMFS(tree.get(), &options), "<HC<T1xa><T1x ><T1xb>>");
    options.flags = 0;
    options.fontToStored = [](int32_t font) { return font + 16; };
    // The mapper works on the number before it is written in hexadecimal: 3 + 16 = 19, stored as
    // 13. The bold value W2 stays as it was.
    EXPECT_EQ(EncodeMFS(tree.get(), &options), "<VC<SP13W2<T1xa>><T1xb>>");

    qel_SMFSCodecOptions reading;
    reading.storedToFont = [](int32_t stored) { return stored * 2; };
    qel_SMFSDecodeResult back = DecodeMFS("<SP5#C<T1xa>>", &reading);
    ASSERT_NE(back.tree, nullptr);
    EXPECT_EQ(back.tree->style[qel_SMFSStyle::kFont], 10);
    EXPECT_EQ(back.tree->style[qel_SMFSStyle::kSize], 12); // only P is mapped
    FreeTree(back.tree);
}

TEST(QelMFSCodec, WritesPlainText)
{
    // Every kind's plain spelling.
    struct Row {
        const char* encoded;
        const char* plain;
    } rows[] = {
        {"<H<T1xa></<T1x1><T1x2>>>", "a(1/2)"},
        {"<+<T1xx><T1x2>>", "(x^2)"},
        {"<-<T1xx><T1xi>>", "x[i]"},
        {"<R<T1x2>>", "sqrt(2)"},
        {"<[<T1xa>>", "[a]"},
        {"<|<T1xa>>", "|a|"},
        {"<{<T1xa>>", "{a}"},
        {"<VL<T1xa><0><T1xb>>", "a\r\rb"},
        {"<H<!61><!B3>>", "\xCE\xB1\xE2\x89\xA5"},
        {"<VL<T5xhello><T5xworld><F19xxC8x20x8x>>", "hello world"},
    };
    // Hard line ends become "\r" and an empty slot contributes nothing, so a slot between two
    // lines leaves two in a row. A soft break gives back its own character, here the space.
    // Symbols come out as UTF-8.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.encoded);
        MFSTree tree = MFSParse(row.encoded);
        EXPECT_EQ(WriteMFSPlain(tree.get()), row.plain);
        qel_SMFSCodecOptions plain;
        plain.flags = kMFSEncodePlain;
        // The encoder with the plain flag must give the same text as the dedicated writer.
        EXPECT_EQ(EncodeMFS(tree.get(), &plain), row.plain);
    }
}

TEST(QelMFSCodec, BuildsTreesFromPlainText)
{
    MFSTree one(TreeFromPlainText("abc", true));
    EXPECT_EQ(EncodeMFS(one.get()), "<T3xabc>");
    MFSTree lines(TreeFromPlainText("a\r\nb\n\rc\n\nd", true));
    // "\r\n" and "\n\r" each count as one line end, but "\n\n" counts as two, and the empty line
    // between them becomes a slot.
    EXPECT_EQ(EncodeMFS(lines.get()), "<VL<T1xa><T1xb><T1xc><0><T1xd>>");
    MFSTree joined(TreeFromPlainText("a\r\nb", false));
    // With false, a line end turns into a single space and the result is one text node.
    EXPECT_EQ(EncodeMFS(joined.get()), "<T3xa b>");
    EXPECT_EQ(lines->positions, 4 + 4);
}

} // namespace
