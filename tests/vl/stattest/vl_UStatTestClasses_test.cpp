/*
 * Registers the statistics classes, then looks up each listed four-character id in the class
 * registry and follows its parent links, comparing the ids met on the way with an expected chain.
 * The walk reads the registry as it stands, so registration has to run before the first lookup.
 */
#include "vl_UStatTestClasses.h"

#include "qel_FourCharCode.h"
#include "qel_UClassRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The class ids of the node and its parents, the node first.
std::vector<std::string> ChainOf(qel_FourCC id)
{
    // A linear search over the registered nodes; the first node with the id decides the chain.
    for (const qel_MStreamable::CClassNode* node : qel_UClassRegistry::GetRegisteredClassNodes()) {
        if (node->GetClassID() != id)
            continue;
        std::vector<std::string> chain;
        // The walk ends at a null parent or at a node with id 0, so a root without an id is left
        // out of the chain. 'TsNl' yields TsNl, STts.
        for (const qel_MStreamable::CClassNode* at = node; at != nullptr && at->GetClassID() != 0;
             at = at->GetParent())
            chain.push_back(qel_FourCharText(at->GetClassID()));
        return chain;
    }
    // An id without a node gives an empty chain. No row expects one, so an unregistered class
    // fails as a mismatch.
    return {};
}

// Every stored class stands on the layers of its bases, in the order a reader meets them.
TEST(VlUStatTestClasses, RegistersEveryClassOnItsBaseLayers)
{
    vl_RegisterStatTestClasses();
    using C = std::vector<std::string>;
    struct SRow {
        qel_FourCC id;
        C chain;
    };
    // Vector equality checks length and order as well as the ids, so an extra, dropped or swapped
    // layer fails the row.
    const SRow rows[] = {
        {qel_FourChar("TstM"), C{"TstM", "TTst", "StHy", "STts"}}, {qel_FourChar("Tcpm"), C{"Tcpm", "TTst", "StHy", "STts"}},
        {qel_FourChar("TsNl"), C{"TsNl", "STts"}},                 {qel_FourChar("EsNl"), C{"EsNl", "STts"}},
        {qel_FourChar("EstM"), C{"EstM", "StEs", "STts"}},         {qel_FourChar("EsDM"), C{"EsDM", "StEs", "STts"}},
        {qel_FourChar("LnRg"), C{"LnRg", "StEs", "STts"}},
        {qel_FourChar("EstP"), C{"EstP", "StEs", "STts"}},         {qel_FourChar("TstP"), C{"TstP", "StHy", "STts"}},
        {qel_FourChar("Es2P"), C{"Es2P", "StEs", "STts"}},         {qel_FourChar("Ts2P"), C{"Ts2P", "StHy", "STts"}},
        {qel_FourChar("Stpg"), C{"Stpg"}},
        {qel_FourChar("TsCo"), C{"TsCo", "TTst", "StHy", "STts"}},
        {qel_FourChar("TsSl"), C{"TsSl", "TTst", "StHy", "STts"}},
        {qel_FourChar("MlRg"), C{"MlRg", "STts"}},
        {qel_FourChar("SMNl"), C{"SMNl", "STts"}},
        {qel_FourChar("ANVA"), C{"ANVA", "StHy", "STts"}},
        {qel_FourChar("Tcsg"), C{"Tcsg", "Tchi", "StHy", "STts"}},
        {qel_FourChar("Tcsi"), C{"Tcsi", "Tchi", "StHy", "STts"}},
        {qel_FourChar("CSta"), C{"CSta", "MsAn"}},
        {qel_FourChar("CStm"), C{"CStm", "MTmd"}},
        {qel_FourChar("pVal"), C{"pVal", "Oper", "TxNg"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(qel_FourCharText(row.id));
        EXPECT_EQ(ChainOf(row.id), row.chain);
    }
}

} // namespace
