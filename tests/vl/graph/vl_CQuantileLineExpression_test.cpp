/*
 * A stub source with fixed values stands behind the expression under test, which turns its own
 * line index into questions to that source. The tests follow the answers out through GetLine and
 * GetAxisNames, the source's notifications through the expression to a recorder, and the line
 * index through the stream and back. The expression refers to the source without owning it, so it
 * has to cope when the source is destroyed first.
 */
#include "vl_CQuantileLineExpression.h"

#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CExpressionList.h"
#include "vl_GraphTestSupport.h"
#include "vl_MQuantileLineSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A source of two lines: line 0 over the values 2 4 9 (mean 5, SD sqrt(13)), line 1 over
// the single value 7 (mean 7, no SD).
class CTwoLines : public vl_MQuantileLineSource, public qel_MNotifier {
public:
    void GetQuantileLineParameters(int32_t line, double& mean, double& sd) override
    {
        // Every line but 0 reads the second vector.
        const std::vector<double>& values = line == 0 ? first : second;
        double sum = 0;
        for (double v : values)
            sum += v;
        mean = sum / static_cast<double>(values.size());
        // For 2 4 9 the squares about 5 are 9 + 1 + 16 = 26, and 26 / 2 gives the variance 13.
        double squares = 0;
        for (double v : values)
            squares += (v - mean) * (v - mean);
        // A single value leaves n - 1 = 0, so the SD is given as NaN without dividing.
        sd = values.size() > 1 ? std::sqrt(squares / static_cast<double>(values.size() - 1)) : std::nan("");
    }
    void GetQuantileLineLabel(int32_t role, int32_t line, qel_CString& text) override
    {
        text = qel_CString((role == 0 ? "value " : "quantile ") + std::to_string(line));
    }
    qel_MNotifier* GetLineNotifier() override { return this; }
    void Send(const char* code) { Notify(vl_CNotificationRecorder::CodeOf(code)); }

    std::vector<double> first{2, 4, 9};
    std::vector<double> second{7};
};

using VlQuantileLineExpression = vl_CPlotTest;

TEST_F(VlQuantileLineExpression, AsksItsSourceForTheLineOfItsIndex)
{
    CTwoLines source;
    struct SRow {
        const char* name;
        int32_t line;
        double mean, sd;
        const char* x;
        const char* y;
    };
    const SRow rows[] = {
        {"three values", 0, 5, std::sqrt(13.0), "value 0", "quantile 0"},
        {"one value: no SD", 1, 7, std::nan(""), "value 1", "quantile 1"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CQuantileLineExpression expression(&source, row.line);
        double mean = 0, sd = 0;
        expression.GetLine(mean, sd);
        EXPECT_DOUBLE_EQ(mean, row.mean);
        // NaN compares unequal even to itself, so the missing SD needs its own check.
        if (std::isnan(row.sd))
            EXPECT_TRUE(std::isnan(sd));
        else
            EXPECT_DOUBLE_EQ(sd, row.sd);
        qel_CString x, y;
        expression.GetAxisNames(x, y);
        EXPECT_EQ(std::string(x.c_str()), row.x);
        EXPECT_EQ(std::string(y.c_str()), row.y);
        EXPECT_EQ(expression.GetLineKind(), 4);
        EXPECT_EQ(expression.GetUnitID(0), 0);
        EXPECT_EQ(expression.GetViewID(), qel_FourChar("QuLE"));
    }
}

TEST_F(VlQuantileLineExpression, SendsOnWhatItsSourceSends)
{
    auto source = std::make_unique<CTwoLines>();
    vl_CQuantileLineExpression expression(source.get(), 0);
    // The recorder listens to the expression, not to the source. "ESUp" is on its list too, so its
    // absence from the log shows that the expression did not pass it on.
    vl_CNotificationRecorder recorder(&expression, {"PWch", "PWvc", "ESUp"});
    source->Send("PWch");
    source->Send("PWvc");
    source->Send("ESUp");
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"PWch", "PWvc"}));
    // A source that goes is forgotten.
    source.reset();
    EXPECT_EQ(expression.GetSource(), nullptr);
    double mean = 0, sd = 0;
    // Both start at 0, so a NaN mean proves that GetLine wrote it without a source.
    expression.GetLine(mean, sd);
    EXPECT_TRUE(std::isnan(mean));
}

TEST_F(VlQuantileLineExpression, LayerHoldsTheLineIndex)
{
    vl_CQuantileLineExpression expression(nullptr, 2);
    vl_CExpressionList list;
    std::unique_ptr<vl_CExpression> held = std::make_unique<vl_CQuantileLineExpression>(nullptr, 2);
    list.Add(held);
    const qel_Bytes bytes = qel_WrittenBytes(expression);
    // The line index is written last, high byte first: 2 ends the stream as 00 00 00 02.
    EXPECT_EQ(qel_Bytes(bytes.end() - 4, bytes.end()), qel_HexBytes("00000002"));
    const qel_Bytes entry = qel_HexBytes("'QLEx' 0004");
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), entry.begin(), entry.end()), bytes.end());
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CExpressionList read;
        qel_ReadObject(read, qel_WrittenBytes(list), variant);
        ASSERT_EQ(read.GetCount(), 1);
        const auto* line = dynamic_cast<const vl_CQuantileLineExpression*>(read.GetAt(0));
        ASSERT_NE(line, nullptr) << "the archiver knows 'QLEx'";
        EXPECT_EQ(line->GetLineIndex(), 2);
        EXPECT_EQ(line->GetSource(), nullptr);
    }
    // The cut stops one byte short of the whole stream, so each length tried is incomplete and
    // must throw.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE("stream cut to " + std::to_string(cut) + " bytes");
        vl_CQuantileLineExpression read;
        const qel_Bytes part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        // Either exception will do for a cut; one of another type leaves the loop and fails the
        // test.
        bool thrown = false;
        try {
            qel_ReadObject(read, part);
        } catch (const qel_XFormatError&) {
            thrown = true;
        } catch (const qel_XUnderflowError&) {
            thrown = true;
        }
        EXPECT_TRUE(thrown);
    }
}

} // namespace
