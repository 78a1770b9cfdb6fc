/*
 * Checks the list of expressions that belong to a graph: its single selection, its notifications,
 * its number formats and its stored form. Expressions are handed over through AddValue or Add,
 * after which the list owns them and tests keep plain pointers. Recorders listen for chosen
 * notification codes and must exist before the calls they are to log. The storage tests compare
 * exact bytes, then feed the reader hand-built or shortened layers, so a change of the format
 * shows up here first.
 */
#include "vl_CExpressionList.h"

#include "qel_CPropertyList.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CPlottedFormulaExpression.h"
#include "vl_GraphTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The one property the tests set in a format; its value of 2, 3 or 5 tells which format an
// expression carries.
constexpr qel_FourCC kDigits = qel_FourChar("digi");

class VlExpressionList : public vl_CPlotTest {
protected:
    // Appends a plotted value for the index and answers it.
    vl_CExpression* AddValue(int32_t index)
    {
        // Declared with the base type because Add takes the unique_ptr variable itself and empties
        // it. The plain pointer must therefore be fetched before the call.
        std::unique_ptr<vl_CExpression> expression = std::make_unique<vl_CPlottedValueExpression>(nullptr, index);
        vl_CExpression* added = expression.get();
        list.Add(expression);
        EXPECT_EQ(expression, nullptr) << "the list takes the expression";
        return added;
    }
    static int32_t IndexOf(const vl_CExpression& expression)
    {
        // The cast is unchecked, so pass only plotted values or plotted functions, which carry a
        // formula index.
        return static_cast<const vl_CPlottedFormulaExpression&>(expression).GetFormulaIndex();
    }
    std::vector<int32_t> Indices() const
    {
        std::vector<int32_t> out;
        for (const auto& expression : list)
            out.push_back(IndexOf(*expression));
        return out;
    }

    vl_CExpressionList list;
};

// The test handed to RemoveFirst: it matches by formula index, not by position in the list, and
// relies on the same unchecked cast as IndexOf.
class CIndexIs : public vl_CExpressionList::FCompareExpression {
public:
    explicit CIndexIs(int32_t index) : mIndex(index) {}
    bool operator()(const vl_CExpression& expression) const override
    {
        return static_cast<const vl_CPlottedFormulaExpression&>(expression).GetFormulaIndex() == mIndex;
    }

private:
    int32_t mIndex;
};

TEST_F(VlExpressionList, OneExpressionIsSelectedAtATime)
{
    vl_CExpression* first = AddValue(0);
    vl_CExpression* second = AddValue(1);
    // The list answers -2 when nothing is selected, so a check against -1 would miss it.
    EXPECT_EQ(list.GetSelectedIndex(), -2) << "nothing selected";
    vl_CNotificationRecorder recorder(&list, {"SeCh"});
    first->SetSelected(true);
    // Selecting the second deselects the first, yet the whole switch counts as one notification.
    second->SetSelected(true);
    EXPECT_FALSE(first->IsSelected());
    EXPECT_EQ(list.GetSelected(), second);
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    second->SetSelected(false);
    // Repeated to show that deselecting an unselected expression is silent too.
    second->SetSelected(false);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"SeCh", "SeCh"})) << "one per selection, none for deselections";
    EXPECT_EQ(list.GetSelectedIndex(), -2);
}

TEST_F(VlExpressionList, UpdatesDeferTheirNotifications)
{
    vl_CNotificationRecorder recorder(&list, {"ExAd", "ExRm", "ExCl", "ExCh"});
    list.BeginUpdate();
    for (int32_t i = 0; i < 3; ++i)
        AddValue(i);
    EXPECT_TRUE(recorder.log.empty());
    // The three additions held back since BeginUpdate come out as a single "ExCh", with no "ExAd"
    // for any of them.
    list.EndUpdate();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"ExCh"}));

    // The refresh cycle: only what no plot marked again goes, and silently.
    recorder.Clear();
    list.BeginUpdate();
    list.MarkAllUnused();
    // Of the indices 0, 1 and 2 just the middle one is marked again, so RemoveUnused drops the
    // other two.
    list.GetAt(1)->SetInUse(true);
    list.RemoveUnused();
    list.EndUpdate();
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(Indices(), (std::vector<int32_t>{1}));

    // Outside an update each change reports at once under its own code. Clear still finds the
    // expression with index 1, so it has something to remove.
    AddValue(4);
    list.RemoveFirst(CIndexIs(4));
    list.Clear();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"ExAd", "ExRm", "ExCl"}));
}

TEST_F(VlExpressionList, RemoveFirstTakesOnlyTheFirstMatch)
{
    AddValue(7);
    AddValue(3);
    AddValue(7);
    list.RemoveFirst(CIndexIs(7));
    EXPECT_EQ(Indices(), (std::vector<int32_t>{3, 7}));
    // Created after the first removal, whose "ExRm" would otherwise stand in the log.
    vl_CNotificationRecorder recorder(&list, {"ExRm"});
    list.RemoveFirst(CIndexIs(9));
    EXPECT_TRUE(recorder.log.empty()) << "no match removes and sends nothing";
}

TEST_F(VlExpressionList, FormatsFollowTheListFormat)
{
    qel_CSimplePropertyList two;
    two.SetPropertyValue<qel_CInt2Property>(kDigits, 2);
    // Must come before the additions: an expression takes the list's format at the moment it is
    // added.
    list.SetFormat(two);
    vl_CExpression* first = AddValue(0);
    vl_CExpression* second = AddValue(1);
    EXPECT_EQ(first->GetFormat().GetPropertyValue<qel_CInt2Property>(kDigits), 2) << "an added expression takes it";

    qel_CSimplePropertyList five;
    five.SetPropertyValue<qel_CInt2Property>(kDigits, 5);
    // Changes the expression at position 1 and the list's own format with it, but leaves the
    // others alone. That is why the next value added shows 5 while the first keeps 2.
    list.SetFormatAt(1, five);
    EXPECT_EQ(second->GetFormat().GetPropertyValue<qel_CInt2Property>(kDigits), 5);
    EXPECT_EQ(first->GetFormat().GetPropertyValue<qel_CInt2Property>(kDigits), 2);
    EXPECT_EQ(list.GetFormat().GetPropertyValue<qel_CInt2Property>(kDigits), 5);
    EXPECT_EQ(AddValue(2)->GetFormat().GetPropertyValue<qel_CInt2Property>(kDigits), 5);

    // Nothing is selected yet, and the list still answers true; the selected curve below turns it
    // to false.
    EXPECT_TRUE(list.CanFormatSelection());
    std::unique_ptr<vl_CExpression> curve = std::make_unique<vl_CPlottedFunctionExpression>(nullptr, 3);
    vl_CExpression* function = curve.get();
    list.Add(curve);
    function->SetSelected(true);
    EXPECT_FALSE(list.CanFormatSelection()) << "curves show no numbers";
}

TEST_F(VlExpressionList, LayerGoldenBytesAndRoundTrip)
{
    AddValue(0);
    std::unique_ptr<vl_CExpression> curve = std::make_unique<vl_CPlottedFunctionExpression>(nullptr, 2);
    list.Add(curve);
    qel_CSimplePropertyList three;
    three.SetPropertyValue<qel_CInt2Property>(kDigits, 3);
    // Done after both additions, so the value gets 3 digits while the curve keeps the empty format
    // it was added with.
    list.SetFormatAt(0, three);

    const qel_Bytes bytes = qel_WrittenBytes(list);
    // The header, the list format, the count, then per expression its id and object.
    const qel_Bytes head = qel_HexBytes("0000 0001 'EXls'");
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));

    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CExpressionList read;
        // Put in before reading so that a reader which appended to the list would end with three
        // expressions.
        std::unique_ptr<vl_CExpression> stale = std::make_unique<vl_CBarChartExpression>(nullptr, 9);
        read.Add(stale);
        qel_ReadObject(read, bytes, variant);
        ASSERT_EQ(read.GetCount(), 2) << "reading starts from an empty list";
        EXPECT_EQ(read.GetAt(0)->GetArchiveID(), qel_FourChar("PVEx"));
        EXPECT_EQ(read.GetAt(1)->GetArchiveID(), qel_FourChar("PfEx"));
        EXPECT_EQ(IndexOf(*read.GetAt(0)), 0);
        EXPECT_EQ(IndexOf(*read.GetAt(1)), 2);
        EXPECT_EQ(read.GetAt(0)->GetFormat().GetPropertyValue<qel_CInt2Property>(kDigits), 3)
            << "each keeps the format it was saved with";
        // The list format read with them has the digits property, but it must not spread to an
        // expression stored without one.
        EXPECT_EQ(read.GetAt(1)->GetFormat().GetCount(), 0);
        EXPECT_EQ(static_cast<vl_CPlottedFormulaExpression*>(read.GetAt(0))->GetFormulaList(), nullptr);
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
}

TEST_F(VlExpressionList, PlottedValueGoldenBytes)
{
    // 'Expr': an empty simple property list as one object; 'PFEx': the index; the others
    // are empty.
    vl_CPlottedValueExpression value(nullptr, 5);
    // The ids and lengths of the layers come first, then their contents in the same order. 'Expr'
    // holds 0014, or 20 bytes: a nested object with 4 bytes of header, two entries of 6 and 4
    // bytes of content. With 22 bytes of outer header and the 4-byte index the whole is 46 bytes.
    EXPECT_EQ(qel_WrittenBytes(value), qel_HexBytes("0000 0003 'Expr' 0014 'PFEx' 0004 'PVEx' 0000"
                                                    "0000 0002 'PrLs' 0000 'SPrL' 0004 00000000"
                                                    "00000005"));
}

TEST_F(VlExpressionList, ReadingSkipsUnknownExpressionsAndChecksCounts)
{
    vl_CPlottedValueExpression value(nullptr, 5);
    const qel_Bytes valueBytes = qel_WrittenBytes(value);
    std::string valueHex;
    for (unsigned char b : valueBytes) {
        // Two digits and the closing null for one byte.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", b);
        valueHex += hex;
    }
    const std::string format = "0000 0002 'PrLs' 0000 'SPrL' 0004 00000000";
    // An unknown id followed by a plotted value: the unknown object is consumed.
    const std::string body = format + "00000002 'QQEx'" + valueHex + "'PVEx'" + valueHex;
    // Turned into bytes to measure the layer: 20 for the format, 4 for the count and twice 4 + 46
    // for id and object make 124, written as 007C.
    const qel_Bytes layer = qel_HexBytes(body);
    char length[5];
    std::snprintf(length, sizeof length, "%04X", static_cast<unsigned>(layer.size()));
    vl_CExpressionList read;
    qel_ReadObject(read, qel_HexBytes(std::string("0000 0001 'EXls' ") + length + body));
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetAt(0)->GetArchiveID(), qel_FourChar("PVEx"));
    // Reading 5 here shows that the unknown object was passed over to its exact end; any other
    // distance would misplace the id and object that follow.
    EXPECT_EQ(IndexOf(*read.GetAt(0)), 5);

    struct SRow {
        const char* name;
        const char* count;
        const char* message;
    };
    // The count is read as signed, so FFFFFFFF is -1. 00000100 is 256, more than the 50 bytes that
    // follow it.
    const SRow rows[] = {
        {"negative", "FFFFFFFF", "vl_CExpressionList: expression count -1 is negative or exceeds the bytes left"},
        {"past the end", "00000100", "vl_CExpressionList: expression count 256 is negative or exceeds the bytes left"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string bad = format + row.count + "'PVEx'" + valueHex;
        const qel_Bytes badLayer = qel_HexBytes(bad);
        // The length is computed afresh so that it fits the layer and the count is the one thing
        // wrong.
        std::snprintf(length, sizeof length, "%04X", static_cast<unsigned>(badLayer.size()));
        vl_CExpressionList rejected;
        QEL_EXPECT_THROW_MSG(qel_ReadObject(rejected, qel_HexBytes(std::string("0000 0001 'EXls' ") + length + bad)),
                             qel_XFormatError, row.message);
    }
}

TEST_F(VlExpressionList, StoredFormulaIndexBelowNoneReadsAsNone)
{
    struct SRow {
        const char* index;
        int32_t expected;
    };
    // Anything below -1 becomes -1: FFFFFFFE is -2 and 80000000 the lowest 32-bit value. Indices
    // from 0 up stay as stored.
    const SRow rows[] = {{"FFFFFFFF", -1}, {"FFFFFFFE", -1}, {"80000000", -1}, {"00000000", 0}, {"00007FFF", 32767}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.index);
        // Starts with index 3, which no row expects, so an index left unread would fail.
        vl_CPlottedValueExpression read(nullptr, 3);
        qel_ReadObject(read, qel_HexBytes(std::string("0000 0003 'Expr' 0014 'PFEx' 0004 'PVEx' 0000"
                                                      "0000 0002 'PrLs' 0000 'SPrL' 0004 00000000") +
                                          row.index));
        EXPECT_EQ(read.GetFormulaIndex(), row.expected);
    }
}

TEST_F(VlExpressionList, ShortLayersKeepWhatWasRead)
{
    // The 'EXls' layer cut at every length: the list keeps the expressions read whole, and
    // a cut inside a nested object is the object format's error.
    AddValue(0);
    AddValue(1);
    const qel_Bytes whole = qel_WrittenBytes(list);
    // Two leading words of 2 bytes, the 4-byte id and the 2-byte length come before the layer's
    // contents.
    const size_t bodyStart = 10;
    for (size_t cut = 0; cut + bodyStart <= whole.size(); ++cut) {
        SCOPED_TRACE("layer cut to " + std::to_string(cut));
        qel_Bytes bytes(whole.begin(), whole.begin() + static_cast<long>(bodyStart + cut));
        // The stored length is set to the cut, high byte first, so a cut of 30 gives 00 1E. The
        // header thus agrees with the shortened data, and what is tested is a short layer and not
        // a wrong length.
        bytes[8] = static_cast<unsigned char>(cut >> 8);
        bytes[9] = static_cast<unsigned char>(cut & 0xFF);
        vl_CExpressionList read;
        try {
            qel_ReadObject(read, bytes);
        } catch (const qel_XFormatError&) {
            // A format error is an accepted outcome of a cut; an exception of another type leaves
            // the loop and fails the test.
            continue;
        }
        EXPECT_LE(read.GetCount(), 2);
        // True in the last round alone, where nothing is cut off and both expressions must be
        // back.
        if (bodyStart + cut == whole.size()) {
            EXPECT_EQ(read.GetCount(), 2);
        }
    }
}

} // namespace
