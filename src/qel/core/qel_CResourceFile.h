// The program's compiled string lists and text resources, and the application's set of them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// One string list: item i is items[i]. An empty item counts as missing.
struct qel_SStringListTable {
    int16_t id;
    std::span<const std::string_view> items;
};

// One text resource: its bytes exactly, no terminator.
struct qel_STextResourceTable {
    int32_t id;
    std::string_view bytes;
};

// A set of string lists and text resources addressed by number: what a resource file is
// to the other builds. Refers to the tables without copying their texts, so the tables
// must outlive it (compiled tables live in static storage). Immutable after construction;
// any thread may read it.
class qel_CResourceFile {
public:
    // A file without any list or text.
    qel_CResourceFile() = default;
    // Throws qel_XFormatError when two lists, or two texts, share an id.
    qel_CResourceFile(std::span<const qel_SStringListTable> lists,
                      std::span<const qel_STextResourceTable> texts);

    // Item index (from 0) of the list; nothing when the list or the item does not exist,
    // or the index is negative. An empty item is returned as it is.
    std::optional<std::string_view> FindStringListItem(int16_t listId, int32_t index) const;
    // The bytes of the text resource; nothing when there is none.
    std::optional<std::string_view> FindText(int32_t id) const;

private:
    std::vector<qel_SStringListTable> mLists; // by id
    std::vector<qel_STextResourceTable> mTexts; // by id
};

// The application's resources: the file installed last, or an empty file before any.
const qel_CResourceFile& GetAppResourceFile();

// Makes file the application's resources (null: none) and returns the previous one (null
// when there was none). The resource library's registration routine calls it at start-up,
// before any text is read; tests install tables of their own. The file must stay alive while
// it is installed. Call it while no other thread reads texts.
const qel_CResourceFile* qel_InstallAppResourceFile(const qel_CResourceFile* file);

// A number that changes with every qel_InstallAppResourceFile (0 before the first). Code
// that keeps what it read from the resources compares it with the number it read under,
// and reads again when another file was installed since: the address of a file alone
// cannot tell, since a file installed later may live where an earlier one did.
uint64_t qel_GetAppResourceGeneration();
