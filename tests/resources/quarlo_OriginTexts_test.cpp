#include "quarlo_Resources.h"

#include "qel_CResourceFile.h"
#include "qel_UStringLists.h"

#include <gtest/gtest.h>

// String list 580: the texts of collection origins; item 7 names the regenerate command of
// collections with formulas.
TEST(QuarloResources, OriginTexts)
{
    const qel_CResourceFile* previous = qel_CResourceFile::Install(nullptr);
    quarlo_RegisterResources();
    EXPECT_EQ(qel_CStringListItem(580, 7).GetString(), "Rerandomize");
    qel_CResourceFile::Install(previous);
}
