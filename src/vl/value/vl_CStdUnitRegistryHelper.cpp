#include "vl_CStdUnitRegistryHelper.h"

#include "qel_UNumberText.h"
#include "qel_UTextEncoding.h"
#include "qel_UUtf8.h"
#include "qel_UXmlReader.h"

#include <cmath>
#include <fstream>
#include <locale>
#include <optional>
#include <system_error>

using namespace qel_UXmlReader;

namespace {

using UnitProduct = vl_CUnitRegistry::UnitProduct;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Text of the file is UTF-8; a field that is not is taken as Windows-1252, as all text
// that comes in is.
qel_CString FieldText(std::string_view content, std::string_view name)
{
    qel_CString text(Trim(XmlExtractElementText(content, name)));
    if (!qel_UTextEncoding::IsValidUTF8(text))
        qel_UTextEncoding::EncodingToUTF8(text, qel_UTextEncoding::ETextEncoding::kWindowsLatin1);
    return text;
}

// A number of the file, written with "." whatever the user's locale: the whole text must
// be the number. Empty text gives fallback; text that is not a number gives nothing.
std::optional<double> FileNumber(std::string_view text, double fallback)
{
    text = Trim(text);
    if (text.empty())
        return fallback;
    size_t position = 0;
    double value = 0;
    if (!qel_UNumberText::ParseRealInLocale(text, position, value, std::locale::classic()) ||
        position != text.size())
        return std::nullopt;
    return value;
}

// One "unit" element; nothing when one of its numbers is not a number.
void DefineUnit(vl_CUnitRegistry registry, std::string_view tag, std::string_view content)
{
    vl_SUnitRecord record;
    record.identifier = XmlGetAttribute(tag, "id");
    record.symbol = FieldText(content, "symbol");
    record.singular = FieldText(content, "singular");
    record.plural = FieldText(content, "plural");
    record.flags = vl_SUnitRecord::kStandardUnit;

    std::optional<double> factor = FileNumber(FieldText(content, "factor"), 1);
    const std::optional<double> divisor = FileNumber(FieldText(content, "divisor"), 1);
    const std::optional<double> offset = FileNumber(FieldText(content, "offset"), 0);
    if (!factor || !divisor || !offset)
        return;
    *factor /= *divisor;
    if (*factor == 0 || !std::isfinite(*factor) || !std::isfinite(*offset))
        return;

    UnitProduct bases;
    size_t position = 0;
    std::string baseTag;
    while (position < content.size()) {
        const std::string identifier = XmlExtractElement(content, "base", baseTag, &position);
        if (baseTag.empty())
            break;
        const std::optional<double> power = FileNumber(XmlGetAttribute(baseTag, "power"), 1);
        if (!power || !std::isfinite(*power))
            return;
        const uint16_t base = registry.LookUpUnitID(identifier);
        if (base != 0 && *power != 0)
            bases[base] = *power;
    }

    double g = 1;
    record.base = registry.FindUnitForProduct(bases, g);
    record.factor = *factor * g;
    record.offset = *offset;
    const uint16_t id = registry.AddUnit(record);
    if (id == 0)
        return;

    position = 0;
    std::string aliasTag;
    while (position < content.size()) {
        const std::string alias = XmlExtractElement(content, "alias", aliasTag, &position);
        if (aliasTag.empty())
            break;
        registry.AddUnitNames(id, FieldText(alias, "singular"), FieldText(alias, "plural"));
    }
}

// --- Unit text

// What a unit expression may begin with: a letter (of the Latin, Greek or Cyrillic
// scripts), "(" or the degree sign.
bool BeginsUnitText(std::string_view text)
{
    size_t position = 0;
    const char32_t c = qel_UUtf8::DecodeNext(text, position);
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'(' || c == U'°' || c == U'µ')
        return true;
    if (c >= 0xC0 && c <= 0x24F)
        return c != 0xD7 && c != 0xF7; // × and ÷ are no letters
    return (c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x4FF);
}

bool IsNameByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || u >= 0x80;
}

bool IsNameStart(char c) { return IsNameByte(c) && !(c >= '0' && c <= '9'); }

// Bytes unit text may hold at all; any other is refused before reading.
bool IsUnitTextByte(char c)
{
    return IsNameByte(c) || c == ' ' || c == '.' || c == ',' || c == '*' || c == '/' || c == '^' || c == '(' ||
           c == ')' || c == '+' || c == '-';
}

// A value with its unit as a product of units, while an expression is read.
struct SQuantity {
    double value = 1;
    UnitProduct product;
};

void Accumulate(UnitProduct& into, const UnitProduct& from, double times)
{
    for (const auto& [unit, power] : from)
        into[unit] += power * times;
    std::erase_if(into, [](const auto& item) { return item.second == 0; });
}

// A recursive-descent reader of unit expressions:
//   expression := power { ("*" | "/") power }    (" / " with blanks: over all that follows)
//   power      := primary [ "^" [ "+" | "-" ] primary ]     (the exponent has no unit)
//   primary    := name | number | "(" expression ")"
// Names are looked up as symbols and names of the registry; nothing else is resolved.
class CUnitTextReader {
public:
    CUnitTextReader(vl_CUnitRegistry registry, std::string_view text) : mRegistry(registry), mText(text) {}

    bool Read(SQuantity& out)
    {
        if (!ReadExpression(out))
            return false;
        SkipBlanks();
        return mPosition == mText.size();
    }

private:
    void SkipBlanks()
    {
        while (mPosition < mText.size() && mText[mPosition] == ' ')
            ++mPosition;
    }

    // Takes c after any blanks; without it, leaves the blanks unread (a blank before "/"
    // matters).
    bool Accept(char c)
    {
        const size_t start = mPosition;
        SkipBlanks();
        if (mPosition < mText.size() && mText[mPosition] == c) {
            ++mPosition;
            return true;
        }
        mPosition = start;
        return false;
    }

    bool ReadExpression(SQuantity& out)
    {
        if (!ReadPower(out))
            return false;
        for (;;) {
            const size_t before = mPosition;
            SkipBlanks();
            const bool blankBefore = mPosition > before;
            const bool times = Accept('*');
            if (!times && !Accept('/'))
                return true;
            // The symbols of products put the whole denominator after a "/" set off by
            // blanks ("m / kg s"): such a "/" divides by all that follows.
            const bool divideByRest = !times && blankBefore && mPosition < mText.size() && mText[mPosition] == ' ';
            SQuantity next;
            if (divideByRest) {
                if (++mDepth > vl_CStdUnitRegistryHelper::kMaxNesting || !ReadExpression(next))
                    return false;
                --mDepth;
            } else if (!ReadPower(next)) {
                return false;
            }
            out.value = times ? out.value * next.value : out.value / next.value;
            Accumulate(out.product, next.product, times ? 1 : -1);
        }
    }

    bool ReadPower(SQuantity& out)
    {
        if (!ReadPrimary(out))
            return false;
        if (!Accept('^'))
            return true;
        double sign = 1;
        if (Accept('-'))
            sign = -1;
        else
            Accept('+');
        SQuantity exponent;
        if (!ReadPrimary(exponent) || !exponent.product.empty())
            return false;
        const double power = sign * exponent.value;
        if (!std::isfinite(power))
            return false;
        out.value = std::pow(out.value, power);
        UnitProduct powered;
        Accumulate(powered, out.product, power);
        out.product = std::move(powered);
        return true;
    }

    bool ReadPrimary(SQuantity& out)
    {
        SkipBlanks();
        if (mPosition >= mText.size())
            return false;
        const char c = mText[mPosition];
        if (c == '(') {
            if (++mDepth > vl_CStdUnitRegistryHelper::kMaxNesting)
                return false;
            ++mPosition;
            if (!ReadExpression(out) || !Accept(')'))
                return false;
            --mDepth;
            return true;
        }
        if ((c >= '0' && c <= '9') || c == '.') {
            out.product.clear();
            return qel_UNumberText::ParseRealAt(mText, mPosition, out.value);
        }
        if (!IsNameStart(c))
            return false;
        const size_t begin = mPosition;
        while (mPosition < mText.size() && IsNameByte(mText[mPosition]))
            ++mPosition;
        uint16_t unit = 0;
        if (!mRegistry.LookUpSimpleUnitName(mText.substr(begin, mPosition - begin), out.value, unit))
            return false;
        out.product = mRegistry.GetDimensions(unit);
        return true;
    }

    vl_CUnitRegistry mRegistry;
    std::string_view mText;
    size_t mPosition = 0;
    int mDepth = 0;
};

} // namespace

vl_CStdUnitRegistryHelper::vl_CStdUnitRegistryHelper(std::filesystem::path unitsFile)
    : mUnitsFile(std::move(unitsFile))
{
}

std::filesystem::path vl_CStdUnitRegistryHelper::StandardUnitsFile(const std::filesystem::path& dataFolder)
{
    return dataFolder / "Helpers" / "Units.xml";
}

void vl_CStdUnitRegistryHelper::RegistryCreated(vl_CUnitRegistry registry)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(mUnitsFile, error);
    if (error || size > kMaxFileSize)
        return;
    std::ifstream stream(mUnitsFile, std::ios::binary);
    if (stream)
        LoadUnits(registry, stream);
}

void vl_CStdUnitRegistryHelper::LoadUnits(vl_CUnitRegistry registry, std::istream& stream)
{
    std::string tag;
    std::string content;
    while (stream) {
        // An empty-element tag leaves the content as it was: clear it, or the unit would
        // take the fields of the one before it.
        content.clear();
        if (XmlReadElement(stream, "unit", tag, content) == kNoTag)
            break;
        size_t nameBegin = 0;
        size_t nameEnd = 0;
        XmlClassifyTag(tag, nameBegin, nameEnd);
        if (!Trim(std::string_view(tag).substr(nameEnd)).empty())
            DefineUnit(registry, tag, content);
    }
}

bool vl_CStdUnitRegistryHelper::ParseUnitText(vl_CUnitRegistry registry, std::string_view text, double& value,
                                              uint16_t& unit)
{
    if (text.empty() || !BeginsUnitText(text))
        return false;
    for (char c : text) {
        if (!IsUnitTextByte(c))
            return false;
    }
    SQuantity quantity;
    CUnitTextReader reader(registry, text);
    if (reader.Read(quantity)) {
        double factor = 1;
        const uint16_t found = registry.FindUnitForProduct(quantity.product, factor);
        const double result = quantity.value * factor;
        if (found != 0 && std::isfinite(result)) {
            value = result;
            unit = found;
            return true;
        }
    }
    value = 1;
    unit = 0;
    return false;
}
