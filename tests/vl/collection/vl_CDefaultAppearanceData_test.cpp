// The appearance columns that keep nothing per case while the cases show their default:
// that each answers and writes as the column of its kind would, when it starts to hold each
// case, its compact form and the errors reading it, and a collection box whose cases stand
// on the grid with the default icon and caption: what it writes, a moved case and its undo.
#include "vl_CDefaultAppearanceData.h"

#include "ViewTestSupport.h"
#include "qel_CIndexSet.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_IconTestSupport.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CAppearanceComposite.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseCommands.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_CGenericCaseData.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CIconPtrHandler.h"
#include "vl_CIconRegistry.h"
#include "vl_CNumericCaseData.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using EDefault = vl_CDefaultAppearanceData::EDefault;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr qel_FourCC kIconCode = qel_FourChar("IcnP");

// Memory surfaces, on which text measures 6 pixels a character.
class CMemoryPorts : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t /*depth*/) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    qel_StInstalled<qel_MPortFactory> mInstalled{this};
};

vl_CDataElement Real(double x)
{
    vl_CDataElement value;
    value.SetReal(x);
    return value;
}

vl_CDataElement Text(const std::string& text)
{
    vl_CDataElement value;
    value.SetString(text);
    return value;
}

vl_CDataElement Icon(const qel_CIcon& icon)
{
    vl_CDataElement value;
    value.SetExternalObject(vl_SExternalObjectRef(kIconCode, vl_CIconPtrHandler::CopyIcon(icon)));
    return value;
}

// Where case `cell` of the grid stands, x or y.
double Grid(EDefault axis, int32_t cell)
{
    return axis == EDefault::kGridX ? 32.0 + 56.0 * (cell % 5) : 24.0 + 44.0 * (cell / 5);
}

bool Contains(const qel_Bytes& bytes, const char* tag)
{
    return std::search(bytes.begin(), bytes.end(), tag, tag + 4) != bytes.end();
}

class VlDefaultAppearanceData : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        vl_CIconPtrHandler::Register();
        vl_CollectionTest::RegisterFunctions();
        texts.emplace(std::initializer_list<int16_t>{519, 577});
        icons.source.known = {{381, 0xFFD700}, {300, 0x00FF00}};
    }

    std::optional<vl_CStringListsScope> texts;
    CMemoryPorts ports;
    CInstalledIconSource icons;
};

// A column that keeps its cases at a default beside the column of its kind that it stands
// for, given the same calls.
struct SPair {
    SPair(std::function<std::unique_ptr<vl_CHomoCaseData>()> make, EDefault shown)
        : lazy(make(), shown), plain(make()), axis(shown)
    {
    }
    void Insert(int32_t at, int32_t count)
    {
        lazy.InsertCases(at, count);
        plain->InsertCases(at, count);
    }
    // Rows [first, first + count) show value (or their grid cell) as their default.
    void Show(int32_t first, int32_t count, const vl_CDataElement& value)
    {
        ASSERT_TRUE(lazy.AdoptDefault(value));
        ASSERT_TRUE(lazy.ShowDefault(first, count));
        for (int32_t row = first; row < first + count; ++row)
            plain->SetValue(row, value);
    }
    void ShowGrid(int32_t first, int32_t count, int32_t base)
    {
        ASSERT_TRUE(lazy.AdoptGridBase(base));
        ASSERT_TRUE(lazy.ShowDefault(first, count));
        for (int32_t row = first; row < first + count; ++row)
            plain->SetReal(row, Grid(axis, base + row));
    }
    template <class TCall>
    void Both(TCall call)
    {
        call(static_cast<vl_CHomoCaseData&>(lazy));
        call(*plain);
    }
    // Every case reads the same and both write the same column.
    void ExpectSame()
    {
        ASSERT_EQ(lazy.GetCaseCount(), plain->GetCaseCount());
        for (int32_t i = 0; i < plain->GetCaseCount(); ++i) {
            SCOPED_TRACE("case " + std::to_string(i));
            EXPECT_EQ(lazy.IsMissing(i), plain->IsMissing(i));
            EXPECT_EQ(lazy.IsNumeric(i), plain->IsNumeric(i));
            EXPECT_EQ(lazy.IsString(i), plain->IsString(i));
            EXPECT_EQ(lazy.IsExternalPointerOfType(i, kIconCode), plain->IsExternalPointerOfType(i, kIconCode));
            const double a = lazy.GetReal(i);
            const double b = plain->GetReal(i);
            EXPECT_TRUE(std::memcmp(&a, &b, sizeof a) == 0) << a << " " << b;
            qel_CString x;
            qel_CString y;
            lazy.GetString(i, x);
            plain->GetString(i, y);
            EXPECT_EQ(x, y);
        }
        const vl_CDefaultAppearanceData::StWriteEachCase eachCase;
        const vl_CHomoCaseData& stored = lazy.GetStoredForm();
        EXPECT_EQ(stored.GetClassID(), plain->GetClassID());
        EXPECT_EQ(qel_WrittenBytes(stored), qel_WrittenBytes(*plain));
    }

    vl_CDefaultAppearanceData lazy;
    std::unique_ptr<vl_CHomoCaseData> plain;
    EDefault axis;
};

std::unique_ptr<vl_CHomoCaseData> Doubles()
{
    return std::make_unique<vl_CRealCaseData>();
}
std::unique_ptr<vl_CHomoCaseData> Strings()
{
    return std::make_unique<vl_CStringCaseData>();
}
std::unique_ptr<vl_CHomoCaseData> Cells()
{
    return std::make_unique<vl_CGenericCaseData>();
}

// The column answers as the column of its kind after each sequence of calls, and keeps a
// value per case only once a case has one of its own or the grid cannot follow. Rows: the
// grid's x and y (values equal to the cell, a moved case, missing then placed, cases added
// and removed at the end, a case removed between, rotations among shown and among missing
// cases, a swap), the caption text (a gap inserted, a set removed, swaps, another text) and
// the icon (another copy of the default, another icon, a unit).
TEST_F(VlDefaultAppearanceData, StandsForTheColumnOfItsKind)
{
    const qel_CIcon standard = vl_CIconRegistry::Instance().GetDefaultIcon();
    const qel_CIcon other = qel_CIcon::FromPlatformIcon(std::make_shared<CSolidIcon>(0xFF2040FF), 7, 1);
    struct SRow {
        const char* name;
        std::function<std::unique_ptr<vl_CHomoCaseData>()> make;
        EDefault shown;
        std::function<void(SPair&)> calls;
        bool holdsEachCase;
    };
    const auto gridX = [](SPair& pair) {
        pair.Insert(0, 12);
        pair.ShowGrid(0, 12, 3);
    };
    const auto caption = [](SPair& pair) {
        pair.Insert(0, 8);
        pair.Show(0, 8, Text("a case"));
    };
    const SRow rows[] = {
        {"grid: the cells written again", Doubles, EDefault::kGridX,
         [&](SPair& p) {
             gridX(p);
             p.Both([](vl_CHomoCaseData& c) { c.SetReal(4, Grid(EDefault::kGridX, 7)); });
         },
         false},
        {"grid y: rows of five", Doubles, EDefault::kGridY,
         [](SPair& p) {
             p.Insert(0, 12);
             p.ShowGrid(0, 12, 3);
         },
         false},
        {"grid: a moved case", Doubles, EDefault::kGridX,
         [&](SPair& p) {
             gridX(p);
             p.Both([](vl_CHomoCaseData& c) { c.SetReal(4, 999.5); });
         },
         true},
        {"grid: missing, then placed again", Doubles, EDefault::kGridX,
         [&](SPair& p) {
             gridX(p);
             p.Both([](vl_CHomoCaseData& c) { c.SetMissing(2); });
             p.Both([](vl_CHomoCaseData& c) { c.SetReal(5, kNaN); });
             p.Both([](vl_CHomoCaseData& c) { c.SetReal(2, Grid(EDefault::kGridX, 5)); });
         },
         false},
        {"grid: cases added and removed at the end", Doubles, EDefault::kGridX,
         [&](SPair& p) {
             gridX(p);
             p.Insert(12, 3);
             p.Both([](vl_CHomoCaseData& c) { c.RemoveCases(10, 5); });
             p.Insert(99, 2);
         },
         false},
        {"grid: a case removed between", Doubles, EDefault::kGridX,
         [&](SPair& p) {
             gridX(p);
             p.Both([](vl_CHomoCaseData& c) { c.RemoveCases(3, 1); });
         },
         true},
        {"grid: a gap inserted between", Doubles, EDefault::kGridX,
         [&](SPair& p) {
             gridX(p);
             p.Insert(5, 2);
         },
         true},
        {"grid: a rotation of shown cases", Doubles, EDefault::kGridX,
         [&](SPair& p) {
             gridX(p);
             p.Both([](vl_CHomoCaseData& c) { c.MoveCases(0, 2, 5); });
         },
         true},
        {"grid: a rotation of missing cases", Doubles, EDefault::kGridX,
         [&](SPair& p) {
             gridX(p);
             p.Insert(12, 4);
             p.Both([](vl_CHomoCaseData& c) { c.MoveCases(12, 13, 16); });
             p.Both([](vl_CHomoCaseData& c) { c.SwapCases(12, 15); });
         },
         false},
        {"grid: a swap", Doubles, EDefault::kGridX,
         [&](SPair& p) {
             gridX(p);
             p.Both([](vl_CHomoCaseData& c) { c.SwapCases(1, 6); });
         },
         true},
        {"caption: a gap inserted and filled", Strings, EDefault::kCell,
         [&](SPair& p) {
             caption(p);
             p.Insert(3, 2);
             p.Both([](vl_CHomoCaseData& c) { c.SetString(4, qel_CString("a case")); });
         },
         false},
        {"caption: a set of cases removed", Strings, EDefault::kCell,
         [&](SPair& p) {
             caption(p);
             p.Insert(8, 1);
             qel_CIndexSet gone;
             gone.Add(1);
             gone.Add(2);
             gone.Add(6);
             p.Both([&](vl_CHomoCaseData& c) { c.RemoveCasesInSet(gone); });
         },
         false},
        {"caption: shown cases swapped and rotated", Strings, EDefault::kCell,
         [&](SPair& p) {
             caption(p);
             p.Both([](vl_CHomoCaseData& c) { c.SwapCases(0, 5); });
             p.Both([](vl_CHomoCaseData& c) { c.MoveCases(1, 4, 8); });
         },
         false},
        {"caption: a shown case swapped with a missing one", Strings, EDefault::kCell,
         [&](SPair& p) {
             caption(p);
             p.Insert(8, 1);
             p.Both([](vl_CHomoCaseData& c) { c.SwapCases(0, 8); });
         },
         true},
        {"caption: another text", Strings, EDefault::kCell,
         [&](SPair& p) {
             caption(p);
             p.Both([](vl_CHomoCaseData& c) { c.SetString(1, qel_CString("b")); });
         },
         true},
        {"icon: another copy of the default", Cells, EDefault::kCell,
         [&](SPair& p) {
             p.Insert(0, 6);
             p.Show(0, 6, Icon(standard));
             p.Both([&](vl_CHomoCaseData& c) { c.SetValue(3, Icon(standard)); });
         },
         false},
        {"icon: another icon", Cells, EDefault::kCell,
         [&](SPair& p) {
             p.Insert(0, 6);
             p.Show(0, 6, Icon(standard));
             p.Both([&](vl_CHomoCaseData& c) { c.SetValue(3, Icon(other)); });
         },
         true},
        {"width: a number in place of the edge", Cells, EDefault::kCell,
         [&](SPair& p) {
             p.Insert(0, 6);
             p.Show(0, 6, Real(32));
             p.Both([&](vl_CHomoCaseData& c) { c.SetValue(2, Text("32")); });
         },
         true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SPair pair(row.make, row.shown);
        row.calls(pair);
        EXPECT_EQ(pair.lazy.HoldsEachCase(), row.holdsEachCase);
        pair.ExpectSame();
        // A copy writes alike.
        const std::unique_ptr<vl_CHomoCaseData> cloned = pair.lazy.Clone();
        EXPECT_EQ(qel_WrittenBytes(*cloned), qel_WrittenBytes(pair.lazy));
    }
}

// Whether no case reads a number above a bound, told without a look at each case (a new
// import's cases, none of them placed, are passed over so), against what the cases read:
// an answer of true is never wrong, and the columns that show no number or none above
// the bound give it; a grid that reaches cell 0 or a column that holds each case does not.
TEST_F(VlDefaultAppearanceData, TellsWhenNoCaseIsAboveABound)
{
    struct SRow {
        const char* name;
        std::function<std::unique_ptr<vl_CHomoCaseData>()> make;
        EDefault shown;
        std::function<void(SPair&)> calls;
        bool known;
    };
    const SRow rows[] = {
        {"the missing value", Doubles, EDefault::kCell, [](SPair& p) { p.Insert(0, 12); }, true},
        {"grid wholly before the first cell", Doubles, EDefault::kGridX,
         [](SPair& p) {
             p.Insert(0, 12);
             p.ShowGrid(0, 12, -12);
         },
         true},
        {"grid reaching the first cell", Doubles, EDefault::kGridY,
         [](SPair& p) {
             p.Insert(0, 12);
             p.ShowGrid(0, 12, -11);
         },
         false},
        {"grid with its shown cells missing", Doubles, EDefault::kGridX,
         [](SPair& p) {
             p.Insert(0, 12);
             p.ShowGrid(0, 12, -10);
             p.Both([](vl_CHomoCaseData& c) { c.SetMissing(10); });
             p.Both([](vl_CHomoCaseData& c) { c.SetMissing(11); });
         },
         false},
        {"a default at the bound", Doubles, EDefault::kCell,
         [](SPair& p) {
             p.Insert(0, 12);
             p.Show(2, 5, Real(0));
         },
         true},
        {"a default above it", Doubles, EDefault::kCell,
         [](SPair& p) {
             p.Insert(0, 12);
             p.Show(2, 5, Real(0.5));
         },
         false},
        {"a text", Strings, EDefault::kCell,
         [](SPair& p) {
             p.Insert(0, 12);
             p.Show(1, 4, Text("a case"));
         },
         true},
        {"a case with a value of its own", Doubles, EDefault::kCell,
         [](SPair& p) {
             p.Insert(0, 12);
             p.Both([](vl_CHomoCaseData& c) { c.SetReal(3, -5); });
         },
         false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SPair pair(row.make, row.shown);
        row.calls(pair);
        bool above = false;
        for (int32_t i = 0; i < 12; ++i)
            above = above || pair.lazy.GetReal(i) > 0;
        EXPECT_EQ(pair.lazy.NoCaseAbove(0), row.known);
        if (row.known) {
            EXPECT_FALSE(above);
        }
    }
}

// A default is taken only while no case shows the one before it: the cases that do would
// change with it. The same value, or the same base, is always taken.
// The cases whose number is no finite value, named without a look at each case, against a
// walk over what the cases read, for every range of 12 cases. Rows: grid cells from a base before
// the first cell, with missing cases between; a finite default with missing cases; the
// missing value, infinity and a text as the default; every case missing; and a column
// that holds each case, which names none.
TEST_F(VlDefaultAppearanceData, NamesTheCasesThatAreNoFiniteNumber)
{
    struct SRow {
        const char* name;
        std::function<std::unique_ptr<vl_CHomoCaseData>()> make;
        EDefault shown;
        std::function<void(SPair&)> calls;
    };
    const SRow rows[] = {
        {"grid from before the first cell, two cases missing", Doubles, EDefault::kGridY,
         [](SPair& p) {
             p.Insert(0, 12);
             p.ShowGrid(0, 12, -4);
             p.Both([](vl_CHomoCaseData& c) { c.SetMissing(7); });
             p.Both([](vl_CHomoCaseData& c) { c.SetMissing(9); });
         }},
        {"grid from a later cell", Doubles, EDefault::kGridX,
         [](SPair& p) {
             p.Insert(0, 12);
             p.ShowGrid(2, 10, 6);
         }},
        {"a finite default, cases missing at both ends", Doubles, EDefault::kCell,
         [](SPair& p) {
             p.Insert(0, 12);
             p.Show(3, 7, Real(2.5));
         }},
        {"the missing value", Doubles, EDefault::kCell, [](SPair& p) { p.Insert(0, 12); }},
        {"infinity", Doubles, EDefault::kCell,
         [](SPair& p) {
             p.Insert(0, 12);
             p.Show(0, 12, Real(std::numeric_limits<double>::infinity()));
         }},
        {"a text", Strings, EDefault::kCell,
         [](SPair& p) {
             p.Insert(0, 12);
             p.Show(1, 4, Text("a case"));
         }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SPair pair(row.make, row.shown);
        row.calls(pair);
        ASSERT_FALSE(pair.lazy.HoldsEachCase());
        for (int32_t first = 0; first <= 12; ++first) {
            for (int32_t count = 0; first + count <= 12; ++count) {
                SCOPED_TRACE(std::to_string(first) + " + " + std::to_string(count));
                qel_CIndexSet expected;
                for (int32_t i = first; i < first + count; ++i)
                    if (!std::isfinite(pair.lazy.GetReal(i)))
                        expected.Add(i);
                qel_CIndexSet named;
                // What the set held before stays.
                named.Add(40);
                expected.Add(40);
                ASSERT_TRUE(pair.lazy.CollectNotFinite(first, count, named));
                EXPECT_EQ(named.GetCount(), expected.GetCount());
                for (int32_t i = 0; i <= 40; ++i)
                    EXPECT_EQ(named.Contains(i), expected.Contains(i)) << i;
            }
        }
    }
    SPair moved(Doubles, EDefault::kGridX);
    moved.Insert(0, 5);
    moved.ShowGrid(0, 5, 0);
    moved.Both([](vl_CHomoCaseData& c) { c.SetReal(2, 999.5); });
    ASSERT_TRUE(moved.lazy.HoldsEachCase());
    qel_CIndexSet none;
    EXPECT_FALSE(moved.lazy.CollectNotFinite(0, 5, none));
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(VlDefaultAppearanceData, AdoptsADefaultOnlyWhileNoCaseShowsIt)
{
    vl_CDefaultAppearanceData width(Doubles(), EDefault::kCell);
    width.InsertCases(0, 4);
    EXPECT_TRUE(width.AdoptDefault(Real(16)));
    EXPECT_TRUE(width.AdoptDefault(Real(32)));
    ASSERT_TRUE(width.ShowDefault(1, 2));
    EXPECT_TRUE(width.AdoptDefault(Real(32)));
    EXPECT_FALSE(width.AdoptDefault(Real(16)));
    EXPECT_EQ(width.GetReal(1), 32);
    EXPECT_TRUE(std::isnan(width.GetReal(0)));
    // A value the kind cannot hold as it is.
    EXPECT_FALSE(width.AdoptDefault(Text("wide")));

    vl_CDefaultAppearanceData x(Doubles(), EDefault::kGridX);
    x.InsertCases(0, 3);
    EXPECT_FALSE(x.AdoptDefault(Real(1)));
    EXPECT_TRUE(x.AdoptGridBase(9));
    ASSERT_TRUE(x.ShowDefault(0, 3));
    EXPECT_TRUE(x.AdoptGridBase(9));
    EXPECT_FALSE(x.AdoptGridBase(0));
    EXPECT_EQ(x.GetReal(2), Grid(EDefault::kGridX, 11));

    // Once a case has its own value nothing is shown by default.
    x.SetReal(0, 5);
    ASSERT_TRUE(x.HoldsEachCase());
    EXPECT_FALSE(x.AdoptGridBase(9));
    EXPECT_FALSE(x.ShowDefault(0, 1));
    // Its values back to the cells: written compact again.
    x.SetReal(0, Grid(EDefault::kGridX, 9));
    EXPECT_TRUE(x.ShowsDefaultEverywhere());
    EXPECT_EQ(&x.GetStoredForm(), &x);
}

// The compact form holds the count, the default and the kind, whatever the count; read
// back it answers as before. Damaged layers are refused with what is wrong.
TEST_F(VlDefaultAppearanceData, CompactFormReadsBackAndRefusesDamage)
{
    vl_CDefaultAppearanceData caption(Strings(), EDefault::kCell);
    caption.InsertCases(0, 1000000);
    ASSERT_TRUE(caption.AdoptDefault(Text("a case")));
    ASSERT_TRUE(caption.ShowDefault(0, 1000000));
    ASSERT_EQ(&caption.GetStoredForm(), &caption);
    const qel_Bytes bytes = qel_WrittenBytes(caption);
    EXPECT_LT(bytes.size(), 100u);
    vl_CDefaultAppearanceData read(Doubles(), EDefault::kCell);
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetCaseCount(), 1000000);
    qel_CString text;
    read.GetString(999999, text);
    EXPECT_EQ(text, qel_CString("a case"));
    EXPECT_EQ(qel_WrittenBytes(read), bytes);

    vl_CDefaultAppearanceData y(Doubles(), EDefault::kGridY);
    y.InsertCases(0, 20);
    ASSERT_TRUE(y.AdoptGridBase(4));
    ASSERT_TRUE(y.ShowDefault(0, 20));
    const qel_Bytes grid = qel_WrittenBytes(y);
    vl_CDefaultAppearanceData readGrid(Strings(), EDefault::kCell);
    qel_ReadObject(readGrid, grid);
    EXPECT_EQ(readGrid.GetDefaultKind(), EDefault::kGridY);
    EXPECT_EQ(readGrid.GetReal(19), Grid(EDefault::kGridY, 23));

    // A grid column whose cases were never placed (the case store's) stays compact too.
    vl_CDefaultAppearanceData unplaced(Doubles(), EDefault::kGridX);
    unplaced.InsertCases(0, 500);
    ASSERT_EQ(&unplaced.GetStoredForm(), &unplaced);
    vl_CDefaultAppearanceData readUnplaced(Doubles(), EDefault::kCell);
    qel_ReadObject(readUnplaced, qel_WrittenBytes(unplaced));
    EXPECT_EQ(readUnplaced.GetCaseCount(), 500);
    EXPECT_TRUE(readUnplaced.IsMissing(499));
    EXPECT_TRUE(readUnplaced.AdoptGridBase(2));

    // The layer's body follows the header of two layers ('HmCD', empty, and 'DfAp'): the
    // int32 count at 16, the int16 default at 20, the int32 base at 22, the int16 flags at
    // 26, then the cell.
    const auto patched = [](qel_Bytes b, size_t at, std::vector<unsigned char> with) {
        std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    ASSERT_EQ(std::vector<unsigned char>(bytes.begin() + 16, bytes.begin() + 20),
              (std::vector<unsigned char>{0x00, 0x0F, 0x42, 0x40}));
    struct SRow {
        const char* name;
        qel_Bytes bytes;
        const char* message;
    };
    const SRow rows[] = {
        {"negative count", patched(bytes, 16, {0xFF, 0xFF, 0xFF, 0xFE}), "Default appearance column: -2 cases"},
        {"unknown default", patched(bytes, 20, {0x00, 0x03}), "Default appearance column: unknown default 3"},
        {"grid over texts", patched(bytes, 20, {0x00, 0x01}),
         "Default appearance column: a grid default that is not a column of doubles"},
        {"a default cell of no known kind", patched(bytes, 28, {'Z', 'z', 'z', 'z'}),
         "Default appearance column: the default is not one case of a plain column"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CDefaultAppearanceData damaged(Doubles(), EDefault::kCell);
        QEL_EXPECT_THROW_MSG(qel_ReadObject(damaged, row.bytes), qel_XFormatError, row.message);
    }
}

// A box whose cases were placed as new cases: every appearance column keeps its cases at
// its default, and the collection writes the same appearance bytes for 30 cases as for
// 3000; read back, the cases stand where they stood and write the same bytes.
class VlDefaultAppearanceBox : public VlDefaultAppearanceData {
protected:
    void SetUp() override
    {
        VlDefaultAppearanceData::SetUp();
        collection.AddAttribute(name, "name", 0);
    }
    // The box of a collection without attributes, as the tool shelf makes one.
    void WithoutAttributes()
    {
        collection.RemoveAttribute(name);
    }
    void AddCases(int32_t count)
    {
        const int32_t first = collection.GetCaseCount();
        collection.InsertCases(first, count, 0);
        appearances.PlaceNewCases(first, count, qel_CPoint(kNaN, kNaN));
    }
    // The "Display" composite of the collection's first holder.
    vl_CStdAppearanceComposite& Display()
    {
        auto* holder = dynamic_cast<vl_CHomoCaseArray*>(collection.GetCases().GetArray(0));
        vl_CAttributeList& list = *holder->GetAttributeList();
        for (auto it = list.Begin(); it != list.End(); ++it)
            if (auto* display = dynamic_cast<vl_CStdAppearanceComposite*>(*it))
                return *display;
        throw std::logic_error("no display");
    }
    // The columns of the display's value attributes that hold a value per case.
    int CountHoldingEachCase()
    {
        int holding = 0;
        std::function<void(const vl_CAttributeList&)> walk = [&](const vl_CAttributeList& list) {
            for (auto it = list.Begin(); it != list.End(); ++it) {
                if ((*it)->GetSubAttributes() != nullptr) {
                    walk(*(*it)->GetSubAttributes());
                } else if (auto* column = dynamic_cast<vl_CHomoCaseAttribute*>(*it)) {
                    auto* lazy = dynamic_cast<const vl_CDefaultAppearanceData*>(&column->GetCaseData());
                    holding += lazy == nullptr || lazy->HoldsEachCase() ? 1 : 0;
                }
            }
        };
        walk(*Display().GetSubAttributes());
        return holding;
    }

    vl_CCollection collection;
    vl_CCollectionAppearances appearances{collection};
    vl_CAttributeReference name;
};

TEST_F(VlDefaultAppearanceBox, PlacedCasesKeepNothingPerCase)
{
    AddCases(30);
    const size_t few = qel_WrittenBytes(Display()).size();
    AddCases(2970);
    EXPECT_EQ(CountHoldingEachCase(), 0);
    EXPECT_EQ(qel_WrittenBytes(Display()).size(), few);
    const int32_t defaultId = vl_CIconRegistry::Instance().GetDefaultIcon().GetResourceID();
    const int32_t checked[] = {0, 4, 5, 2999};
    for (const int32_t i : checked) {
        SCOPED_TRACE(i);
        EXPECT_EQ(appearances.GetOrigin(i).x, Grid(EDefault::kGridX, i));
        EXPECT_EQ(appearances.GetOrigin(i).y, Grid(EDefault::kGridY, i));
        EXPECT_EQ(appearances.GetIcon(i).GetResourceID(), defaultId);
        EXPECT_EQ(appearances.GetCaptionText(i), qel_CString("a case"));
    }

    const qel_Bytes bytes = qel_WrittenBytes(collection);
    vl_CCollection copy;
    qel_ReadObject(copy, bytes);
    vl_CCollectionAppearances read(copy);
    ASSERT_EQ(copy.GetCaseCount(), 3000);
    for (const int32_t i : checked) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.GetOrigin(i).x, appearances.GetOrigin(i).x);
        EXPECT_EQ(read.GetOrigin(i).y, appearances.GetOrigin(i).y);
        EXPECT_EQ(read.GetIcon(i).GetResourceID(), defaultId);
        EXPECT_EQ(read.GetCaptionText(i), qel_CString("a case"));
    }
    EXPECT_EQ(qel_WrittenBytes(copy), bytes);
    // New cases of the read box go on after the last.
    read.PlaceNewCases(0, 0, qel_CPoint(kNaN, kNaN));
    copy.InsertCases(3000, 1, 0);
    read.PlaceNewCases(3000, 1, qel_CPoint(kNaN, kNaN));
    EXPECT_EQ(read.GetOrigin(3000).x, Grid(EDefault::kGridX, 3000));
}

// Cases that came without a place (inserted after the placed ones, and between them) go
// on the grid after the last occupied cell, and the columns still keep nothing per case
// while they can.
TEST_F(VlDefaultAppearanceBox, UnplacedCasesGoOnAfterTheLastCell)
{
    AddCases(30);
    collection.InsertCases(30, 5, 0);
    appearances.PlaceUnplacedCases(0, 35);
    EXPECT_EQ(CountHoldingEachCase(), 0);
    for (const int32_t i : {0, 29, 30, 34}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(appearances.GetOrigin(i).x, Grid(EDefault::kGridX, i));
        EXPECT_EQ(appearances.GetOrigin(i).y, Grid(EDefault::kGridY, i));
        EXPECT_EQ(appearances.GetCaptionText(i), qel_CString("a case"));
    }
    // Unplaced cases among placed ones take the cells after the last.
    collection.InsertCases(10, 2, 0);
    appearances.PlaceUnplacedCases(0, 37);
    EXPECT_EQ(appearances.GetOrigin(10).x, Grid(EDefault::kGridX, 35));
    EXPECT_EQ(appearances.GetOrigin(11).y, Grid(EDefault::kGridY, 36));
    EXPECT_EQ(appearances.GetOrigin(12).x, Grid(EDefault::kGridX, 10));
    EXPECT_EQ(appearances.GetOrigin(36).y, Grid(EDefault::kGridY, 34));
    for (int32_t i = 0; i < 37; ++i)
        EXPECT_TRUE(std::isfinite(appearances.GetOrigin(i).x) && std::isfinite(appearances.GetOrigin(i).y)) << i;
}

// The box of a collection without attributes (the tool shelf's): the cases' holder and
// the case store carry only the appearances, and the collection writes about as many bytes
// for 3000 cases as for 30 (the counts take their room).
TEST_F(VlDefaultAppearanceBox, ABoxWithoutAttributesWritesNoBytesPerCase)
{
    WithoutAttributes();
    AddCases(30);
    const size_t few = qel_WrittenBytes(collection).size();
    AddCases(2970);
    EXPECT_LT(qel_WrittenBytes(collection).size(), few + 16);
    const qel_Bytes bytes = qel_WrittenBytes(collection);
    vl_CCollection copy;
    qel_ReadObject(copy, bytes);
    vl_CCollectionAppearances read(copy);
    ASSERT_EQ(copy.GetCaseCount(), 3000);
    EXPECT_EQ(read.GetOrigin(2999).y, Grid(EDefault::kGridY, 2999));
    EXPECT_EQ(qel_WrittenBytes(copy), bytes);
}

// One moved case: the whole display of its holder is written case by case, as a holder
// whose cases all have their own values is, and reads back to the same bytes; the move
// undone gives the compact bytes of before.
TEST_F(VlDefaultAppearanceBox, AMovedCaseWritesEachCaseAndItsUndoTheBytesOfBefore)
{
    AddCases(40);
    const qel_Bytes before = qel_WrittenBytes(collection);
    EXPECT_TRUE(Contains(before, "DfAp"));
    qel_CIndexSet moved;
    moved.Add(7);
    vl_CMoveCasesCommand move(nullptr, collection, &appearances, moved, qel_CPoint(10, 5));
    move.DoIt();
    EXPECT_EQ(appearances.GetOrigin(7).x, Grid(EDefault::kGridX, 7) + 10);
    const qel_Bytes after = qel_WrittenBytes(collection);
    const qel_Bytes display = qel_WrittenBytes(Display());
    EXPECT_FALSE(Contains(display, "DfAp"));
    {
        // The same as the holder writes with every case held.
        const vl_CDefaultAppearanceData::StWriteEachCase eachCase;
        EXPECT_EQ(qel_WrittenBytes(Display()), display);
    }
    vl_CCollection copy;
    qel_ReadObject(copy, after);
    vl_CCollectionAppearances read(copy);
    EXPECT_EQ(read.GetOrigin(7).x, Grid(EDefault::kGridX, 7) + 10);
    EXPECT_EQ(read.GetOrigin(8).x, Grid(EDefault::kGridX, 8));
    EXPECT_EQ(qel_WrittenBytes(copy), after);

    move.UndoIt();
    EXPECT_EQ(qel_WrittenBytes(collection), before);
    move.RedoIt();
    EXPECT_EQ(qel_WrittenBytes(collection), after);
}

// A box read from a file that stores each case's appearance (written here with every case
// held) keeps them as they were stored and writes the same bytes again, also after its
// cases are drawn and a new case is added and removed.
TEST_F(VlDefaultAppearanceBox, ABoxStoredCaseByCaseWritesTheSameBytes)
{
    AddCases(12);
    appearances.SetCaptionText(3, qel_CString("third"));
    qel_Bytes stored;
    {
        const vl_CDefaultAppearanceData::StWriteEachCase eachCase;
        stored = qel_WrittenBytes(collection);
    }
    ASSERT_FALSE(Contains(stored, "DfAp"));
    vl_CCollection copy;
    qel_ReadObject(copy, stored);
    vl_CCollectionAppearances read(copy);
    for (int32_t i = 0; i < copy.GetCaseCount(); ++i) {
        qel_CRect bounds;
        read.GetBounds(i, bounds);
    }
    EXPECT_EQ(qel_WrittenBytes(copy), stored);
    copy.InsertCases(12, 1, 0);
    read.PlaceNewCases(12, 1, qel_CPoint(kNaN, kNaN));
    copy.RemoveCases(12, 1);
    EXPECT_EQ(qel_WrittenBytes(copy), stored);
}

// A box whose captions show a numeric attribute stores a caption value per case: read
// from a file, compact or written case by case, it shows the captions it was saved with
// and writes the same bytes again. Enough cases that the stored captions span many of the
// blocks a layer is read in, with a case between them that shows no number.
TEST_F(VlDefaultAppearanceBox, StoredNumericCaptionsReadBackToTheSameBytes)
{
    constexpr int32_t kCases = 20000;
    AddCases(kCases);
    for (int32_t i = 0; i < kCases; ++i)
        collection.SetNumber(i, name, i == 7 ? kNaN : 0.25 * i - 3);
    appearances.UseFirstAttributeAsCaption();
    appearances.RefreshCases(0, kCases);
    ASSERT_EQ(appearances.GetCaptionText(5), qel_CString("-1.75"));
    for (const bool eachCase : {false, true}) {
        SCOPED_TRACE(eachCase ? "written case by case" : "compact");
        std::optional<vl_CDefaultAppearanceData::StWriteEachCase> writeEach;
        if (eachCase)
            writeEach.emplace();
        const qel_Bytes stored = qel_WrittenBytes(collection);
        vl_CCollection copy;
        qel_ReadObject(copy, stored);
        vl_CCollectionAppearances read(copy);
        EXPECT_EQ(qel_WrittenBytes(copy), stored);
        for (const int32_t i : {0, 5, 7, 8, 4097, kCases - 1})
            EXPECT_EQ(read.GetCaptionText(i), appearances.GetCaptionText(i)) << i;
        EXPECT_EQ(qel_WrittenBytes(copy), stored);
    }
}

} // namespace
