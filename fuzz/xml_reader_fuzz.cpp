// Fuzz target: the small XML reader over arbitrary bytes, as a stream and as a string.
#include "qel_UXmlReader.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

using namespace qel_UXmlReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view xml(reinterpret_cast<const char*>(data), size);

    // The record loop of the program's readers: every "unit" element with its fields.
    std::istringstream in{std::string(xml)};
    std::string tag, content;
    while (XmlReadElement(in, "unit", tag, content) != kNoTag) {
        XmlGetAttribute(tag, "id");
        size_t position = 0;
        while (position < content.size()) {
            const size_t before = position;
            XmlExtractElement(content, "base", tag, &position);
            if (position <= before)
                __builtin_trap(); // the position must always move on
        }
        XmlExtractElementText(content, "symbol");
    }

    // Piece by piece, with classification of every tag.
    std::istringstream pieces{std::string(xml)};
    std::string text;
    while (!pieces.fail()) {
        XmlReadMarkup(pieces, text, tag);
        size_t begin = 0;
        size_t end = 0;
        XmlClassifyTag(tag, begin, end);
        if (begin > end || end > tag.size())
            __builtin_trap();
        XmlGetAttribute(tag, "k");
    }
    XmlGetElementAttribute(xml, "a", "k");
    return 0;
}
