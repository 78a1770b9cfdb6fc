/*
 * Tests an array of cases that keeps one column per attribute, so that an edit has to change the
 * length of the columns and the case count together. SArray supplies the usual starting point, two
 * filled columns with references bound to them. The first tests edit, copy, adopt and match such
 * arrays in memory. The later ones write an array to bytes, or build the bytes by hand from nested
 * layers, and read them into a plain array. There the count layer comes after the columns, so it
 * is checked against columns that are already present, and a refused read must leave neither
 * attributes nor cases.
 */
#include "vl_CaseDataTestSupport.h"
#include "vl_ChainTestSupport.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CCompositeAttribute.h"
#include "vl_CFormulaCaseData.h"
#include "vl_UAttributeProperties.h"
#include "vl_UEngineRegistration.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

class VlHomoCaseArray : public vl_CChainTest {};

// An array with attributes "a" and "b" holding a[i] = i and b[i] = 10 + i.
struct SArray {
    // Declared before a and b, so the references are destroyed first, while the array they are
    // bound to still exists.
    vl_CHomoCaseArray array;
    vl_CAttributeReference a, b;
    explicit SArray(int32_t n)
    {
        array.AddAttribute(a, "a", 0);
        array.AddAttribute(b, "b", 0);
        // The attributes come first, so this one call gives both columns their n cases; the loop
        // then only replaces values. With n = 0 both columns stay empty.
        array.InsertCases(0, n, 0);
        for (int32_t i = 0; i < n; ++i) {
            array.SetNumber(i, a, i);
            array.SetNumber(i, b, 10 + i);
        }
    }
    // Runs to the array's case count, so comparing the result with a literal vector checks the
    // number of cases as well as the values.
    std::vector<double> Column(const vl_CAttributeReference& ref) const
    {
        std::vector<double> out;
        for (int32_t i = 0; i < array.GetCaseCount(); ++i)
            out.push_back(array.GetNumber(i, ref));
        return out;
    }
};

// Counts the removals a source makes, in order.
class CRemovalLog final : public vl_CHomoCaseArray {
public:
    // Logs the call and then forwards it, so the cases really go and a test can compare both the
    // order of the removals and what is left.
    void RemoveCases(int32_t first, int32_t count) override
    {
        calls.push_back({first, count});
        vl_CHomoCaseArray::RemoveCases(first, count);
    }
    std::vector<std::pair<int32_t, int32_t>> calls;
};


// An array whose columns hold 8 and 10 values but which claims `claimed` cases.
class CClaimingArray final : public vl_CHomoCaseArray {
public:
    // The layer carries the id 'HmCA', so a vl_CHomoCaseArray that reads the bytes takes it for
    // its own count layer.
    static constexpr qel_FourCC kClassID = qel_FourChar("HmCA");
    static const CClassNode& ClassNode()
    {
        // The parent is the holder, not vl_CHomoCaseArray: the written chain then has a single
        // 'HmCA' layer, the one with the claimed count.
        return qel_LStreamableClass<CClaimingArray, vl_CCaseDataHolder>::Instance();
    }
    // Without the count the object passes for a plain holder, so its layers end there and no
    // 'HmCA' layer is written.
    const CClassNode& GetClassNode() const override { return withCount ? ClassNode() : vl_CCaseDataHolder::ClassNode(); }
    // Must equal what WriteLayer puts out, one 32-bit integer.
    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const { stream.WriteInt32(claimed); }
    // Does nothing, because objects of this class are only written; the bytes are read into a
    // vl_CHomoCaseArray.
    void ReadLayer(qel_CReadStream&) {}
    int32_t claimed = 0;
    bool withCount = true;
};

} // namespace

TEST_F(VlHomoCaseArray, AddAttributeGivesEveryCaseAMissingValue)
{
    SArray s(5);
    vl_CAttributeReference c;
    s.array.AddAttribute(c, "c", 0);
    ASSERT_TRUE(s.array.OwnsAttribute(c));
    // No cases were inserted after "c" was added, so the five must come from AddAttribute itself.
    EXPECT_EQ(c.GetAttribute()->AsCaseAttribute()->GetCaseCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(std::isnan(s.array.GetNumber(i, c)));
    vl_CAttributeReference before;
    // s.b gives the position: the new attribute goes in front of it, while "c" was added at the
    // end.
    s.array.InsertAttribute(s.b, before, "between", 0);
    vl_CAttributeIterator it(s.array.GetConstAttributeList());
    vl_CAttributeReference ref;
    std::vector<std::string> names;
    for (it.First(ref); !it.IsDone(); it.Next(ref))
        names.push_back(ref.GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "between", "b", "c"}));
}

TEST_F(VlHomoCaseArray, RemovesScatteredCasesFromTheHighestRunDown)
{
    CRemovalLog array;
    vl_CAttributeReference a;
    array.AddAttribute(a, "a", 0);
    array.InsertCases(0, 8, 0);
    for (int32_t i = 0; i < 8; ++i)
        array.SetNumber(i, a, i);
    qel_CIndexSet set;
    for (int32_t i : {1, 2, 5, 6})
        set.Add(i);
    // The set holds two runs, 1..2 and 5..6. Taking 5..6 out first leaves the indices 1 and 2
    // valid; the other way round, 5 and 6 would have moved down to 3 and 4.
    array.RemoveCasesInSet(set);
    EXPECT_EQ(array.calls, (std::vector<std::pair<int32_t, int32_t>>{{5, 2}, {1, 2}}));
    std::vector<double> left;
    for (int32_t i = 0; i < array.GetCaseCount(); ++i)
        left.push_back(array.GetNumber(i, a));
    EXPECT_EQ(left, (std::vector<double>{0, 3, 4, 7}));
}

TEST_F(VlHomoCaseArray, CopyCasesBySetsStopsAtTheSmallerSet)
{
    SArray from(4), to(4);
    qel_CIndexSet fromSet, toSet;
    fromSet.AddRange(0, 2);
    // Added as 3, then 1, but the cases pair up in ascending order: source 0 goes to target 1 and
    // source 1 to target 3.
    toSet.Add(3);
    toSet.Add(1);
    // Marks the whole target column with -1, a value the source does not hold, so untouched cases
    // can be told from copied ones.
    for (int32_t i = 0; i < 4; ++i)
        to.array.SetNumber(i, to.a, -1);
    to.array.CopyCasesBySets(from.array, fromSet, toSet);
    EXPECT_EQ(to.Column(to.a), (std::vector<double>{-1, 0, -1, 1}));
}

TEST_F(VlHomoCaseArray, GetValueConvertsNumbersToTheAttributeUnit)
{
    vl_SColumnUnits units;
    // One foot is 0.3048 m, so the stored 10 ft must read as 3.048 m in the second row.
    const uint16_t ft = vl_SColumnUnits::Add("us:length:ft", "ft", units.m, 0.3048);
    SArray s(1);
    // Metres become the attribute's unit, which is what the converting modes aim at.
    s.array.SetUnit(s.a, units.m);
    // Each row: the stored cell, the unit mode, the number and unit expected.
    struct SRow {
        const char* name;
        vl_CDataElement cell;
        int32_t mode;
        double number;
        uint16_t unit;
    };
    const SRow rows[] = {
        {"as stored", vl_RealCell(10, ft), kUnitModeAsStored, 10, ft},
        {"feet to metres", vl_RealCell(10, ft), kUnitModeConvertible, 3.048, units.m},
        {"seconds stay seconds", vl_RealCell(10, units.s), kUnitModeConvertible, 10, units.s},
        {"no unit takes metres, mode 1", vl_RealCell(10), kUnitModeConvertible, 10, units.m},
        {"no unit takes metres, mode 2", vl_RealCell(10), kUnitModeAlways, 10, units.m},
        {"metres stay metres", vl_RealCell(4, units.m), kUnitModeAlways, 4, units.m},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        s.array.SetValue(0, s.a, row.cell);
        vl_CDataElement out;
        s.array.GetValue(0, s.a, out, row.mode);
        // Compared with a tolerance, since 0.3048 has no exact binary form and the product may be
        // off in its last bits.
        EXPECT_NEAR(out.GetReal(), row.number, 1e-12);
        EXPECT_EQ(out.GetUnit(), row.unit);
    }
    // Mode 2 with an incompatible unit gives the incompatible-units error; the cell keeps
    // the unit it had, since the error is not a length.
    s.array.SetValue(0, s.a, vl_RealCell(10, units.s));
    vl_CDataElement out;
    s.array.GetValue(0, s.a, out, kUnitModeAlways);
    EXPECT_TRUE(vl_CUnitRegistry::IsIncompatibleUnitsNaN(out.GetReal()));
    EXPECT_EQ(out.GetUnit(), units.s);
}

TEST_F(VlHomoCaseArray, CopyValuesWritesMissingForAbsentSourcesAndSkipsAbsentTargets)
{
    SArray from(3), to(2);
    vl_CAttributeReference unknown; // bound to nothing in `from`
    // The target column held 0 and 1 before, so the NaNs below show that missing values were
    // written, not that the copy was left out.
    to.array.CopyValues(from.array, unknown, 0, to.a, 0, 2);
    EXPECT_TRUE(std::isnan(to.array.GetNumber(0, to.a)));
    EXPECT_TRUE(std::isnan(to.array.GetNumber(1, to.a)));
    // Target cases 1 and 2: case 2 does not exist in `to` and is skipped.
    to.array.CopyValues(from.array, from.b, 1, to.b, 1, 2);
    // The 12 of source case 2 must not turn up anywhere, and the array must not grow to make room
    // for it.
    EXPECT_EQ(to.Column(to.b), (std::vector<double>{10, 11}));
}

TEST_F(VlHomoCaseArray, CopyRestrictedToASetKeepsTheCasesInOrder)
{
    SArray s(4);
    qel_CIndexSet keep;
    keep.Add(0);
    keep.Add(2);
    // Source cases 0 and 2 become cases 0 and 1 of the copy, so its "b" holds 10 and 12.
    vl_CHomoCaseArray copy(s.array, keep);
    ASSERT_EQ(copy.GetCaseCount(), 2);
    vl_CAttributeReference b;
    // s.b is bound to the source's attribute, so the copy's own one is looked up by name.
    ASSERT_TRUE(copy.FindAttribute("b", b, false));
    EXPECT_EQ(copy.GetNumber(0, b), 10);
    EXPECT_EQ(copy.GetNumber(1, b), 12);
    EXPECT_EQ(s.array.GetCaseCount(), 4);
}

TEST_F(VlHomoCaseArray, AdoptCasesNeedsMatchingAttributes)
{
    SArray s(2);
    auto other = std::make_unique<SArray>(3);
    // Held by a pointer to the base class because AdoptCases works on the caller's pointer itself:
    // it empties the pointer when it takes the node and leaves it alone when it refuses.
    std::unique_ptr<vl_CCaseDataNode> node(new vl_CHomoCaseArray(other->array));
    s.array.AdoptCases(node, 0);
    EXPECT_EQ(node, nullptr);
    // The adopted cases follow the array's own two: 10, 11, then 10, 11, 12.
    EXPECT_EQ(s.Column(s.b), (std::vector<double>{10, 11, 10, 11, 12}));

    auto different = std::make_unique<vl_CHomoCaseArray>();
    vl_CAttributeReference z;
    // Two attributes, as in s.array, and "b" is in both, but "z" has no partner there. One name
    // that differs is enough for a refusal.
    different->AddAttribute(z, "z", 0);
    different->AddAttribute(z, "b", 0);
    different->InsertCases(0, 1, 0);
    std::unique_ptr<vl_CCaseDataNode> kept(different.release());
    s.array.AdoptCases(kept, 0);
    // After the refusal the caller still owns the node with its case, and s.array keeps the 2 + 3
    // cases it had.
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetCaseCount(), 1);
    EXPECT_EQ(s.array.GetCaseCount(), 5);
}

TEST_F(VlHomoCaseArray, MatchCountsCaseAttributePairsThroughComposites)
{
    SArray x(1), y(1);
    for (SArray* s : {&x, &y}) {
        auto composite = s->array.NewCompositeAttribute();
        composite->SetName("group");
        auto inner = s->array.NewCaseAttribute();
        // Named before the move below, which leaves inner null.
        inner->SetName("inner");
        composite->GetSubAttributes()->Append(std::move(inner));
        s->array.GetAttributeList()->Append(std::move(composite));
    }
    int32_t count = 0;
    EXPECT_TRUE(vl_CHomoCaseArray::MatchNodeAttributes(x.array, y.array, count));
    // The pairs are a, b and inner; the composite "group" is passed through but not counted
    // itself.
    EXPECT_EQ(count, 3);
    // Renamed in x only, so "b" in y loses its partner.
    x.array.RenameAttribute(x.b, "B2");
    EXPECT_FALSE(vl_CHomoCaseArray::MatchNodeAttributes(x.array, y.array, count));
}

TEST_F(VlHomoCaseArray, StructuralChangesReachColumnsInsideComposites)
{
    SArray s(2);
    auto composite = s.array.NewCompositeAttribute();
    auto inner = s.array.NewCaseAttribute();
    // Taken before the moves empty the unique_ptr. It stays valid because the composite, and
    // through it the array's list, owns the attribute from then on.
    vl_CAttribute* innerPtr = inner.get();
    // Brings the new column to the array's two cases by hand, so that both agree before the
    // structural calls start.
    inner->AsCaseAttribute()->InsertCases(0, 2);
    composite->GetSubAttributes()->Append(std::move(inner));
    s.array.GetAttributeList()->Append(std::move(composite));
    s.array.InsertCases(1, 3, 0);
    EXPECT_EQ(innerPtr->AsCaseAttribute()->GetCaseCount(), 5);
    s.array.RemoveCases(0, 4);
    EXPECT_EQ(innerPtr->AsCaseAttribute()->GetCaseCount(), 1);
    // Column a was 0, 1. Three new cases at index 1 make it 0, three missing, 1, and removing the
    // first four leaves the 1.
    EXPECT_EQ(s.Column(s.a), (std::vector<double>{1}));
}

TEST_F(VlHomoCaseArray, CopyAttributeStructureCopiesSettingsNotValues)
{
    SArray s(3);
    s.array.SetUnit(s.a, 0);
    auto composite = s.array.NewCompositeAttribute();
    composite->SetName("group");
    auto inner = s.array.NewCaseAttribute();
    inner->SetName("inner");
    composite->GetSubAttributes()->Append(std::move(inner));
    s.array.GetAttributeList()->Append(std::move(composite));

    vl_CHomoCaseArray copy;
    copy.CopyAttributeStructure(*s.array.GetConstAttributeList(), false);
    int32_t count = 0;
    EXPECT_TRUE(vl_CHomoCaseArray::MatchNodeAttributes(copy, s.array, count));
    EXPECT_EQ(count, 3);
    // The source has three cases; only its attributes come across.
    EXPECT_EQ(copy.GetCaseCount(), 0);
    vl_CAttributeReference innerRef;
    // "inner" lies inside the composite, so this lookup passes true where those for top-level
    // attributes pass false.
    ASSERT_TRUE(copy.FindAttribute("inner", innerRef, true));
    // The owner of a nested attribute is the array itself, and it must be the copy, not the
    // source.
    EXPECT_EQ(innerRef.GetAttribute()->GetOwner(), &copy);
}

TEST_F(VlHomoCaseArray, CopyCasesLeavesFormulaColumnsAlone)
{
    SArray from(2);
    vl_CHomoCaseArray to;
    auto plain = std::make_unique<vl_CHomoCaseAttribute>(&to, 0);
    plain->SetName("a");
    to.GetAttributeList()->Append(std::move(plain));
    // Has the name of a source attribute but is not a vl_CHomoCaseAttribute. CopyCases must get
    // past it and still fill "a".
    auto computed = std::make_unique<vl_CTestAttribute>("b");
    to.GetAttributeList()->Append(std::move(computed));
    to.InsertCases(0, 2, 0);
    to.CopyCases(from.array, 0, 0, 2);
    vl_CAttributeReference a;
    ASSERT_TRUE(to.FindAttribute("a", a, false));
    EXPECT_EQ(to.GetNumber(1, a), 1);
}

TEST_F(VlHomoCaseArray, StreamsItsCountAfterTheHolderLayers)
{
    SArray s(3);
    // The name is stored in a layer ahead of the count, so finding both intact shows that the
    // layers are read in step.
    s.array.SetName("cases");
    const qel_Bytes bytes = qel_WrittenBytes(s.array);
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CHomoCaseArray back;
        qel_ReadObject(back, bytes, variant);
        qel_CString name;
        back.GetName(name);
        EXPECT_EQ(name, "cases");
        ASSERT_EQ(back.GetCaseCount(), 3);
        vl_CAttributeReference b;
        ASSERT_TRUE(back.FindAttribute("b", b, false));
        EXPECT_EQ(back.GetNumber(2, b), 12);
    }
}

// The 'HmCA' layer against the columns already read: a larger count pads short columns,
// a missing count takes the first column's length, a count no column backs is refused.
TEST_F(VlHomoCaseArray, ReadingReconcilesTheCountWithTheColumns)
{
    struct SRow {
        const char* name;
        bool withCount;
        int32_t claimed;
        int32_t expected; // -1: refused
    };
    const SRow rows[] = {
        {"count pads the short column", true, 10, 10},
        {"no count layer: first column's length", false, 0, 8},
        {"negative count: first column's length", true, -5, 8},
        {"count beyond every column", true, 1 << 30, -1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CClaimingArray array;
        vl_CAttributeReference a, b;
        array.AddAttribute(a, "a", 0);
        array.AddAttribute(b, "b", 0);
        // Inserted into each column directly, past the array's own InsertCases, which is how the
        // two come to differ in length.
        a.GetAttribute()->AsCaseAttribute()->InsertCases(0, 8);
        b.GetAttribute()->AsCaseAttribute()->InsertCases(0, 10);
        array.claimed = row.claimed;
        array.withCount = row.withCount;
        const qel_Bytes bytes = qel_WrittenBytes(array);
        // The plain class does the reading, so its handling of the count is what runs here.
        vl_CHomoCaseArray back;
        if (row.expected < 0) {
            QEL_EXPECT_THROW_MSG(qel_ReadObject(back, bytes), qel_XFormatError,
                                 "Homogeneous case array: 1073741824 cases stored, but the longest column holds 10");
            // Both columns had been read by the time the count was refused, so they must be
            // dropped again.
            EXPECT_EQ(back.GetAttributeCount(), 0);
            EXPECT_EQ(back.GetCaseCount(), 0);
            continue;
        }
        qel_ReadObject(back, bytes);
        // A claim of 10 pads a from 8 to 10; with no count or a negative one, a keeps its 8 and
        // sets the count.
        EXPECT_EQ(back.GetCaseCount(), row.expected);
        vl_CAttributeReference ra;
        ASSERT_TRUE(back.FindAttribute("a", ra, false));
        EXPECT_EQ(ra.GetAttribute()->AsCaseAttribute()->GetCaseCount(), row.expected);
    }
}

// A list that fails in the middle (its count promises more attributes than it holds) must
// not leave columns that disagree with the case count.
TEST_F(VlHomoCaseArray, FailedReadLeavesAnEmptyArray)
{
    SArray s(3);
    qel_Bytes bytes = qel_WrittenBytes(s.array);
    // The attribute list's body: its count 2, then the first attribute's class id. Claim 3.
    const qel_Bytes two = qel_HexBytes("00000002 'HCAt'");
    // Searched for by content, so the test does not depend on how long the layers before the list
    // are.
    auto body = std::search(bytes.begin(), bytes.end(), two.begin(), two.end());
    ASSERT_NE(body, bytes.end());
    // The low byte of the big-endian count: 00000002 becomes 00000003.
    body[3] = 3;
    vl_CHomoCaseArray back;
    // Gives the target old content, so the checks at the end also show that a failed read does not
    // keep or restore it.
    back.AddAttribute(s.a, "old", 0);
    QEL_EXPECT_THROW_MSG(qel_ReadObject(back, bytes), qel_XFormatError, "Error reading attribute list!");
    EXPECT_EQ(back.GetAttributeCount(), 0);
    EXPECT_EQ(back.GetCaseCount(), 0);
}

namespace {

qel_Bytes Int32Bytes(int32_t v)
{
    // High byte first; each cast keeps the low eight bits of the shifted value. For example,
    // 16777216 gives 01 00 00 00.
    return {static_cast<unsigned char>(static_cast<uint32_t>(v) >> 24), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}

qel_Bytes Joined(std::initializer_list<qel_Bytes> parts)
{
    qel_Bytes out;
    for (const qel_Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A big-endian layered object: its header for the layers given, then their bodies.
qel_Bytes Layered(std::initializer_list<std::pair<const char*, qel_Bytes>> layers)
{
    // A reserved word of zero, then a 16-bit layer count whose high byte is fixed at zero, so this
    // takes up to 255 layers.
    qel_Bytes out = {0, 0, 0, static_cast<unsigned char>(layers.size())};
    for (const auto& [id, body] : layers) {
        // Each entry has six bytes: four of id, without the string's terminator, and a 16-bit body
        // length. A body of 300 bytes is written as 01 2C; one above 65535 would not fit.
        out.insert(out.end(), id, id + 4);
        out.push_back(static_cast<unsigned char>(body.size() >> 8));
        out.push_back(static_cast<unsigned char>(body.size()));
    }
    // The bodies follow only after the whole header, in the order of their entries.
    for (const auto& layer : layers)
        out.insert(out.end(), layer.second.begin(), layer.second.end());
    return out;
}

// An attribute list entry: a case attribute named name whose column is a formula column
// of `cases` cases stored, as documents store it, without values.
qel_Bytes FormulaAttribute(char name, int32_t cases)
{
    // A class id followed by the object's own layers. The 'FrCA' body has 17 bytes whatever
    // `cases` says, which is how a tiny input can claim millions of cases.
    const qel_Bytes column = Joined({qel_HexBytes("'FrCA'"),
                                     Layered({{"HmCD", {}},
                                              {"FrCA", Joined({qel_HexBytes("00000000"), // format
                                                               Int32Bytes(cases),          // case count: under test
                                                               qel_HexBytes("00000000 00"  // formula tag, empty text
                                                                            "00000000")})}})}); // no values
    // The name is stored as a length byte, 01, and its one character.
    const qel_Bytes common = Joined({qel_HexBytes("01"), {static_cast<unsigned char>(name)},
                                     qel_HexBytes("00000000"), // flags
                                     Layered({{"PrLs", {}}, {"SPrL", qel_HexBytes("00000000")}})}); // no properties
    // The column is nested as the body of the innermost layer, so its size also enters the length
    // of that layer's entry.
    return Joined({qel_HexBytes("'HCAt'"), Layered({{"Attr", common}, {"CsAt", {}}, {"HCAt", column}})});
}

// A case array of the given attributes that claims `cases` cases.
qel_Bytes CaseArray(const std::vector<qel_Bytes>& attributes, int32_t cases)
{
    qel_Bytes list = Int32Bytes(static_cast<int32_t>(attributes.size()));
    for (const qel_Bytes& attribute : attributes)
        list.insert(list.end(), attribute.begin(), attribute.end());
    // 'HmCA' goes last: the reader knows every column's length before it meets the claimed count.
    return Layered({{"CDNd", {}},
                    {"CDSc", qel_HexBytes("00")},
                    {"CDHl", Layered({{"AtLs", list}})},
                    {"HmCA", Int32Bytes(cases)}});
}

} // namespace

// Formula columns are stored without values, so each may claim up to 16777216 cases with
// no byte behind them, and nothing capped their total: a few hundred bytes made a
// hundred million cases. The cases that a stream creates without data are now bounded
// together, whether they come from formula columns or pad short columns to their array.
TEST_F(VlHomoCaseArray, CasesWithoutDataAreBoundedForTheWholeStream)
{
    constexpr int32_t kMost = vl_CFormulaCaseData::kMaxUnstoredCases;
    // Follows the bound, but the second row's message spells its figures out, so a new bound needs
    // new text there.
    constexpr auto kHalf = static_cast<int32_t>(vl_CHomoCaseData::kMaxCasesWithoutData / 2);
    struct SRow {
        const char* name;
        qel_Bytes bytes;
        const char* message;
    };
    // In the second row, column a brings 2097152 cases without data. Padding b and c to that
    // length takes 2 * 2097152 = 4194304 more, the "here" of the message, and 6291456 in total.
    // Neither part passes the bound by itself, only their sum does.
    const SRow rows[] = {
        // The first column already passes the bound; the attribute list reports its own
        // failure.
        {"three formula columns of 16777216 cases",
         CaseArray({FormulaAttribute('a', kMost), FormulaAttribute('b', kMost), FormulaAttribute('c', kMost)}, kMost),
         "Error reading attribute list!"},
        {"a formula column of 2097152 cases and two empty ones to pad",
         CaseArray({FormulaAttribute('a', kHalf), FormulaAttribute('b', 0), FormulaAttribute('c', 0)}, kHalf),
         "Homogeneous case array: 6291456 cases without stored values in the stream (4194304 here), more than the "
         "4194304 allowed"},
    };
    // The fuzz corpus keeps the first input (after the byte that picks the case array).
    const std::string kept = "/case_nodes/case_array_formula_columns_without_values.bin";
    std::ifstream file(std::string(QUARLO_FUZZ_CORPUS_DIR) + kept, std::ios::binary);
    // Reads raw bytes, whitespace included. A file that cannot be opened gives an empty vector,
    // which the assertion catches before begin() + 1 is formed.
    const qel_Bytes corpus(std::istreambuf_iterator<char>(file), {});
    ASSERT_FALSE(corpus.empty());
    // Ties the corpus file to the builders above: a change to their bytes or to kMost means the
    // file has to be written again.
    EXPECT_EQ(qel_Bytes(corpus.begin() + 1, corpus.end()), rows[0].bytes);

    // The bytes name their attribute and column classes by id only, so the classes are registered
    // before the reader has to create objects from those ids.
    vl_RegisterEngineClasses();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CHomoCaseArray array;
        try {
            qel_ReadObject(array, row.bytes);
            ADD_FAILURE() << "no exception";
        } catch (const qel_XFormatError& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
        // Checked after either outcome, since ADD_FAILURE does not end the test: the refused read
        // must leave nothing behind.
        EXPECT_EQ(array.GetAttributeCount(), 0);
        EXPECT_EQ(array.GetCaseCount(), 0);
    }

    // The same shapes within the bound read, padding included, and each outermost read
    // counts for itself.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        vl_CHomoCaseArray array;
        // a has its 5 cases, b grows from 3 to 5 and c from 0 to 5, which makes 15 cases without
        // data, far below the bound.
        qel_ReadObject(array,
                       CaseArray({FormulaAttribute('a', 5), FormulaAttribute('b', 3), FormulaAttribute('c', 0)}, 5));
        EXPECT_EQ(array.GetCaseCount(), 5);
        vl_CAttributeReference c;
        ASSERT_TRUE(array.FindAttribute("c", c, false));
        EXPECT_EQ(c.GetAttribute()->AsCaseAttribute()->GetCaseCount(), 5);
    }
}
