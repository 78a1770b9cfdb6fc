// The Comments panel: its model reading and writing the collection's comment, and the view
// in which the user edits it: accepted edits stored whole, an open edit kept when the view
// goes, the Tab key, the preferences' font, a panel too short for text and the face colour
// around the text.
#include "vl_CCommentsPanelModel.h"
#include "vl_CCommentsPanelView.h"

#include "vl_InspectorPanelTestSupport.h"

#include "qel_CEditView.h"
#include "qel_CScrollerView.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CString.h"
#include "../app/vl_AppTestSupport.h"
#include "vl_CComplexThing.h"
#include "vl_NotificationRecorder.h"

#include <string>

namespace {

class VlCommentsPanel : public vl_CInspectorPanelTest {
protected:
    void SetUp() override
    {
        vl_CInspectorPanelTest::SetUp();
        dice = &AddCollection("Dice", Range(3));
        model = MakeModel<vl_CCommentsPanelModel>(qel_FourChar("CmPn"), *dice);
        ASSERT_NE(model, nullptr);
    }
    vl_CThing& Thing() { return *Cases(*dice).GetThing(); }
    std::string StoredComment()
    {
        qel_CString text;
        Thing().GetComment(text);
        return Text(text);
    }
    vl_CCommentsPanelView& MakePanel(const qel_CRect& bounds = qel_CRect(0, 0, 200, 100))
    {
        return MakeView<vl_CCommentsPanelView>(*model, bounds);
    }
    // The user's typing, ended with a change: the text replaced and the edit accepted.
    static void TypeAndAccept(qel_CSimpleEditView& editor, const char* text)
    {
        editor.BecomeTarget(true);
        editor.SetText(text);
        editor.NoteTextChanged(true);
        editor.CommitEdit();
    }

    vl_CCollectionComponent* dice = nullptr;
    std::unique_ptr<vl_CCommentsPanelModel> model;
};

} // namespace

// The model reads the collection's own comment (empty at first), stores a different text
// with one 'Thcc', and saves nothing of itself with the inspector state.
TEST_F(VlCommentsPanel, ModelReadsAndWritesTheCollectionsComment)
{
    EXPECT_EQ(model->GetPanelID(), qel_FourChar("CmPn"));
    EXPECT_EQ(model->GetCommentOwner(), Cases(*dice).GetThing());
    qel_CString title;
    model->GetTitle(title);
    EXPECT_EQ(Text(title), "Comments");
    qel_CString comment("stale");
    model->GetComment(comment);
    EXPECT_EQ(Text(comment), "");

    vl_CNotificationRecorder recorder(&Thing(), {"Thcc"});
    model->SetComment("Rolled by hand");
    model->SetComment("Rolled by hand");
    EXPECT_EQ(recorder.log.size(), 1u);
    EXPECT_EQ(StoredComment(), "Rolled by hand");
    model->GetComment(comment);
    EXPECT_EQ(Text(comment), "Rolled by hand");

    EXPECT_EQ(Written(*model), vl_CBytes().Object("InPm", vl_CBytes()).Get());
    EXPECT_NO_THROW(ReadInto(*model, Written(*model)));
}

// The editor opens on the stored comment; each accepted edit stores the whole text; an edit
// still open when the view goes (the tab is switched) is stored too, and the next view
// shows it.
TEST_F(VlCommentsPanel, AcceptedEditsBecomeTheComment)
{
    model->SetComment("first");
    {
        vl_CCommentsPanelView& panel = MakePanel();
        qel_CSimpleEditView& editor = *panel.GetEditor();
        EXPECT_EQ(Text(editor.GetText()), "first");
        EXPECT_EQ(editor.GetMaxLength(), 31744);
        EXPECT_TRUE(editor.IsMultiLine());
        TypeAndAccept(editor, "first line\nsecond line");
        EXPECT_EQ(StoredComment(), "first line\nsecond line");

        // Keys typed into the text, the typing not yet ended when the tab goes away.
        for (const char c : std::string("!?"))
            window.DispatchEvent(kEventCharKey, KeyRecord(0, static_cast<uint8_t>(c)));
        EXPECT_EQ(StoredComment(), "first line\nsecond line");
        delete &panel;
    }
    EXPECT_EQ(StoredComment(), "first line\nsecond line!?");
    vl_CCommentsPanelView& next = MakePanel();
    EXPECT_EQ(Text(next.GetEditor()->GetText()), "first line\nsecond line!?");
}

// The scroller sits 4 in from every side with a 12-unit band below; a panel too short for
// that gets a scroller without height and still stores edits.
TEST_F(VlCommentsPanel, LaysOutTheTextInsideTheBand)
{
    struct SRow {
        const char* name;
        qel_CRect bounds;
        const char* scroller;
    };
    const SRow rows[] = {
        {"ordinary", qel_CRect(0, 0, 200, 100), "4,4,196,84"},
        {"exactly the margins", qel_CRect(0, 0, 200, 20), "4,4,196,4"},
        {"shorter than the margins", qel_CRect(0, 0, 200, 15), "4,4,196,4"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCommentsPanelView& panel = MakePanel(row.bounds);
        ASSERT_NE(panel.GetScroller(), nullptr);
        EXPECT_EQ(RectText(panel.GetScroller()->GetFrameInSuper()), row.scroller);
        EXPECT_EQ(panel.GetScroller()->GetScrolledView(), panel.GetEditor());
        TypeAndAccept(*panel.GetEditor(), row.name);
        EXPECT_EQ(StoredComment(), row.name);
        delete &panel;
    }
}

// Drawn in the window, the band around the text has the scheme's face colour; the text area
// inside the scroller does not.
TEST_F(VlCommentsPanel, DrawsTheFaceColourAroundTheText)
{
    MakePanel(qel_CRect(0, 0, 200, 100));
    window.UpdateNow();
    const qel_CColor face = GetColorScheme().GetFaceColor();
    const CMemoryPort& port = window.Port();
    const qel_SPixelRect faced = BoundsWhere(port, [&](const qel_CColor& c) { return c == face; });
    EXPECT_EQ(faced, PixelRect(0, 0, 200, 100));
    for (const auto& [h, v] : {std::pair{1, 1}, std::pair{100, 2}, std::pair{198, 50}, std::pair{100, 90},
                               std::pair{2, 60}})
        EXPECT_EQ(port.GetPixel(h, v), face) << h << "," << v;
    EXPECT_NE(port.GetPixel(100, 40), face);
    EXPECT_NE(port.GetPixel(10, 80), face);
}

// Tab puts the keyboard focus into the text; a change of the preferences gives the editor
// the default text font as it is then.
TEST_F(VlCommentsPanel, TabFocusesTheTextAndPreferencesRestyleIt)
{
    vl_CCommentsPanelView& panel = MakePanel();
    qel_CSimpleEditView& editor = *panel.GetEditor();
    EXPECT_FALSE(editor.IsTarget());
    EXPECT_TRUE(qel_MTabKeyHandler::PassTabToPage(&panel));
    EXPECT_TRUE(editor.IsTarget());

    const double size = GetDefaultTextFont().GetSize();
    GetStandardFonts().SetSize(size + 7);
    root->PreferencesChanged();
    GetStandardFonts().SetSize(size);
    ASSERT_TRUE(editor.GetFont().has_value());
    EXPECT_EQ(editor.GetFont()->GetSize(), size + 7);
}
