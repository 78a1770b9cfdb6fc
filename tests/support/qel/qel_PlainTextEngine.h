// A text engine for view tests that edit cells or fields without the platform's: it keeps
// the text and draws nothing.
#pragma once

#include "qel_CEditView.h"
#include "qel_CEditViewHelper.h"
#include "qel_CString.h"

#include <memory>

// A text engine that keeps the text and the selection, and draws nothing.
class CPlainHelper : public qel_CEditViewHelper {
public:
    // Of the arguments only the text is kept, replacing what was there; the active flag and the
    // length limit stay as they were.
    void Initialize(const qel_CRect&, const qel_CString& text, const qel_CTextStyle&, int32_t, uint16_t) override
    {
        mText = text;
    }
    void SetFont(const qel_CTextStyle&) override {}
    void SetViewRect(const qel_CRect&) override {}
    void RecalcLines() override {}
    void SetVisible(bool) override {}
    void SetMultiLine(bool) override {}
    void InvalidateText(bool) override {}
    void ActivateEngine() override { mActive = true; }
    void DeactivateEngine() override { mActive = false; }
    bool IsActive() const override { return mActive; }
    void Draw(qel_CCanvas&) override {}
    qel_CString GetText() const override { return mText; }
    void SetText(const qel_CString& text) override { mText = text; }
    // Also the offset GetSelection reports, so the length and the insertion point cannot drift
    // apart.
    int32_t GetLength() const override { return static_cast<int32_t>(mText.size()); }
    int32_t GetLineCount() const override { return 1; }
    // The one line is 12 high whatever the text holds, even when it is empty; any other index
    // gives 0.
    double GetLineHeight(int32_t line) const override { return line == 0 ? 12 : 0; }
    int32_t GetAlignment() const override { return 0; }
    void SetAlignment(int32_t) override {}
    void DeleteSelection() override {}
    void Copy() override {}
    void Cut() override {}
    void Paste() override {}
    // Appends at the end, wherever SetSelection was asked to go, and keeps just the low 8 bits of
    // the character: U+0041 is stored as 'A', but so is U+0141. Control characters are appended
    // like letters, and mMax is not consulted.
    void TypeChar(char32_t c) override { mText.push_back(static_cast<char>(c)); }
    // An empty selection after the last character, worked out afresh on each call: with "abc"
    // kept, start and end are both 3. This matches TypeChar and InsertText, which append.
    void GetSelection(int32_t& start, int32_t& end) const override { start = end = GetLength(); }
    void SetSelection(int32_t, int32_t) override {}
    void InsertText(const qel_CString& text) override { mText += text; }
    int32_t GetMaxLength() const override { return mMax; }
    void SetMaxLength(int32_t maxLength) override { mMax = maxLength; }
    qel_CPoint GetScrollOrigin() const override { return qel_CPoint(); }
    void ScrollTo(const qel_CPoint&) override {}
    void ShowSelection() override {}
    int32_t OffsetAtPoint(const qel_CPoint&) const override { return 0; }
    qel_CPoint PointAtOffset(int32_t) const override { return qel_CPoint(); }
    void DrawForOutput(qel_CGraphicsContext&, const qel_CRect&) override {}

private:
    qel_CString mText;
    bool mActive = false;
    int32_t mMax = kEditMaxLength;
};

// Installed while it lives.
class CPlainEngine : public qel_MEditHelperFactory {
public:
    // Install hands back the factory that was in place, which the destructor needs. Nested engines
    // must therefore end in reverse order of their creation, or an engine already destroyed could
    // be installed again.
    CPlainEngine() : mPrevious(qel_MEditHelperFactory::Install(this)) {}
    ~CPlainEngine() override { qel_MEditHelperFactory::Install(mPrevious); }
    std::unique_ptr<qel_CEditViewHelper> MakeSimpleHelper(qel_CEditView&) override
    {
        return std::make_unique<CPlainHelper>();
    }

private:
    // Not owned: the earlier factory must still exist when this object ends.
    qel_MEditHelperFactory* mPrevious;
};

