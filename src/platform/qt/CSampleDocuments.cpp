/*
 * Builds the sample documents from text tables held in the code and saves each into a folder.
 * Write takes the entries of GetSamples one at a time: it opens a new document in the application,
 * lets BuildSample fill its page, saves it and closes its frame. BuildSample works in a fixed
 * order, collection first, because the case table and the graph both draw on the collection
 * already on the page. A failure is thrown out of Write, so the samples before it are already
 * saved and those after it are not made.
 */
#include "CSampleDocuments.h"

#include "CChildFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "qel_CFileSpec.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAttributeReference.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"
#include "vl_CGraphComponent.h"
#include "vl_CInternAttForGraphCmd.h"
#include "vl_CNewComponentCreator.h"
#include "vl_MCollectionImports.h"

#include <QApplication>

#include <stdexcept>
#include <utility>

namespace {

// The window every sample opens in: wide enough for the collection, its table and graph.
constexpr vl_UDocumentFile::SBounds kWindowBounds{0, 0, 760, 520};
// The graph's placements of an attribute.
constexpr int32_t kAcross = 0;
constexpr int32_t kUp = 1;

// Invented data, small enough to read at a glance: plant heights after six weeks under
// three feeds, the reaction times of a class with either hand, and one town's monthly
// weather over a year.
const char kPlantHeights[] = "plant\tfeed\theight\n"
                             "1\tnone\t12.1\n2\tnone\t10.4\n3\tnone\t11.8\n4\tnone\t9.9\n"
                             "5\tweak\t13.6\n6\tweak\t14.9\n7\tweak\t12.7\n8\tweak\t15.2\n"
                             "9\tstrong\t17.3\n10\tstrong\t16.1\n11\tstrong\t18.8\n12\tstrong\t17.7\n";
// Every student takes two rows, one for each hand, so eight students make sixteen cases.
const char kReactionTimes[] = "student\thand\ttime\n"
                              "Ada\tdominant\t0.231\nAda\tother\t0.262\n"
                              "Ben\tdominant\t0.255\nBen\tother\t0.271\n"
                              "Cleo\tdominant\t0.198\nCleo\tother\t0.240\n"
                              "Dev\tdominant\t0.284\nDev\tother\t0.279\n"
                              "Eli\tdominant\t0.219\nEli\tother\t0.251\n"
                              "Fay\tdominant\t0.243\nFay\tother\t0.288\n"
                              "Gus\tdominant\t0.267\nGus\tother\t0.301\n"
                              "Hana\tdominant\t0.225\nHana\tother\t0.236\n";
// The headings must match the attribute names given in GetSamples: renaming "rainfall" here alone
// would make BuildSample throw, as the graph could no longer find it.
const char kTownWeather[] = "month\ttemperature\trainfall\n"
                            "Jan\t3.1\t78\nFeb\t3.9\t61\nMar\t6.4\t55\nApr\t9.2\t49\n"
                            "May\t12.8\t52\nJun\t15.9\t47\nJul\t18.2\t44\nAug\t17.8\t58\n"
                            "Sep\t14.6\t63\nOct\t10.7\t81\nNov\t6.5\t86\nDec\t3.8\t84\n";

// Fills an empty document with one sample. Plant Heights, for example, gets its collection at 20,
// 20, a case table at 100, 20 and a graph at 420, 20 with "feed" across and "height" up. The cast
// to a reference throws std::bad_cast if the document's content is of another type.
void BuildSample(CVelmoraDoc& document, const CSampleDocuments::SSample& sample)
{
    auto& content = dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    bdl_MDocument& components = content.GetComponents();
    bdl_COverlapFrameContainer& page = content.GetPage();
    vl_CNewComponentCreator creator(&components, &components, &page, nullptr);
    bdl_CComponent* component = creator.CreateCollection(qel_CPoint(20, 20), true);
    auto* frame = dynamic_cast<vl_CCollectionFrame*>(page.FindFrameOfComponent(component));
    // The tests run left to right, so the import is tried only once there is a frame with a
    // collection to receive it. All three failures give the same message.
    if (frame == nullptr || frame->GetCollection() == nullptr ||
        !vl_MCollectionImports::Get().ImportText(*frame->GetCollection(), &components, sample.cases))
        throw std::runtime_error("the cases of the sample " + sample.fileName + " do not import");
    frame->GetCollection()->SetName(qel_CString(sample.collectionName));
    // The table takes the collection the page has selected: the one just made.
    if (sample.withCaseTable)
        creator.CreateComponent(vl_CNewComponentCreator::kCaseTable, qel_CPoint(100, 20));
    // Reaction Times names no graph attributes, so it ends here with its collection and table.
    if (!sample.HasGraph())
        return;
    // Without a table the graph moves left into the table's place: Town Weather has its graph at
    // 100 across, not 420.
    auto* graph = dynamic_cast<vl_CGraphComponent*>(
        creator.CreateComponent(vl_CNewComponentCreator::kGraph, qel_CPoint(sample.withCaseTable ? 420 : 100, 20)));
    if (graph == nullptr)
        throw std::runtime_error("the graph of the sample " + sample.fileName + " was not made");
    // Each attribute goes on its axis as a drop from the collection would put it.
    const std::pair<const std::string*, int32_t> axes[] = {{&sample.graphAcross, kAcross}, {&sample.graphUp, kUp}};
    // The pairs hold pointers to the sample's own strings, which outlive the loop. An empty name
    // skips only its own axis, so a graph with one attribute is possible.
    for (const auto& [name, placement] : axes) {
        if (name->empty())
            continue;
        vl_CAttributeReference attribute;
        // The name must be that of a column heading in the imported cases.
        if (!frame->GetCollection()->FindAttribute(qel_CString(*name), attribute, false))
            throw std::runtime_error("the sample " + sample.fileName + " has no attribute " + *name);
        vl_CAttributeFormat format;
        // The entry ties the attribute to the collection's component, which tells the graph where
        // the values come from.
        format.AddEntry(bdl_CComponentReference(component), attribute);
        (new vl_CInternAttForGraphCmd(*graph, format, placement, false, vl_CInternAttForGraphCmd::kAutomatic))
            ->Do(true);
    }
}

} // namespace

const std::vector<CSampleDocuments::SSample>& CSampleDocuments::GetSamples()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The values follow the order of the fields in SSample; the flag is withCaseTable.
    static const std::vector<SSample> samples = {
        {"Plant Heights.qro", "Plants", kPlantHeights, true, "feed", "height"},
        {"Reaction Times.qro", "Reactions", kReactionTimes, true, "", ""},
        {"Town Weather.qro", "Weather", kTownWeather, false, "temperature", "rainfall"},
    };
    return samples;
}

void CSampleDocuments::Write(CVelmoraApp& app, const std::filesystem::path& folder)
{
    for (const SSample& sample : GetSamples()) {
        CVelmoraDoc* document = app.NewDocument();
        BuildSample(*document, sample);
        // The file name already carries its extension and is simply joined to the folder. The same
        // window bounds go into every sample.
        document->GetDocument().SaveAs(qel_CFileSpec(folder / sample.fileName), &kWindowBounds);
        // Cleared before the frame closes, so that the close meets a document without unsaved
        // changes.
        document->GetDocument().SetChanged(false);
        if (document->GetFrame() != nullptr)
            document->GetFrame()->close();
        // Events still queued after the close get their turn before the next sample's document is
        // made.
        QApplication::processEvents();
    }
}
