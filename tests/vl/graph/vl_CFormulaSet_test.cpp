/*
 * Checks how a formula set keeps formulas under keys, and how the pairs inside it are stored. Sets
 * are written and compared with bytes spelled out in hex, and such bytes are read into another
 * set, in two tests once for every read variant. The fixture's namespace source counts its calls,
 * which shows when a formula or a working copy is made. Malformed counts must end in a format
 * error with an exact message.
 */
#include "vl_CFormulaSet.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CFormula.h"
#include "vl_CFormulaPair.h"
#include "vl_CFunctionNamespace.h"
#include "vl_MNamespaceSource.h"
#include "vl_UEngineRegistration.h"
#include "vl_UGraphClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A plot's stand-in: counts the namespaces it makes.
class CNamespaces : public vl_MNamespaceSource {
public:
    std::unique_ptr<vl_CNamespace> MakeNamespace() override
    {
        ++made;
        return std::make_unique<vl_CFunctionNamespace>(nullptr, nullptr, nullptr);
    }
    int made = 0;
};

std::unique_ptr<vl_CFormula> Formula(const char* text)
{
    // The namespace is made here directly, so a formula from this helper leaves the owner's count
    // untouched.
    auto formula = std::make_unique<vl_CFormula>(std::make_unique<vl_CFunctionNamespace>(nullptr, nullptr, nullptr));
    formula->SetText(text);
    return formula;
}

// A pair without a formula, as a whole object.
const char* const kEmptyPair = "0000 0001 'FmPr' 0001  00";

class VlFormulaSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterGraphClasses();
    }
    CNamespaces owner;
};

TEST_F(VlFormulaSet, BarChartKeyTravelsAsPlottedValueWithARename)
{
    vl_CFormulaSet set(&owner);
    set.SetFormula(kFormulaKeyBarChart, nullptr);
    // The length covers all that follows it: 4 bytes of count, 4 of key, 11 of empty pair and 9 of
    // rename (a count byte and two keys), together 28 or 001C.
    const qel_Bytes expected = qel_HexBytes(std::string("0000 0001 'FmSt' 001C"
                                                        "00000001 'pval'") + kEmptyPair +
                                            "01 'pval' 'bcfn'"); // one rename
    EXPECT_EQ(qel_WrittenBytes(set), expected);

    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CFormulaSet read(&owner);
        // Another key is filled first: a read that only added to the set would leave it there and
        // bring the count to 2.
        read.SetFormula(kFormulaKeyPlottedFunction, Formula("1"));
        qel_ReadObject(read, expected, variant);
        EXPECT_TRUE(read.HasKey(kFormulaKeyBarChart));
        EXPECT_FALSE(read.HasKey(kFormulaKeyPlottedValue));
        EXPECT_FALSE(read.HasKey(kFormulaKeyPlottedFunction)) << "reading replaces the set";
        EXPECT_EQ(read.GetCount(), 1);
    }
}

TEST_F(VlFormulaSet, PlainKeysWriteNoRename)
{
    vl_CFormulaSet set(&owner);
    set.SetFormula(kFormulaKeyPlottedValue, nullptr);
    EXPECT_EQ(qel_WrittenBytes(set),
              qel_HexBytes(std::string("0000 0001 'FmSt' 0014 00000001 'pval'") + kEmptyPair + "00"));

    // An older reader's file without the rename table: the key stays as stored.
    vl_CFormulaSet read(&owner);
    // 0013 is one less than the 0014 above because the rename count byte is absent, and the read
    // must accept the layer ending there.
    qel_ReadObject(read, qel_HexBytes(std::string("0000 0001 'FmSt' 0013 00000001 'pval'") + kEmptyPair));
    EXPECT_TRUE(read.HasKey(kFormulaKeyPlottedValue));
}

TEST_F(VlFormulaSet, FormulasRoundTripByText)
{
    vl_CFormulaSet set(&owner);
    set.SetFormula(kFormulaKeyPlottedFunction, Formula("2"));
    // The inner pair takes 10 bytes up to its length and 7 after it, so the set's own length is 4
    // + 4 + 17 + 1 = 26, or 001A.
    const qel_Bytes bytes = qel_WrittenBytes(set);
    EXPECT_EQ(bytes, qel_HexBytes("0000 0001 'FmSt' 001A 00000001 'pfun'"
                                  "0000 0001 'FmPr' 0007  01 00000000 01 32" // formula: tag 0, text "2"
                                  "00"));
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CFormulaSet read(&owner);
        qel_ReadObject(read, bytes, variant);
        ASSERT_NE(read.GetFormula(kFormulaKeyPlottedFunction), nullptr);
        EXPECT_EQ(read.GetFormula(kFormulaKeyPlottedFunction)->GetText(), "2");
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
}

TEST_F(VlFormulaSet, RejectsCountsBeyondTheBytes)
{
    struct SRow {
        const char* name;
        const char* bytes;
        const char* message;
    };
    // In the first two rows a single byte follows the formula count. In the last there are no
    // formulas, and FE 0100 is taken as a rename count of 256 with nothing after it.
    const SRow rows[] = {
        {"negative count", "0000 0001 'FmSt' 0005 FFFFFFFF 00",
         "vl_CFormulaSet: formula count -1 is negative or exceeds the bytes left"},
        {"count past the end", "0000 0001 'FmSt' 0005 00000100 00",
         "vl_CFormulaSet: formula count 256 is negative or exceeds the bytes left"},
        {"renames past the end", "0000 0001 'FmSt' 0007 00000000 FE 0100",
         "vl_CFormulaSet: rename count 256 exceeds the bytes left"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CFormulaSet read(&owner);
        QEL_EXPECT_THROW_MSG(qel_ReadObject(read, qel_HexBytes(row.bytes)), qel_XFormatError, row.message);
    }
}

TEST_F(VlFormulaSet, FormulasAndWorkingCopiesComeFromTheOwner)
{
    vl_CFormulaSet set(&owner);
    // With false nothing is created: the result is null, and a key without a formula counts as
    // empty.
    EXPECT_EQ(set.GetOrCreateFormula(kFormulaKeyPlottedValue, false), nullptr);
    EXPECT_TRUE(set.IsFormulaEmpty(kFormulaKeyPlottedValue));
    vl_CFormula* formula = set.GetOrCreateFormula(kFormulaKeyPlottedValue, true);
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(owner.made, 1);
    EXPECT_TRUE(set.IsFormulaEmpty(kFormulaKeyPlottedValue));
    formula->SetText("7");
    EXPECT_FALSE(set.IsFormulaEmpty(kFormulaKeyPlottedValue));

    // The formula exists by now, so its copy is made although the flag is false, with a second
    // namespace from the owner.
    vl_CFormula* copy = set.GetOrCreateWorkingCopy(kFormulaKeyPlottedValue, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, formula);
    EXPECT_EQ(copy->GetText(), "7");
    EXPECT_EQ(owner.made, 2);
    EXPECT_EQ(set.GetOrCreateWorkingCopy(kFormulaKeyPlottedValue, false), copy) << "made once";
    set.RebindNamespacesFromOwner();
    EXPECT_EQ(owner.made, 4) << "the formula and its copy";
    set.DropWorkingCopies();
    EXPECT_NE(set.GetOrCreateWorkingCopy(kFormulaKeyPlottedValue, false), nullptr);
    set.DeleteAll();
    EXPECT_EQ(set.GetCount(), 0);
}

TEST(VlFormulaPair, EmptyByteKeepsTheFormula)
{
    vl_RegisterGraphClasses();
    vl_CFormulaPair empty;
    EXPECT_EQ(qel_WrittenBytes(empty), qel_HexBytes(kEmptyPair));
    vl_CFormulaPair pair(Formula("5"));
    // The 00 byte says that no formula follows, and the read then leaves the one already held in
    // place instead of clearing it.
    qel_ReadObject(pair, qel_HexBytes(kEmptyPair));
    ASSERT_NE(pair.GetFormula(), nullptr);
    EXPECT_EQ(pair.GetFormula()->GetText(), "5");

    // A layer cut before the formula's text keeps the formula made for it empty.
    vl_CFormulaPair cut;
    qel_ReadObject(cut, qel_HexBytes("0000 0001 'FmPr' 0001 01"));
    ASSERT_NE(cut.GetFormula(), nullptr);
    EXPECT_TRUE(cut.GetFormula()->IsEmpty());
}

} // namespace
