/*
 * Keeps three things in step: the plot's lines, the expressions that show them, and the listeners
 * told about both. Lines and expressions are matched by line id, never by position. AddMovableLine
 * and RemoveMovableLine change both sides at once and then notify, whereas ReadLayer and
 * TakeOverFrom change only the lines and rely on a later UpdateExpressions to attach or make the
 * expressions. A line's 'MLCh' goes through ReceiveNotification and leaves the plot as 'PWch'.
 */
#include "vl_CMovableLinePlot.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UStringLists.h"
#include "vl_CExpressionList.h"
#include "vl_CMovableLineExpression.h"
#include "vl_UResourceIDs.h"

#include <string>

namespace {

constexpr int16_t kGraphMenuList = vl_UResourceIDs::kGraphMenuList;
constexpr int32_t kAddLineItem = 7;
constexpr int32_t kRemoveLineItem = 8;
// A line's smallest stored form: the object header and one layer entry, then its layer.
constexpr int64_t kSmallestLine = 4 + 6 + 23;

// The movable line expression of the line with the id.
class CIsLineExpression : public vl_CExpressionList::FCompareExpression {
public:
    explicit CIsLineExpression(int32_t id) : mID(id) {}
    bool operator()(const vl_CExpression& expression) const override
    {
        // Expressions of other kinds share the list, so the kind is tested before the id.
        const auto* line = dynamic_cast<const vl_CMovableLineExpression*>(&expression);
        return line != nullptr && line->GetLineID() == mID;
    }

private:
    int32_t mID;
};

} // namespace

vl_CMovableLinePlot::~vl_CMovableLinePlot() = default;

void vl_CMovableLinePlot::InstallMenuItems(vl_MPlotMenuInstaller& installer)
{
    vl_CPlot::InstallMenuItems(installer);
    qel_CString text;
    LoadIndexedString(text, kGraphMenuList, kAddLineItem);
    installer.AddItem(text, kAddLineCommand);
    LoadIndexedString(text, kGraphMenuList, kRemoveLineItem);
    installer.AddItem(text, kRemoveLineCommand);
}

void vl_CMovableLinePlot::TakeOverFrom(vl_CPlot& oldPlot)
{
    auto* old = dynamic_cast<vl_CMovableLinePlot*>(&oldPlot);
    if (old == nullptr) {
        vl_CPlot::TakeOverFrom(oldPlot);
        return;
    }
    // The copies are made by NewLine and not by AddMovableLine, which would add an expression and
    // send 'WNwa' for each line under an id that the copy then replaces.
    CopyLinesFrom(*old, [this] { return NewLine(); });
}

void vl_CMovableLinePlot::UpdateExpressions()
{
    vl_CPlot::UpdateExpressions();
    vl_CExpressionList* list = GetExpressionList();
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < GetLineCount(); ++i) {
        vl_CMovableLine* line = GetLineAt(i);
        // The static_cast holds because CIsLineExpression accepts nothing but movable line
        // expressions.
        if (auto* found = static_cast<vl_CMovableLineExpression*>(list->FindFirst(CIsLineExpression(line->GetID())))) {
            found->SetSource(this, line);
            found->SetInUse(true);
            continue;
        }
        std::unique_ptr<vl_CExpression> expression = std::make_unique<vl_CMovableLineExpression>(this, line);
        list->Add(expression);
    }
}

void vl_CMovableLinePlot::ReceiveNotification(qel_CNotification& notification)
{
    vl_CPlot::ReceiveNotification(notification);
    if (notification.GetCode() == kNotifyMovableLineChanged)
        Notify(kNotifyPlottedFormulasChanged);
}

int32_t vl_CMovableLinePlot::NewLine()
{
    // Read before the line is added: in an empty plot the new line would be the first one and
    // would answer for itself.
    const bool locked = IsInterceptLocked();
    // The qualified call reaches the base version; the plot's own AddMovableLine calls NewLine and
    // would recurse without end.
    const int32_t id = vl_MMovableLineOwner::AddMovableLine();
    vl_CMovableLine* line = FindLine(id);
    line->LockIntercept(locked);
    ListenTo(line, kNotifyMovableLineChanged);
    return id;
}

int32_t vl_CMovableLinePlot::AddMovableLine()
{
    const int32_t id = NewLine();
    if (vl_CExpressionList* list = GetExpressionList()) {
        std::unique_ptr<vl_CExpression> expression = std::make_unique<vl_CMovableLineExpression>(this, FindLine(id));
        list->Add(expression);
    }
    // Sent last, so that whoever hears it finds the line and its expression in place.
    Notify(kNotifyPlottedFormulaAdded);
    return id;
}

int32_t vl_CMovableLinePlot::GetSelectedMovableLineID() const
{
    const vl_CExpressionList* list = GetExpressionList();
    const auto* selected =
        list != nullptr ? dynamic_cast<const vl_CMovableLineExpression*>(list->GetSelected()) : nullptr;
    return selected != nullptr ? selected->GetLineID() : -1;
}

bool vl_CMovableLinePlot::CanRemoveMovableLine() const
{
    return GetLineCount() == 1 || (GetSelectedMovableLineID() != -1 && HasLineWithID(GetSelectedMovableLineID()));
}

void vl_CMovableLinePlot::RemoveMovableLine()
{
    if (!CanRemoveMovableLine())
        return;
    // The id is taken before anything is deleted, because the selection it may come from
    // disappears with the expression.
    const int32_t id = GetLineCount() == 1 ? GetFirstLine()->GetID() : GetSelectedMovableLineID();
    // The expression goes first: it reads its line until it is gone.
    if (vl_CExpressionList* list = GetExpressionList())
        list->RemoveFirst(CIsLineExpression(id));
    RemoveLine(id);
    Notify(kNotifyPlottedFormulaRemoved);
}

void vl_CMovableLinePlot::ListenToLines()
{
    for (int32_t i = 0; i < GetLineCount(); ++i)
        ListenTo(GetLineAt(i), kNotifyMovableLineChanged);
}

int32_t vl_CMovableLinePlot::GetLayerSize() const
{
    // Must agree with WriteLayer: 4 bytes for the count, then the stored size of each line.
    int32_t size = 4;
    for (int32_t i = 0; i < GetLineCount(); ++i)
        size += GetLineAt(i)->GetStreamedSize();
    return size;
}

void vl_CMovableLinePlot::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(GetLineCount());
    for (int32_t i = 0; i < GetLineCount(); ++i)
        GetLineAt(i)->Write(stream);
}

void vl_CMovableLinePlot::ReadLayer(qel_CReadStream& stream)
{
    const int32_t count = stream.ReadInt32();
    // The division bounds the count without multiplying it, so a huge count cannot overflow. With
    // 100 bytes left, 100 / 33 allows 3 lines and a count of 4 throws. The old lines are still
    // untouched at this point.
    if (count < 0 || (stream.KnowsBytesLeft() && count > stream.GetBytesLeft() / kSmallestLine))
        throw qel_XFormatError("vl_CMovableLinePlot: line count " + std::to_string(count) +
                               " is negative or exceeds the bytes left");
    // The expressions of the old lines are matched again by id in the next refresh.
    DeleteAllLines();
    for (int32_t i = 0; i < count; ++i)
        ReadAndAddLine(stream);
    // Lines read from the stream do not pass through NewLine, so without this step their changes
    // would not reach the plot as 'PWch'.
    ListenToLines();
}
