// Installs string lists and text resources of the program's resource folder as the
// application's resource file for the lifetime of an object, as the program's start-up
// would. The test target defines QUARLO_RESOURCE_DIR.
#pragma once

#include "qel_CResourceFile.h"

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Reads the asked-for files into strings it owns, builds views and id tables over those strings,
// then makes a resource file from the tables and installs it. The destructor puts back the file
// that was installed before, so nested scopes must end in reverse order. Copying is deleted
// because the views point into this object's own strings.
class vl_CStringListsScope {
public:
    explicit vl_CStringListsScope(std::initializer_list<int16_t> ids, std::initializer_list<int32_t> textIds = {})
    {
        for (const int32_t id : textIds) {
            std::ifstream file(std::string(QUARLO_RESOURCE_DIR) + "/texts/" + std::to_string(id) + ".txt",
                               std::ios::binary);
            mTextBodies.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        // Views are taken only once every body is read: a growing vector moves its strings, and a
        // short string's characters can move with it.
        size_t t = 0;
        for (const int32_t id : textIds)
            mTexts.push_back({id, mTextBodies[t++]});
        for (const int16_t id : ids) {
            std::ifstream file(std::string(QUARLO_RESOURCE_DIR) + "/strings/" + std::to_string(id) + ".txt");
            std::vector<std::string>& lines = mLines.emplace_back();
            // Each line is one item, blank ones included, so "a", "", "b" gives items 0 to 2; a
            // file that cannot be opened gives an empty list.
            for (std::string line; std::getline(file, line);)
                lines.push_back(line);
        }
        for (const std::vector<std::string>& lines : mLines) {
            std::vector<std::string_view>& views = mViews.emplace_back();
            for (const std::string& line : lines)
                views.push_back(line);
        }
        size_t k = 0;
        for (const int16_t id : ids)
            mTables.push_back({id, mViews[k++]});
        mFile = std::make_unique<qel_CResourceFile>(mTables, mTexts);
        mPrevious = qel_CResourceFile::Install(mFile.get());
    }
    // Runs before the members are destroyed, so the installed file never outlives its strings.
    ~vl_CStringListsScope() { qel_CResourceFile::Install(mPrevious); }
    vl_CStringListsScope(const vl_CStringListsScope&) = delete;
    vl_CStringListsScope& operator=(const vl_CStringListsScope&) = delete;

private:
    std::vector<std::vector<std::string>> mLines;
    std::vector<std::vector<std::string_view>> mViews;
    std::vector<qel_SStringListTable> mTables;
    std::vector<std::string> mTextBodies;
    std::vector<qel_STextResourceTable> mTexts;
    std::unique_ptr<qel_CResourceFile> mFile;
    const qel_CResourceFile* mPrevious = nullptr;
};
