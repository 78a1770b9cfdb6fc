/*
 * Gives text nuggets their display behaviour and registers the nugget classes for streaming. The
 * edit state drives the rest: SetEditState resets the affixes and flags, and colour, cursor and
 * typing are answered from the state. Offsets given to InsertText count characters of the display
 * text while the string is cut at bytes, so two helpers convert between them.
 * qel_RegisterNuggetClasses gives the archiver one factory for each id and registers the class
 * nodes.
 */
#include "qel_CTextNugget.h"

#include "qel_CNotifyingValueNugget.h"
#include "qel_CStdFonts.h"
#include "qel_UClassRegistry.h"
#include "qel_USystemCursors.h"
#include "qel_UUtf8.h"

#include <algorithm>

namespace {
constexpr int32_t kMaxTabWidth = 4096;

int32_t Chars(const qel_CString& text)
{
    return static_cast<int32_t>(qel_UUtf8::CountChars(text));
}

// A negative count is raised to 0 first, since converting -1 to size_t would give a huge index.
size_t ByteOf(const qel_CString& text, int32_t chars)
{
    return qel_UUtf8::ByteOffsetOfChar(text, static_cast<size_t>(std::max(chars, 0)));
}
} // namespace

const qel_MStreamable::CClassNode& qel_CTextNugget::ClassNode()
{
    return qel_LStreamableClass<qel_CTextNugget, qel_MStreamable>::Instance();
}
const qel_MStreamable::CClassNode& qel_CStaticTextNugget::ClassNode()
{
    return qel_LStreamableClass<qel_CStaticTextNugget, qel_CTextNugget>::Instance();
}
const qel_MStreamable::CClassNode& qel_CEditableTextNugget::ClassNode()
{
    return qel_LStreamableClass<qel_CEditableTextNugget, qel_CTextNugget>::Instance();
}
const qel_MStreamable::CClassNode& qel_CTabNugget::ClassNode()
{
    return qel_LStreamableClass<qel_CTabNugget, qel_CTextNugget>::Instance();
}
const qel_MStreamable::CClassNode& qel_CNewLineNugget::ClassNode()
{
    return qel_LStreamableClass<qel_CNewLineNugget, qel_CTextNugget>::Instance();
}

qel_CTextNugget::qel_CTextNugget() = default;
qel_CTextNugget::~qel_CTextNugget() = default;

// A nugget offers at most one run; on false the caller's run is left as it was.
bool qel_CTextNugget::GetRun(int32_t index, qel_STextRun& run) const
{
    if (!mShown || index != 0)
        return false;
    run.text = GetDisplayText();
    run.style = GetDefaultTextFont();
    run.color = GetTextColor();
    return true;
}

qel_CColor qel_CTextNugget::GetTextColor() const
{
    return IsEditable() ? qel_CColor::From8Bit(0, 0, 255) : qel_CColor::From8Bit(0, 0, 0);
}

const qel_CCursor& qel_CTextNugget::GetCursor() const
{
    return AcceptsTyping() ? qel_USystemCursors::GetFrameworkCursor1() : qel_USystemCursors::GetArrowCursor();
}

bool qel_CTextNugget::Validate(qel_CString& /*message*/)
{
    return true;
}

// Prefix and suffix set earlier are lost here, so a caller with its own affixes sets them after
// the state; mText is kept.
void qel_CTextNugget::SetEditState(int32_t state)
{
    mEditState = state;
    mShown = true;
    mPrefix.clear();
    mSuffix.clear();
    mBold = true;
    if (state == kEditableValue)
        mSuffix = " ";
    mModified = false;
}

// The state is compared first because SetEditState would wipe the affixes and the modified flag of
// a nugget that is already editable.
void qel_CTextNugget::MakeEditable()
{
    if (mEditState != kEditableValue)
        SetEditState(kEditableValue);
}

void qel_CTextNugget::MakeReadOnly()
{
    if (mEditState != kReadOnlyValue)
        SetEditState(kReadOnlyValue);
}

int32_t qel_CTextNugget::GetDisplayLength() const
{
    return mShown ? Chars(GetDisplayText()) : 0;
}

// With prefix "x=" and text "abc", replacing [3, 4) by "ZZ" gives from 1 and to 2, the text "aZZc"
// and the caret at 1 + 2 + 2 = 5.
void qel_CTextNugget::InsertText(int32_t& start, int32_t& end, const qel_CString& text)
{
    const int32_t prefix = Chars(mPrefix);
    const int32_t own = Chars(mText);
    const int32_t from = std::clamp(start - prefix, 0, own);
    // The lower bound is from, so a reversed range turns into a plain insertion at its start.
    const int32_t to = std::clamp(end - prefix, from, own);
    const size_t fromByte = ByteOf(mText, from);
    const size_t toByte = ByteOf(mText, to);
    mText = mText.substr(0, fromByte) + text + mText.substr(toByte);
    start = end = from + Chars(text) + prefix;
    mModified = true;
}

qel_CEditableTextNugget::qel_CEditableTextNugget()
{
    SetEditState(kFreeText);
}

qel_CTabNugget::qel_CTabNugget()
{
    SetText("    ");
}

// A width equal to the stored one returns without touching the text; after ReadLayer it is
// UpdateText that brings the text in line.
void qel_CTabNugget::SetWidth(int32_t width)
{
    width = std::max(width, 0);
    if (width == mWidth)
        return;
    mWidth = width;
    UpdateText();
}

void qel_CTabNugget::UpdateText()
{
    // Only the text is capped: a width of 5000 stays in mWidth but shows 4096 blanks. The lower
    // bound covers a negative width read from a stream.
    SetText(qel_CString(std::string(static_cast<size_t>(std::clamp(mWidth, 0, kMaxTabWidth)), ' ')));
}

namespace {
template <class T>
std::unique_ptr<qel_CTextNugget> Create(const void*)
{
    return std::make_unique<T>();
}
} // namespace

void qel_RegisterNuggetClasses()
{
    qel_CNuggetArchiver& archiver = qel_CNuggetArchiver::Instance();
    archiver.Register(qel_CNuggetArchiver::kFallbackID, &Create<qel_CStaticTextNugget>);
    archiver.Register(qel_CStaticTextNugget::kClassID, &Create<qel_CStaticTextNugget>);
    archiver.Register(qel_CEditableTextNugget::kClassID, &Create<qel_CEditableTextNugget>);
    archiver.Register(qel_CTabNugget::kClassID, &Create<qel_CTabNugget>);
    archiver.Register(qel_CNewLineNugget::kClassID, &Create<qel_CNewLineNugget>);
    archiver.Register(qel_CNotifyingRealNugget::kClassID, &Create<qel_CNotifyingRealNugget>);
    archiver.Register(qel_CNotifyingLongNugget::kClassID, &Create<qel_CNotifyingLongNugget>);
    archiver.Register(qel_CNotifyingStringNugget::kClassID, &Create<qel_CNotifyingStringNugget>);
    archiver.Register(qel_CNotifyingChoiceNugget::kClassID, &Create<qel_CNotifyingChoiceNugget>);
    archiver.Register(qel_CNotifyingRealInRangeNugget::kClassID, &Create<qel_CNotifyingRealInRangeNugget>);
    using qel_UClassRegistry::RegisterClassNode;
    // The base class has a node here but no archiver entry above; a new nugget class needs a line
    // in both lists.
    for (const qel_MStreamable::CClassNode* node :
         {&qel_CTextNugget::ClassNode(), &qel_CStaticTextNugget::ClassNode(), &qel_CEditableTextNugget::ClassNode(),
          &qel_CTabNugget::ClassNode(), &qel_CNewLineNugget::ClassNode(), &qel_CNotifyingRealNugget::ClassNode(),
          &qel_CNotifyingLongNugget::ClassNode(), &qel_CNotifyingStringNugget::ClassNode(),
          &qel_CNotifyingChoiceNugget::ClassNode(), &qel_CNotifyingRealInRangeNugget::ClassNode()})
        RegisterClassNode(*node);
}
