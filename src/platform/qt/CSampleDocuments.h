// CSampleDocuments: the sample documents the program ships in its data folder's "Sample
// Documents", and how they are made.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class CVelmoraApp;

// The shipped samples are not edited by hand: each is built here, in a document of a
// running application, from its cases as tab-separated text (imported into a new
// collection as Import From File would) and the components shown beside them, then saved
// with the document writer. The tool quarlo_samples runs Write for the resource folder;
// the tests check that what is shipped is what Write makes now and that each opens.
// Main thread only.
namespace CSampleDocuments {

// One sample: its file name (with the document extension), its collection's name and
// cases as text with a header line of attribute names, and what the page shows beside the collection: a case
// table, a graph of two of the attributes, or both.
struct SSample {
    std::string fileName;
    // The collection's name.
    std::string collectionName;
    std::string cases;
    bool withCaseTable = false;
    // The graph's attributes across and up; no graph when both are empty, an empty graph
    // axis when one is.
    std::string graphAcross;
    std::string graphUp;

    bool HasGraph() const { return !graphAcross.empty() || !graphUp.empty(); }
};

// The samples, in the order the folder lists them.
const std::vector<SSample>& GetSamples();

// Builds each sample in a new document of the started application and saves it into
// the folder, replacing a file of the same name; the documents are closed afterwards.
// Throws qel_XErrorReport when a file cannot be written, and std::runtime_error naming the
// sample when its cases do not import or its graph's attributes are not among them.
void Write(CVelmoraApp& app, const std::filesystem::path& folder);

} // namespace CSampleDocuments
