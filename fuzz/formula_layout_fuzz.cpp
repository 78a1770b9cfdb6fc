// Lays out and draws what typing arbitrary bytes builds (the typing target's inputs, typed
// key by key with classic punctuation over a small collection and the whole function
// catalogue), on the measuring port of the tests, at a wrap width and a text size taken
// from the first bytes; then hit-tests it: clicks, drags from the click, shift-arrows and
// the selection's boxes at points taken from the last bytes. Every laid-out extent must stay
// within the layout's bounds, the line table in order and within its size, and nothing may
// fault.
#include "qel_UClassRegistry.h"
#include "qel_UServices.h"
#include "quarlo_Resources.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CStdUnitRegistryHelper.h"
#include "vl_CUnitRegistry.h"
#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEHitTest.h"
#include "vl_MELayout.h"
#include "vl_MEMeasuringPort.h"
#include "vl_MENode.h"
#include "vl_UEngineRegistration.h"
#include "vl_UFormulaDrawing.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "formula layout fuzz: %s\n", what);
    std::abort();
}

void SetUp()
{
    static const bool done = [] {
        quarlo_RegisterResources();
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        static auto* const units =
            new vl_CStdUnitRegistryHelper(vl_CStdUnitRegistryHelper::StandardUnitsFile(QUARLO_RESOURCE_DIR));
        vl_CUnitRegistryHelper::Install(units);
        return true;
    }();
    (void)done;
}

bool Within(MEFixed v) { return v >= -kMEMaxExtent && v <= kMEMaxExtent; }

void CheckLayout(const MEExpression& e)
{
    if (!e.laidOut)
        Fail("the expression is not laid out");
    for (const MENode* n = e.root; n; n = MEPreorderNextWithin(n, e.root))
        if (!Within(n->width) || !Within(n->ascent) || !Within(n->descent) || !Within(n->dx) || !Within(n->dy))
            Fail("an extent is beyond the layout's bounds");
    if (e.lineCount < 1 || e.lineCount > kMEMaxLines || static_cast<size_t>(e.lineCount) != e.lines.size())
        Fail("the line table's count is wrong");
    for (size_t i = 1; i < e.lines.size(); ++i)
        if (e.lines[i].startX <= e.lines[i - 1].startX)
            Fail("the lines are out of order");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096 || size < 2)
        return 0;
    SetUp();
    vl_CCollection collection;
    vl_CAttributeReference x;
    collection.AddAttribute(x, "x", 0);
    const std::string_view typed(reinterpret_cast<const char*>(data + 2), size - 2);
    vl_CFormula formula(collection.MakeNamespace());
    formula.TypeTextClassic(typed);
    MEClearEngineBuffers();
    if (formula.IsEmpty())
        return 0;

    MEMeasuringPort port;
    qel_StInstalled<MEPlatform> installed(&port);
    const vl_StFormulaContext context(formula);
    MEExpression* e = MEDuplicateExpression(formula.GetExpression());
    struct Free {
        MEExpression* e;
        ~Free() { MECloseExpression(e); }
    } freed{e};
    MESetCurrentExpression(e);
    vl_UFormulaDrawing::SetSizesForText(e, 1 + data[0] % 40);
    e->wrapWidth = (1 + data[1]) * 4 * kMEFixedOne;
    e->viewBottom = 400;
    e->viewRight = 600;
    e->active = 1;
    MELayoutExpression();
    CheckLayout(*e);
    MEDrawExpression();
    MERedrawExpression();

    // Hit tests at points from the bytes, spread over the wrapped display.
    const MEFixed width = MEExpressionWidth(e) + kMEFixedOne, height = MEExpressionHeight(e) + kMEFixedOne;
    for (size_t i = 0; i + 1 < size && i < 16; i += 2) {
        const MEPoint point{static_cast<MEFixed>(int64_t{width} * data[size - 1 - i] / 256),
            static_cast<MEFixed>(int64_t{height} * data[size - 2 - i] / 256)};
        if (i % 4 == 0) {
            MEClickAt(point);
        } else {
            MEDragTo(point, true);
            MEDragMoveOperand(point);
        }
        MEBox box, other;
        MEGetSelectionBox(box, other);
        MEFixed cx = 0, bottom = 0, top = 0;
        MEGetCaretPosition(cx, bottom, top);
        MEDrawSelection();
        METoggleCaret();
        if (!e->laidOut)
            MELayoutExpression();
    }
    MEExtendLeft();
    MEExtendRight();
    if (!e->laidOut)
        MELayoutExpression();
    CheckLayout(*e);
    return 0;
}
