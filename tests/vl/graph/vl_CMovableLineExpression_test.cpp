/*
 * Tests a movable line, the owner that hands out lines by id, and the expression that shows one
 * line in an expression list. A small owner class holds the lines and fits them against three
 * fixed pairs, so that the expected sums can be worked out by hand. Selection has to travel both
 * ways between a line and its expression, and the list then deselects the other expressions. The
 * last test pins the written bytes, reads them back and reads streams cut short at each length.
 */
#include "vl_CMovableLineExpression.h"

#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CExpressionList.h"
#include "vl_CMovableLine.h"
#include "vl_CPlottedFormulaExpression.h"
#include "vl_GraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// An owner whose sum of squares is that of the pairs (0, 1), (1, 3), (2, 5) about a line.
class COwner : public vl_MMovableLineOwner, public qel_MNotifier {
public:
    void GetAxisAttributeName(int32_t role, qel_CString& text) override { text = role == 0 ? "height" : "weight"; }
    bool ShowsSquares() const override { return squares; }
    double GetSumOfSquares(double slope, double intercept) override
    {
        double sum = 0;
        for (double x : {0.0, 1.0, 2.0}) {
            // The pairs lie on y = 2x + 1, so the sum is 0 at slope 2 and intercept 1; at slope 1
            // and intercept 0 it is 1 + 4 + 9 = 14.
            const double r = (2 * x + 1) - (slope * x + intercept);
            sum += r * r;
        }
        return sum;
    }
    // Differs by role, so the 11 expected for role 1 shows that the expression passes the role on
    // unchanged.
    uint16_t GetUnitID(int32_t role) override { return static_cast<uint16_t>(role + 10); }
    qel_MNotifier* GetOwnerNotifier() override { return this; }
    void Send(qel_FourCC code) { Notify(code); }

    bool squares = false;
};

using VlMovableLineExpression = vl_CPlotTest;

TEST_F(VlMovableLineExpression, ReadsItsLineFromTheOwner)
{
    COwner owner;
    const int32_t id = owner.AddMovableLine();
    vl_CMovableLine* line = owner.FindLine(id);
    vl_CMovableLineExpression expression(&owner, line);
    double slope = 0, intercept = 0;
    expression.GetLine(slope, intercept);
    EXPECT_EQ(slope, 1.0) << "a fresh line";
    EXPECT_EQ(intercept, 0.0);
    // About y = x: residuals 1, 2, 3.
    EXPECT_DOUBLE_EQ(expression.GetSumOfSquares(), 14);
    // The expression was built before this change, so the 0 that follows shows that it reads the
    // line afresh for each sum.
    line->SetParams(2, 1);
    EXPECT_DOUBLE_EQ(expression.GetSumOfSquares(), 0);
    EXPECT_FALSE(expression.ShowsSquares());
    owner.squares = true;
    EXPECT_TRUE(expression.ShowsSquares());
    EXPECT_EQ(expression.GetUnitID(1), 11);
    qel_CString x, y;
    expression.GetAxisNames(x, y);
    EXPECT_EQ(std::string(x.c_str()) + "/" + y.c_str(), "height/weight");
    EXPECT_EQ(expression.GetLineKind(), 1);
    EXPECT_EQ(expression.GetViewID(), qel_FourChar("MvLE"));

    // A locked intercept stays; a NaN counts as a change.
    vl_CNotificationRecorder lineChanges(line, {"MLCh"});
    line->SetInterceptLocked(true);
    line->SetParams(3, 7);
    line->GetParams(slope, intercept);
    EXPECT_EQ(slope, 3);
    EXPECT_EQ(intercept, 1);
    line->SetParams(3, 7);
    line->SetParams(std::nan(""), 7);
    line->SetParams(std::nan(""), 7);
    // Three entries for five calls: the move to slope 3 and both NaN calls, since NaN never equals
    // itself. The lock and the repeated (3, 7) add none, because the held intercept 1 leaves
    // nothing to change.
    EXPECT_EQ(lineChanges.log, (std::vector<std::string>{"MLCh", "MLCh", "MLCh"}));
}

TEST_F(VlMovableLineExpression, FollowsTheSelectionOfItsLine)
{
    // Declared before the list, so it is destroyed after the list and outlives the expressions
    // that point to it.
    COwner owner;
    vl_CExpressionList list;
    std::vector<vl_CMovableLineExpression*> shown;
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t id = owner.AddMovableLine();
        std::unique_ptr<vl_CExpression> expression =
            std::make_unique<vl_CMovableLineExpression>(&owner, owner.FindLine(id));
        // The unique_ptr ends with each pass of the loop, so this raw pointer stays usable only
        // because the list takes over the object in Add.
        shown.push_back(static_cast<vl_CMovableLineExpression*>(expression.get()));
        list.Add(expression);
    }
    std::unique_ptr<vl_CExpression> other = std::make_unique<vl_CPlottedValueExpression>(nullptr, 0);
    vl_CExpression* value = other.get();
    list.Add(other);
    // Selected beforehand, so that its later deselection is a visible change.
    value->SetSelected(true);

    // Selecting the line on the plot selects its expression and deselects the others.
    vl_CNotificationRecorder recorder(shown[1], {"MLCh"});
    owner.FindLine(1)->SetSelected(true);
    EXPECT_TRUE(shown[1]->IsSelected());
    EXPECT_FALSE(value->IsSelected());
    EXPECT_EQ(list.GetSelected(), shown[1]);
    // Exactly one entry: the way from line to expression to list must not come back as a second
    // notice.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"MLCh"}));

    // Selecting the other expression passes the state to its line.
    shown[0]->SetSelected(true);
    EXPECT_TRUE(owner.FindLine(0)->IsSelected());
    EXPECT_FALSE(shown[1]->IsSelected());
    EXPECT_FALSE(owner.FindLine(1)->IsSelected()) << "the list deselected it through the expression";

    // The owner's own changes are passed on.
    recorder.log.clear();
    owner.Send(kNotifyPlottedValuesChanged);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"MLCh"}));
}

TEST_F(VlMovableLineExpression, OwnerHandsOutFreshIDs)
{
    COwner owner;
    EXPECT_EQ(owner.GetFirstLine(), nullptr);
    EXPECT_FALSE(owner.IsInterceptLocked());
    owner.EnsureOneLine();
    // The second call finds a line and adds none, which leaves id 0 as the only one taken.
    owner.EnsureOneLine();
    EXPECT_EQ(owner.GetLineCount(), 1);
    EXPECT_EQ(owner.AddMovableLine(), 1);
    EXPECT_EQ(owner.AddMovableLine(), 2);
    owner.RemoveLine(1);
    EXPECT_FALSE(owner.HasLineWithID(1));
    EXPECT_EQ(owner.AddMovableLine(), 3) << "ids are not reused";
    owner.ToggleInterceptLock();
    EXPECT_TRUE(owner.IsInterceptLocked());
    EXPECT_TRUE(owner.GetLineAt(2)->IsInterceptLocked());
    double slope = 0, intercept = 0;
    owner.GetLineParams(1, slope, intercept);
    EXPECT_TRUE(std::isnan(slope)) << "no line with that id";
}

TEST_F(VlMovableLineExpression, LayersOfTheLineAndTheExpression)
{
    vl_CMovableLine line(5);
    line.SetParams(-0.5, 2);
    line.SetInterceptLocked(true);
    const qel_Bytes bytes = qel_WrittenBytes(line);
    // present, slope -0.5, intercept 2, locked, placed, id 5.
    EXPECT_EQ(qel_Bytes(bytes.end() - 23, bytes.end()),
              qel_HexBytes("01 BFE0000000000000 4000000000000000 01 00 00000005"));
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CMovableLine read;
        qel_ReadObject(read, bytes, variant);
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }

    COwner owner;
    const int32_t id = owner.AddMovableLine();
    vl_CMovableLineExpression expression(&owner, owner.FindLine(id));
    vl_CExpressionList list;
    std::unique_ptr<vl_CExpression> held = std::make_unique<vl_CMovableLineExpression>(&owner, owner.FindLine(id));
    list.Add(held);
    const qel_Bytes expressionBytes = qel_WrittenBytes(expression);
    EXPECT_EQ(qel_Bytes(expressionBytes.end() - 4, expressionBytes.end()), qel_HexBytes("00000000"));
    vl_CExpressionList read;
    qel_ReadObject(read, qel_WrittenBytes(list));
    ASSERT_EQ(read.GetCount(), 1);
    const auto* readBack = dynamic_cast<const vl_CMovableLineExpression*>(read.GetAt(0));
    ASSERT_NE(readBack, nullptr) << "the archiver knows 'MLEx'";
    // The owner is not restored from the stream, so an expression that has been read starts
    // without one.
    EXPECT_EQ(readBack->GetOwner(), nullptr);
    EXPECT_EQ(readBack->GetLineID(), 0);

    for (const qel_Bytes* whole : {&bytes, &expressionBytes}) {
        // Stops one byte short of the whole stream, so each pass reads a true prefix, from 0 bytes
        // up.
        for (size_t cut = 0; cut < whole->size(); ++cut) {
            SCOPED_TRACE("stream cut to " + std::to_string(cut) + " bytes");
            const qel_Bytes part(whole->begin(), whole->begin() + static_cast<long>(cut));
            vl_CMovableLine readLine;
            vl_CMovableLineExpression readExpression;
            // The two targets are of different classes, so one branch is cast to the shared base
            // to give the conditional a common type.
            qel_MStreamable& target = whole == &bytes ? static_cast<qel_MStreamable&>(readLine) : readExpression;
            bool thrown = false;
            // Either of the two exceptions will do; one of another type would leave the loop and
            // fail the test.
            try {
                qel_ReadObject(target, part);
            } catch (const qel_XFormatError&) {
                thrown = true;
            } catch (const qel_XUnderflowError&) {
                thrown = true;
            }
            EXPECT_TRUE(thrown);
        }
    }
}

} // namespace
