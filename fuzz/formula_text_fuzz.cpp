// Reads arbitrary bytes as formula text, as a document or the clipboard gives it. The
// reader must answer a tree, no tree, or its documented limit error; a tree it answers must
// keep the parent and index invariants, stay within the nesting limit, and, once written and
// read again, settle: the second writing reads back to the same tree and the same text.
#include "vl_MEFormulaText.h"
#include "vl_MENode.h"

#include "qel_Exceptions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckInvariants(const MENode* root)
{
    for (const MENode* n = root; n; n = MEPreorderNextWithin(n, root)) {
        if ((n->childCount == 0) != (n->children == nullptr))
            Fail("child array and count disagree");
        for (int32_t i = 0; i < n->childCount; ++i)
            if (n->children[i]->parent != n || n->children[i]->indexInParent != i)
                Fail("a child's parent or index is wrong");
    }
    if (MEMaxDepth(root) > kMEMaxTextDepth)
        Fail("a read tree is deeper than the limit");
}

MENode* ReadOrNull(std::string_view text)
{
    try {
        return ReadFormulaText(text);
    } catch (const qel_XFormatError&) {
        return nullptr; // the documented nesting and width limits
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MENode* first = ReadOrNull(text);
    if (!first)
        return 0;
    CheckInvariants(first);
    const std::string written = WriteFormulaText(first);
    MEFreeTree(first);

    MENode* second = ReadFormulaText(written);
    if (!second)
        Fail("the writer's text does not read");
    CheckInvariants(second);
    const std::string again = WriteFormulaText(second);
    MENode* third = ReadFormulaText(again);
    if (!third)
        Fail("the second writing does not read");
    if (WriteFormulaText(third) != again)
        Fail("the text does not settle");
    if (!METreesEqual(second, third))
        Fail("the tree does not settle");
    MEFreeTree(second);
    MEFreeTree(third);
    return 0;
}
