// The standard editing keys in the program's text fields, typed as the user types them:
// Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z in a slider's value edited in place on the page
// and in the sample's count field in its inspector, a window without an Edit menu.
#include "CQuarloAppFixture.h"
#include "InspectorTestSupport.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_CEditFieldView.h"
#include "qel_CEditView.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CSystemEvent.h"
#include "qel_CTabView.h"
#include "qel_MClipboardService.h"
#include "qel_UInterchangeFormats.h"
#include "qel_qt_CWindow.h"
#include "vl_CCaseCommands.h"
#include "vl_CCollection.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CControlTextView.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorTabView.h"
#include "vl_CSamplerModel.h"
#include "vl_CSimulationPanelView.h"
#include "vl_CSliderComponent.h"
#include "vl_CSliderFrame.h"
#include "vl_CSliderModel.h"
#include "vl_CSliderView.h"
#include "vl_CToolbarWindow.h"
#include "vl_CValueObjectView.h"
#include "vl_UInspectorWindows.h"

#include <QApplication>
#include <QClipboard>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t kSampleCases = 7264;

// The keys of a row, separated by blanks: "^a" is Ctrl+A (any letter; "^Z" Ctrl+Shift+Z),
// "\r" Return, and
// anything else is typed character by character.
void TypeKeys(QWidget& window, const char* keys)
{
    for (const QString& token : QString::fromUtf8(keys).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token == QStringLiteral("\\r")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(&window, &press);
        } else if (token.size() == 2 && token[0] == QLatin1Char('^')) {
            // Qt reports a control character for the letter, as an X server does; a capital
            // letter is typed with Shift too.
            const bool shift = token[1].isUpper();
            const char16_t letter = token[1].toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - u'A'),
                            shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier,
                            QString(QChar(letter - u'A' + 1)));
            QApplication::sendEvent(&window, &press);
        } else {
            for (const QChar c : token) {
                const int key = c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : Qt::Key_A + (c.toUpper().unicode() - 'A');
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
                QApplication::sendEvent(&window, &press);
            }
        }
    }
}

std::string ClipboardText()
{
    const std::unique_ptr<qel_CInterchangeClient> client = qel_MClipboardService::Get().MakeClipboardClient();
    const qel_CInterchangeFormatData* holder = client->GetFormatData(qel_UInterchangeFormats::kTextFormat, 0);
    if (holder == nullptr || holder->GetData() == nullptr)
        return {};
    return std::string(static_cast<const char*>(holder->GetData()), static_cast<size_t>(holder->GetSize()));
}

// What the rows of both fields give: the keys after the edit started (the text selected
// as a click gives it), with "clip" on the clipboard before; the text shown before Return,
// and the clipboard afterwards.
struct SRow {
    const char* name;
    const char* keys;
    const char* shown;
    const char* clipboard;
};

class QelEditViewEditKeys : public CQuarloAppFixture {
protected:
    void TearDown() override
    {
        vl_UInspectorWindows::CloseAllInspectorWindows();
        CQuarloAppFixture::TearDown();
    }
    static void PutOnClipboard(const char* text) { QApplication::clipboard()->setText(QString::fromUtf8(text)); }
    template <class Frame>
    Frame* FirstFrame() const
    {
        bdl_COverlapFrameContainer& page = Content().GetPage();
        for (bdl_CComponentFrame* frame = page.GetFirstFrame(); frame != nullptr; frame = page.GetFrameAfter(frame))
            if (auto* found = dynamic_cast<Frame*>(frame))
                return found;
        return nullptr;
    }
    void Place(qel_FourCC tool, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        Mouse(Page(), QEvent::MouseMove, point, Qt::NoButton);
        Mouse(Page(), QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(Page(), QEvent::MouseButtonRelease, point, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Qt's own order of a double click on the page: press, release, double-click press,
    // release.
    void DoubleClick(QPointF at)
    {
        CScriptedMouse still({});
        const auto press = [&](QEvent::Type type) {
            QMouseEvent event(type, at, Page().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&Page(), &event);
        };
        Mouse(Page(), QEvent::MouseMove, at, Qt::NoButton);
        press(QEvent::MouseButtonPress);
        Mouse(Page(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
        press(QEvent::MouseButtonDblClick);
        Mouse(Page(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
};

}  // namespace

// A new slider's value, double-clicked on the page (which selects all of "5.00"), then a
// click that leaves the caret at its end, so that only the keys select. Return sets the
// value; the slider stays, whatever Ctrl+Z did.
TEST_F(QelEditViewEditKeys, WorkInASlidersValueOnThePage)
{
    Place(qel_FourChar("tfsl"), QPointF(40, 40));
    vl_CSliderFrame* frame = FirstFrame<vl_CSliderFrame>();
    ASSERT_NE(frame, nullptr);
    vl_CSliderModel& model = frame->GetSliderContent()->GetSliderModel();
    vl_CControlTextView& label = *frame->GetSliderView()->GetLabelView();
    const SRow rows[] = {
        {"select all, then type", "^a 2", "V1 = 2", nullptr},
        {"select all, copy, type after it", "^a ^c 3", "V1 = 3", "5.00"},
        {"select all, cut, type", "^a ^x 4", "V1 = 4", "5.00"},
        {"select all, paste", "^a ^v", "V1 = 7", "7"},
        {"typing undone", "^a 2 ^z", "V1 = 5.00", nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        model.SetValueChecked(5.0);
        PutOnClipboard("7");
        RunFor(0);
        const std::string text = label.GetText();
        const size_t at = text.find("5.00");
        ASSERT_NE(at, std::string::npos) << text;
        const qel_CPoint foot = label.GetHelper().PointAtOffset(static_cast<int32_t>(at + 2));
        const QPointF middle(foot.x, foot.y - label.GetHelper().GetLineHeight(0) / 2);
        DoubleClick(middle);
        // The caret at the end of the value: nothing selected but by the keys.
        const qel_CPoint end = label.GetHelper().PointAtOffset(static_cast<int32_t>(at + 4));
        Click(Page(), QPointF(end.x + 1, middle.y()));
        TypeKeys(Page(), row.keys);
        // The label ends in a blank after the value.
        EXPECT_EQ(label.GetText(), std::string(row.shown) + " ");
        TypeKeys(Page(), "\\r");
        RunFor(0);
        const double typed = std::stod(std::string(row.shown).substr(5));
        EXPECT_DOUBLE_EQ(model.GetValue(), typed);
        if (row.clipboard != nullptr) {
            EXPECT_EQ(ClipboardText(), row.clipboard);
        }
        ASSERT_EQ(FirstFrame<vl_CSliderFrame>(), frame) << "the slider stays on the page";
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The count field of a sample's Sample tab in the inspector window: clicked (the caret at
// the end of "10"), then the keys, then Return, which asks for that many cases.
TEST_F(QelEditViewEditKeys, WorkInTheSamplersCountFieldOfItsInspector)
{
    Place(qel_FourChar("tfcl"), QPointF(40, 40));
    vl_CCollectionFrame* box = FirstFrame<vl_CCollectionFrame>();
    ASSERT_NE(box, nullptr);
    box->Expand(qel_CPoint(300, 160));
    vl_CCollection& collection = *box->GetCollection();
    ASSERT_TRUE((new vl_CNewCaseCommand(&mApp->GetDocuments()[0]->GetDocument(), collection, 3, -1))->Do(true));
    vl_CAttributeReference x;
    collection.AddAttribute(x, "x", 0);
    ASSERT_TRUE(DeliverCommand(box, qel_CMenuEvent(kSampleCases, 0, 0, nullptr)));
    vl_CCollectionFrame* sampleBox = nullptr;
    bdl_COverlapFrameContainer& page = Content().GetPage();
    for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
        if (f != box && dynamic_cast<vl_CCollectionFrame*>(f) != nullptr)
            sampleBox = dynamic_cast<vl_CCollectionFrame*>(f);
    ASSERT_NE(sampleBox, nullptr);
    auto* sampler = dynamic_cast<vl_CSamplerModel*>(&sampleBox->GetCollectionContent()->GetOrigin());
    ASSERT_NE(sampler, nullptr);
    vl_UInspectorWindows::PostOpenInspector(*sampleBox->GetComponent());
    RunDeferredCallbacks();
    vl_qt_CInspectorWindow* window = ShownInspectorWindow();
    ASSERT_NE(window, nullptr);
    vl_CInspectorTabView& tabs = *vl_UInspectorWindows::FindInspectorWindow(sampleBox->GetComponent())
                                      ->GetInspectorFrame()
                                      ->GetTabView();
    int32_t sampleTab = -1;
    for (int32_t i = 0; i < tabs.GetTabCount(); ++i)
        if (tabs.GetTabControl()->GetTab(i).label == "Sample")
            sampleTab = i;
    ASSERT_GE(sampleTab, 0);
    tabs.SelectTab(sampleTab);
    auto* panel = FindOriginPanel<vl_CSamplePanelView>(*sampleBox, vl_CSamplePanelView::kCountFieldID);
    ASSERT_NE(panel, nullptr);
    qel_CSimpleEditView& field = *panel->GetCountField()->GetEditView();

    const SRow rows[] = {
        {"select all, then type", "^a 5", "5", nullptr},
        {"select all, copy, type after it", "^a ^c 3", "3", "10"},
        {"select all, cut, type", "^a ^x 4", "4", "10"},
        {"select all, paste", "^a ^v", "7", "7"},
        {"typing undone", "^a 2 ^z", "10", nullptr},
        {"undone and redone", "^a 2 ^z ^Z", "2", nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        sampler->SetCount(10);
        PutOnClipboard("7");
        RunFor(0);
        ASSERT_EQ(field.GetText(), "10");
        const qel_CRect rect = field.GetFrameInCanvas();
        Click(window->GetContentWindow(), QPointF(rect.right - 2, (rect.top + rect.bottom) / 2));
        field.SetSelection(2, 2);
        TypeKeys(window->GetContentWindow(), row.keys);
        EXPECT_EQ(field.GetText(), row.shown);
        TypeKeys(window->GetContentWindow(), "\\r");
        RunFor(0);
        EXPECT_EQ(sampler->GetCount(), std::stoi(row.shown));
        if (row.clipboard != nullptr) {
            EXPECT_EQ(ClipboardText(), row.clipboard);
        }
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}
