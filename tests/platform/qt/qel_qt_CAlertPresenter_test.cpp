#include "qel_qt_CAlertPresenter.h"

#include "qel_qt_DrawingTestSupport.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class QelQtAlertPresenter : public CDrawingTest {};

} // namespace

// The message and the explanation are both shown as plain text, whatever markup they hold.
TEST_F(QelQtAlertPresenter, ShowsMessageAndExplanationAsPlainText)
{
    const qel_SAlertRequest request =
        qel_UAlerts::MakeAlertRequest(qel_EAlertKind::kStop, "<b>Bad</b> file. <i>x</i> & <a href='y'>y</a>", false);
    const auto box = qel_qt_CAlertPresenter::MakeStandardBox(request);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), QStringLiteral("<b>Bad</b> file."));
    EXPECT_EQ(box->informativeText(), QStringLiteral("<i>x</i> & <a href='y'>y</a>"));
    const auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
}

// Buttons by kind and flag: notes and stops get OK; questions OK and Cancel, or Yes and No;
// the default button is the first, and only it counts as agreeing.
TEST_F(QelQtAlertPresenter, ChoosesButtonsByKindAndFlag)
{
    struct SRow {
        const char* name;
        qel_EAlertKind kind;
        bool yesNo;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton yes;
        QMessageBox::StandardButton no;
        QMessageBox::Icon icon;
    };
    const SRow rows[] = {
        {"note", qel_EAlertKind::kNote, false, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::NoButton,
         QMessageBox::Information},
        {"stop", qel_EAlertKind::kStop, false, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::NoButton,
         QMessageBox::Critical},
        {"caution", qel_EAlertKind::kCaution, false, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
         QMessageBox::Cancel, QMessageBox::Warning},
        {"caution yes-no", qel_EAlertKind::kCaution, true, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
         QMessageBox::No, QMessageBox::Warning},
        {"note yes-no", qel_EAlertKind::kNote, true, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
         QMessageBox::No, QMessageBox::Information},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto box =
            qel_qt_CAlertPresenter::MakeStandardBox(qel_UAlerts::MakeAlertRequest(row.kind, "Sure? Go on.", row.yesNo));
        EXPECT_EQ(box->standardButtons(), row.buttons);
        EXPECT_EQ(box->icon(), row.icon);
        EXPECT_EQ(box->defaultButton(), box->button(row.yes));
        EXPECT_TRUE(qel_qt_CAlertPresenter::IsDefaultButton(*box, box->button(row.yes)));
        EXPECT_FALSE(qel_qt_CAlertPresenter::IsDefaultButton(*box, nullptr));
        if (row.no != QMessageBox::NoButton) {
            EXPECT_EQ(box->escapeButton(), box->button(row.no));
            EXPECT_FALSE(qel_qt_CAlertPresenter::IsDefaultButton(*box, box->button(row.no)));
        }
    }
}
