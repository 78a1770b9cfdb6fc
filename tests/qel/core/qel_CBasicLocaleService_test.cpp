#include "qel_CBasicLocaleService.h"

#include <gtest/gtest.h>

#include <string>

// The built-in case table: ASCII, each Latin-1 boundary, the paired blocks of Latin
// Extended-A and B (even and odd capitals), the three-form letters, Greek and Cyrillic,
// the irregular letters, and characters without case.
TEST(QelBasicLocaleService, CaseTableMapsOneCharacterToOne)
{
    struct SRow {
        const char* name;
        char32_t upper;
        char32_t lower;
    };
    const SRow rows[] = {
        {"ASCII", U'A', U'a'},
        {"ASCII last", U'Z', U'z'},
        {"A grave", 0x00C0, 0x00E0},
        {"O diaeresis", 0x00D6, 0x00F6},
        {"O stroke", 0x00D8, 0x00F8},
        {"thorn", 0x00DE, 0x00FE},
        {"A macron (even capital)", 0x0100, 0x0101},
        {"L acute (odd capital)", 0x0139, 0x013A},
        {"Z caron", 0x017D, 0x017E},
        {"O with ogonek, Latin Extended-B", 0x01EA, 0x01EB},
        {"Y diaeresis", 0x0178, 0x00FF},
        {"Greek sigma", 0x03A3, 0x03C3},
        {"Greek alpha with tonos", 0x0386, 0x03AC},
        {"Greek upsilon with tonos", 0x038E, 0x03CD},
        {"Cyrillic ya", 0x042F, 0x044F},
        {"Cyrillic io", 0x0401, 0x0451},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(qel_CBasicLocaleService::LowerChar(row.upper), row.lower);
        EXPECT_EQ(qel_CBasicLocaleService::UpperChar(row.lower), row.upper);
        EXPECT_EQ(qel_CBasicLocaleService::LowerChar(row.lower), row.lower);
        EXPECT_EQ(qel_CBasicLocaleService::UpperChar(row.upper), row.upper);
    }
    // Characters without a case of their own, and letters whose mapping is not a pair.
    for (const char32_t c : {char32_t(U'1'), char32_t(0x00D7), char32_t(0x00F7), char32_t(0x00DF),
                             char32_t(0x20AC), char32_t(0x4E2D)}) {
        EXPECT_EQ(qel_CBasicLocaleService::LowerChar(c), c) << std::hex << static_cast<uint32_t>(c);
        EXPECT_EQ(qel_CBasicLocaleService::UpperChar(c), c) << std::hex << static_cast<uint32_t>(c);
    }
    EXPECT_EQ(qel_CBasicLocaleService::UpperChar(0x03C2), char32_t(0x03A3)); // final sigma
    EXPECT_EQ(qel_CBasicLocaleService::UpperChar(0x0131), U'I');             // dotless i
    EXPECT_EQ(qel_CBasicLocaleService::LowerChar(0x0130), U'i');             // I with dot
    EXPECT_EQ(qel_CBasicLocaleService::LowerChar(0x01C5), char32_t(0x01C6)); // Dz caron
    EXPECT_EQ(qel_CBasicLocaleService::UpperChar(0x01C5), char32_t(0x01C4));
}

TEST(QelBasicLocaleService, TextMappingAndComparison)
{
    const qel_CBasicLocaleService service;
    std::string text = "\xC3\x89t\xC3\xA9 \xFF \xCE\xA3";
    service.ToLower(text);
    EXPECT_EQ(text, "\xC3\xA9t\xC3\xA9 \xFF \xCF\x83");
    service.ToUpper(text);
    EXPECT_EQ(text, "\xC3\x89T\xC3\x89 \xFF \xCE\xA3");

    EXPECT_EQ(service.Compare("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", true), 0);
    EXPECT_EQ(service.Compare("\xCF\x82", "\xCE\xA3", true), 0); // final sigma folds to sigma
    EXPECT_EQ(service.Compare("abc", "ABC", false), 1);
    EXPECT_EQ(service.Compare("ab", "abc", true), -1);
    EXPECT_EQ(service.Compare("abc", "ab", true), 1);
    EXPECT_EQ(service.Compare("", "", true), 0);
    // An ill-formed byte compares as U+FFFD, after every letter of the table.
    EXPECT_EQ(service.Compare("\xFF", "\xEF\xBF\xBD", true), 0);
    EXPECT_EQ(service.Compare("z", "\xFF", true), -1);
}
