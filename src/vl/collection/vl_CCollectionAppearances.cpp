#include "vl_CCollectionAppearances.h"

#include "qel_CShapeListShape.h"
#include "qel_CIndexSet.h"
#include "qel_Exceptions.h"
#include "vl_CAppearanceComposite.h"
#include "vl_CAppPreferences.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseIterator.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_CDefaultAppearanceData.h"
#include "vl_CFormula.h"
#include "vl_CIconPtrHandler.h"
#include "vl_CIconRegistry.h"
#include "qel_UStringLists.h"
#include "vl_UBuiltInAttributes.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vl_UBuiltInAttributes;

constexpr double kIconPositionX = 0;
constexpr double kIconPositionY = 0;
constexpr double kCaptionOffsetX = 0;
constexpr double kCaptionOffsetY = 8;
// "a case": what a new case is called under its icon.
constexpr int16_t kCaseTextsList = vl_UResourceIDs::kCaseTextsList;
constexpr int32_t kNewCaseCaption = 2;

// The top-level attribute of the list whose lookup name is the kind's internal name.
vl_CAttribute* FindNamed(const vl_CAttributeList& list, int32_t kind)
{
    const qel_CString& name = GetBuiltInInternalName(kind);
    for (auto it = list.Begin(); it != list.End(); ++it) {
        if ((*it)->GetLookupName() == name)
            return *it;
    }
    return nullptr;
}

// The column of the part's sub-attribute of that kind while it keeps its cases at a default
// without a value per case; null otherwise (a column with values or with a formula).
vl_CDefaultAppearanceData* DefaultColumn(const vl_CAttribute* part, int32_t kind)
{
    if (part == nullptr || part->GetSubAttributes() == nullptr)
        return nullptr;
    auto* column = dynamic_cast<vl_CHomoCaseAttribute*>(FindNamed(*part->GetSubAttributes(), kind));
    if (column == nullptr)
        return nullptr;
    auto* lazy = dynamic_cast<vl_CDefaultAppearanceData*>(&column->GetCaseData());
    return lazy != nullptr && !lazy->HoldsEachCase() ? lazy : nullptr;
}

// Whether the count rows from row of the column now show the value as their default
// (nothing is stored per case); false when the column cannot take it so.
bool ShowAsDefault(vl_CDefaultAppearanceData* column, const vl_CDataElement& value, int32_t row, int32_t count)
{
    return column != nullptr && row >= 0 && row + count <= column->GetCaseCount() && column->AdoptDefault(value) &&
           column->ShowDefault(row, count);
}

bool ShowAsDefault(vl_CDefaultAppearanceData* column, double x, int32_t row, int32_t count)
{
    vl_CDataElement value;
    value.SetReal(x);
    return ShowAsDefault(column, value, row, count);
}

// The index of the grid cell at point, counted row by row from 0, or -1 when the point is
// not a cell.
int64_t GridCellIndex(const qel_CPoint& point)
{
    constexpr int64_t kColumns = 5;
    const double column = (point.x - vl_UCaseGrid::kFirstX) / vl_UCaseGrid::kColumnStep;
    const double row = (point.y - vl_UCaseGrid::kFirstY) / vl_UCaseGrid::kRowStep;
    if (!(column >= 0 && column < kColumns && row >= 0 && row < 1e8) || column != std::floor(column) ||
        row != std::floor(row))
        return -1;
    return static_cast<int64_t>(row) * kColumns + static_cast<int64_t>(column);
}

qel_CPoint GridCellAt(int64_t index)
{
    if (index < 0)
        return qel_CPoint(0, 0);
    return qel_CPoint(vl_UCaseGrid::kFirstX + static_cast<double>(index % 5) * vl_UCaseGrid::kColumnStep,
                      vl_UCaseGrid::kFirstY + static_cast<double>(index / 5) * vl_UCaseGrid::kRowStep);
}

} // namespace

namespace {

// The live appearances by collection (main thread only, as the appearances themselves).
std::map<const vl_CCollection*, vl_CCollectionAppearances*>& LiveAppearances()
{
    static std::map<const vl_CCollection*, vl_CCollectionAppearances*> live;
    return live;
}

} // namespace

vl_CCollectionAppearances::vl_CCollectionAppearances(vl_CCollection& collection)
    : mCollection(collection)
{
    LiveAppearances().emplace(&collection, this);
    // What can move, size or caption a case anew; selection, filter and lock changes cannot.
    for (const uint32_t code :
         {kNotifySourceAttached, kNotifySourceDetached, kNotifySourcesChanged, kNotifyCasesInserted,
          kNotifyCasesRemoved, kNotifyCasesMoved, kNotifyCaseValuesChanged, kNotifyAttributeAdded,
          kNotifyAttributeRemoved, kNotifyAttributeChanged, kNotifyAttributeFormula, kNotifyAllCleared})
        ListenTo(&collection, code);
    // The captions are measured in the default text, whose size is a preference.
    ListenTo(&GetAppPreferences(), vl_CAppPreferences::kChangedMessage);
}

vl_CCollectionAppearances* vl_CCollectionAppearances::Of(const vl_CCollection& collection)
{
    const auto found = LiveAppearances().find(&collection);
    return found != LiveAppearances().end() ? found->second : nullptr;
}

bool vl_CCollectionAppearances::GetDefaultIcon(qel_CIcon& icon) const
{
    if (!mHasDefaultIcon) {
        // A missing picture must not stop cases from being added: without the art the
        // cases keep their icon values, and a later call tries again.
        try {
            mDefaultIcon = vl_CIconRegistry::Instance().GetDefaultIcon();
        } catch (const qel_XPlatformError&) {
            return false;
        }
        mHasDefaultIcon = true;
    }
    icon = mDefaultIcon;
    return true;
}

vl_CCollectionAppearances::~vl_CCollectionAppearances()
{
    const auto found = LiveAppearances().find(&mCollection);
    if (found != LiveAppearances().end() && found->second == this)
        LiveAppearances().erase(found);
}

vl_CCollectionAppearances::SParts vl_CCollectionAppearances::BindHolder(vl_CCaseDataNode* holder)
{
    auto* source = dynamic_cast<vl_CCaseDataSource*>(holder);
    if (source == nullptr || source->GetAttributeList() == nullptr)
        return SParts();
    vl_CAttributeList* list = source->GetAttributeList();
    auto* display = dynamic_cast<vl_CAppearanceComposite*>(FindNamed(*list, kDisplay));
    if (display == nullptr) {
        // Holders made before appearances existed, or read from files without them.
        std::unique_ptr<vl_CStdAppearanceComposite> made = vl_CStdAppearanceComposite::MakeDisplay(holder);
        display = made.get();
        list->Append(std::move(made));
        // The case store lists every attribute its holders have (reading a collection
        // joins a holder's attributes to the store's), so it gets the structure too: a
        // display of its own when it has none, else the parts of the holder's that its own
        // lacks (one whose name a damaged file changed), joined by name as reading the
        // holder back would join them.
        vl_CCollectionCases& store = mCollection.GetCases();
        if (holder != &store) {
            vl_CAttribute* own = FindNamed(*store.GetAttributeList(), kDisplay);
            if (own == nullptr)
                store.GetAttributeList()->Append(vl_CStdAppearanceComposite::MakeDisplay(&store));
            else if (own->GetSubAttributes() != nullptr)
                store.JoinStructure(*own->GetSubAttributes(), *display->GetSubAttributes());
        }
    }
    SParts parts;
    parts.display = display;
    const vl_CAttributeList& sub = *display->GetSubAttributes();
    parts.origin = dynamic_cast<vl_COriginGeometry*>(FindNamed(sub, kOrigin));
    parts.picture = dynamic_cast<vl_CIconGeometry*>(FindNamed(sub, kPicture));
    parts.caption = dynamic_cast<vl_CCaptionGeometry*>(FindNamed(sub, kCaption));
    if (mParts.insert_or_assign(static_cast<const qel_MNotifier*>(holder), parts).second)
        ListenTo(holder, kNotifyNotifierDying);
    return parts;
}

vl_CCollectionAppearances::SParts vl_CCollectionAppearances::GetParts(vl_CCaseDataNode* holder)
{
    if (holder == nullptr)
        return SParts();
    if (const auto found = mParts.find(static_cast<const qel_MNotifier*>(holder)); found != mParts.end())
        return found->second;
    return BindHolder(holder);
}

void vl_CCollectionAppearances::ReceiveNotification(qel_CNotification& notification)
{
    // The sender is being destroyed, so its own type can no longer be asked: the map is
    // keyed by the notifier part of each holder.
    if (notification.GetCode() == kNotifyNotifierDying) {
        mParts.erase(notification.GetSender());
        return;
    }
    ForgetContentBounds();
}

qel_CRect vl_CCollectionAppearances::GetContentBounds()
{
    if (!mHasContentBounds) {
        qel_CRect bounds;
        ForEachBoundsBlock(0, mCollection.GetCaseCount(), [&](int32_t, const qel_CRect* block, int32_t n) {
            for (int32_t k = 0; k < n; ++k)
                bounds.Union(block[k]);
        });
        // Set after the pass: refreshing formula values on the way may tell of changes.
        mContentBounds = bounds;
        mHasContentBounds = true;
    }
    return mContentBounds;
}

vl_CCollectionAppearances::SEntry vl_CCollectionAppearances::Locate(int32_t i)
{
    const vl_SCaseReference where = mCollection.GetStorageCase(i);
    if (i < 0 || i >= mCollection.GetCaseCount() || where.node == nullptr) {
        throw std::out_of_range("vl_CCollectionAppearances: case " + std::to_string(i) + " is not one of the " +
                                std::to_string(mCollection.GetCaseCount()) + " cases of the collection");
    }
    SEntry entry;
    entry.parts = GetParts(where.node);
    entry.row = where.index;
    return entry;
}

int32_t vl_CCollectionAppearances::GetCaseCount() const
{
    return mCollection.GetCaseCount();
}

qel_CPoint vl_CCollectionAppearances::GetOrigin(int32_t i) const
{
    if (i < 0 || i >= mCollection.GetCaseCount())
        return qel_CPoint(0, 0);
    // Binding a holder only fills the cache; the appearance itself is not changed.
    const SEntry entry = const_cast<vl_CCollectionAppearances*>(this)->Locate(i);
    if (entry.parts.origin == nullptr)
        return qel_CPoint(0, 0);
    entry.parts.origin->RefreshCase(i, entry.row);
    return entry.parts.origin->GetOrigin(entry.row);
}

void vl_CCollectionAppearances::SetOrigin(int32_t i, const qel_CPoint& origin)
{
    ForgetContentBounds();
    const SEntry entry = Locate(i);
    if (entry.parts.origin == nullptr)
        return;
    entry.parts.origin->RefreshCase(i, entry.row);
    entry.parts.origin->SetOrigin(entry.row, origin, false);
}

qel_CString vl_CCollectionAppearances::GetCaptionText(int32_t i)
{
    const SEntry entry = Locate(i);
    if (entry.parts.caption == nullptr)
        return qel_CString();
    entry.parts.caption->RefreshCase(i, entry.row);
    return entry.parts.caption->GetCaptionText(entry.row);
}

void vl_CCollectionAppearances::SetCaptionText(int32_t i, const qel_CString& text)
{
    ForgetContentBounds();
    const SEntry entry = Locate(i);
    if (entry.parts.caption == nullptr)
        return;
    entry.parts.caption->RefreshCase(i, entry.row);
    entry.parts.caption->SetCaptionText(entry.row, text, false);
}

void vl_CCollectionAppearances::SetCaptionOffset(int32_t i, const qel_CPoint& offset)
{
    ForgetContentBounds();
    const SEntry entry = Locate(i);
    if (entry.parts.caption == nullptr)
        return;
    entry.parts.caption->RefreshCase(i, entry.row);
    entry.parts.caption->SetOffset(entry.row, offset, false);
}

qel_CIcon vl_CCollectionAppearances::GetIcon(int32_t i)
{
    const SEntry entry = Locate(i);
    if (entry.parts.picture == nullptr) {
        qel_CIcon icon;
        GetDefaultIcon(icon);
        return icon;
    }
    entry.parts.picture->RefreshCase(i, entry.row);
    return entry.parts.picture->GetIcon(entry.row);
}

void vl_CCollectionAppearances::SetIcon(int32_t i, const qel_CIcon& icon)
{
    ForgetContentBounds();
    const SEntry entry = Locate(i);
    if (entry.parts.picture == nullptr)
        return;
    entry.parts.picture->RefreshCase(i, entry.row);
    entry.parts.picture->SetIcon(entry.row, icon);
    const double edge = icon.GetPixelSize();
    entry.parts.picture->SetSize(entry.row, qel_CPoint(edge, edge));
}

qel_CPoint vl_CCollectionAppearances::GetIconPosition(int32_t i)
{
    const SEntry entry = Locate(i);
    if (entry.parts.picture == nullptr)
        return qel_CPoint(0, 0);
    entry.parts.picture->RefreshCase(i, entry.row);
    return entry.parts.picture->GetPosition(entry.row);
}

void vl_CCollectionAppearances::SetIconPosition(int32_t i, const qel_CPoint& position)
{
    ForgetContentBounds();
    const SEntry entry = Locate(i);
    if (entry.parts.picture == nullptr)
        return;
    entry.parts.picture->RefreshCase(i, entry.row);
    entry.parts.picture->SetPosition(entry.row, position);
}

void vl_CCollectionAppearances::GetBounds(int32_t i, qel_CRect& out)
{
    const SEntry entry = Locate(i);
    out = qel_CRect();
    if (entry.parts.display == nullptr)
        return;
    entry.parts.display->RefreshCase(i, entry.row);
    entry.parts.display->GetBounds(out, entry.row);
}

bool vl_CCollectionAppearances::Intersects(int32_t i, const qel_CRect& rect)
{
    if (i < 0 || i >= mCollection.GetCaseCount())
        return false;
    const SEntry entry = Locate(i);
    if (entry.parts.display == nullptr)
        return false;
    entry.parts.display->RefreshCase(i, entry.row);
    return entry.parts.display->IntersectsRect(rect, entry.row);
}

std::shared_ptr<qel_CShape> vl_CCollectionAppearances::MakeShape(int32_t i)
{
    const SEntry entry = Locate(i);
    if (entry.parts.display == nullptr)
        return std::make_shared<qel_CShapeListShape>(new qel_CShapeVector, true);
    entry.parts.display->RefreshCase(i, entry.row);
    return entry.parts.display->MakeShape(entry.row);
}

void vl_CCollectionAppearances::ForEachRun(int32_t first, int32_t count,
                                           const std::function<void(int32_t, const SEntry&, int32_t)>& run)
{
    const int32_t end = std::min(first + std::max(count, 0), mCollection.GetCaseCount());
    // The order tells a run of one holder's consecutive rows from its packed entries,
    // without a look up of each case's place in storage.
    const vl_CCollectionOrder& order = mCollection.GetCases().GetConstOrder();
    for (int32_t i = std::max(first, 0); i < end;) {
        const SEntry entry = Locate(i);
        const int32_t runEnd = i + order.GetRunLength(i, end - i);
        run(i, entry, runEnd - i);
        i = runEnd;
    }
}

void vl_CCollectionAppearances::ForEachBounds(int32_t first, int32_t count,
                                              const std::function<void(int32_t, const qel_CRect&)>& each)
{
    ForEachBoundsBlock(first, count, [&](int32_t i, const qel_CRect* bounds, int32_t n) {
        for (int32_t k = 0; k < n; ++k)
            each(i + k, bounds[k]);
    });
}

void vl_CCollectionAppearances::ForEachBoundsBlock(int32_t first, int32_t count,
                                                   const std::function<void(int32_t, const qel_CRect*, int32_t)>& each)
{
    // A block of rows at a time, the display's parts found once a block.
    constexpr int32_t kBlock = 1024;
    qel_CRect block[kBlock];
    ForEachRun(first, count, [&](int32_t i, const SEntry& entry, int32_t n) {
        if (entry.parts.display == nullptr) {
            for (int32_t k = 0; k < std::min(n, kBlock); ++k)
                block[k] = qel_CRect();
            for (int32_t from = 0; from < n; from += kBlock)
                each(i + from, block, std::min(kBlock, n - from));
            return;
        }
        entry.parts.display->RefreshRows(i, entry.row, n);
        for (int32_t from = 0; from < n; from += kBlock) {
            const int32_t rows = std::min(kBlock, n - from);
            entry.parts.display->GetRowsBounds(block, entry.row + from, rows);
            each(i + from, block, rows);
        }
    });
}

void vl_CCollectionAppearances::RefreshCases(int32_t first, int32_t count)
{
    ForEachRun(first, count, [](int32_t i, const SEntry& entry, int32_t n) {
        if (entry.parts.display != nullptr)
            entry.parts.display->RefreshRows(i, entry.row, n);
    });
}

bool vl_CCollectionAppearances::BoundsMeet(const qel_CRect& bounds, const qel_CRect& rect)
{
    qel_CRect common = bounds;
    common.Intersect(rect);
    return !common.IsEmpty();
}

bool vl_CCollectionAppearances::CarriesAppearances(vl_CCollection& collection)
{
    const vl_CAttributeList* list = collection.GetCases().GetAttributeList();
    return list != nullptr && FindNamed(*list, kDisplay) != nullptr;
}

void vl_CCollectionAppearances::DropAppearances(vl_CCollection& collection)
{
    if (collection.GetCaseCount() > 0)
        return;
    vl_CCollectionCases& store = collection.GetCases();
    std::vector<vl_CCaseDataNode*> holders{&store};
    for (int32_t k = 0; k < store.GetArrayCount(); ++k)
        holders.push_back(store.GetArray(k));
    vl_CCollectionAppearances* appearances = Of(collection);
    for (vl_CCaseDataNode* holder : holders) {
        auto* source = dynamic_cast<vl_CCaseDataSource*>(holder);
        vl_CAttributeList* list = source != nullptr ? source->GetAttributeList() : nullptr;
        vl_CAttribute* display = list != nullptr ? FindNamed(*list, kDisplay) : nullptr;
        if (appearances != nullptr) {
            appearances->mParts.erase(static_cast<const qel_MNotifier*>(holder));
            appearances->ForgetContentBounds();
        }
        if (display == nullptr)
            continue;
        vl_CAttributeReference reference;
        reference.Bind(list, display);
        list->RemoveAndDelete(reference);
    }
}

qel_CPoint vl_CCollectionAppearances::GetLastGridCell() const
{
    // vl_UCaseGrid::GetLastGridCell a run of a holder's rows at a time: a run whose origin
    // columns keep no value per case and show no coordinate above 0 holds no placed case
    // (a new import's cases, all unplaced), and is passed over without reading its cases.
    auto& self = const_cast<vl_CCollectionAppearances&>(*this);
    qel_CPoint point(0, 0);
    self.ForEachRun(0, mCollection.GetCaseCount(), [&](int32_t i, const SEntry& entry, int32_t n) {
        vl_COriginGeometry* origin = entry.parts.origin;
        if (origin == nullptr)
            return;
        origin->RefreshRows(i, entry.row, n);
        const auto unplaced = [&](int32_t kind) {
            const vl_CAttribute* column =
                origin->GetSubAttributes() != nullptr ? FindNamed(*origin->GetSubAttributes(), kind) : nullptr;
            const vl_CDefaultAppearanceData* lazy = DefaultColumn(origin, kind);
            return column != nullptr && !column->HasFormula() && lazy != nullptr && lazy->NoCaseAbove(0);
        };
        if (unplaced(kX) && unplaced(kY))
            return;
        for (int32_t k = 0; k < n; ++k)
            vl_UCaseGrid::KeepLaterGridCell(origin->GetOrigin(entry.row + k), point);
    });
    return point;
}

void vl_CCollectionAppearances::PlaceOnGrid(int32_t first, int32_t count, const qel_CPoint& start)
{
    qel_CPoint point = start;
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        point = GetLastGridCell();
    const int64_t firstCell = GridCellIndex(vl_UCaseGrid::NextGridCell(point));
    if (firstCell < 0 || firstCell + count > INT32_MAX) {
        vl_UCaseGrid::PlaceNewCases(*this, first, count, point);
        return;
    }
    // Runs whose origin columns keep their cases on the grid take the cells as their
    // default; the others are placed case by case, after the cell before their first.
    ForEachRun(first, count, [&](int32_t i, const SEntry& entry, int32_t n) {
        const int64_t cell = firstCell + (i - first);
        vl_CDefaultAppearanceData* x = DefaultColumn(entry.parts.origin, kX);
        vl_CDefaultAppearanceData* y = DefaultColumn(entry.parts.origin, kY);
        const int32_t base = static_cast<int32_t>(cell - entry.row);
        if (x != nullptr && y != nullptr && entry.row + n <= x->GetCaseCount() && entry.row + n <= y->GetCaseCount() &&
            x->AdoptGridBase(base) && y->AdoptGridBase(base) && x->ShowDefault(entry.row, n) &&
            y->ShowDefault(entry.row, n))
            return;
        vl_UCaseGrid::PlaceNewCases(*this, i, n, GridCellAt(cell - 1));
    });
}

void vl_CCollectionAppearances::PlaceNewCases(int32_t first, int32_t count, const qel_CPoint& start)
{
    ForgetContentBounds();
    PlaceOnGrid(first, count, start);
    // Cases that came in a holder of their own (a second import into the box) had a
    // caption column without the collection's caption formula, and showed "a case" beside
    // the cases captioned from their values: that holder gets the formula too.
    if (std::unique_ptr<vl_CFormula> formula = GetCaptionFormula()) {
        // The caption column is the holder's, so one look per run of a holder's rows.
        bool lacking = false;
        ForEachRun(first, count, [&](int32_t /*i*/, const SEntry& entry, int32_t /*n*/) {
            const vl_CAttribute* column =
                entry.parts.caption != nullptr ? FindNamed(*entry.parts.caption->GetSubAttributes(), kCaptionText)
                                               : nullptr;
            const vl_CFormula* own = column != nullptr ? column->GetFormulaConst() : nullptr;
            lacking = lacking || (column != nullptr && (own == nullptr || own->IsEmpty()));
        });
        if (lacking)
            SetCaptionFormula(std::move(formula));
    }
    qel_CString caption;
    LoadIndexedString(caption, kCaseTextsList, kNewCaseCaption);
    qel_CIcon icon;
    const bool haveIcon = GetDefaultIcon(icon);
    const double edge = haveIcon ? icon.GetPixelSize() : 0;
    vl_CDataElement iconValue;
    if (haveIcon)
        vl_CIconPtrHandler::SetIconValue(iconValue, icon);
    vl_CDataElement captionValue;
    captionValue.SetString(caption);
    // As SetIcon, SetIconPosition, SetCaptionText and SetCaptionOffset case by case, with
    // each holder's run of rows refreshed once; columns that keep their cases at a default
    // take the values as their default instead, with nothing stored per case.
    ForEachRun(first, count, [&](int32_t i, const SEntry& entry, int32_t n) {
        vl_CIconGeometry* picture = entry.parts.picture;
        if (picture != nullptr && haveIcon) {
            picture->RefreshRows(i, entry.row, n);
            const bool image = ShowAsDefault(DefaultColumn(picture, kImage), iconValue, entry.row, n);
            const bool size = ShowAsDefault(DefaultColumn(picture, kWidth), edge, entry.row, n) &&
                              ShowAsDefault(DefaultColumn(picture, kHeight), edge, entry.row, n);
            const bool position = ShowAsDefault(DefaultColumn(picture, kX), kIconPositionX, entry.row, n) &&
                                  ShowAsDefault(DefaultColumn(picture, kY), kIconPositionY, entry.row, n);
            for (int32_t row = entry.row; !(image && size && position) && row < entry.row + n; ++row) {
                if (!image)
                    picture->SetIcon(row, icon);
                if (!size)
                    picture->SetSize(row, qel_CPoint(edge, edge));
                if (!position)
                    picture->SetPosition(row, qel_CPoint(kIconPositionX, kIconPositionY));
            }
        }
        if (vl_CCaptionGeometry* part = entry.parts.caption) {
            part->RefreshRows(i, entry.row, n);
            const vl_CAttribute* column = FindNamed(*part->GetSubAttributes(), kCaptionText);
            const bool text = (column != nullptr && column->HasFormula()) ||
                              ShowAsDefault(DefaultColumn(part, kCaptionText), captionValue, entry.row, n);
            const bool offset = ShowAsDefault(DefaultColumn(part, kX), kCaptionOffsetX, entry.row, n) &&
                                ShowAsDefault(DefaultColumn(part, kY), kCaptionOffsetY, entry.row, n);
            for (int32_t row = entry.row; !(text && offset) && row < entry.row + n; ++row) {
                if (!text)
                    part->SetCaptionText(row, caption, false);
                if (!offset)
                    part->SetOffset(row, qel_CPoint(kCaptionOffsetX, kCaptionOffsetY), false);
            }
        }
    });
}

void vl_CCollectionAppearances::PlaceUnplacedCases(int32_t first, int32_t count)
{
    // The runs of unplaced cases, found first: placing one run reads every case's origin.
    std::vector<std::pair<int32_t, int32_t>> unplaced;
    ForEachRun(first, count, [&](int32_t i, const SEntry& entry, int32_t n) {
        const auto add = [&](int32_t at, int32_t length) {
            if (!unplaced.empty() && unplaced.back().first + unplaced.back().second == at)
                unplaced.back().second += length;
            else
                unplaced.emplace_back(at, length);
        };
        if (entry.parts.origin != nullptr)
            entry.parts.origin->RefreshRows(i, entry.row, n);
        // Coordinates that keep no value per case name their unplaced rows at once.
        qel_CIndexSet rows;
        if (entry.parts.origin != nullptr && entry.parts.origin->CollectUnplacedRows(entry.row, n, rows)) {
            qel_CIndexSet::CRunIterator runs(rows);
            for (qel_CIndexSet::SRun run = runs.First(); runs.IsValid(); run = runs.Next())
                add(i + (run.start - entry.row), run.count);
            return;
        }
        for (int32_t k = 0; k < n; ++k) {
            const qel_CPoint origin =
                entry.parts.origin != nullptr ? entry.parts.origin->GetOrigin(entry.row + k) : qel_CPoint(0, 0);
            if (!std::isfinite(origin.x) || !std::isfinite(origin.y))
                add(i + k, 1);
        }
    });
    const qel_CPoint afterLast(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
    for (const auto& [start, length] : unplaced)
        PlaceNewCases(start, length, afterLast);
}

void vl_CCollectionAppearances::SetDefaultIcon(const qel_CIcon& icon)
{
    ForgetContentBounds();
    mDefaultIcon = icon;
    mHasDefaultIcon = true;
    for (int32_t i = 0; i < mCollection.GetCaseCount(); ++i) {
        if (Locate(i).parts.picture != nullptr && vl_CIconRegistry::IsResourceIcon(GetIcon(i)))
            SetIcon(i, mDefaultIcon);
    }
}

bool vl_CCollectionAppearances::FindPath(std::initializer_list<int32_t> path, vl_CAttributeReference& out) const
{
    // The appearance attributes of the holder of the first case (or the first holder).
    vl_CCaseDataNode* holder = nullptr;
    if (mCollection.GetCaseCount() > 0)
        holder = mCollection.GetStorageCase(0).node;
    else if (mCollection.GetCases().GetArrayCount() > 0)
        holder = mCollection.GetCases().GetArray(0);
    auto* source = dynamic_cast<vl_CCaseDataSource*>(holder);
    if (source == nullptr || source->GetAttributeList() == nullptr)
        return false;
    vl_CAttributeList* list = source->GetAttributeList();
    vl_CAttribute* found = FindNamed(*list, kDisplay);
    for (const int32_t kind : path) {
        if (found == nullptr || found->GetSubAttributes() == nullptr)
            return false;
        list = found->GetSubAttributes();
        found = FindNamed(*list, kind);
    }
    if (found == nullptr)
        return false;
    out.Bind(list, found);
    return true;
}

bool vl_CCollectionAppearances::FindOriginPart(vl_CAttributeReference& out) const { return FindPath({kOrigin}, out); }
bool vl_CCollectionAppearances::FindOriginX(vl_CAttributeReference& out) const { return FindPath({kOrigin, kX}, out); }
bool vl_CCollectionAppearances::FindOriginY(vl_CAttributeReference& out) const { return FindPath({kOrigin, kY}, out); }
bool vl_CCollectionAppearances::FindPicturePart(vl_CAttributeReference& out) const
{
    return FindPath({kPicture}, out);
}
bool vl_CCollectionAppearances::FindImage(vl_CAttributeReference& out) const
{
    return FindPath({kPicture, kImage}, out);
}
bool vl_CCollectionAppearances::FindWidth(vl_CAttributeReference& out) const
{
    return FindPath({kPicture, kWidth}, out);
}
bool vl_CCollectionAppearances::FindHeight(vl_CAttributeReference& out) const
{
    return FindPath({kPicture, kHeight}, out);
}
bool vl_CCollectionAppearances::FindCaptionPart(vl_CAttributeReference& out) const
{
    return FindPath({kCaption}, out);
}
bool vl_CCollectionAppearances::FindCaption(vl_CAttributeReference& out) const
{
    return FindPath({kCaption, kCaptionText}, out);
}

void vl_CCollectionAppearances::SetCaptionFormula(std::unique_ptr<vl_CFormula> formula)
{
    ForgetContentBounds();
    // Holders whose cases came in before anything drew them have no caption column yet.
    for (int32_t k = 0; k < mCollection.GetCases().GetArrayCount(); ++k)
        GetParts(mCollection.GetCases().GetArray(k));
    vl_CAttributeReference caption;
    if (!FindCaption(caption))
        return;
    // Every holder's caption column computes its own cases. A case is refreshed by its
    // index in the collection, so each copy works in the collection's namespace: in its
    // holder's, the cases of a second holder read past that holder's rows and came out
    // empty.
    for (int32_t k = 0; k < mCollection.GetCases().GetArrayCount(); ++k) {
        vl_CCaseDataNode* holder = mCollection.GetCases().GetArray(k);
        const SParts parts = GetParts(holder);
        if (parts.caption == nullptr)
            continue;
        vl_CAttribute* column = FindNamed(*parts.caption->GetSubAttributes(), kCaptionText);
        if (column == nullptr)
            continue;
        auto own = std::make_unique<vl_CFormula>(*formula);
        own->SetNamespace(std::unique_ptr<vl_CNamespace>(mCollection.MakeNamespace()));
        column->SetFormula(std::move(own));
    }
    mCollection.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, mCollection.GetCaseCount());
}

std::unique_ptr<vl_CFormula> vl_CCollectionAppearances::GetCaptionFormula()
{
    for (int32_t k = 0; k < mCollection.GetCases().GetArrayCount(); ++k) {
        const SParts parts = GetParts(mCollection.GetCases().GetArray(k));
        if (parts.caption == nullptr)
            continue;
        const vl_CAttribute* column = FindNamed(*parts.caption->GetSubAttributes(), kCaptionText);
        if (column == nullptr)
            continue;
        const vl_CFormula* formula = column->GetFormulaConst();
        if (formula == nullptr || formula->IsEmpty())
            return nullptr;
        return std::make_unique<vl_CFormula>(*formula);
    }
    return nullptr;
}

void vl_CCollectionAppearances::UseFirstAttributeAsCaption()
{
    const vl_CAttributeList* list = mCollection.GetConstAttributeList();
    if (list == nullptr || list->GetCount() == 0)
        return;
    const vl_CAttribute* first = *list->Begin();
    if (first->AsCaseAttribute() == nullptr || FindNamed(*list, kDisplay) == first)
        return;
    auto formula = std::make_unique<vl_CFormula>(std::unique_ptr<vl_CNamespace>(mCollection.MakeNamespace()));
    formula->TypeTextClassic(std::string(first->GetLookupName()));
    SetCaptionFormula(std::move(formula));
}
