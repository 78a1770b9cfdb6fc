/*
 * Keeps a graph's expressions in order, owns them, and enforces that selecting one deselects the
 * rest. It listens to each expression's selection code and answers a new selection with a single
 * notification of its own. Changes to the membership go through Changed, which either sends a code
 * at once or, between BeginUpdate and EndUpdate, records that something happened. The list format
 * serves as the starting format for added expressions and is stored ahead of them in the stream.
 */
#include "vl_CExpressionList.h"

#include "qel_CPropertyList.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"

#include <algorithm>
#include <string>

namespace {

// The smallest stored expression: an id and an object header.
constexpr int32_t kSmallestStoredExpression = 8;

} // namespace

struct vl_CExpressionList::SImpl {
    std::vector<std::unique_ptr<vl_CExpression>> expressions;
    qel_CSimplePropertyList format;
    // Set while the list deselects the others, so that their selection notifications are ignored.
    bool busy = false;
    bool deferring = false;
    // Set by Changed while deferring; EndUpdate reads and clears it.
    bool changePending = false;
};

vl_CExpressionList::vl_CExpressionList() : mImpl(std::make_unique<SImpl>()) {}

vl_CExpressionList::~vl_CExpressionList()
{
    // The expressions die before the list's notifier: their views hear -102 from them
    // while the list still exists.
    mImpl->expressions.clear();
}

void vl_CExpressionList::Changed(qel_FourCC code)
{
    // While deferring, the specific code is dropped. Two additions and a removal inside an update
    // end as one kNotifyExpressionsChanged from EndUpdate.
    if (mImpl->deferring)
        mImpl->changePending = true;
    else
        Notify(code);
}

void vl_CExpressionList::Add(std::unique_ptr<vl_CExpression>& expression)
{
    if (expression == nullptr)
        return;
    ListenTo(expression.get(), kNotifyExpressionSelection);
    // The format is set before the expression is listed and announced, so receivers of the
    // addition see it already formatted.
    expression->SetFormat(mImpl->format);
    mImpl->expressions.push_back(std::move(expression));
    Changed(kNotifyExpressionAdded);
}

void vl_CExpressionList::RemoveFirst(const FCompareExpression& test)
{
    auto& expressions = mImpl->expressions;
    const auto it = std::find_if(expressions.begin(), expressions.end(), [&](const auto& e) { return test(*e); });
    if (it == expressions.end())
        return;
    // Taken out before it dies, so that nothing it sends while dying finds it listed.
    std::unique_ptr<vl_CExpression> removed = std::move(*it);
    expressions.erase(it);
    removed.reset();
    Changed(kNotifyExpressionRemoved);
}

void vl_CExpressionList::Clear()
{
    std::vector<std::unique_ptr<vl_CExpression>> removed;
    // The swap empties the list before any expression dies, so whatever reacts to a dying
    // expression finds no half-destroyed entries. The cleared code goes out even when the list was
    // already empty.
    removed.swap(mImpl->expressions);
    removed.clear();
    Changed(kNotifyExpressionsCleared);
}

void vl_CExpressionList::MarkAllUnused()
{
    // First half of a mark-and-sweep: what is not marked in use again before RemoveUnused is
    // deleted there.
    for (auto& expression : mImpl->expressions)
        expression->SetInUse(false);
}

void vl_CExpressionList::RemoveUnused()
{
    std::vector<std::unique_ptr<vl_CExpression>> kept;
    std::vector<std::unique_ptr<vl_CExpression>> removed;
    // Moving leaves null pointers behind in the old vector, so it must be replaced by the kept
    // ones before anything else walks the list.
    for (auto& expression : mImpl->expressions)
        (expression->IsInUse() ? kept : removed).push_back(std::move(expression));
    mImpl->expressions.swap(kept);
    // The rejected expressions die after the swap, when the list is whole again and no longer
    // holds them.
    removed.clear();
}

void vl_CExpressionList::BeginUpdate()
{
    // This is a flag and not a counter: updates do not nest, and the first EndUpdate closes them
    // all.
    mImpl->deferring = true;
}

void vl_CExpressionList::EndUpdate()
{
    mImpl->deferring = false;
    if (!mImpl->changePending)
        return;
    // Both flags are reset before the notification, so a receiver that changes the list sends its
    // own code at once, or can open a new update with nothing pending.
    mImpl->changePending = false;
    Notify(kNotifyExpressionsChanged);
}

void vl_CExpressionList::DoToEach(FDoToExpression& func)
{
    for (auto& expression : mImpl->expressions)
        func(*expression);
}

vl_CExpression* vl_CExpressionList::FindFirst(const FCompareExpression& test) const
{
    for (const auto& expression : mImpl->expressions) {
        if (test(*expression))
            return expression.get();
    }
    return nullptr;
}

void vl_CExpressionList::DeselectAll()
{
    // Each expression reports its own change, but the list sends nothing, since
    // ReceiveNotification returns for a sender that is not selected.
    for (auto& expression : mImpl->expressions)
        expression->SetSelected(false);
}

vl_CExpression* vl_CExpressionList::GetSelected() const
{
    for (const auto& expression : mImpl->expressions) {
        if (expression->IsSelected())
            return expression.get();
    }
    return nullptr;
}

int32_t vl_CExpressionList::GetSelectedIndex() const
{
    for (size_t i = 0; i < mImpl->expressions.size(); ++i) {
        if (mImpl->expressions[i]->IsSelected())
            return static_cast<int32_t>(i);
    }
    return -2;
}

bool vl_CExpressionList::CanFormatSelection() const
{
    const vl_CExpression* selected = GetSelected();
    // With nothing selected the answer is true; otherwise the selected expression decides.
    return selected == nullptr || selected->IsFormattable();
}

qel_CPropertyList& vl_CExpressionList::GetFormat() const
{
    return mImpl->format;
}

void vl_CExpressionList::SetFormat(const qel_CPropertyList& properties)
{
    mImpl->format.Assign(properties);
    for (auto& expression : mImpl->expressions)
        expression->SetFormat(mImpl->format);
}

void vl_CExpressionList::SetFormatAt(int32_t index, const qel_CPropertyList& properties)
{
    // The list format changes too, so expressions added later start with this format, while the
    // other present ones keep theirs.
    mImpl->format.Assign(properties);
    GetAt(index)->SetFormat(mImpl->format);
}

qel_CPropertyList& vl_CExpressionList::GetFormatAt(int32_t index) const
{
    return GetAt(index)->GetFormat();
}

int32_t vl_CExpressionList::GetCount() const
{
    return static_cast<int32_t>(mImpl->expressions.size());
}

vl_CExpression* vl_CExpressionList::GetAt(int32_t index) const
{
    // The index is not checked: it must be from 0 to GetCount() - 1. A negative one would become a
    // huge size_t.
    return mImpl->expressions[static_cast<size_t>(index)].get();
}

std::vector<std::unique_ptr<vl_CExpression>>::const_iterator vl_CExpressionList::begin() const
{
    return mImpl->expressions.begin();
}

std::vector<std::unique_ptr<vl_CExpression>>::const_iterator vl_CExpressionList::end() const
{
    return mImpl->expressions.end();
}

void vl_CExpressionList::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() != kNotifyExpressionSelection || mImpl->busy)
        return;
    auto* sender = dynamic_cast<vl_CExpression*>(notification.GetSender());
    // A deselection needs no action, as it cannot break the rule of one selection.
    if (sender == nullptr || !sender->IsSelected())
        return;
    // Deselecting the others makes them send the same code back here. If expression 0 is selected
    // and 2 becomes selected, the code from 0 is swallowed by this flag and the list sends one
    // notification, for 2.
    mImpl->busy = true;
    for (auto& expression : mImpl->expressions) {
        if (expression.get() != sender)
            expression->SetSelected(false);
    }
    mImpl->busy = false;
    Notify(kNotifyExpressionSelection);
}

int32_t vl_CExpressionList::GetLayerSize() const
{
    // The 4 bytes are the int32 count. Unregistered expressions add 0, just as WriteLayer leaves
    // them out.
    int32_t size = mImpl->format.GetStreamedSize() + 4;
    for (const auto& expression : mImpl->expressions)
        size += vl_CExpressionArchiver::GetStreamedSize(*expression);
    return size;
}

void vl_CExpressionList::WriteLayer(qel_CWriteStream& stream) const
{
    mImpl->format.Write(stream);
    // Only expressions the archiver knows are written, and the count says so, so that a
    // reader never takes the next object for an expression.
    int32_t count = 0;
    for (const auto& expression : mImpl->expressions)
        count += vl_CExpressionArchiver::IsRegistered(expression->GetArchiveID()) ? 1 : 0;
    stream.WriteInt32(count);
    for (const auto& expression : mImpl->expressions)
        vl_CExpressionArchiver::Write(stream, *expression);
}

void vl_CExpressionList::ReadLayer(qel_CReadStream& stream)
{
    Clear();
    mImpl->format.Read(stream);
    const int32_t count = stream.ReadInt32();
    // Checked before the loop, so a bad count cannot drive it. With 20 bytes left, 20 / 8 allows 2
    // expressions and a count of 3 throws. When the stream does not know its remaining bytes, only
    // a negative count is rejected here. After a throw the list is empty but has the format just
    // read.
    if (count < 0 || (stream.KnowsBytesLeft() && count > stream.GetBytesLeft() / kSmallestStoredExpression))
        throw qel_XFormatError("vl_CExpressionList: expression count " + std::to_string(count) +
                               " is negative or exceeds the bytes left");
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<vl_CExpression> expression = vl_CExpressionArchiver::Read(stream);
        // An unknown class yields null with its bytes consumed, so reading continues with the next
        // one and the list ends up shorter than the count.
        if (expression == nullptr)
            continue;
        // Add is bypassed on purpose of effect: it would overwrite the format just read with the
        // list format and send a notification per expression.
        ListenTo(expression.get(), kNotifyExpressionSelection);
        mImpl->expressions.push_back(std::move(expression));
    }
}
