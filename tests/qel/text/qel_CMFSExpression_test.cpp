/*
 * Checks expressions through their encoded text, the notifications they send, their anchored
 * origins and the bytes they store. A recorder listens to one or more expressions and keeps sender
 * and code in order of arrival, so tests can check how often and in which order changes are
 * announced. Stored bytes go through a sink in memory: a writer fills it, the position is set back
 * to 0, and a reader parses it into a second expression. The last tests do the same for single
 * style layers and compact numbers.
 */
#include "qel_CMFSExpression.h"

#include "MFSFakePort.h"
#include "MFSTestTrees.h"
#include "qel_CDequeSink.h"
#include "qel_CMFSStyleIO.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UMFSEdit.h"
#include "qel_UTextEncoding.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

// Records the codes an expression sends, with the sender.
class CRecorder : public qel_MReceiver {
public:
    // Listens for both codes, so the number of recorded events also shows that no event of the
    // other kind was sent.
    void Watch(qel_CMFSExpression& e)
    {
        ListenTo(&e, qel_CMFSExpression::kExchanged);
        ListenTo(&e, qel_CMFSExpression::kLayoutChanged);
    }
    void ReceiveNotification(qel_CNotification& n) override { codes.emplace_back(n.GetSender(), n.GetCode()); }
    std::vector<std::pair<qel_MNotifier*, uint32_t>> codes;
};

class QelMFSExpression : public testing::Test {
protected:
    QelMFSExpression()
    {
        environment.port = &port;
        environment.style = MFSBaseStyle();
    }
    MFSFakePort port;
    qel_SMFSEnvironment environment;
};

TEST_F(QelMFSExpression, ANewExpressionIsOneEmptySlot)
{
    qel_CMFSExpression e;
    EXPECT_EQ(e.GetPositionCount(), 0);
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(EncodeMFS(e.GetRoot()), "<0>");
    e.ConstructFromText("ab\rc");
    EXPECT_EQ(EncodeMFS(e.GetRoot()), "<VL<T2xab><T1xc>>");
    // The line break takes a position too: a, b, the break and c give 4.
    EXPECT_EQ(e.GetPositionCount(), 4);
}

TEST_F(QelMFSExpression, NotifiesLayoutChangesOnlyWhenSomethingChanged)
{
    qel_CMFSExpression e;
    // Set before the recorder listens, so this change is not counted.
    e.SetPlainText("abc");
    CRecorder recorder;
    recorder.Watch(e);
    // The first call matches what the expression already has and sends nothing. Only the second,
    // which turns the width from 0 to 1, is announced.
    e.SetWrapWidth(0.0, 1);
    e.SetWrapWidth(1.0, 1);
    ASSERT_EQ(recorder.codes.size(), 1u);
    int32_t width = 0;
    int32_t alignment = 0;
    GetLinesInfo(e.GetRoot(), width, alignment);
    EXPECT_EQ(width, 1);

    recorder.codes.clear();
    // Left is the alignment already in force, so nothing may be sent.
    e.SetAlignment(environment, kMFSAlignLeft);
    EXPECT_TRUE(recorder.codes.empty());
    e.SetAlignment(environment, kMFSAlignRight);
    EXPECT_EQ(e.GetAlignment(), kMFSAlignRight);
    EXPECT_EQ(recorder.codes.size(), 1u);
}

TEST_F(QelMFSExpression, SwapNotifiesBothThisFirst)
{
    qel_CMFSExpression a;
    qel_CMFSExpression b;
    a.SetPlainText("a");
    b.SetPlainText("b");
    CRecorder recorder;
    recorder.Watch(a);
    recorder.Watch(b);
    a.Swap(b);
    // Two events and not four: an exchange does not send a layout change as well.
    ASSERT_EQ(recorder.codes.size(), 2u);
    EXPECT_EQ(recorder.codes[0].first, &a);
    EXPECT_EQ(recorder.codes[1].first, &b);
    EXPECT_EQ(recorder.codes[0].second, qel_CMFSExpression::kExchanged);
    EXPECT_EQ(a.GetPlainText(), "b");
    a.Reset();
    EXPECT_TRUE(a.IsEmpty());
}

TEST_F(QelMFSExpression, AnchorsByCode)
{
    qel_CMFSExpression e;
    e.SetPlainText("abcd"); // 24 wide, ascent 9, descent 3 with the fake port
    struct Row {
        int16_t code;
        int32_t h, v;
    } rows[] = {{0x11, 100, 209}, {0x22, 76, 200 - 12 + 9}, {0x44, 88, 200 - 6 + 9}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // h is the left edge and v the baseline, 9 below the top. The point 100, 200 is the top
        // left corner for 0x11 (200 + 9), the bottom right one for 0x22 (100 - 24 and 200 - 12 +
        // 9) and the centre for 0x44 (100 - 12 and 200 - 6 + 9).
        const qel_SMFSPoint origin = e.GetAnchoredOrigin(environment, 100, 200, row.code);
        EXPECT_EQ(origin.h, row.h);
        EXPECT_EQ(origin.v, row.v);
    }
}

TEST_F(QelMFSExpression, WritesAndReadsItsStoredBytes)
{
    qel_CMFSExpression e;
    ASSERT_EQ(e.SetEncodedText("<H<T2xab></<T1x1><T1x2>>>", nullptr), kMFSDecodeOK);
    qel_SMFSExpressionWriter writer{&e};
    // Asked before writing. It must equal the bytes written, the final zero byte included, because
    // the reader is given it as the length.
    const int32_t size = writer.GetSize();
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, false);
    writer.Write(out);
    ASSERT_EQ(sink.GetLength(), size);
    EXPECT_EQ(sink.GetBytes().back(), 0);

    qel_CMFSExpression back;
    // The reader uses the same sink as the writer and has to start at its first byte.
    sink.SetPosition(0);
    qel_CReadStream in(sink, false);
    qel_SMFSExpressionReader reader{&back};
    reader.Read(in, size);
    EXPECT_TRUE(EqualMFSTrees(back.GetRoot(), e.GetRoot()));

    // Damaged text keeps what the expression had.
    reader.Parse("<H<T9xab>>");
    // T9 promises nine bytes and fewer follow, so the text is refused as a whole and no part of it
    // reaches the expression.
    EXPECT_TRUE(EqualMFSTrees(back.GetRoot(), e.GetRoot()));
    // Damaged text is passed over in silence, but a negative length throws, and the message names
    // the value.
    try {
        reader.Read(in, -1);
        ADD_FAILURE() << "a negative length must be refused";
    } catch (const qel_XFormatError& error) {
        EXPECT_STREQ(error.what(), "styled text: negative length -1");
    }
}

TEST_F(QelMFSExpression, TextRunsTravelInWindows1252ForTheOtherBuilds)
{
    qel_CMFSExpression e;
    e.SetPlainText("caf\xC3\xA9");
    qel_SMFSExpressionWriter writer{&e};
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, false);
    writer.Write(out);
    const std::string bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    // The two UTF-8 bytes of the last letter become the single byte E9, so the count drops from 5
    // to 4. The length 9 covers the text up to its closing bracket; the zero byte is added after
    // it.
    EXPECT_EQ(bytes, std::string("<T4xcaf\xE9>", 9) + '\0');

    qel_FourCC previous = 0;
    for (qel_FourCC platform : {qel_UTextEncoding::kWindowsPlatform, qel_UTextEncoding::kMacPlatform}) {
        SCOPED_TRACE(platform);
        // The source platform is shared state. The call hands the former value to previous, and
        // the restore below must follow once both texts are parsed, or later reads would run under
        // this platform.
        qel_UTextEncoding::SetSourcePlatform(previous, platform);
        qel_CMFSExpression back;
        qel_SMFSExpressionReader{&back}.Parse(bytes);
        // A text this build wrote in UTF-8 (it did not fit) stays UTF-8.
        qel_CMFSExpression utf8;
        qel_SMFSExpressionReader{&utf8}.Parse("<T3x\xE2\x88\x9E>");
        qel_UTextEncoding::RestoreSourcePlatform(previous);
        if (platform == qel_UTextEncoding::kWindowsPlatform) {
            // From Windows the byte E9 is converted to UTF-8; from the Mac platform it is kept as
            // it is.
            EXPECT_EQ(back.GetPlainText(), "caf\xC3\xA9");
        } else {
            EXPECT_EQ(back.GetPlainText(), "caf\xE9");
        }
        EXPECT_EQ(utf8.GetRoot()->Text(), "\xE2\x88\x9E");
    }
}

TEST(QelMFSStyleIO, WritesCompactFields)
{
    // The default text style with a font index below 128: count and eleven bytes; a
    // full red: 0x80 and the 16-bit 256.
    qel_SMFSStyle style;
    style[qel_SMFSStyle::kFont] = 3;
    style[qel_SMFSStyle::kSize] = 12;
    for (int f = qel_SMFSStyle::kBold; f <= qel_SMFSStyle::kBlue; ++f)
        style[f] = 1;
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, false);
    qel_CMFSStyleIO(&style).WriteLayer(out);
    const std::vector<unsigned char> plain(sink.GetBytes().begin(), sink.GetBytes().end());
    // The leading 11 counts the fields that follow: font 3, size 12, eight ones, and a last field
    // that was not set and stays 0.
    EXPECT_EQ(plain, (std::vector<unsigned char>{11, 3, 12, 1, 1, 1, 1, 1, 1, 1, 1, 0}));

    SetMFSStyleColor(style, 65535, 0, 0);
    qel_CDequeSink redSink;
    qel_CWriteStream redOut(redSink, true);
    qel_CMFSStyleIO(&style).WriteLayer(redOut);
    // Bytes 0 to 7 hold the count, the font, the size and five more fields of one byte, so red
    // starts at offset 8 and takes three bytes.
    const std::vector<unsigned char> red(redSink.GetBytes().begin() + 8, redSink.GetBytes().begin() + 11);
    const bool bigEndianHost = std::endian::native == std::endian::big;
    // The byte order of the 256 depends on host and stream. It is high byte first on a big-endian
    // host that does not swap or a little-endian one that does, and only then are the bytes
    // compared. Reading back is checked in either order.
    if (bigEndianHost != redOut.SwapsBytes()) {
        EXPECT_EQ(red, (std::vector<unsigned char>{0x80, 0x01, 0x00}));
    }

    qel_SMFSStyle back;
    redSink.SetPosition(0);
    qel_CReadStream in(redSink, true);
    qel_CMFSStyleIO(nullptr, &back).ReadLayer(in);
    EXPECT_EQ(back, style);
}

TEST(QelMFSStyleIO, ShortLayersLeaveTheRestInherited)
{
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, false);
    // The first number is the field count. Three fields follow: font 5, size 14 and bold 2.
    for (int v : {3, 5, 14, 2})
        qel_CMFSStyleIO::WriteCompact(out, v);
    sink.SetPosition(0);
    qel_CReadStream in(sink, false);
    qel_SMFSStyle back;
    // A leftover value, to show that reading sets fields the layer does not carry to 0.
    back[qel_SMFSStyle::kBlue] = 9;
    qel_CMFSStyleIO(nullptr, &back).ReadLayer(in);
    EXPECT_EQ(back[qel_SMFSStyle::kFont], 5);
    EXPECT_EQ(back[qel_SMFSStyle::kSize], 14);
    EXPECT_EQ(back[qel_SMFSStyle::kBold], 2);
    EXPECT_EQ(back[qel_SMFSStyle::kBlue], 0);

    // The values sit on both sides of each limit. One byte holds -126 to 127; -128 is 0x80, the
    // mark of a 16-bit value, and -127 does not fit in one byte either. So 128 takes 3 bytes, and
    // 40000, above 32767, takes 5.
    for (int32_t v : {-126, 127, -127, 128, -32768, 32767, 40000, -40000}) {
        SCOPED_TRACE(v);
        qel_CDequeSink one;
        qel_CWriteStream w(one, false);
        qel_CMFSStyleIO::WriteCompact(w, v);
        EXPECT_EQ(one.GetLength(), v >= -126 && v <= 127 ? 1 : (v >= -32768 && v <= 32767 ? 3 : 5));
        one.SetPosition(0);
        qel_CReadStream r(one, false);
        EXPECT_EQ(qel_CMFSStyleIO::ReadCompact(r), v);
    }
}

} // namespace

