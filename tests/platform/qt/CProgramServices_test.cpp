// The program fills every service a lower layer declares: started as it starts, each
// service has its own object installed, except those whose declaration says why the program
// runs on the stand-in.
#include "CQuarloAppFixture.h"
#include "bdl_CComponentWindow.h"
#include "qel_CCursor.h"
#include "qel_CDragReference.h"
#include "qel_CEditViewHelper.h"
#include "qel_CGraphicsPort.h"
#include "qel_CIcon.h"
#include "qel_CMenu.h"
#include "qel_CPreferencesDialog.h"
#include "qel_CResourceFile.h"
#include "qel_CStatusBar.h"
#include "qel_CStdColors.h"
#include "qel_CToolTipList.h"
#include "qel_MClipboardService.h"
#include "qel_MDeliveryWatch.h"
#include "qel_MLocaleService.h"
#include "qel_MStyledTextMeasurer.h"
#include "qel_SEditViewRef.h"
#include "qel_UAlerts.h"
#include "qel_UApplicationFolders.h"
#include "qel_UClock.h"
#include "qel_UDeferredCalls.h"
#include "qel_UDeferredCommands.h"
#include "qel_UEventServices.h"
#include "qel_UHttpTransport.h"
#include "qel_UKeys.h"
#include "qel_UMFSPalette.h"
#include "qel_UMouseSource.h"
#include "qel_UPointer.h"
#include "qel_UServices.h"
#include "qel_USound.h"
#include "qel_UURLOpening.h"
#include "sy_MSurveyAccountPrompt.h"
#include "sy_USurveyTransfers.h"
#include "vl_CAbsCatPopupHandler.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseTableColHeaderView.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CComponentCoordinator.h"
#include "vl_CComponentFrame.h"
#include "vl_CFilteredFrame.h"
#include "vl_CGraphFrame.h"
#include "vl_CInspectorWindow.h"
#include "vl_CLookupFunctions.h"
#include "vl_CSimAnimController.h"
#include "vl_CTableMenuHandler.h"
#include "vl_CUnitRegistry.h"
#include "vl_MAttributeRenamePrompt.h"
#include "vl_MCollectionEditHandlers.h"
#include "vl_MCollectionExport.h"
#include "vl_MCollectionImports.h"
#include "vl_MDependencyGraph.h"
#include "vl_MDocumentIconStore.h"
#include "vl_MEAlgebraCommands.h"
#include "vl_MEClientCallbacks.h"
#include "vl_MEPrimitives.h"
#include "vl_MFormulaEditorService.h"
#include "vl_MGlobalValueScope.h"
#include "vl_MImportFileChooser.h"
#include "vl_MInspectorWindows.h"
#include "vl_MNumberFormatDialog.h"
#include "vl_MOneLineTextDialog.h"
#include "vl_MSimulationRunUI.h"
#include "vl_MWebImports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of the check. The name has to be spelled exactly as the class is in its header, because
// it is compared with the names found by DeclaredServices and with kLeftToStandIns.
struct SService {
    std::string name;
    // Whether an object of the program's is installed (the installed one stays).
    std::function<bool()> isInstalled;
};

// Builds the check for a type whose own static Install takes the new object and hands back the
// former one. The name is passed beside the type because C++ has no portable way to get it as
// text, so the two must be kept in step.
template <class TService>
SService Row(const char* name)
{
    return {name, [] {
                // Install is used here as the way to read what is installed: null goes in and the
                // former object comes out. Until the next line puts that object back the program
                // runs without it, so nothing else may happen in between. Where null came out,
                // null goes back and the state is unchanged.
                auto* installed = TService::Install(nullptr);
                TService::Install(installed);
                return installed != nullptr;
            }};
}

// The services the program leaves to their stand-ins; the declaration of each says why, in
// a comment beginning "The program installs none".
const std::set<std::string> kLeftToStandIns = {
    "MEPlatform", "qel_MClock", "qel_MDeliveryWatch", "vl_MDependencyGraph", "vl_MOneLineTextDialog",
};

// Every service the headers of the source tree declare (qel_UServices.h), by name, with
// the header that declares it.
std::map<std::string, std::filesystem::path> DeclaredServices()
{
    // The \1 demands that the parameter has the same type as the result: "static qel_MClock*
    // Install(qel_MClock* clock)" gives the name qel_MClock, while a void Install or one with two
    // different types is passed over. The declaration must start its line and reach the
    // parameter's asterisk on that same line to be found.
    const std::regex declaration(R"(^\s*(?:static\s+)?(?:const\s+)?(\w+)\s*\*\s*Install\s*\(\s*(?:const\s+)?\1\s*\*)");
    std::map<std::string, std::filesystem::path> services;
    // A missing source folder makes the iterator throw, so the test fails instead of finding no
    // services.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QUARLO_SOURCE_DIR)) {
        if (entry.path().extension() != ".h")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        // The match points into the line just read, so the name is copied out of it before the
        // next getline overwrites the text. If a name turns up again, emplace keeps the header
        // found first.
        std::smatch match;
        while (std::getline(in, line))
            if (line.find("Install(") != std::string::npos && std::regex_search(line, match, declaration))
                services.emplace(match[1].str(), entry.path());
    }
    return services;
}

std::string Text(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

class CProgramServices : public CQuarloAppFixture {};

// Compares three lists with one another: the rows below, the names in kLeftToStandIns and the
// declarations found in the headers. A new service therefore needs a row here, and also an entry
// in kLeftToStandIns with the comment in its header if the program installs none.
TEST_F(CProgramServices, StartedProgramInstallsEveryDeclaredService)
{
    // The fixture records alerts in place of the program's presenter; the program's goes
    // back for the check.
    const qel_StInstalled<qel_MAlertPresenter> programAlerts(mAppPresenter);
    // The rows are written by hand because Row needs the types at compile time, while the header
    // scan yields only names. Building the list installs nothing; each check runs when its
    // isInstalled is called.
    const std::vector<SService> services = {
        Row<MEClientCallbacks>("MEClientCallbacks"),
        Row<MEPlatform>("MEPlatform"),
        Row<MEPortFactory>("MEPortFactory"),
        Row<MEAlgebraCommands>("MEAlgebraCommands"),
        Row<bdl_MComponentWindowFactory>("bdl_MComponentWindowFactory"),
        Row<qel_CResourceFile>("qel_CResourceFile"),
        Row<qel_CStatusBar>("qel_CStatusBar"),
        Row<qel_MAlertParentSource>("qel_MAlertParentSource"),
        Row<qel_MAlertPresenter>("qel_MAlertPresenter"),
        Row<qel_MApplicationFolderSource>("qel_MApplicationFolderSource"),
        Row<qel_MClipboardService>("qel_MClipboardService"),
        Row<qel_MClock>("qel_MClock"),
        Row<qel_MCursorServices>("qel_MCursorServices"),
        Row<qel_MDeferredCallWaker>("qel_MDeferredCallWaker"),
        Row<qel_MDeliveryWatch>("qel_MDeliveryWatch"),
        Row<qel_MDragTracker>("qel_MDragTracker"),
        Row<qel_MEditHelperFactory>("qel_MEditHelperFactory"),
        Row<qel_MEventServices>("qel_MEventServices"),
        Row<qel_MFrameReferences>("qel_MFrameReferences"),
        Row<qel_MHiliteColorSource>("qel_MHiliteColorSource"),
        Row<qel_MIconSource>("qel_MIconSource"),
        Row<qel_MKeyboardState>("qel_MKeyboardState"),
        Row<qel_MLocaleService>("qel_MLocaleService"),
        Row<qel_MMouseSource>("qel_MMouseSource"),
        Row<qel_MPointerService>("qel_MPointerService"),
        Row<qel_MPopupMenuService>("qel_MPopupMenuService"),
        Row<qel_MPortFactory>("qel_MPortFactory"),
        Row<qel_MPostedCommandTarget>("qel_MPostedCommandTarget"),
        Row<qel_MPreferencesDialogPresenter>("qel_MPreferencesDialogPresenter"),
        Row<qel_MSoundService>("qel_MSoundService"),
        Row<qel_MStyledTextMeasurer>("qel_MStyledTextMeasurer"),
        Row<qel_MTextPaletteOwner>("qel_MTextPaletteOwner"),
        Row<qel_MToolTipService>("qel_MToolTipService"),
        Row<qel_MURLOpener>("qel_MURLOpener"),
        Row<sy_MSurveyAccountPrompt>("sy_MSurveyAccountPrompt"),
        Row<sy_MSurveyTransfers>("sy_MSurveyTransfers"),
        Row<vl_CUnitRegistryHelper>("vl_CUnitRegistryHelper"),
        Row<vl_MAnimationPacer>("vl_MAnimationPacer"),
        Row<vl_MAttributeRenamePrompt>("vl_MAttributeRenamePrompt"),
        Row<vl_MAxisLinksMaker>("vl_MAxisLinksMaker"),
        Row<vl_MCancelRequestCheck>("vl_MCancelRequestCheck"),
        Row<vl_MCategorySetDialog>("vl_MCategorySetDialog"),
        Row<vl_MCollectionEditHandlers>("vl_MCollectionEditHandlers"),
        Row<vl_MCollectionExport>("vl_MCollectionExport"),
        Row<vl_MCollectionImports>("vl_MCollectionImports"),
        Row<vl_MDependencyGraph>("vl_MDependencyGraph"),
        Row<vl_MDocumentIconStore>("vl_MDocumentIconStore"),
        Row<vl_MFilterBars>("vl_MFilterBars"),
        Row<vl_MFilterFormulaFactory>("vl_MFilterFormulaFactory"),
        Row<vl_MFormulaCellEditor>("vl_MFormulaCellEditor"),
        Row<vl_MFormulaEditorService>("vl_MFormulaEditorService"),
        Row<vl_MFrameDataHandlers>("vl_MFrameDataHandlers"),
        Row<vl_MGlobalValueScopeLookup>("vl_MGlobalValueScopeLookup"),
        Row<vl_MGraphLayoutViews>("vl_MGraphLayoutViews"),
        Row<vl_MImportFileChooser>("vl_MImportFileChooser"),
        Row<vl_MInspectorWindowFactory>("vl_MInspectorWindowFactory"),
        Row<vl_MInspectorWindows>("vl_MInspectorWindows"),
        Row<vl_MLookupCollections>("vl_MLookupCollections"),
        Row<vl_MNumberFormatDialog>("vl_MNumberFormatDialog"),
        Row<vl_MOneLineTextDialog>("vl_MOneLineTextDialog"),
        Row<vl_MSimulationRunUI>("vl_MSimulationRunUI"),
        Row<vl_MTableEditHandlers>("vl_MTableEditHandlers"),
        Row<vl_MWebImports>("vl_MWebImports"),
        {"qel_MHttpTransport",
         [] {
             // Written out because Install belongs to qel_UHttpTransport while the object is a
             // qel_MHttpTransport. The row carries the latter name, since the header scan takes
             // the name from the result type.
             qel_MHttpTransport* installed = qel_UHttpTransport::Install(nullptr);
             qel_UHttpTransport::Install(installed);
             return installed != nullptr;
         }},
    };
    std::set<std::string> checked;
    for (const SService& service : services) {
        SCOPED_TRACE(service.name);
        checked.insert(service.name);
        // Works in both directions: qel_MLocaleService is not in kLeftToStandIns and must be
        // installed, while qel_MClock is in it and must not be. EXPECT lets the loop go on, so one
        // run reports every service that differs.
        EXPECT_EQ(service.isInstalled(), kLeftToStandIns.count(service.name) == 0);
    }

    const std::map<std::string, std::filesystem::path> declared = DeclaredServices();
    for (const auto& [name, header] : declared) {
        SCOPED_TRACE(name + " in " + header.filename().string());
        EXPECT_EQ(checked.count(name), 1u) << "a declared service this check does not list";
        if (kLeftToStandIns.count(name) != 0) {
            // The phrase is sought as one piece, so it must not be broken across two comment lines
            // in the header.
            EXPECT_NE(Text(header).find("The program installs none"), std::string::npos);
        }
    }
    // The reverse direction. A type that vanished would already stop its Row from compiling, so
    // this catches a name that differs from its type, or an Install whose form the scan no longer
    // recognizes.
    for (const std::string& name : checked)
        EXPECT_EQ(declared.count(name), 1u) << name << " is no longer declared";
}
