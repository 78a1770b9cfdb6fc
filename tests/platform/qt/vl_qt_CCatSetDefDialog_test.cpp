/*
 * Checks the cutting of UTF-8 text to a byte limit and the dialog that edits a category set's name
 * and its categories, first run directly and then through the service the popups use. Run returns
 * only once the dialog is accepted or rejected, so each dialog test sets a timer beforehand whose
 * callback plays the user from inside the modal loop. The results are compared after Run has
 * returned.
 */
#include "vl_qt_CCatSetDefDialog.h"

#include "qel_qt_DrawingTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cuts at the limit, at a character boundary: ASCII, a two-byte é across the limit, the
// limit itself, empty.
TEST(VlQtCatSetDefDialog, CutsTextsAtACharacterBoundary)
{
    struct SRow {
        const char* name;
        QString text;
        size_t limit;
        // The expected UTF-8 bytes; the limit counts bytes too, not characters.
        std::string cut;
    };
    // "abcé" takes five bytes, so a limit of 4 falls inside the é and the whole character goes,
    // leaving three bytes; a limit of 5 keeps it.
    const std::vector<SRow> rows{
        {"ascii over", QStringLiteral("abcdef"), 4, "abcd"},
        {"e acute across", QString::fromUtf8("abc\u00e9"), 4, "abc"},
        {"e acute whole", QString::fromUtf8("abc\u00e9"), 5, "abc\u00e9"},
        {"under", QStringLiteral("ab"), 4, "ab"},
        {"empty", QString(), 4, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_qt_CutUtf8(row.text, row.limit), row.cut);
    }
}

// OK reads the fields back (each at most 1024 bytes); Cancel leaves the caller's texts.
TEST(VlQtCatSetDefDialog, ReadsItsFieldsOnOkOnly)
{
    EnsureDrawingPlatform();
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        vl_qt_CCatSetDefDialog dialog(nullptr);
        std::string name = "Height_Set";
        std::string categories = "short,tall";
        QTimer::singleShot(10, &dialog, [&dialog, ok] {
            EXPECT_EQ(dialog.focusWidget(), &dialog.GetCategoriesField());
            EXPECT_EQ(dialog.GetNameField().cursorPosition(), 0);
            dialog.GetNameField().setText(QStringLiteral("Sizes"));
            // 1500 one-byte characters exceed the limit, so OK must hand back exactly 1024 of
            // them.
            dialog.GetCategoriesField().setText(QString(1500, QLatin1Char('x')));
            if (ok)
                dialog.accept();
            else
                dialog.reject();
        });
        EXPECT_EQ(dialog.Run(name, categories), ok);
        EXPECT_EQ(name, ok ? "Sizes" : "Height_Set");
        EXPECT_EQ(categories, ok ? std::string(1024, 'x') : "short,tall");
    }
}

// The category popups' dialog service shows the dialog with the offered texts and hands
// back what OK leaves in its fields; Cancel keeps the offered ones.
TEST(VlQtCatSetDefDialog, ServesTheCategoryPopupsThroughTheDialog)
{
    EnsureDrawingPlatform();
    vl_qt_CCategorySetDialogService service;
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        qel_CString name = "Size_Set";
        // Starts empty on each pass, which is why Cancel is expected to leave "".
        qel_CString definition;
        std::string shownName;
        QTimer watcher;
        // The service gives no access to its dialog, so the watcher looks for it every 5 ms as the
        // active modal widget.
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&watcher, &shownName, ok] {
            auto* dialog = dynamic_cast<vl_qt_CCatSetDefDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            // Stopped on the first find, so that no later tick edits or closes the dialog again.
            watcher.stop();
            // Read before setText below replaces the offered name.
            shownName = dialog->GetNameField().text().toStdString();
            dialog->GetNameField().setText(QStringLiteral("Fit"));
            dialog->GetCategoriesField().setText(QStringLiteral("tight, loose"));
            if (ok)
                dialog->accept();
            else
                dialog->reject();
        });
        watcher.start();
        EXPECT_EQ(service.Run(nullptr, name, definition), ok);
        EXPECT_EQ(shownName, "Size_Set");
        EXPECT_EQ(std::string(name), ok ? "Fit" : "Size_Set");
        EXPECT_EQ(std::string(definition), ok ? "tight, loose" : "");
    }
}

} // namespace
