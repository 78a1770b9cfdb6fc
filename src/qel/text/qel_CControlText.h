// qel_CControlText: a short text made of nuggets, some of them live values the user may
// edit in place, with a selection that lies inside one nugget.
#pragma once

#include "qel_CTextNugget.h"

#include <list>
#include <memory>

class qel_CControlText;
class qel_MCommandOwner;

// Control-text notification codes: contents changed; a value changed from outside (the
// view must take the text again); the selection changed.
inline constexpr qel_FourCC kControlTextContentsChanged = qel_FourChar("CTac");
inline constexpr qel_FourCC kControlTextValueChanged = qel_FourChar("CThc");
inline constexpr qel_FourCC kControlTextSelectionChanged = qel_FourChar("CTsc");

// What a command owner that shows a control text offers, so that undoing a nugget edit
// finds the control text again.
class qel_MControlTextOwner {
public:
    virtual ~qel_MControlTextOwner() = default;
    virtual qel_CControlText* GetControlText() = 0;
};

// Owns its nuggets (in display order) and destroys them when cleared and in its
// destructor. Offsets in the whole text count the display lengths (in characters) of the
// nuggets before a nugget; the whole text (GetText) joins the display texts of all
// nuggets, shown or not. Commits run as undoable commands on the owner (a command owner
// that is also a qel_MControlTextOwner; set by the view that attaches, null until then: a
// commit without an owner applies the text without recording an undo step). Listens to
// its nuggets for 'NUcT', 'NUcO' and -102; announces 'CTac', 'CThc' and 'CTsc'. Main
// thread only.
class qel_CControlText : public qel_MNotifier, public qel_MReceiver {
public:
    // The selection: the current nugget (none allowed) and start and end offsets in its
    // display text; changed tells whether the last Set changed anything.
    class CSelection {
    public:
        virtual ~CSelection() = default;
        // end < start asks for the whole nugget (between prefix and suffix); end == start
        // a caret clamped into the display text; otherwise a range kept between prefix
        // and suffix. Answers the previously current nugget.
        qel_CTextNugget* Set(qel_CTextNugget* nugget, int32_t start, int32_t end);

        qel_CTextNugget* nugget = nullptr;
        int32_t start = 0;
        int32_t end = 0;
        bool changed = false;
    };

    qel_CControlText();
    ~qel_CControlText() override;

    virtual qel_CString GetText();
    virtual qel_CTextNugget* GetFirstNugget();
    void ReceiveNotification(qel_CNotification& notification) override;
    // Runs whenever nuggets were added or removed or a nugget reported a change; the base
    // does nothing.
    virtual void TextChanged() {}

    // Take ownership, make the nugget current (ApplyText, text before editing) and
    // announce 'CTac'. Inserting before a nugget not in the list appends.
    void AppendNugget(std::unique_ptr<qel_CTextNugget> nugget);
    void InsertNuggetBefore(qel_CTextNugget* existing, std::unique_ptr<qel_CTextNugget> nugget);
    void AppendStaticText(const qel_CString& text);
    // Removes one nugget from the list and hands it back; null when absent. The selection
    // leaves it first.
    std::unique_ptr<qel_CTextNugget> TakeNugget(qel_CTextNugget* nugget);
    void RemoveAllNuggets();

    bool IsEmpty() const { return mNuggets.empty(); }
    int32_t GetNuggetCount() const { return static_cast<int32_t>(mNuggets.size()); }
    int32_t GetNuggetIndex(const qel_CTextNugget* nugget) const;
    qel_CTextNugget* GetNuggetAt(int32_t index) const;
    qel_CTextNugget* GetNextNugget(const qel_CTextNugget* nugget) const;
    qel_CTextNugget* GetCurrentNugget() const { return mSelection->nugget; }
    const CSelection& GetSelection() const { return *mSelection; }
    // -1 when absent.
    int32_t GetNuggetOffset(const qel_CTextNugget* nugget) const;
    const qel_CString& GetTextBeforeEditing() const { return mTextBeforeEditing; }

    // In whole-text offsets; (0, 0) with no current nugget or one no longer in the list.
    void GetSelectionRange(int32_t& start, int32_t& end) const;
    // The nugget holding the offset or range. A caret at the end of a nugget goes to the
    // next one after an editable value or for a range; else to the one of the two that
    // takes typing, to an editable value that follows a label, or to the preferred one of
    // the two (the first otherwise).
    qel_CTextNugget* FindNuggetAt(int32_t start, int32_t end, const qel_CTextNugget* preferred) const;
    bool HasChoicesAt(int32_t offset) const;
    // Fills the list and sets index to the current text's position in it (-1 when absent).
    void GetChoicesAt(int32_t offset, std::vector<qel_CString>& choices, int32_t& index) const;

    void SelectRange(int32_t start, int32_t end);
    void SelectNuggetAt(int32_t offset);
    // False without a current nugget, or one that takes no typing unless forced.
    bool ReplaceSelection(const qel_CString& text, bool force);
    // Validates and applies a modified nugget's text as one undoable step.
    void CommitNuggetEdit(qel_CTextNugget* nugget);
    // Escape: puts back the current nugget's text from before editing.
    void RevertNuggetEdit();
    void FinishNugget(qel_CTextNugget* nugget);
    void PressReturn();
    void MoveToNextNugget(bool backwards);

    qel_MCommandOwner* GetOwner() const { return mOwner; }
    void SetOwner(qel_MCommandOwner* owner) { mOwner = owner; }

protected:
    std::list<std::unique_ptr<qel_CTextNugget>>& Nuggets() { return mNuggets; }
    // Inserts without the adding steps (for layout that splits nuggets).
    qel_CTextNugget* InsertQuietly(qel_CTextNugget* before, std::unique_ptr<qel_CTextNugget> nugget);

private:
    void Adopt(qel_CTextNugget* nugget);
    void MakeCurrent(qel_CTextNugget* nugget);

    std::list<std::unique_ptr<qel_CTextNugget>> mNuggets;
    std::unique_ptr<CSelection> mSelection;
    qel_CString mTextBeforeEditing;
    qel_MCommandOwner* mOwner = nullptr;
};
