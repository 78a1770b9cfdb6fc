// A started application for the tests of the document window: the real program,
// headless, with one untitled page and its preferences in a folder of the test.
#pragma once

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "qel_UAlerts.h"
#include "qel_qt_DrawingTestSupport.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

struct CAppAlertRecorder : qel_MAlertPresenter {
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Alerts are recorded, not shown; whatever is open at the end closes without questions.
class CQuarloAppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureDrawingPlatform();
        mFolder = std::filesystem::temp_directory_path() /
                  (std::string("quarlo-window-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                   "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder / "config");
        setenv("XDG_CONFIG_HOME", (mFolder / "config").c_str(), 1);
        mApp = std::make_unique<CVelmoraApp>(DataFolder());
        ASSERT_TRUE(mApp->InitInstance({}));
        mAppPresenter = qel_MAlertPresenter::Install(&mAlerts);
    }
    void TearDown() override
    {
        qel_MAlertPresenter::Install(mAppPresenter);
        for (CVelmoraDoc* document : mApp->GetDocuments())
            document->GetDocument().SetChanged(false);
        mApp.reset();
        std::filesystem::remove_all(mFolder);
    }
    // The program's data folder: the resource folder, unless a test gives its own.
    virtual QString DataFolder() { return QStringLiteral(QUARLO_RESOURCE_DIR); }
    CQuarloPageWindow& Page() const { return mApp->GetMainFrame().GetActiveChild()->GetView().GetPage(); }
    vl_CContainerContent& Content() const
    {
        return dynamic_cast<vl_CContainerContent&>(mApp->GetDocuments()[0]->GetDocument().GetContent());
    }
    static void Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&widget, &press);
    }
    static int DarkPixels(const QImage& image, const QRect& rect)
    {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return count;
    }

    std::filesystem::path mFolder;
    std::unique_ptr<CVelmoraApp> mApp;
    CAppAlertRecorder mAlerts;
    qel_MAlertPresenter* mAppPresenter = nullptr;
};
