/*
 * Checks two registries: the list of class nodes, which records parent links and ids, and the
 * property archiver, which creates a property from its four-character id. The tests first walk
 * parent links from every listed node to the root, then compare particular nodes and creators with
 * expected values. The last two repeat registrations and expect the earlier state to survive. They
 * work on the shared archiver instance and node list, so a repeat that did take effect could also
 * be seen by later tests in the same process.
 */
#include "qel_UClassRegistry.h"

#include "qel_C2DLongVector.h"
#include "qel_CAppPreferences.h"
#include "qel_CDocFileHeader.h"
#include "qel_COrderedStringSet.h"
#include "qel_CPropertyList.h"
#include "qel_CStringVector.h"
#include "qel_ObjectTestSupport.h"
#include "qel_UNumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

class QelClassRegistry : public qel_CCoreClassesTest {
protected:
    // Compares addresses, so a different node carrying the same id does not count as registered.
    static bool IsRegistered(const qel_MStreamable::CClassNode& node)
    {
        const auto& nodes = qel_UClassRegistry::GetRegisteredClassNodes();
        return std::find(nodes.begin(), nodes.end(), &node) != nodes.end();
    }
};

TEST_F(QelClassRegistry, EveryChainReachesTheRootWithDistinctIds)
{
    const auto& nodes = qel_UClassRegistry::GetRegisteredClassNodes();
    ASSERT_FALSE(nodes.empty());
    for (const qel_MStreamable::CClassNode* node : nodes) {
        SCOPED_TRACE(qel_FourCharText(node->GetClassID()));
        // Starts empty for each node, since chains may share ancestors; ids must differ only
        // within one chain. From "SPrL" the walk inserts "SPrL" and "PrLs", then stops at the root
        // without inserting its id 0.
        std::set<qel_FourCC> ids;
        const qel_MStreamable::CClassNode* at = node;
        // A chain longer than the registry would have to revisit a node.
        for (size_t steps = 0; at != &qel_MStreamable::ClassNode() && steps <= nodes.size(); ++steps) {
            // Fatal, because the following lines dereference the pointer.
            ASSERT_NE(at, nullptr) << "the chain ends before the root";
            EXPECT_NE(at->GetClassID(), 0u) << "a node below the root without a class id";
            EXPECT_TRUE(ids.insert(at->GetClassID()).second) << "'" << qel_FourCharText(at->GetClassID())
                                                             << "' twice in one chain";
            at = at->GetParent();
        }
        // The loop also ends when its step limit runs out, so this tells a chain that reached the
        // root from one that cycles.
        ASSERT_EQ(at, &qel_MStreamable::ClassNode());
        EXPECT_EQ(at->GetParent(), nullptr);
        EXPECT_EQ(at->GetClassID(), 0u);
    }
}

TEST_F(QelClassRegistry, RegistersTheCoreClassesAndPropertyTypes)
{
    // The nodes, with their parents.
    struct SRow {
        // References keep the identity of the nodes, which the checks below compare by address.
        const qel_MStreamable::CClassNode& node;
        qel_FourCC id;
        const qel_MStreamable::CClassNode& parent;
    };
    const auto& root = qel_MStreamable::ClassNode();
    const SRow rows[] = {
        {qel_CProperty::ClassNode(), qel_FourChar("Prop"), root},
        {qel_CPropertyList::ClassNode(), qel_FourChar("PrLs"), root},
        {qel_CNullPropertyList::ClassNode(), qel_FourChar("NPLs"), qel_CPropertyList::ClassNode()},
        {qel_CSimplePropertyList::ClassNode(), qel_FourChar("SPrL"), qel_CPropertyList::ClassNode()},
        {qel_CStringProperty::ClassNode(), qel_FourChar("QStr"), qel_CProperty::ClassNode()},
        {qel_CRealNaNProperty::ClassNode(), qel_FourChar("RelN"), qel_CProperty::ClassNode()},
        {qel_C2DLongVector::ClassNode(), qel_FourChar("2DLV"), root},
        {qel_CStringVector::ClassNode(), qel_FourChar("StVc"), root},
        {qel_CStrmOrdStringSet::ClassNode(), qel_FourChar("SOSS"), root},
        {qel_CDocFileHeader::ClassNode(), qel_FourChar("qDFH"), root},
        {qel_CDocFileHeader::CTextEncoding::ClassNode(), qel_FourChar("TxEn"), root},
        {qel_CAppPreferences::ClassNode(), qel_FourChar("QAPr"), root},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(qel_FourCharText(row.id));
        EXPECT_TRUE(IsRegistered(row.node));
        EXPECT_EQ(row.node.GetClassID(), row.id);
        EXPECT_EQ(row.node.GetParent(), &row.parent);
    }

    // Every property type has a creator of its own class under its id.
    const auto& archiver = qel_CPropertyArchiver::Instance();
    for (const char* id : {"QStr", "BolF", "BolT", "Int0", "Int1", "Int2", "Int3", "Int4", "Int5", "Int6", "Neg1",
                           "Rel0", "RelN"}) {
        SCOPED_TRACE(id);
        const qel_FourCC code = qel_UNumberText::FourCharCodeFromText(id);
        const auto property = archiver.CreateObject(code);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->GetArchiveID(), code);
        EXPECT_EQ(property->GetClassNode().GetClassID(), code);
        EXPECT_TRUE(IsRegistered(property->GetClassNode()));
    }
    // "Prop" has a registered node, as the table above checks, but no creator: a node and a
    // creator are separate registrations.
    EXPECT_FALSE(archiver.IsRegistered(qel_FourChar("Prop")));
}

TEST_F(QelClassRegistry, SecondRegistrationKeepsTheFirstCreator)
{
    auto& archiver = qel_CPropertyArchiver::Instance();
    // The creator makes a different class from the expected one, so the type of the created object
    // shows which registration won.
    archiver.Register(qel_FourChar("BolT"),
                      [](const void*) -> std::unique_ptr<qel_CProperty> { return std::make_unique<qel_CInt5Property>(); });
    const auto property = archiver.CreateObject(qel_FourChar("BolT"));
    // A null property also fails here, since casting null gives null.
    EXPECT_NE(dynamic_cast<qel_CBoolTrueProperty*>(property.get()), nullptr);
}

TEST_F(QelClassRegistry, RegisteringAgainChangesNothing)
{
    // Taken by value: a reference to the live list would end up compared with itself.
    const auto before = qel_UClassRegistry::GetRegisteredClassNodes();
    qel_RegisterCoreClasses();
    qel_UClassRegistry::RegisterClassNode(qel_CProperty::ClassNode());
    EXPECT_EQ(qel_UClassRegistry::GetRegisteredClassNodes(), before);
}

} // namespace
