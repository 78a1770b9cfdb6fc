/*
 * Answers locale questions by asking Qt and reducing the results to single characters, a
 * digit-group string, or -1, 0 and 1. Two collators are set up at construction and differ only in
 * case sensitivity. Compare and the sort keys pick between them by the same flag, so both give the
 * same order. Case mapping works on whole runs of readable UTF-8 and copies the other bytes
 * through.
 */
#include "qel_qt_CLocaleService.h"

#include <QStringList>

#include "qel_UUtf8.h"

#include <QChar>
#include <QString>

namespace {

// The one character a locale text holds, or 0 when it holds none or several.
char32_t SingleCharacter(const QString& text)
{
    // Counted in code points, so a character outside the basic plane counts as one although
    // QString stores it as two units.
    const QList<uint> codes = text.toUcs4();
    return codes.size() == 1 ? static_cast<char32_t>(codes.front()) : 0;
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Maps the well-formed runs of text with map and keeps ill-formed bytes as they are, so a
// case change never alters bytes it cannot read.
template <typename Map>
void MapWellFormedRuns(std::string& text, Map map)
{
    std::string result;
    result.reserve(text.size());
    size_t runStart = 0;
    const auto flushRun = [&](size_t end) {
        if (end > runStart) {
            // A run is mapped as a whole because a mapping may depend on neighbours or change the
            // length, as when ß becomes SS.
            const QByteArray mapped = map(FromUtf8(std::string_view(text).substr(runStart, end - runStart))).toUtf8();
            result.append(mapped.constData(), static_cast<size_t>(mapped.size()));
        }
    };
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        // DecodeNext moves pos forward; the loop has no other step.
        const char32_t c = qel_UUtf8::DecodeNext(text, pos);
        // A genuine U+FFFD takes three bytes in UTF-8, so a length of one marks an ill-formed
        // byte. For "a", 0xFF, "b" in upper case, "A" is flushed, 0xFF copied, and "B" comes from
        // the flush after the loop.
        if (c == qel_UUtf8::kReplacementChar && pos - start == 1) {
            flushRun(start);
            result.push_back(text[start]);
            runStart = pos;
        }
    }
    flushRun(text.size());
    text.swap(result);
}

} // namespace

qel_qt_CLocaleService::qel_qt_CLocaleService(const QLocale& locale)
    : mLocale(locale), mCaseSensitive(locale), mCaseInsensitive(locale)
{
    mCaseSensitive.setCaseSensitivity(Qt::CaseSensitive);
    mCaseInsensitive.setCaseSensitivity(Qt::CaseInsensitive);
}

char32_t qel_qt_CLocaleService::GetDecimalPoint() const
{
    return SingleCharacter(mLocale.decimalPoint());
}

char32_t qel_qt_CLocaleService::GetThousandsSeparator() const
{
    return SingleCharacter(mLocale.groupSeparator());
}

std::string qel_qt_CLocaleService::GetDigitGrouping() const
{
    QLocale locale = mLocale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString separator = locale.groupSeparator();
    if (separator.isEmpty())
        return "0";
    // Thirteen digits show a first group and at least two more of every usual size.
    const QStringList parts = locale.toString(Q_INT64_C(1234567890123)).split(separator);
    if (parts.size() < 2)
        return "0";
    // Groups count from the right. 1,234,567,890,123 gives 3 and 3, hence "3;0";
    // 12,34,56,78,90,123 gives 3 and 2, hence "3;2;0".
    const qsizetype first = parts.back().size();
    qsizetype next = first;
    if (parts.size() >= 3)
        next = parts[parts.size() - 2].size();
    // Each size has to be a single nonzero digit in the result.
    if (first < 1 || first > 9 || next < 1 || next > 9)
        return "0";
    if (next == first)
        return std::to_string(first) + ";0";
    return std::to_string(first) + ";" + std::to_string(next) + ";0";
}

int32_t qel_qt_CLocaleService::Compare(std::string_view a, std::string_view b, bool ignoreCase) const
{
    const QCollator& collator = ignoreCase ? mCaseInsensitive : mCaseSensitive;
    const int result = collator.compare(FromUtf8(a), FromUtf8(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

namespace {

// Holds one key per text in the order given, so the indices of Compare are positions in that list.
// The texts need to live only until construction ends.
class CSortKeys : public qel_MLocaleService::MCollationKeys {
public:
    CSortKeys(const QCollator& collator, const std::vector<std::string_view>& texts)
    {
        mKeys.reserve(texts.size());
        for (const std::string_view text : texts)
            mKeys.push_back(collator.sortKey(FromUtf8(text)));
    }
    int32_t Compare(size_t i, size_t j) const override
    {
        const int result = mKeys[i].compare(mKeys[j]);
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    }

private:
    std::vector<QCollatorSortKey> mKeys;
};

} // namespace

std::unique_ptr<qel_MLocaleService::MCollationKeys>
qel_qt_CLocaleService::MakeCollationKeys(const std::vector<std::string_view>& texts, bool ignoreCase) const
{
    return std::make_unique<CSortKeys>(ignoreCase ? mCaseInsensitive : mCaseSensitive, texts);
}

void qel_qt_CLocaleService::ToLower(std::string& text) const
{
    MapWellFormedRuns(text, [this](const QString& run) { return mLocale.toLower(run); });
}

void qel_qt_CLocaleService::ToUpper(std::string& text) const
{
    MapWellFormedRuns(text, [this](const QString& run) { return mLocale.toUpper(run); });
}

char32_t qel_qt_CLocaleService::FoldCase(char32_t c) const
{
    // Folds one code point to one without asking mLocale, so ß stays ß.
    return static_cast<char32_t>(QChar::toCaseFolded(static_cast<char32_t>(c)));
}
