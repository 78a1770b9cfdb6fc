// Tests of formulas drawn laid out on graphics contexts: where they go, what is clipped,
// that the formula stays as it was, and what happens where nothing can lay them out.
#include "vl_UFormulaDrawing.h"

#include "qel_BoxTextPort.h"
#include "qel_CCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_UServices.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_MEMeasuringPort.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using EKind = MEMeasuringPort::EKind;

class CCanvasOnPort : public qel_CCanvas {
public:
    explicit CCanvasOnPort(qel_CGraphicsPort& port) : qel_CCanvas(&port) {}
    bool IsWindow() const override { return false; }
    bool IsOffscreen() const override { return true; }
    bool IsPicture() const override { return false; }
};

// Makes measuring ports and keeps the last one made for a target, to look at what was drawn.
class CMeasuringPorts : public MEPortFactory {
public:
    std::unique_ptr<MEPlatform> MakePort(qel_CGraphicsPort* target) override
    {
        auto port = std::make_unique<CRecorded>(*this);
        targets.push_back(target);
        return port;
    }
    std::vector<qel_CGraphicsPort*> targets;
    std::vector<MEMeasuringPort::SItem> drawn;
    bool leftClipped = false;

private:
    class CRecorded : public MEMeasuringPort {
    public:
        explicit CRecorded(CMeasuringPorts& owner) : mOwner(owner) {}
        ~CRecorded() override
        {
            mOwner.drawn.insert(mOwner.drawn.end(), items.begin(), items.end());
            mOwner.leftClipped = IsClipped();
        }

    private:
        CMeasuringPorts& mOwner;
    };
};

class VlUFormulaDrawing : public ::testing::Test {
protected:
    VlUFormulaDrawing() { formula.SetText("plus[power[string[(**)\"x\"],num[2,\"2\"]],num[1,\"1\"]]"); }

    qel_CBoxTextPort surface{200, 100};
    CCanvasOnPort canvas{surface};
    vl_CFormula formula;
};

TEST_F(VlUFormulaDrawing, WithoutAFormulaPortOnlyTheTextCanShow)
{
    qel_CGraphicsContext context(canvas);
    EXPECT_FALSE(vl_UFormulaDrawing::MeasureFormula(formula, 12).has_value());
    EXPECT_FALSE(vl_UFormulaDrawing::DrawFormulaInRect(context, formula, qel_CRect(0, 0, 100, 40)));
}

TEST_F(VlUFormulaDrawing, DrawsALaidOutCopyInsideTheRectangle)
{
    CMeasuringPorts ports;
    qel_StInstalled<MEPortFactory> installed(&ports);
    const std::string before = std::string(formula.GetText());
    // At 12 pixels: "x" and room for a prime, the exponent at 8 pixels, " + 1".
    const std::optional<qel_CPoint> size = vl_UFormulaDrawing::MeasureFormula(formula, 12);
    ASSERT_TRUE(size.has_value());
    EXPECT_GT(size->x, 12 + 4);
    EXPECT_GT(size->y, 15);

    // The context's origin moves the drawing: the rectangle (10, 20) maps to (40, 25).
    qel_CGraphicsContext context(canvas, qel_CPoint(30, 5));
    vl_UFormulaDrawing::SPlacement placement;
    placement.vertical = 0;
    ASSERT_TRUE(vl_UFormulaDrawing::DrawFormulaInRect(context, formula, qel_CRect(10, 20, 110, 60), placement));
    ASSERT_EQ(ports.targets.back(), &surface);
    EXPECT_FALSE(ports.leftClipped);
    ASSERT_FALSE(ports.drawn.empty());
    for (const MEMeasuringPort::SItem& item : ports.drawn) {
        EXPECT_GE(item.h, 40);
        EXPECT_GE(item.v, 25);
    }
    // The x comes first, at the rectangle's left, on the baseline of a 12-pixel atom.
    const auto x = std::find_if(ports.drawn.begin(), ports.drawn.end(),
        [](const MEMeasuringPort::SItem& item) { return item.kind == EKind::kText && item.text == "x"; });
    ASSERT_NE(x, ports.drawn.end());
    EXPECT_EQ(x->h, 40);
    EXPECT_EQ(x->size, 12);
    // The formula itself has not gained the layout's parentheses or anything else.
    EXPECT_EQ(std::string(formula.GetText()), before);

    // Centred in a rectangle wider and taller than the formula.
    ports.drawn.clear();
    placement.horizontal = 1;
    placement.vertical = 1;
    qel_CGraphicsContext plain(canvas);
    ASSERT_TRUE(vl_UFormulaDrawing::DrawFormulaInRect(plain, formula, qel_CRect(0, 0, 200, 100), placement));
    const auto centred = std::find_if(ports.drawn.begin(), ports.drawn.end(),
        [](const MEMeasuringPort::SItem& item) { return item.kind == EKind::kText && item.text == "x"; });
    ASSERT_NE(centred, ports.drawn.end());
    EXPECT_EQ(centred->h, (200 - static_cast<int>(size->x)) / 2);
}

TEST_F(VlUFormulaDrawing, EmptyAndUnreadFormulasAreNotDrawn)
{
    CMeasuringPorts ports;
    qel_StInstalled<MEPortFactory> installed(&ports);
    qel_CGraphicsContext context(canvas);
    vl_CFormula empty;
    EXPECT_FALSE(vl_UFormulaDrawing::DrawFormulaInRect(context, empty, qel_CRect(0, 0, 100, 40)));
    vl_CFormula unread;
    unread.SetText("plus[nonsense");
    ASSERT_TRUE(unread.HasUnreadText());
    EXPECT_FALSE(vl_UFormulaDrawing::DrawFormulaInRect(context, unread, qel_CRect(0, 0, 100, 40)));
    EXPECT_FALSE(vl_UFormulaDrawing::MeasureFormula(unread, 12).has_value());
    EXPECT_TRUE(ports.drawn.empty());
}

} // namespace
