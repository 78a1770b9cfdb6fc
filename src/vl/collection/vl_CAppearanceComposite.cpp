/*
 * Builds the drawn appearance of cases out of nested attributes: a display holds an origin and
 * geometry parts such as an icon and a caption, and these hold their numbers, texts and images as
 * columns or as single values. Parts work around a zero point of their own; the display joins
 * their bounds and shapes, and the standard display moves the result by the row's origin. Members
 * such as mX only refer into the sub-attribute list, so they are bound again whenever parts are
 * made, copied or read. Columns start with shared defaults, which the block methods use to avoid
 * reading row by row.
 */
#include "vl_CAppearanceComposite.h"

#include "qel_CGraphicsPort.h"
#include "qel_CIconShape.h"
#include "qel_Exceptions.h"
#include "qel_CPropertyList.h"
#include "qel_CShapeListShape.h"
#include "qel_CStdFonts.h"
#include "qel_CTextShape.h"
#include "qel_CTextStyle.h"
#include "qel_StandardColors.h"
#include "qel_UClassRegistry.h"
#include "qel_UUtf8.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseIterator.h"
#include "vl_CComplexThing.h"
#include "vl_CDataElement.h"
#include "vl_CDefaultAppearanceData.h"
#include "vl_CGenericCaseData.h"
#include "vl_CNumericCaseData.h"
#include "vl_CIconPtrHandler.h"
#include "vl_CIconRegistry.h"
#include "vl_CListCellTextProperties.h"
#include "vl_UBuiltInAttributes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace vl_UBuiltInAttributes;

// What a coordinate reads as when its part is not there, so that it cannot be mistaken for a real
// position such as 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr qel_FourCC kIconHandlerCode = qel_FourChar("IcnP");
// What the caption layer stores in place of the font the caption draws with.
constexpr double kStoredCaptionFontSize = 11.0;
// WriteLayer stores this number and ReadLayer reads past it without looking at its value.
constexpr int32_t kCaptionLayerVersion = 32;
constexpr int32_t kCaptionCentred = 2;
constexpr int32_t kCaptionTop = 0;
// Icon shapes centred on their point both ways, drawn normally.
constexpr int32_t kIconCentred = 0x44;
constexpr int32_t kTextShapeFlags = 1;

// Chooses the storage MakeValueAttribute gives a per-case column: reals, strings or general
// values. It passes through MakePart as a plain int.
enum EStorage { kNumeric, kText, kValue };

// The top-level sub-attribute whose lookup name is the kind's internal name.
vl_CAttribute* FindPart(const vl_CAttributeList& list, int32_t standard)
{
    // If two parts share the name, the first in the list is taken.
    const qel_CString& name = GetBuiltInInternalName(standard);
    for (auto it = list.Begin(); it != list.End(); ++it) {
        if ((*it)->GetLookupName() == name)
            return *it;
    }
    return nullptr;
}

// dynamic_cast gives null both for a null owner and for an owner that is not a case data node, so
// either counts as having no cases.
int32_t CaseCountOf(const vl_MAttributeOwnerImp* owner)
{
    const auto* node = dynamic_cast<const vl_CCaseDataNode*>(owner);
    return node != nullptr ? node->GetCaseCount() : 0;
}

// A value sub-attribute of the kind on the owner, flags 3, with the kind's standard names
// and one row per case of the owner.
//
// The column keeps nothing per case while the cases show its default (the default cell, or
// for the origin the case's grid cell): the column of the kind is what it is written as
// once any case has a value of its own.
std::unique_ptr<vl_CAttribute> MakeValueAttribute(vl_MAttributeOwnerImp* owner, int16_t kind, int32_t standard,
                                                  int storage,
                                                  vl_CDefaultAppearanceData::EDefault shown =
                                                      vl_CDefaultAppearanceData::EDefault::kCell)
{
    std::unique_ptr<vl_CAttribute> part;
    if (kind == vl_UAppearance::kPerCase) {
        std::unique_ptr<vl_CHomoCaseData> stored;
        if (storage == kNumeric)
            stored = std::make_unique<vl_CRealCaseData>();
        else if (storage == kText)
            stored = std::make_unique<vl_CStringCaseData>();
        else
            stored = std::make_unique<vl_CGenericCaseData>();
        // The typed storage is wrapped in default data, which is why later code casts a column's
        // case data to vl_CDefaultAppearanceData to learn whether its rows still share a default.
        auto attribute = std::make_unique<vl_CHomoCaseAttribute>(
            owner, vl_UAppearance::kValueFlags, std::make_unique<vl_CDefaultAppearanceData>(std::move(stored), shown));
        // One row for each case the owner has now. Without a case data node as owner this inserts
        // no rows.
        attribute->InsertCases(0, CaseCountOf(owner));
        part = std::move(attribute);
    } else {
        // Any other kind holds one value for the whole holder; storage and shown play no part in
        // it.
        part = std::make_unique<vl_CThingAttribute>(owner, vl_UAppearance::kValueFlags);
    }
    SetBuiltInNames(standard, *part);
    return part;
}

// Null for an unbound part and for a part that is not a per-case column, so callers need just one
// test before they use a column or turn to ThingAttribute.
vl_CCaseAttribute* CaseAttribute(const vl_CAttributeReference& part)
{
    return part.IsBound() ? part.GetAttribute()->AsCaseAttribute() : nullptr;
}

// Brings the rows of [row, row + count) that the column has up to date, evaluated for the
// cases from caseIndex on.
void RefreshColumn(vl_CCaseAttribute* column, int32_t caseIndex, int32_t row, int32_t count)
{
    if (column == nullptr || row < 0)
        return;
    // Cut to the rows the column has: with 10 rows, row 8 and count 5, end is 10 and two rows are
    // updated. A row at or past the end updates nothing.
    const int32_t end = std::min(row + count, column->GetCaseCount());
    if (end > row)
        column->UpdateValues(caseIndex, row, end - row);
}

vl_CThingAttribute* ThingAttribute(const vl_CAttributeReference& part)
{
    return part.IsBound() ? dynamic_cast<vl_CThingAttribute*>(part.GetAttribute()) : nullptr;
}

bool PartHasFormula(const vl_CAttributeReference& part)
{
    return part.IsBound() && part.GetAttribute()->HasFormula();
}

void ReadPartValue(const vl_CAttributeReference& part, int32_t row, vl_CDataElement& value)
{
    // Cleared first, so that an unbound part gives an empty value and not whatever the caller's
    // element held before.
    value.Clear();
    if (const vl_CCaseAttribute* attribute = CaseAttribute(part))
        attribute->GetValue(row, value);
    else if (const vl_CThingAttribute* thing = ThingAttribute(part))
        thing->GetValue(value);
}

// Writes to a column's row or to the single value, for which row has no meaning; an unbound part
// ignores the write. Formulas are not looked at here: WriteNumber and SetIcon test for them before
// they call.
void WritePartValue(const vl_CAttributeReference& part, int32_t row, const vl_CDataElement& value)
{
    if (vl_CCaseAttribute* attribute = CaseAttribute(part))
        attribute->SetValue(row, value);
    else if (vl_CThingAttribute* thing = ThingAttribute(part))
        thing->SetValue(value);
}

// Turns a missing, infinite or negative extent into 0, so that an icon without a usable size
// shrinks to its point and its NaN does not spread into the bounds.
double Sanitised(double x)
{
    return std::isfinite(x) && x > 0 ? x : 0.0;
}

// The extent of one "x" and the line height of the default text font: what a caption of n
// characters measures n times the first by the second. Measuring goes through the
// platform's fonts and costs more than the rest of a case's bounds, and a collection box
// takes the bounds of every case it is given, so the extent is kept for as long as the
// font and the surfaces it was measured on stay the same (main thread only).
qel_CPoint CaptionCharExtent()
{
    struct SMeasured {
        qel_CTextStyle font;
        const qel_MPortFactory* ports = nullptr;
        qel_CPoint extent;
        bool valid = false;
    };
    static SMeasured measured;
    const qel_CTextStyle& font = GetDefaultTextFont();
    const qel_MPortFactory* ports = &qel_MPortFactory::Get();
    // The font is compared by value against a kept copy, because the reference may stay the same
    // while the font behind it changes. The port factory is compared by address.
    if (!measured.valid || measured.ports != ports || !(measured.font == font)) {
        const qel_CTextShape letter("x", qel_CPoint(0, 0), font, qel_CTextAlignment(0, 0), kTextShapeFlags,
                                    PlainPenColors, StandardPen);
        measured.extent = letter.GetExtent();
        measured.font = font;
        measured.ports = ports;
        measured.valid = true;
    }
    return measured.extent;
}

} // namespace

// --- vl_CFixedCompositeAttribute

vl_CFixedCompositeAttribute::vl_CFixedCompositeAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags, int16_t kind)
    : vl_CCompositeAttribute(owner, flags, kind)
{
}

// Brings one row of each column up to date, evaluated for the case caseIndex, and goes down into
// nested fixed composites with the same two numbers. Parts that are neither a column nor a fixed
// composite are passed over, which is why vl_CStdAppearanceComposite has to refresh its origin
// itself.
void vl_CFixedCompositeAttribute::RefreshCase(int32_t caseIndex, int32_t row)
{
    const vl_CAttributeList& list = *GetSubAttributes();
    for (auto it = list.Begin(); it != list.End(); ++it) {
        if (vl_CCaseAttribute* attribute = (*it)->AsCaseAttribute()) {
            // Tested for each column, since a column may have fewer rows than its neighbours; a
            // row it lacks is skipped.
            if (row >= 0 && row < attribute->GetCaseCount())
                attribute->UpdateValue(caseIndex, row);
        } else if (auto* fixed = dynamic_cast<vl_CFixedCompositeAttribute*>(*it)) {
            fixed->RefreshCase(caseIndex, row);
        }
    }
}

// The block form of RefreshCase, with the same walk through nested composites. RefreshColumn cuts
// the block to each column's own length, so a short column still gets the rows it has.
void vl_CFixedCompositeAttribute::RefreshRows(int32_t caseIndex, int32_t row, int32_t count)
{
    const vl_CAttributeList& list = *GetSubAttributes();
    for (auto it = list.Begin(); it != list.End(); ++it) {
        if (vl_CCaseAttribute* attribute = (*it)->AsCaseAttribute())
            RefreshColumn(attribute, caseIndex, row, count);
        else if (auto* fixed = dynamic_cast<vl_CFixedCompositeAttribute*>(*it))
            fixed->RefreshRows(caseIndex, row, count);
    }
}

// The composite's own tag is handed on as the kind, so the tag decides whether a part becomes a
// column or a single value.
std::unique_ptr<vl_CAttribute> vl_CFixedCompositeAttribute::MakePart(int32_t standard, int storage) const
{
    return MakeValueAttribute(GetOwner(), GetTag(), standard, storage);
}

std::unique_ptr<vl_CAttribute> vl_CFixedCompositeAttribute::MakeNumericPart(int32_t standard) const
{
    return MakePart(standard, kNumeric);
}

std::unique_ptr<vl_CAttribute> vl_CFixedCompositeAttribute::MakeTextPart(int32_t standard) const
{
    return MakePart(standard, kText);
}

std::unique_ptr<vl_CAttribute> vl_CFixedCompositeAttribute::MakeValuePart(int32_t standard) const
{
    return MakePart(standard, kValue);
}

// Finds the part by its standard name and points the reference at it. A missing part unbinds the
// reference, so it cannot keep an earlier target, and the false answer lets
// vl_CIconGeometry::Rebind make the part. With rename, which the ReadLayer methods ask for, the
// part found also gets the standard names again.
bool vl_CFixedCompositeAttribute::BindPart(int32_t standard, vl_CAttributeReference& reference, bool rename)
{
    vl_CAttributeList* list = GetSubAttributes();
    vl_CAttribute* part = FindPart(*list, standard);
    if (part == nullptr) {
        reference.Unbind();
        return false;
    }
    if (rename)
        SetBuiltInNames(standard, *part);
    reference.Bind(list, part);
    return true;
}

// Reads a column at row, or the single value whatever the row; an unbound part gives NaN. Callers
// that need a usable extent pass the result through Sanitised.
double vl_CFixedCompositeAttribute::ReadNumber(const vl_CAttributeReference& part, int32_t row) const
{
    if (const vl_CCaseAttribute* attribute = CaseAttribute(part))
        return attribute->GetReal(row);
    if (const vl_CThingAttribute* thing = ThingAttribute(part)) {
        vl_CDataElement value;
        thing->GetValue(value);
        return value.GetReal();
    }
    return kNaN;
}

// A part with a formula keeps its computed value unless force is set. The write is then dropped
// without any sign to the caller.
void vl_CFixedCompositeAttribute::WriteNumber(const vl_CAttributeReference& part, int32_t row, double x, bool force)
{
    if (!force && PartHasFormula(part))
        return;
    vl_CDataElement value;
    value.SetReal(x);
    WritePartValue(part, row, value);
}

// --- vl_CAppearanceComposite

vl_CAppearanceComposite::vl_CAppearanceComposite(vl_MAttributeOwnerImp* owner, int16_t kind)
    : vl_CGeometryComposite(owner, vl_UAppearance::kDisplayFlags, kind)
{
}

// vl_COriginGeometry is built on vl_CCompositeAttribute and is not a geometry composite, so a
// display that holds nothing but its origin answers false and can be neither hit nor selected by a
// rectangle.
bool vl_CAppearanceComposite::HasGeometryPart() const
{
    const vl_CAttributeList& list = *GetSubAttributes();
    for (auto it = list.Begin(); it != list.End(); ++it) {
        if (dynamic_cast<const vl_CGeometryComposite*>(*it) != nullptr)
            return true;
    }
    return false;
}

// Joins the bounds of the geometry parts, starting from the empty rectangle, which is also the
// answer without parts. No origin is added here; vl_CStdAppearanceComposite does that to the
// result.
void vl_CAppearanceComposite::GetBounds(qel_CRect& out, int32_t row) const
{
    out = qel_CRect();
    const vl_CAttributeList& list = *GetSubAttributes();
    for (auto it = list.Begin(); it != list.End(); ++it) {
        if (const auto* geometry = dynamic_cast<const vl_CGeometryComposite*>(*it)) {
            qel_CRect bounds;
            geometry->GetBounds(bounds, row);
            out.Union(bounds);
        }
    }
}

// One GetBounds call a row. The caption and the icon fall back on this when their rows do not
// share their values. out must have room for count rectangles; a count of 0 or less writes
// nothing.
void vl_CGeometryComposite::GetRowsBounds(qel_CRect* out, int32_t row, int32_t count) const
{
    for (int32_t k = 0; k < count; ++k)
        GetBounds(out[k], row + k);
}

void vl_CAppearanceComposite::GetRowsBounds(qel_CRect* out, int32_t row, int32_t count) const
{
    // As GetBounds row by row, the parts looked up once for the rows rather than once a
    // row (a box's extent reads every case's bounds). The first part's bounds go straight
    // into out: joined to the empty rectangle, a part's bounds stay as they are, or the
    // empty rectangle when they are empty.
    bool first = true;
    std::vector<qel_CRect> bounds;
    const vl_CAttributeList& list = *GetSubAttributes();
    for (auto it = list.Begin(); it != list.End(); ++it) {
        const auto* geometry = dynamic_cast<const vl_CGeometryComposite*>(*it);
        if (geometry == nullptr)
            continue;
        if (first) {
            geometry->GetRowsBounds(out, row, count);
            for (int32_t k = 0; k < count; ++k) {
                if (out[k].IsEmpty())
                    out[k] = qel_CRect();
            }
            first = false;
            continue;
        }
        // One buffer serves all parts after the first. The max keeps a negative count from
        // becoming a huge size.
        bounds.resize(static_cast<size_t>(std::max(count, 0)));
        geometry->GetRowsBounds(bounds.data(), row, count);
        for (int32_t k = 0; k < count; ++k)
            out[k].Union(bounds[static_cast<size_t>(k)]);
    }
    // first is still true only when no geometry part was found. The rows then get the empty
    // rectangle, as GetBounds would give, since out may hold anything on entry.
    for (int32_t k = 0; first && k < count; ++k)
        out[k] = qel_CRect();
}

// The order of the parts matters: a caption places itself below the shapes already in the list, so
// it has to come after the icon it belongs to.
void vl_CAppearanceComposite::AddShapes(qel_CShapeVector& list, int32_t row) const
{
    const vl_CAttributeList& parts = *GetSubAttributes();
    for (auto it = parts.Begin(); it != parts.End(); ++it) {
        if (const auto* geometry = dynamic_cast<const vl_CGeometryComposite*>(*it))
            geometry->AddShapes(list, row);
    }
}

bool vl_CAppearanceComposite::ContainsPoint(const qel_CPoint& point, int32_t row) const
{
    if (!HasGeometryPart())
        return false;
    // The test uses the joined rectangle, not the drawn shapes, so a point beside a short caption
    // but within the icon's width counts as a hit. For a standard display the bounds include the
    // origin, and the point must be given in those same coordinates.
    qel_CRect bounds;
    GetBounds(bounds, row);
    return bounds.Contains(point);
}

bool vl_CAppearanceComposite::IntersectsRect(const qel_CRect& rect, int32_t row) const
{
    if (!HasGeometryPart())
        return false;
    qel_CRect bounds;
    GetBounds(bounds, row);
    // Intersect changes only the local copy of the bounds; what is left of it is the overlap, and
    // an empty rest means no meeting.
    bounds.Intersect(rect);
    return !bounds.IsEmpty();
}

std::shared_ptr<qel_CShape> vl_CAppearanceComposite::MakeShape(int32_t row) const
{
    auto shapes = std::make_unique<qel_CShapeVector>();
    AddShapes(*shapes, row);
    auto shape = std::make_shared<qel_CShapeListShape>(shapes.get(), true);
    // The list is released only after the shape holds it. Were it released earlier, a failing
    // make_shared would leak it; without the release it would be freed twice.
    shapes.release();
    return shape;
}

// --- vl_CStdAppearanceComposite

vl_CStdAppearanceComposite::vl_CStdAppearanceComposite(vl_MAttributeOwnerImp* owner, int16_t kind)
    : vl_CAppearanceComposite(owner, kind)
{
    // The constructor makes just the origin. The picture and the caption come from MakeDisplay or
    // from a stream.
    SetBuiltInNames(kDisplay, *this);
    auto origin = std::make_unique<vl_COriginGeometry>(owner, kind);
    SetBuiltInNames(kOrigin, *origin);
    // The pointer is taken before the move empties the unique_ptr. The list owns the origin, and
    // mOrigin is valid only as long as the origin stays in that list.
    mOrigin = origin.get();
    GetSubAttributes()->Append(std::move(origin));
}

vl_CStdAppearanceComposite::vl_CStdAppearanceComposite(const vl_CStdAppearanceComposite& other)
    : vl_CAppearanceComposite(other)
{
    // mOrigin is looked up in this object's own list, because the other's pointer would lead to
    // the other's origin and dangle once that is gone.
    BindParts();
}

// A null list gives a display without an owner, whose columns start with no rows.
std::unique_ptr<vl_CAttribute> vl_CStdAppearanceComposite::Create(vl_CAttributeList* list)
{
    return std::make_unique<vl_CStdAppearanceComposite>(list != nullptr ? list->GetOwner() : nullptr,
                                                        vl_UAppearance::kPerCase);
}

// The full display of a case: the origin from the constructor, then the picture, then the caption.
// The caption must follow the picture, because AddShapes hangs it under the shapes already there.
std::unique_ptr<vl_CStdAppearanceComposite> vl_CStdAppearanceComposite::MakeDisplay(vl_MAttributeOwnerImp* owner)
{
    auto display = std::make_unique<vl_CStdAppearanceComposite>(owner, vl_UAppearance::kPerCase);
    auto picture = std::make_unique<vl_CIconGeometry>(owner, vl_UAppearance::kPerCase, vl_UAppearance::kPartFlags);
    SetBuiltInNames(kPicture, *picture);
    display->GetSubAttributes()->Append(std::move(picture));
    // The flags come before the kind here, the other way round from vl_CIconGeometry's
    // constructor. Both are integers, so swapped arguments may well compile without a word.
    auto caption = std::make_unique<vl_CCaptionGeometry>(owner, vl_UAppearance::kPartFlags, vl_UAppearance::kPerCase);
    SetBuiltInNames(kCaption, *caption);
    display->GetSubAttributes()->Append(std::move(caption));
    return display;
}

std::unique_ptr<vl_CAttribute> vl_CStdAppearanceComposite::Clone() const
{
    return std::make_unique<vl_CStdAppearanceComposite>(*this);
}

// The result is not quite empty: the constructor has already put an origin in it, which code
// filling the list must allow for.
std::unique_ptr<vl_CCompositeAttribute> vl_CStdAppearanceComposite::CreateEmpty(vl_MAttributeOwnerImp* owner,
                                                                                int16_t kind) const
{
    return std::make_unique<vl_CStdAppearanceComposite>(owner, kind);
}

void vl_CStdAppearanceComposite::BindParts()
{
    // A list without an origin, or with another type under its name, gives null, and OriginOf then
    // answers (0, 0), so the parts stay where they are.
    mOrigin = dynamic_cast<vl_COriginGeometry*>(FindPart(*GetSubAttributes(), kOrigin));
}

qel_CPoint vl_CStdAppearanceComposite::OriginOf(int32_t row) const
{
    return mOrigin != nullptr ? mOrigin->GetOrigin(row) : qel_CPoint(0, 0);
}

void vl_CStdAppearanceComposite::RefreshCase(int32_t caseIndex, int32_t row)
{
    // The inherited walk passes over the origin, as it is neither a column nor a
    // vl_CFixedCompositeAttribute. Without this call a formula for X or Y would not be brought up
    // to date. RefreshRows does the same for a block.
    if (mOrigin != nullptr)
        mOrigin->RefreshCase(caseIndex, row);
    vl_CAppearanceComposite::RefreshCase(caseIndex, row);
}

void vl_CStdAppearanceComposite::RefreshRows(int32_t caseIndex, int32_t row, int32_t count)
{
    if (mOrigin != nullptr)
        mOrigin->RefreshRows(caseIndex, row, count);
    vl_CAppearanceComposite::RefreshRows(caseIndex, row, count);
}

void vl_CStdAppearanceComposite::GetBounds(qel_CRect& out, int32_t row) const
{
    vl_CAppearanceComposite::GetBounds(out, row);
    const qel_CPoint origin = OriginOf(row);
    out.Offset(origin.x, origin.y);
}

// Gets the parts' bounds for the block first and then adds each row's origin, with the same result
// as GetBounds row by row but with the origins read in one call.
void vl_CStdAppearanceComposite::GetRowsBounds(qel_CRect* out, int32_t row, int32_t count) const
{
    vl_CAppearanceComposite::GetRowsBounds(out, row, count);
    // This branch also takes a count of 0 or less, which must not reach the vector's size below.
    if (mOrigin == nullptr || count <= 0) {
        for (int32_t k = 0; k < count; ++k) {
            const qel_CPoint origin = OriginOf(row + k);
            out[k].Offset(origin.x, origin.y);
        }
        return;
    }
    std::vector<qel_CPoint> origins(static_cast<size_t>(count));
    mOrigin->GetRowsOrigins(origins.data(), row, count);
    for (int32_t k = 0; k < count; ++k) {
        const qel_CPoint& origin = origins[static_cast<size_t>(k)];
        out[k].Offset(origin.x, origin.y);
    }
}

std::shared_ptr<qel_CShape> vl_CStdAppearanceComposite::MakeShape(int32_t row) const
{
    std::shared_ptr<qel_CShape> shape = vl_CAppearanceComposite::MakeShape(row);
    const qel_CPoint origin = OriginOf(row);
    // Moved as a whole only once the list is complete: the caption finds its place from the bounds
    // of the shapes before it, which are still around the zero point at that time.
    shape->MoveBy(origin.x, origin.y);
    return shape;
}

namespace {

// Looks through nested lists and stops at the first column with values of its own. Single values
// and formula columns do not count against the answer. A column whose storage is not default data
// does, since it cannot tell whether its rows show a default.
bool AllShowDefault(const vl_CAttributeList& list)
{
    for (auto it = list.Begin(); it != list.End(); ++it) {
        if (const vl_CAttributeList* sub = (*it)->GetSubAttributes()) {
            if (!AllShowDefault(*sub))
                return false;
            continue;
        }
        const auto* column = dynamic_cast<const vl_CHomoCaseAttribute*>(*it);
        if (column == nullptr || column->GetCaseData().IsFormulaData())
            continue;
        const auto* lazy = dynamic_cast<const vl_CDefaultAppearanceData*>(&column->GetCaseData());
        if (lazy == nullptr || !lazy->ShowsDefaultEverywhere())
            return false;
    }
    return true;
}

} // namespace

// One column with values of its own is enough to make the whole display write each case, the
// columns still at their default included.
bool vl_CStdAppearanceComposite::WritesEachCase() const
{
    return !AllShowDefault(*GetSubAttributes());
}

// Makes the same choice as Write. The two must change together, or the size announced would differ
// from the bytes written.
int32_t vl_CStdAppearanceComposite::GetStreamedSize() const
{
    if (!WritesEachCase())
        return vl_CAppearanceComposite::GetStreamedSize();
    // Has to be a named local that lives until the base call returns; an unnamed temporary would
    // be gone before that call began.
    const vl_CDefaultAppearanceData::StWriteEachCase eachCase;
    return vl_CAppearanceComposite::GetStreamedSize();
}

void vl_CStdAppearanceComposite::Write(qel_CWriteStream& stream) const
{
    if (!WritesEachCase()) {
        vl_CAppearanceComposite::Write(stream);
        return;
    }
    const vl_CDefaultAppearanceData::StWriteEachCase eachCase;
    vl_CAppearanceComposite::Write(stream);
}

void vl_CStdAppearanceComposite::ReadLayer(qel_CReadStream& /*stream*/)
{
    // Takes no bytes from the stream, and finds the origin among the parts now in the list, which
    // need not be the one the constructor made.
    BindParts();
}

// --- vl_CCaptionGeometry

vl_CCaptionGeometry::vl_CCaptionGeometry(vl_MAttributeOwnerImp* owner, uint32_t flags, int16_t kind)
    : vl_CGeometryComposite(owner, flags, kind), mAlignment(kCaptionCentred, kCaptionTop)
{
    MakeParts();
}

vl_CCaptionGeometry::vl_CCaptionGeometry(const vl_CCaptionGeometry& other)
    : vl_CGeometryComposite(other), mCaption(other.mCaption), mX(other.mX), mY(other.mY),
      mAlignment(other.mAlignment)
{
    // The references copied above still come from other, so they are bound again to the parts in
    // this object's list.
    BindParts();
}

void vl_CCaptionGeometry::MakeParts()
{
    vl_CAttributeList* list = GetSubAttributes();
    list->Append(MakeTextPart(kCaptionText));
    list->Append(MakeNumericPart(kX));
    list->Append(MakeNumericPart(kY));
    // BindPart searches the list by name, so binding has to wait until the parts are appended.
    BindParts();
}

std::unique_ptr<vl_CAttribute> vl_CCaptionGeometry::Create(vl_CAttributeList* list)
{
    return std::make_unique<vl_CCaptionGeometry>(list != nullptr ? list->GetOwner() : nullptr,
                                                 vl_UAppearance::kReadCaptionFlags, vl_UAppearance::kPerCase);
}

std::unique_ptr<vl_CAttribute> vl_CCaptionGeometry::Clone() const
{
    return std::make_unique<vl_CCaptionGeometry>(*this);
}

std::unique_ptr<vl_CCompositeAttribute> vl_CCaptionGeometry::CreateEmpty(vl_MAttributeOwnerImp* owner,
                                                                         int16_t number) const
{
    return std::make_unique<vl_CCaptionGeometry>(owner, static_cast<uint32_t>(number), vl_UAppearance::kPerCase);
}

void vl_CCaptionGeometry::BindParts()
{
    BindPart(kCaptionText, mCaption, false);
    BindPart(kX, mX, false);
    BindPart(kY, mY, false);
}

// Formats the value with the column's own properties, so a caption column that holds numbers reads
// in its number format. Without a per-case column the text is empty; GetBounds then gives no width
// but still one line's height.
qel_CString vl_CCaptionGeometry::GetCaptionText(int32_t row) const
{
    const vl_CCaseAttribute* caption = CaseAttribute(mCaption);
    if (caption == nullptr)
        return qel_CString();
    vl_CDataElement value;
    caption->GetValue(row, value);
    qel_CString text;
    value.GetTextWithProperties(vl_CListCellTextProperties(caption->GetProperties()), text);
    return text;
}

void vl_CCaptionGeometry::SetCaptionText(int32_t row, const qel_CString& text, bool force)
{
    vl_CCaseAttribute* caption = CaseAttribute(mCaption);
    if (caption == nullptr || (!force && caption->HasFormula()))
        return;
    // Reached for a column without a formula, or for any column when force is set.
    caption->SetString(row, text);
}

// An X or Y part that is not bound reads as NaN, which GetBounds then carries into the rectangle.
qel_CPoint vl_CCaptionGeometry::GetOffset(int32_t row) const
{
    return qel_CPoint(ReadNumber(mX, row), ReadNumber(mY, row));
}

void vl_CCaptionGeometry::SetOffset(int32_t row, const qel_CPoint& offset, bool force)
{
    // A single value for the holder has no formula rule to follow.
    const bool write = force || !IsPerCase();
    WriteNumber(mX, row, offset.x, write);
    WriteNumber(mY, row, offset.y, write);
}

namespace {

// Whether the part's column reads the same value in rows [row, end): a column that keeps
// its cases at one default cell, with none of them missing.
bool ReadsOneCell(const vl_CAttributeReference& part, int32_t row, int32_t end)
{
    const auto* column = part.IsBound() ? dynamic_cast<const vl_CHomoCaseAttribute*>(part.GetAttribute()) : nullptr;
    const auto* lazy = column != nullptr ? dynamic_cast<const vl_CDefaultAppearanceData*>(&column->GetCaseData()) : nullptr;
    // Any cast that failed above ends here as false, which sends the caller to reading row by row.
    // The end is exclusive: on 10 cases, rows 7 to 9 have end 10 and pass, while end 11 fails,
    // since the rows past the column do not share its cell.
    return lazy != nullptr && lazy->ShowsOneCell() && row >= 0 && end <= lazy->GetCaseCount();
}

} // namespace

// The width is an estimate, the number of characters times the width of one "x", so no caption is
// measured by itself. Characters are counted, not bytes: an accented letter of two UTF-8 bytes
// counts once.
void vl_CCaptionGeometry::GetBounds(qel_CRect& out, int32_t row) const
{
    const qel_CString text = GetCaptionText(row);
    const qel_CPoint letter = CaptionCharExtent();
    const double characters = static_cast<double>(qel_UUtf8::CountChars(text));
    out = qel_CRect(0, 0, characters * letter.x, letter.y);
    const qel_CPoint offset = GetOffset(row);
    out.Offset(offset.x, offset.y);
}

void vl_CCaptionGeometry::GetRowsBounds(qel_CRect* out, int32_t row, int32_t count) const
{
    const int32_t end = row + count;
    // The shortcut needs one offset for the whole block. As soon as X or Y may differ between
    // rows, or for fewer than two rows, each row goes through GetBounds.
    if (count < 2 || !ReadsOneCell(mX, row, end) || !ReadsOneCell(mY, row, end)) {
        vl_CGeometryComposite::GetRowsBounds(out, row, count);
        return;
    }
    // As GetBounds row by row, with what every row of the block shares found once: the
    // offset, the letter's extent, the caption's column and its format, and one value and
    // one text reused from row to row.
    const qel_CPoint offset = GetOffset(row);
    const qel_CPoint letter = CaptionCharExtent();
    // Must give just what GetBounds gives for the same number of characters, since both serve the
    // same rows at different times.
    const auto place = [&](qel_CRect& rect, double characters) {
        rect = qel_CRect(0, 0, characters * letter.x, letter.y);
        rect.Offset(offset.x, offset.y);
    };
    const vl_CCaseAttribute* caption = CaseAttribute(mCaption);
    // Without a caption column each row has an empty text, so the rectangles get no width, as in
    // GetBounds.
    if (caption == nullptr) {
        for (int32_t k = 0; k < count; ++k)
            place(out[k], 0.0);
        return;
    }
    const vl_CListCellTextProperties properties(caption->GetProperties());
    qel_CString text;
    vl_CDataElement value;
    // Captions that all read the one default cell (new cases' "a case"): one text.
    if (ReadsOneCell(mCaption, row, end)) {
        caption->GetValue(row, value);
        value.GetTextWithProperties(properties, text);
        const double characters = static_cast<double>(qel_UUtf8::CountChars(text));
        for (int32_t k = 0; k < count; ++k)
            place(out[k], characters);
        return;
    }
    // Captions that are all plain numbers (no unit, none missing), as a formula column of
    // case numbers or measurements keeps them: read in place, each measured as its value's
    // text is written (a number without unit is its format's text alone) by the column's
    // formatter found once for the block; a whole number's digits are counted unwritten.
    if (const double* numbers = caption->ViewNumbersWithoutNaN(row, count)) {
        const vl_CCellTextProperties::CNumberFormat format = properties.GetNumberFormat();
        for (int32_t k = 0; k < count; ++k)
            place(out[k], static_cast<double>(format.CountChars(numbers[k], text)));
        return;
    }
    // The general case, where values differ or are not all plain numbers. value and text are
    // filled anew for each row, so nothing carries over from the row before.
    for (int32_t k = 0; k < count; ++k) {
        caption->GetValue(row + k, value);
        value.GetTextWithProperties(properties, text);
        place(out[k], static_cast<double>(qel_UUtf8::CountChars(text)));
    }
}

void vl_CCaptionGeometry::AddShapes(qel_CShapeVector& list, int32_t row) const
{
    // The text hangs 2 units under what the list already holds, whatever the offset says.
    qel_CRect above;
    for (size_t i = 0; i < list.Count(); ++i)
        above.Union(list.At(i).GetBounds());
    // If the shapes so far end at 16, the text starts at 18. An icon with a larger height
    // therefore pushes its caption down.
    const qel_CPoint at(0, 2 + above.bottom);
    list.Insert(list.Count(),
                std::make_unique<qel_CTextShape>(GetCaptionText(row), at, GetDefaultTextFont(),
                                                 mAlignment, kTextShapeFlags, PlainPenColors, StandardPen));
}

// Counts what WriteLayer writes: the font, 4 bytes for the version and 2 each for the two
// alignments. The font gets the stored size here too, so that both methods work on the same font.
int32_t vl_CCaptionGeometry::GetLayerSize() const
{
    qel_CTextStyle font = GetDefaultTextFont();
    font.SetSize(kStoredCaptionFontSize);
    return font.GetStreamedSize() + 4 + 4;
}

void vl_CCaptionGeometry::WriteLayer(qel_CWriteStream& stream) const
{
    // A copy, so that setting the stored size leaves the default font as it is.
    qel_CTextStyle font = GetDefaultTextFont();
    font.SetSize(kStoredCaptionFontSize);
    font.Write(stream);
    stream.WriteInt32(kCaptionLayerVersion);
    stream.WriteInt16(static_cast<int16_t>(mAlignment.GetHorizontal()));
    stream.WriteInt16(static_cast<int16_t>(mAlignment.GetVertical()));
}

void vl_CCaptionGeometry::ReadLayer(qel_CReadStream& stream)
{
    // Set before anything is read, so the early return below leaves a valid alignment and not one
    // from before the read. The parts are bound first for the same reason: a layer cut short still
    // has its caption, X and Y.
    mAlignment = qel_CTextAlignment(kCaptionCentred, kCaptionTop);
    BindPart(kCaptionText, mCaption, true);
    BindPart(kX, mX, true);
    BindPart(kY, mY, true);
    qel_CTextStyle ignoredFont;
    try {
        ignoredFont.Read(stream);
    } catch (const qel_XFormatError&) {
        // The layer ends inside the font's name: a layer cut short keeps the defaults, as the
        // stream does for a cut anywhere after it. The font itself is not used.
        return;
    }
    // Read to get past the version; the alignments follow it in the order in which WriteLayer puts
    // them.
    stream.ReadInt32();
    const int16_t horizontal = stream.ReadInt16();
    const int16_t vertical = stream.ReadInt16();
    mAlignment = qel_CTextAlignment(horizontal, vertical);
}

// --- vl_CIconGeometry

vl_CIconGeometry::vl_CIconGeometry(vl_MAttributeOwnerImp* owner, int16_t kind, uint32_t flags)
    : vl_CGeometryComposite(owner, flags, kind)
{
    MakeParts();
}

vl_CIconGeometry::vl_CIconGeometry(const vl_CIconGeometry& other)
    : vl_CGeometryComposite(other), mImage(other.mImage), mX(other.mX), mY(other.mY), mWidth(other.mWidth),
      mHeight(other.mHeight)
{
    Rebind(false);
}

void vl_CIconGeometry::MakeParts()
{
    vl_CAttributeList* list = GetSubAttributes();
    list->Append(MakeValuePart(kImage));
    list->Append(MakeNumericPart(kX));
    list->Append(MakeNumericPart(kY));
    list->Append(MakeNumericPart(kWidth));
    list->Append(MakeNumericPart(kHeight));
    Rebind(false);
}

std::unique_ptr<vl_CAttribute> vl_CIconGeometry::Create(vl_CAttributeList* list)
{
    return std::make_unique<vl_CIconGeometry>(list != nullptr ? list->GetOwner() : nullptr, vl_UAppearance::kPerCase,
                                              vl_UAppearance::kPartFlags);
}

std::unique_ptr<vl_CAttribute> vl_CIconGeometry::Clone() const
{
    return std::make_unique<vl_CIconGeometry>(*this);
}

std::unique_ptr<vl_CCompositeAttribute> vl_CIconGeometry::CreateEmpty(vl_MAttributeOwnerImp* owner,
                                                                      int16_t kind) const
{
    return std::make_unique<vl_CIconGeometry>(owner, kind, GetFlags());
}

void vl_CIconGeometry::BindParts()
{
    Rebind(false);
}

// Binds the five parts and makes a width or height column that is missing. It returns early when
// both are there, which leaves their stored values alone; a new icon also takes that way, since
// MakeParts appends both before it calls this.
void vl_CIconGeometry::Rebind(bool rename)
{
    BindPart(kImage, mImage, rename);
    BindPart(kX, mX, rename);
    BindPart(kY, mY, rename);
    const bool hasWidth = BindPart(kWidth, mWidth, rename);
    const bool hasHeight = BindPart(kHeight, mHeight, rename);
    if (hasWidth && hasHeight)
        return;
    // Files without a size: make the missing columns and size each row by its icon.
    int32_t rows = 1;
    // The image column sets the number of rows. Without one, a per-case icon takes the owner's
    // case count, and a holder with a single value counts as one row.
    if (const vl_CCaseAttribute* image = CaseAttribute(mImage))
        rows = image->GetCaseCount();
    else if (IsPerCase())
        rows = CaseCountOf(GetOwner());
    vl_CAttributeList* list = GetSubAttributes();
    const auto make = [&](int32_t standard, vl_CAttributeReference& reference) {
        std::unique_ptr<vl_CAttribute> part = MakeNumericPart(standard);
        if (vl_CCaseAttribute* column = part->AsCaseAttribute()) {
            // As many rows as the image has, whatever the owner holds now.
            column->RemoveCases(0, column->GetCaseCount());
            column->InsertCases(0, rows);
        }
        // The reference is handed over with the part because the loop below writes through mWidth
        // and mHeight; on an unbound reference those writes would be lost.
        list->AdoptAppend(part, reference);
    };
    if (!hasWidth)
        make(kWidth, mWidth);
    if (!hasHeight)
        make(kHeight, mHeight);
    for (int32_t row = 0; row < rows; ++row) {
        // The icon's pixel size serves for both directions, so a row whose icon has a pixel size
        // of 32 becomes 32 by 32. GetIcon answers the default icon for a row without one, so such
        // a row gets that icon's size.
        const double edge = GetIcon(row).GetPixelSize();
        SetSize(row, qel_CPoint(edge, edge));
    }
}

// The object is cast only after its code has matched, because static_cast checks nothing by
// itself. The icon is returned as a copy, so it does not depend on the local value it was reached
// through.
qel_CIcon vl_CIconGeometry::GetIcon(int32_t row) const
{
    vl_CDataElement value;
    ReadPartValue(mImage, row, value);
    const vl_SExternalObjectRef object = value.GetExternalObject();
    if (object.mCode != kIconHandlerCode || object.mObject == nullptr)
        return vl_CIconRegistry::Instance().GetDefaultIcon();
    return *static_cast<const qel_CIcon*>(object.mObject);
}

void vl_CIconGeometry::SetIcon(int32_t row, const qel_CIcon& icon)
{
    // An image from a formula is left alone, and unlike the caption's setter this one has no force
    // to override it.
    if (PartHasFormula(mImage))
        return;
    vl_CDataElement value;
    vl_CIconPtrHandler::SetIconValue(value, icon);
    WritePartValue(mImage, row, value);
}

qel_CPoint vl_CIconGeometry::GetPosition(int32_t row) const
{
    return qel_CPoint(ReadNumber(mX, row), ReadNumber(mY, row));
}

void vl_CIconGeometry::SetPosition(int32_t row, const qel_CPoint& position)
{
    WriteNumber(mX, row, position.x, false);
    WriteNumber(mY, row, position.y, false);
}

qel_CPoint vl_CIconGeometry::GetSize(int32_t row) const
{
    return qel_CPoint(Sanitised(ReadNumber(mWidth, row)), Sanitised(ReadNumber(mHeight, row)));
}

void vl_CIconGeometry::SetSize(int32_t row, const qel_CPoint& size)
{
    WriteNumber(mWidth, row, size.x, false);
    WriteNumber(mHeight, row, size.y, false);
}

// The position is the icon's centre: at x = 10 with a width of 32, left is -6 and right is 26. The
// far edges are taken from the near ones, so a size of 0 gives equal edges. A NaN position makes
// the edges NaN.
void vl_CIconGeometry::GetBounds(qel_CRect& out, int32_t row) const
{
    const qel_CPoint size = GetSize(row);
    const qel_CPoint position = GetPosition(row);
    out.left = position.x - size.x / 2;
    out.right = out.left + size.x;
    out.top = position.y - size.y / 2;
    out.bottom = out.top + size.y;
}

void vl_CIconGeometry::GetRowsBounds(qel_CRect* out, int32_t row, int32_t count) const
{
    const int32_t end = row + count;
    if (count > 1 && ReadsOneCell(mX, row, end) && ReadsOneCell(mY, row, end) &&
        ReadsOneCell(mWidth, row, end) && ReadsOneCell(mHeight, row, end)) {
        // With all four numbers shared, the first row's rectangle holds for the block. The image
        // is not asked about, since the bounds do not depend on it.
        GetBounds(out[0], row);
        std::fill(out + 1, out + count, out[0]);
        return;
    }
    vl_CGeometryComposite::GetRowsBounds(out, row, count);
}

void vl_CIconGeometry::AddShapes(qel_CShapeVector& list, int32_t row) const
{
    list.Insert(list.Count(), std::make_unique<qel_CIconShape>(GetIcon(row), GetPosition(row), GetSize(row),
                                                               kIconCentred, kIconDrawNormal));
}

void vl_CIconGeometry::ReadLayer(qel_CReadStream& /*stream*/)
{
    Rebind(true);
}

// --- vl_COriginGeometry

vl_COriginGeometry::vl_COriginGeometry(vl_MAttributeOwnerImp* owner, int16_t kind)
    : vl_CCompositeAttribute(owner, vl_UAppearance::kOriginFlags, kind)
{
    // X and Y get the grid as their default, each for its own axis, where the other parts start
    // from the default cell. A case that was not moved thus reads a grid position although none is
    // stored for it.
    GetSubAttributes()->Append(
        MakeValueAttribute(owner, kind, kX, kNumeric, vl_CDefaultAppearanceData::EDefault::kGridX));
    GetSubAttributes()->Append(
        MakeValueAttribute(owner, kind, kY, kNumeric, vl_CDefaultAppearanceData::EDefault::kGridY));
    Rebind(false);
}

vl_COriginGeometry::vl_COriginGeometry(const vl_COriginGeometry& other)
    : vl_CCompositeAttribute(other), mX(other.mX), mY(other.mY)
{
    // Binds to the copied parts; the references taken over from other lead to other's list.
    Rebind(false);
}

std::unique_ptr<vl_CAttribute> vl_COriginGeometry::Create(vl_CAttributeList* list)
{
    return std::make_unique<vl_COriginGeometry>(list != nullptr ? list->GetOwner() : nullptr,
                                                vl_UAppearance::kPerCase);
}

std::unique_ptr<vl_CAttribute> vl_COriginGeometry::Clone() const
{
    return std::make_unique<vl_COriginGeometry>(*this);
}

std::unique_ptr<vl_CCompositeAttribute> vl_COriginGeometry::CreateEmpty(vl_MAttributeOwnerImp* owner,
                                                                        int16_t kind) const
{
    return std::make_unique<vl_COriginGeometry>(owner, kind);
}

void vl_COriginGeometry::BindParts()
{
    Rebind(false);
}

// Handles each axis by itself, so a list with only X still gets X bound while mY is unbound and
// reads as NaN. With rename the parts found also get their standard names.
void vl_COriginGeometry::Rebind(bool rename)
{
    vl_CAttributeList* list = GetSubAttributes();
    for (auto [standard, reference] : {std::pair{kX, &mX}, std::pair{kY, &mY}}) {
        vl_CAttribute* part = FindPart(*list, standard);
        if (part == nullptr) {
            reference->Unbind();
            continue;
        }
        if (rename)
            SetBuiltInNames(standard, *part);
        reference->Bind(list, part);
    }
}

// An axis without a per-case column reads as NaN. That differs from a display with no origin at
// all, for which OriginOf answers (0, 0).
qel_CPoint vl_COriginGeometry::GetOrigin(int32_t row) const
{
    const auto read = [row](const vl_CAttributeReference& part) {
        const vl_CCaseAttribute* attribute = CaseAttribute(part);
        return attribute != nullptr ? attribute->GetReal(row) : kNaN;
    };
    return qel_CPoint(read(mX), read(mY));
}

void vl_COriginGeometry::GetRowsOrigins(qel_CPoint* out, int32_t row, int32_t count) const
{
    std::vector<double> reals(static_cast<size_t>(std::max(count, 0)));
    // Fills one axis of all points, chosen by the member pointer. The buffer is shared by both
    // axes, which works because X is copied out before Y is read.
    const auto read = [&](const vl_CAttributeReference& part, double qel_CPoint::*axis) {
        const vl_CCaseAttribute* attribute = CaseAttribute(part);
        const auto* column = dynamic_cast<const vl_CHomoCaseAttribute*>(attribute);
        const auto* lazy = column != nullptr ? dynamic_cast<const vl_CDefaultAppearanceData*>(&column->GetCaseData()) : nullptr;
        // Each axis takes the fast way by itself, so a column that ReadGridReals declines is read
        // row by row while the other may still be read in one call.
        if (lazy != nullptr && lazy->ReadGridReals(row, count, reals.data())) {
            for (int32_t k = 0; k < count; ++k)
                out[k].*axis = reals[static_cast<size_t>(k)];
            return;
        }
        for (int32_t k = 0; k < count; ++k)
            out[k].*axis = attribute != nullptr ? attribute->GetReal(row + k) : kNaN;
    };
    read(mX, &qel_CPoint::x);
    read(mY, &qel_CPoint::y);
}

// Each axis is tested alone: with a formula on X and none on Y, a move without force changes just
// Y. An axis without a column ignores the write.
void vl_COriginGeometry::SetOrigin(int32_t row, const qel_CPoint& origin, bool force)
{
    const auto write = [row, force](const vl_CAttributeReference& part, double x) {
        vl_CCaseAttribute* attribute = CaseAttribute(part);
        if (attribute != nullptr && (force || !attribute->HasFormula()))
            attribute->SetReal(row, x);
    };
    write(mX, origin.x);
    write(mY, origin.y);
}

void vl_COriginGeometry::RefreshCase(int32_t caseIndex, int32_t row)
{
    for (const vl_CAttributeReference* part : {&mX, &mY}) {
        vl_CCaseAttribute* attribute = CaseAttribute(*part);
        if (attribute != nullptr && row >= 0 && row < attribute->GetCaseCount())
            attribute->UpdateValue(caseIndex, row);
    }
}

void vl_COriginGeometry::RefreshRows(int32_t caseIndex, int32_t row, int32_t count)
{
    for (const vl_CAttributeReference* part : {&mX, &mY})
        RefreshColumn(CaseAttribute(*part), caseIndex, row, count);
}

// Adds to rows those whose X or Y is not finite, without reading each value. False means that the
// columns cannot tell, and rows is then untouched, since nothing is added before both have been
// checked; the caller has to look at the origins itself.
bool vl_COriginGeometry::CollectUnplacedRows(int32_t row, int32_t count, qel_CIndexSet& rows) const
{
    std::array<const vl_CDefaultAppearanceData*, 2> lazy{};
    bool absent = false;
    for (size_t k = 0; k < 2; ++k) {
        const vl_CCaseAttribute* attribute = CaseAttribute(k == 0 ? mX : mY);
        if (attribute == nullptr) {
            absent = true;
            continue;
        }
        const auto* column = dynamic_cast<const vl_CHomoCaseAttribute*>(attribute);
        lazy[k] = column != nullptr ? dynamic_cast<const vl_CDefaultAppearanceData*>(&column->GetCaseData()) : nullptr;
        // Written as a subtraction so that row + count cannot overflow: with 10 cases and a count
        // of 3, row may be at most 7.
        if (lazy[k] == nullptr || lazy[k]->HoldsEachCase() || row < 0 || count < 0 ||
            row > lazy[k]->GetCaseCount() - count)
            return false;
    }
    // A missing axis reads as NaN in GetOrigin, so each row of the block is unplaced. The range
    // includes its last row: row 4 and count 3 add 4 to 6.
    if (absent) {
        if (count > 0)
            rows.AddRange(row, row + count - 1);
        return true;
    }
    // Neither pointer is null here, because a missing column was dealt with above and unsuitable
    // storage returned false. A row found by both axes is in the set once.
    for (const vl_CDefaultAppearanceData* column : lazy)
        column->CollectNotFinite(row, count, rows);
    return true;
}

void vl_COriginGeometry::ReadLayer(qel_CReadStream& /*stream*/)
{
    Rebind(true);
}

// Makes the classes known by node and gives the archivers the function that creates each stored
// class from its ID. It has to run before such attributes are read. The first three classes get a
// node but no creator here, so a new stored class needs an entry in both groups.
void vl_RegisterAppearanceClasses()
{
    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(vl_CFixedCompositeAttribute::ClassNode());
    RegisterClassNode(vl_CGeometryComposite::ClassNode());
    RegisterClassNode(vl_CAppearanceComposite::ClassNode());
    RegisterClassNode(vl_CStdAppearanceComposite::ClassNode());
    RegisterClassNode(vl_CCaptionGeometry::ClassNode());
    RegisterClassNode(vl_CIconGeometry::ClassNode());
    RegisterClassNode(vl_COriginGeometry::ClassNode());
    RegisterClassNode(vl_CDefaultAppearanceData::ClassNode());
    vl_CHomoCaseDataArchiver::Instance().Register(vl_CDefaultAppearanceData::kClassID,
                                                  &vl_CDefaultAppearanceData::Create);
    vl_CAttributeArchiver& attributes = vl_CAttributeArchiver::Instance();
    attributes.Register(vl_CCaptionGeometry::kClassID, &vl_CCaptionGeometry::Create);
    attributes.Register(vl_CIconGeometry::kClassID, &vl_CIconGeometry::Create);
    attributes.Register(vl_COriginGeometry::kClassID, &vl_COriginGeometry::Create);
    attributes.Register(vl_CStdAppearanceComposite::kClassID, &vl_CStdAppearanceComposite::Create);
}
