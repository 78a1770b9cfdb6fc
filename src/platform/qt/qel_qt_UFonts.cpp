/*
 * Loads a fixed list of font files into Qt and then gives the framework's registry the family
 * names, the bundled ones first, followed by those Qt knows that are not yet listed.
 */
#include "qel_qt_UFonts.h"

#include "qel_CFontFamilyRegistry.h"

#include <QFontDatabase>

#include <set>
#include <vector>

namespace qel_qt_UFonts {

QStringList GetBundledFontFiles()
{
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    const QString liberation = QStringLiteral("/usr/share/fonts/truetype/liberation/");
    QStringList files = {
        dejavu + QStringLiteral("DejaVuSans.ttf"),
        dejavu + QStringLiteral("DejaVuSans-Bold.ttf"),
        dejavu + QStringLiteral("DejaVuSans-Oblique.ttf"),
        dejavu + QStringLiteral("DejaVuSans-BoldOblique.ttf"),
    };
    // Three families with four faces make twelve files, sixteen with the four above.
    for (const char* family : {"LiberationSans", "LiberationSerif", "LiberationMono"}) {
        for (const char* face : {"-Regular.ttf", "-Bold.ttf", "-Italic.ttf", "-BoldItalic.ttf"}) {
            files.append(liberation + QLatin1String(family) + QLatin1String(face));
        }
    }
    return files;
}

QStringList InstallBundledFonts()
{
    // Kept between calls: a repeated call skips the files already loaded but tries the failed ones
    // again, and reports them again if they still fail.
    static std::set<QString> loaded;
    QStringList missing;
    for (const QString& file : GetBundledFontFiles()) {
        if (loaded.count(file) != 0) {
            continue;
        }
        if (QFontDatabase::addApplicationFont(file) < 0) {
            missing.append(file);
        } else {
            loaded.insert(file);
        }
    }
    std::vector<qel_CString> families = GetBundledFontFamilies();
    std::set<qel_CString> known(families.begin(), families.end());
    for (const QString& family : QFontDatabase::families()) {
        qel_CString name(family.toUtf8().toStdString());
        // The second member is true just for a name not seen before. The set stores a copy, so the
        // name can still be moved into the list.
        if (known.insert(name).second) {
            families.push_back(std::move(name));
        }
    }
    GetFontFamilyRegistry().SetInstalledFamilies(std::move(families));
    return missing;
}

} // namespace qel_qt_UFonts
