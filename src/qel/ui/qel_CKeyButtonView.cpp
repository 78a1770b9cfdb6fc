/*
 * Draws keypad keys and lays them out in a pane that relays their clicks. The pane makes one key
 * for each entry in row order, listens to it, and later finds the keys for layout by that same
 * order, so subviews must not be reordered or put in between. A key's click reaches the pane as a
 * notification, which the pane broadcasts to its own receivers before handing it back with the key
 * as sender. Icon changes take the other way, from the pane through a lookup by id to the key,
 * which redraws itself.
 */
#include "qel_CKeyButtonView.h"

#include "qel_CViewContext.h"
#include "qel_UKeys.h"

namespace {

// An id of -1 means no icon and gives null; another id is loaded at once, so a failure surfaces
// here and not while drawing.
std::unique_ptr<qel_CIcon> LoadOptionalIcon(int32_t id, int32_t sizeClass)
{
    return id == -1 ? nullptr : std::make_unique<qel_CIcon>(id, sizeClass, false);
}

// The key grid: cells of 29 x 25 with a 2-unit gap at their left and top.
constexpr double kCellWidth = 29.0;
constexpr double kCellHeight = 25.0;
constexpr double kGap = 2.0;

} // namespace

qel_CKeyButtonView::qel_CKeyButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                       int32_t iconId, int32_t pressedIconId, int32_t sizeClass)
    : qel_CButtonView(superView, frame, viewId, false),
      mIconId(iconId),
      mSizeClass(sizeClass),
      mIcon(iconId, sizeClass, false),
      mPressedIconId(pressedIconId),
      mPressedIcon(pressedIconId, sizeClass, false)
{
    SetSingleClickOnly(false);
}

qel_CKeyButtonView::~qel_CKeyButtonView() = default;

void qel_CKeyButtonView::SetAlternateIcons(int32_t alternateIconId, int32_t alternatePressedIconId)
{
    // Setting the same pair again costs neither a reload nor a redraw.
    if (alternateIconId == mAlternateIconId && alternatePressedIconId == mAlternatePressedIconId) {
        return;
    }
    // Both load before either is kept, so that a missing icon leaves the key as it was.
    std::unique_ptr<qel_CIcon> icon = LoadOptionalIcon(alternateIconId, mSizeClass);
    std::unique_ptr<qel_CIcon> pressed = LoadOptionalIcon(alternatePressedIconId, mSizeClass);
    mAlternateIconId = alternateIconId;
    mAlternatePressedIconId = alternatePressedIconId;
    mAlternateIcon = std::move(icon);
    mAlternatePressedIcon = std::move(pressed);
    Invalidate();
}

void qel_CKeyButtonView::Draw(qel_CCanvas& canvas)
{
    // The button's value stands for its pressed state here: nonzero picks the pressed icon.
    const qel_CIcon* icon = GetValue() ? &mPressedIcon : &mIcon;
    // The option key is read at each draw, so the choice is not stored. Without an alternate
    // normal icon the whole branch is skipped, even if an alternate pressed icon was loaded.
    if (qel_UKeys::IsOptionKeyDown() && mAlternateIcon) {
        if (!GetValue()) {
            icon = mAlternateIcon.get();
        } else if (mAlternatePressedIcon) {
            // Without an alternate pressed icon the key shows its own pressed one.
            icon = mAlternatePressedIcon.get();
        }
    }
    qel_CViewContext context(canvas, *this);
    const qel_CRect bounds = GetLocalBounds();
    const double side = icon->GetPixelSize();
    qel_CRect rect(0.0, 0.0, side, side);
    qel_CRect::Align(bounds.TopLeft(), 0x11, rect);
    PlotIconInRect(context, *icon, rect, kIconDrawNormal);
}

qel_CKeyButtonPaneView::qel_CKeyButtonPaneView(qel_CSuperView* superView, const qel_CRect& frame,
                                               const std::vector<KeyRow>& rows)
    : qel_CSuperView(superView, frame, 0), mRows(rows)
{
}

void qel_CKeyButtonPaneView::CreateSubviews()
{
    for (const KeyRow& row : mRows) {
        for (const SKeyEntry& entry : row) {
            // The key starts with an empty frame, and its place and size come from LayOutKeys
            // below. The key id doubles as view id, which FindKey relies on.
            auto* key = new qel_CKeyButtonView(this, qel_CRect(), static_cast<qel_FourCC>(entry.keyId), entry.keyId,
                                               entry.pressedIconId, 0);
            ListenTo(key, kNotifyViewChanged);
        }
    }
    LayOutKeys();
}

void qel_CKeyButtonPaneView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    LayOutKeys();
}

// With rows of 4, 4 and 3 keys the pairs are (0,4), (4,4) and (8,3). The first pass takes the last
// pair, so keys 8 to 10 go to the top line at top + 2, and the next line starts at top + 27. The
// second key of a line has its left at 31.
void qel_CKeyButtonPaneView::LayOutKeys()
{
    const double top = GetLocalBounds().top;
    // The subviews are in the order of the rows and their entries; rows are placed from
    // the last one up.
    size_t next = 0;
    std::vector<std::pair<size_t, size_t>> firstAndCount;
    for (const KeyRow& row : mRows) {
        firstAndCount.emplace_back(next, row.size());
        next += row.size();
    }
    const size_t rows = mRows.size();
    for (size_t j = 0; j < rows; ++j) {
        const auto [first, count] = firstAndCount[rows - 1 - j];
        // The count check lets a size change arrive before the keys exist: there is then nothing
        // to place.
        for (size_t i = 0; i < count && first + i < CountSubviews(); ++i) {
            qel_CView* key = GetSubview(first + i);
            const double left = kGap + kCellWidth * static_cast<double>(i);
            const double keyTop = top + kGap + kCellHeight * static_cast<double>(j);
            key->SetLocation(qel_CPoint(left, keyTop));
            key->SetSize(qel_CPoint(kCellWidth - kGap, kCellHeight - kGap));
        }
    }
}

void qel_CKeyButtonPaneView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() != kNotifyViewChanged) {
        return;
    }
    // The key's own broadcast goes on to its other receivers after this one: they get the
    // notification with the key as its sender again.
    qel_MNotifier* const sender = notification.GetSender();
    Broadcast(notification);
    notification.SetSender(sender);
}

void qel_CKeyButtonPaneView::SetKeyAlternateIcons(int32_t keyId, int32_t alternateIconId,
                                                  int32_t alternatePressedIconId)
{
    if (qel_CKeyButtonView* key = FindKey(keyId)) {
        key->SetAlternateIcons(alternateIconId, alternatePressedIconId);
    }
}

qel_CKeyButtonView* qel_CKeyButtonPaneView::FindKey(int32_t keyId)
{
    // The cast gives null for a missing subview as well as for one that is not a key.
    return dynamic_cast<qel_CKeyButtonView*>(FindSubviewByID(static_cast<qel_FourCC>(keyId)));
}
