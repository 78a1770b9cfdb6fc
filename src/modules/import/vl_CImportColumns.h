// vl_CImportColumns: the cells an importer reads, kept column by column until they become
// the columns of a case array.
#pragma once

#include "qel_CString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class vl_CAttributeReference;
class vl_CHomoCaseArray;
class vl_CTextImporterImp;

// Cells go into plain columns that become the case array's columns as they stand: a column
// of numbers (and empty cells) is a numeric column, one of texts alone a string column, any
// other a column of value cells, so that no cell of a number or short text takes a value
// cell with its own allocation, no column grows case by case while the text is read and
// none is copied at the end. Cells are converted as the importer converts them (its
// ConvertCell), with the plain numbers and words read directly. A column a row leaves out
// is missing in that row.
//
// Owned by its importer for one read at a time; the importer outlives it. Main thread, but
// for PlaceRows (any one thread while nothing else uses the store) and the stores begun by
// BeginAs or BeginPlaced, each used on one thread of its own.
class vl_CImportColumns {
public:
    explicit vl_CImportColumns(const vl_CTextImporterImp& importer);
    ~vl_CImportColumns();
    vl_CImportColumns(const vl_CImportColumns&) = delete;
    vl_CImportColumns& operator=(const vl_CImportColumns&) = delete;

    // Empty again, with the user's punctuation looked at once for the read.
    void Begin();
    // The first row's cells of the first `columns` columns make room for `rows` rows; a
    // hint, taken while no cell is stored.
    void ExpectRows(size_t columns, size_t rows);
    bool ExpectsRows() const;
    // Empty again, reading numbers and words as other reads them; no look at the user's
    // punctuation, so that a store for another thread can be made ready on the main thread.
    void BeginAs(const vl_CImportColumns& other);
    // The cell of the column in the current row; each column at most once per row.
    void Store(size_t column, std::string_view text);
    // Store without the importer's own conversion, for any thread (one store per thread):
    // numbers in every plain form and empty cells are read as the conversion the importers
    // share reads them (an importer with a conversion of its own does not read this way);
    // false for a cell only that conversion reads (a date, a number with a unit, a true or
    // false word, a text that is no plain word), after which the store is of no further use
    // for this read.
    bool TryStore(size_t column, std::string_view text);
    // Room for rows more rows after those read so far, in their final place: every column
    // of the first `columns` (made when absent) that holds numbers, and every one that holds
    // a string in each row so far, keeps that room, so that the stores begun by BeginPlaced
    // write their cells of that kind straight into it. The room costs no memory until a
    // store takes its rows (BeginPlaced), so that the columns grow as the text they are
    // read from is let go. Before those stores begin; again with more rows to make more
    // room. Rows that no store reads are dropped by JoinPlaced.
    void PlaceRows(size_t columns, size_t rows);
    // Empty again, reading as BeginAs, for the rows rows from row first of those whole
    // placed (PlaceRows) on, which must lie in that room: a cell of the kind whole's placed
    // column holds goes into its place there; any other cell, and every cell of the column
    // after it, stays here as Store and TryStore keep it. One such store a thread, their
    // rows apart; whole is not read or changed meanwhile but through them. A store begun
    // again reads its rows from the start.
    void BeginPlaced(vl_CImportColumns& whole, size_t first, size_t rows);
    // The rows of the placed stores, in order, follow those read before PlaceRows, each
    // column of the kind one read of all the rows would have given it (numbers, strings or
    // value cells): a column every store kept in place is complete as it stands, any other
    // is joined from the parts, the columns on several threads. The stores are let go.
    void JoinPlaced(std::vector<std::unique_ptr<vl_CImportColumns>>& placed);
    // The current row is complete: the next Store goes into a new one.
    void EndRow();
    int32_t GetRowCount() const;

    // A new case array of the rows read, with one attribute per name in that order (more
    // names than columns give columns of missing values) and its references in references;
    // the store is empty afterwards.
    std::unique_ptr<vl_CHomoCaseArray> MakeCaseArray(const std::vector<qel_CString>& names,
                                                     std::vector<vl_CAttributeReference>& references);

    struct SColumn;

private:
    struct SState;
    bool StoreCell(size_t column, std::string_view text, bool convert);
    // The cell of a placed column into its place in the whole store when it is of the
    // column's kind; otherwise false, with the column's rows so far taken out of their place
    // into this store, as a store of its own would hold them.
    bool StorePlaced(size_t column, std::string_view text);
    // The whole store's placed columns made to end rows (within their room), for a store
    // that begins to write rows before end; any thread.
    void GrowPlaced(size_t end);
    const vl_CTextImporterImp& mImporter;
    std::unique_ptr<SState> mState;
};
