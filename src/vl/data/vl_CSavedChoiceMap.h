// vl_CSavedChoiceMap: texts the user chose, by identifier, and which of them are kept.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <map>
#include <string>

class qel_CReadStream;
class qel_CWriteStream;

// A map from an identifier to the text chosen for it and a keep flag, ordered by the
// identifiers' bytes. The import origin records each choice made in its panel here and
// streams the kept ones inside its own layer; choices not kept live only as long as the
// map. A value type. Main thread.
//
// Stream form: int32 count of kept entries, then, in key order, each kept entry's key and
// value as strings.
class vl_CSavedChoiceMap {
public:
    // Empties out; when the key is present, copies its value into out and answers true.
    bool Lookup(const qel_CString& key, qel_CString& out) const;
    // Inserts the key when absent, then sets its value and keep flag.
    void Set(const qel_CString& key, const qel_CString& value, bool keep);
    int32_t CountKept() const;

    int32_t GetStreamedSize() const;
    void Write(qel_CWriteStream& stream) const;
    // Adds the stored pairs as kept entries; entries already present with other keys stay
    // and those with the same key are replaced. Throws qel_XFormatError, before reading any
    // pair, for a negative count or one the stream's bytes cannot hold.
    void Read(qel_CReadStream& stream);

private:
    struct SEntry {
        qel_CString value;
        bool keep = false;
    };
    std::map<std::string, SEntry> mEntries;
};
