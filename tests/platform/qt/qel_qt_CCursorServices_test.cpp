/*
 * Checks the Qt cursor services against the process-wide override cursor of QGuiApplication,
 * together with two stateless helpers: the hot spot parser and the keyboard modifier mapping. The
 * cursor tests install a services object and then set cursors through the qel_USystemCursors
 * accessors, so a Set call reaches Qt by way of the installed object. As the override cursor
 * outlives a single test, each cursor test must leave none behind. The parser and modifier tests
 * are plain tables and need no fixture.
 */
#include "qel_UServices.h"
#include "qel_USystemCursors.h"
#include "qel_qt_CCursorServices.h"
#include "qel_qt_DrawingTestSupport.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

class QelQtCursorServices : public CDrawingTest {
protected:
    // Runs before the members are destroyed and also after a failed ASSERT, so a cursor left set
    // does not break the next test's check that it starts without an override cursor.
    ~QelQtCursorServices() override { mServices.SetArrowCursor(); }

    qel_qt_CCursorServices mServices;
    // Must stay below mServices: it holds that object's address, and members are destroyed in
    // reverse order, so it goes first.
    qel_StInstalled<qel_MCursorServices> mInstalled{&mServices};
};

} // namespace

// Every system cursor finds its compiled art, 32 pixels square with its hot spot inside.
TEST_F(QelQtCursorServices, EverySystemCursorHasArt)
{
    using Accessor = const qel_CCursor& (*)();
    const Accessor accessors[] = {
        qel_USystemCursors::GetFrameworkCursor1, qel_USystemCursors::GetFrameworkCursor4,
        qel_USystemCursors::GetAppCursor128,     qel_USystemCursors::GetAppCursor129,
        qel_USystemCursors::GetAppCursor130,     qel_USystemCursors::GetAppCursor131,
        qel_USystemCursors::GetAppCursor132,     qel_USystemCursors::GetAppCursor133,
        qel_USystemCursors::GetAppCursor134,     qel_USystemCursors::GetAppCursor135,
        qel_USystemCursors::GetAppCursor136,     qel_USystemCursors::GetAppCursor137,
        qel_USystemCursors::GetAppCursor138,     qel_USystemCursors::GetAppCursor139,
        qel_USystemCursors::GetAppCursor141,
    };
    for (const Accessor accessor : accessors) {
        const qel_CCursor& cursor = accessor();
        SCOPED_TRACE(cursor.GetResourceID());
        // The cast gives null both for missing art and for a platform cursor of another type, so
        // the one ASSERT covers both before art is dereferenced.
        const auto* art = dynamic_cast<const qel_qt_CPlatformCursor*>(cursor.GetPlatformCursor());
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->GetImage().size(), QSize(32, 32));
        // contains accepts 0 to 31 on both axes; a hot spot of (32, 5) would fail.
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(art->GetHotSpot()));
        const QRgb hot = art->GetImage().pixel(art->GetHotSpot());
        EXPECT_GT(qAlpha(hot), 0) << "the hot spot lies on the cursor";
    }
    // 140 is the gap in the list above, between 139 and 141. 128 has art as an application cursor
    // but finds none with the flag true, so the flag takes part in the lookup.
    EXPECT_EQ(mServices.LoadCursor(false, 140), nullptr);
    EXPECT_EQ(mServices.LoadCursor(true, 128), nullptr);
}

// Setting a cursor makes it the override cursor; the arrow removes it again, however
// often the cursors were set.
TEST_F(QelQtCursorServices, SelectionGoesThroughTheOverrideCursor)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const qel_CCursor& resize = qel_USystemCursors::GetAppCursor130();
    resize.Set();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(16, 16));
    // Compares pointers: the services report the very object the cursor holds, not an equal one.
    EXPECT_EQ(mServices.GetCurrent(), resize.GetPlatformCursor());

    const qel_CCursor& choice = qel_USystemCursors::GetAppCursor134();
    choice.Set();
    // Qt keeps override cursors on a stack. If every Set pushed an entry, the three so far would
    // need three restores, and the single arrow below would not empty it.
    choice.Set();
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(4, 2));
    // QImage equality also compares the pixel format, which the trip through a pixmap may change,
    // so both sides are converted first.
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              static_cast<const qel_qt_CPlatformCursor*>(choice.GetPlatformCursor())->GetImage().convertToFormat(
                  QImage::Format_ARGB32));

    qel_USystemCursors::GetArrowCursor().Set();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(mServices.GetCurrent(), nullptr);
    // With nothing left to remove, the arrow must be harmless.
    qel_USystemCursors::GetArrowCursor().Set();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Text that is not exactly two numbers inside the image falls back to the image's centre, (16, 8)
// for 32 by 16.
TEST(QelQtCursorHotSpot, ParsesWithinTheImage)
{
    struct SRow {
        const char* text;
        QPoint expected;
    };
    // Spaces around the numbers are accepted. 31 is the last valid column, so "32,0" is one too
    // far and gives the centre.
    const SRow rows[] = {
        {"3,4", {3, 4}},     {" 31 , 0 ", {31, 0}}, {"32,0", {16, 8}}, {"-1,2", {16, 8}},
        {"", {16, 8}},       {"7", {16, 8}},        {"a,b", {16, 8}},  {"1,2,3", {16, 8}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        // The sides differ so that swapping width and height would show: the centre would become
        // (8, 16).
        EXPECT_EQ(qel_qt_CCursorServices::ParseHotSpot(QString::fromUtf8(row.text), QSize(32, 16)), row.expected);
    }
}

// Qt's Control becomes the command bit and Qt's Meta the control bit; the keypad flag adds
// nothing, and combined modifiers give the union of their bits.
TEST(QelQtKeyboardState, QtModifiersMapToTheFrameworksBits)
{
    struct SRow {
        Qt::KeyboardModifiers modifiers;
        uint32_t bits;
    };
    const SRow rows[] = {
        {Qt::NoModifier, 0},
        {Qt::ControlModifier, kCommandKeyBit},
        {Qt::ShiftModifier, kShiftKeyBit},
        {Qt::AltModifier, kOptionKeyBit},
        {Qt::MetaModifier, kControlKeyBit},
        {Qt::KeypadModifier, 0},
        {Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier,
         kCommandKeyBit | kOptionKeyBit | kShiftKeyBit | kControlKeyBit},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.bits);
        EXPECT_EQ(qel_qt_CKeyboardState::ToModifierBits(row.modifiers), row.bits);
    }
}

// A cursor still shown when the services go (the program ends) leaves no override cursor
// behind for the windows that stay.
TEST_F(QelQtCursorServices, TakesItsOverrideCursorAlongWhenItGoes)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        // A second services object, apart from the fixture's, so that its destruction can be
        // watched inside the test.
        qel_qt_CCursorServices going;
        qel_StInstalled<qel_MCursorServices> installed{&going};
        qel_USystemCursors::GetAppCursor132().Set();
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    // Checked before the fixture's destructor sets the arrow, so only the end of the inner scope
    // can have removed the cursor.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
