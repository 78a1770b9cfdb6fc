// qel_CTableGeometry and its family: column widths and row heights of a table, positions
// and hit tests, and scaling with the user's text size.
#pragma once

#include "qel_CRect.h"
#include "qel_CSizeRuns.h"
#include "qel_CTableHelper.h"

#include <set>
#include <vector>

class qel_CPoint;

// The abstract geometry. A raw size is what is stored and streamed; the displayed size is
// what views use: round((raw - 6) * scale + 6) when the dimension is not fixed and raw is
// above 6, else round(raw) (halves away from zero). Sizes of 6 or less, hidden rows among
// them, never scale. Nothing limits sizes: a size of 0 makes a column invisible and
// unhittable.
//
// Positions come from running sums of the displayed sizes, kept per dimension and rebuilt
// on the first query after a change. They are kept per run of equal displayed sizes, so a
// million rows of one height cost one entry: a rebuild costs O(runs), a hit test or an
// extent O(log runs). Inside a run a position is the run's start plus a multiple of its
// size, which is exact since displayed sizes are whole numbers, while the total stays
// within 2^52; a dimension with a negative or non-finite size, or a larger total, keeps one
// running end per index instead. Either way every answer equals that of a walk adding the
// sizes in order from the first.
//
// Sends 'TBcw' (first column, count) and 'TBrh' (first row, count) when sizes change.
// Its 'TbGm' layer: the codes 'dbl ' and 'runl'; the column widths as runs (int32 run
// length, then the raw width as a double) closed by an int32 0; the row heights the same.
// Scales, defaults, fixed flags and hidden sets are not written. Main thread only.
class qel_CTableGeometry : public qel_CTableHelper {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TbGm");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    // Reads runs while they fit the table's counts (which the table reads first), giving
    // each width silently; the rows only when the column runs covered every column.
    // Unknown tags end the layer.
    void ReadLayer(qel_CReadStream& stream);

    qel_CTableGeometry(double defaultColumnWidth, double defaultRowHeight);
    ~qel_CTableGeometry() override;

    void SetTable(qel_CTable* table) override;

    // Displayed sizes: the stored raw size for a valid index of a bound table, else the
    // default.
    virtual double GetColumnWidth(int32_t column) const;
    virtual double GetRowHeight(int32_t row) const;
    // Converts a displayed size to raw and stores it, notifying.
    virtual void SetColumnWidth(int32_t column, double width);
    virtual void SetRowHeight(int32_t row, double height);
    // The caller guarantees a valid index.
    virtual double GetRawColumnWidth(int32_t column) const = 0;
    virtual double GetRawRowHeight(int32_t row) const = 0;
    virtual void SetRawColumnWidth(int32_t column, double width, bool notify) = 0;
    virtual void SetRawRowHeight(int32_t row, double height, bool notify) = 0;
    // How many columns (rows) from a valid index on, the index included, report the same
    // raw size as it (at least one), and that size.
    virtual int32_t GetRawColumnRun(int32_t column, double& width) const = 0;
    virtual int32_t GetRawRowRun(int32_t row, double& height) const = 0;
    // Stores one raw size in count columns (rows) from first, cut to the table, silently.
    virtual void SetRawColumnWidths(int32_t first, int32_t count, double width) = 0;
    virtual void SetRawRowHeights(int32_t first, int32_t count, double height) = 0;
    // Gives each column (row) of first..first+count-1 that both tables have the raw size
    // the source reports for it, as SetRawColumnWidth(index, size, true) one index at a
    // time would (a notice for each index that changes, in order), while passing over
    // stretches whose sizes already agree a run at a time.
    virtual void CopyRawColumnWidths(const qel_CTableGeometry& source, int32_t first, int32_t count) = 0;
    virtual void CopyRawRowHeights(const qel_CTableGeometry& source, int32_t first, int32_t count) = 0;
    // New defaults for columns and rows inserted later and indices outside the table;
    // nothing is sent.
    virtual void SetDefaultColumnWidth(double width) { mDefaultColumnWidth = width; }
    virtual void SetDefaultRowHeight(double height) { mDefaultRowHeight = height; }
    double GetDefaultColumnWidth() const { return mDefaultColumnWidth; }
    double GetDefaultRowHeight() const { return mDefaultRowHeight; }
    double GetScaledDefaultColumnWidth() const { return Displayed(mDefaultColumnWidth, mColumnScale, mFixedColumns); }
    double GetScaledDefaultRowHeight() const { return Displayed(mDefaultRowHeight, mRowScale, mFixedRows); }
    double DisplayedToRawColumnWidth(double width) const { return Raw(width, mColumnScale, mFixedColumns); }
    double DisplayedToRawRowHeight(double height) const { return Raw(height, mRowScale, mFixedRows); }

    // Fixed sizes are never scaled, and scale changes send nothing for them.
    void SetFixedColumnWidths(bool fixed);
    void SetFixedRowHeights(bool fixed);
    bool HasFixedColumnWidths() const { return mFixedColumns; }
    bool HasFixedRowHeights() const { return mFixedRows; }
    double GetColumnScale() const { return mColumnScale; }
    double GetRowScale() const { return mRowScale; }
    // ratio = size / nominal; a dimension whose scale changes takes it and, unless fixed
    // and when the table has columns (rows), sends 'TBcw' (0, count) ('TBrh').
    void SetTextScale(double size, double nominal);

    // The column whose span holds x: none for x < 0 or a table without columns, the
    // column count when x is at or past the total width. A boundary belongs to the column
    // on its right; a NaN gives the column count.
    virtual int32_t ColumnAt(double x) const;
    virtual int32_t RowAt(double y) const;
    virtual qel_STableCell CellAt(const qel_CPoint& point) const;
    // From the cell at the top-left corner to the cell at the bottom-right corner.
    virtual qel_STableRange RangeAt(const qel_CRect& rect) const;
    // Start and end of a column; both 0 for an index outside the table.
    virtual void GetColumnExtent(int32_t column, double& start, double& end) const;
    virtual void GetRowExtent(int32_t row, double& start, double& end) const;
    virtual qel_CRect GetCellRect(const qel_STableCell& cell) const;
    // The first cell's rectangle with the right and bottom of the last cell's.
    virtual qel_CRect GetRangeRect(const qel_STableRange& range) const;
    virtual double GetTotalWidth() const;
    virtual double GetTotalHeight() const;

    static double Displayed(double raw, double scale, bool fixed);
    static double Raw(double displayed, double scale, bool fixed);

protected:
    // Subclasses call these whenever a stored size, a count or a hidden set changes.
    void ColumnsChanged() { mColumnEnds.valid = false; }
    void RowsChanged() { mRowEnds.valid = false; }
    int32_t TableColumnCount() const;
    int32_t TableRowCount() const;

private:
    // The running ends of one dimension: per run of equal displayed sizes (its first
    // index, length, size and the positions where it starts and ends), or, when byRuns is
    // false, ends[i] = the sum of the displayed sizes 0..i.
    struct SEnds {
        struct SRun {
            int32_t first;
            int32_t count;
            double size;
            double start;
            double end;
        };
        std::vector<SRun> runs;
        std::vector<double> ends;
        int32_t count = 0;
        bool byRuns = true;
        bool valid = false;
    };
    const SEnds& ColumnEnds() const;
    const SEnds& RowEnds() const;
    static int32_t IndexAt(const SEnds& ends, double position);
    static void Extent(const SEnds& ends, int32_t index, double& start, double& end);
    static double Total(const SEnds& ends);

    double mColumnScale = 1.0;
    double mRowScale = 1.0;
    double mDefaultColumnWidth;
    double mDefaultRowHeight;
    bool mFixedColumns = false;
    bool mFixedRows = false;
    mutable SEnds mColumnEnds;
    mutable SEnds mRowEnds;
};

// One raw size per column and per row, kept as runs of equal sizes exactly as long as the
// table's counts. Its 'TGht' layer is empty.
class qel_CTableHeteroGeometry : public qel_CTableGeometry {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TGht");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_CTableHeteroGeometry(double defaultColumnWidth, double defaultRowHeight);

    // Throw std::out_of_range for an index outside the table.
    double GetRawColumnWidth(int32_t column) const override { return mWidths.At(column); }
    double GetRawRowHeight(int32_t row) const override { return mHeights.At(row); }
    int32_t GetRawColumnRun(int32_t column, double& width) const override { return mWidths.RunFrom(column, width); }
    int32_t GetRawRowRun(int32_t row, double& height) const override { return mHeights.RunFrom(row, height); }
    // Nothing when the width equals the stored one (a NaN never does); else stores it
    // and, when notify is set, sends 'TBcw' (column, 1).
    void SetRawColumnWidth(int32_t column, double width, bool notify) override;
    void SetRawRowHeight(int32_t row, double height, bool notify) override;
    void SetRawColumnWidths(int32_t first, int32_t count, double width) override;
    void SetRawRowHeights(int32_t first, int32_t count, double height) override;
    // Compares with the stored sizes, as the setters do, hidden or not.
    void CopyRawColumnWidths(const qel_CTableGeometry& source, int32_t first, int32_t count) override;
    void CopyRawRowHeights(const qel_CTableGeometry& source, int32_t first, int32_t count) override;

    // Insert copies of the raw default; remove (count cut back to what exists); move a
    // block: when to < from it starts at to; when to lies inside the block nothing
    // happens; when to is past the block its last entry lands at to.
    void InsertColumns(int32_t at, int32_t count) override;
    void InsertRows(int32_t at, int32_t count) override;
    void RemoveColumns(int32_t at, int32_t count) override;
    void RemoveRows(int32_t at, int32_t count) override;
    void MoveColumns(int32_t from, int32_t to, int32_t count) override;
    void MoveRows(int32_t from, int32_t to, int32_t count) override;

private:
    qel_CSizeRuns mWidths;
    qel_CSizeRuns mHeights;
};

// Registered for streams only ('TGhm', empty layer); the program makes no instance.
class qel_CTableHomoGeometry {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TGhm");
    static const qel_MStreamable::CClassNode& ClassNode();
};

// Adds hidden rows (and hidden columns, which nothing fills): a hidden row reports a raw
// height of 0 while its stored height stays and is streamed. The sets hold plain indices
// that structure changes do not renumber. Its 'TGhs' layer is empty.
class qel_CTableHideShowGeometry : public qel_CTableHeteroGeometry {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TGhs");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    qel_CTableHideShowGeometry(double defaultColumnWidth, double defaultRowHeight);

    // Nothing when the row already is in that state; else sends 'TBrh' (row, 1).
    void SetRowHidden(int32_t row, bool hidden);
    bool IsRowHidden(int32_t row) const { return mHiddenRows.count(row) != 0; }
    double GetRawColumnWidth(int32_t column) const override;
    double GetRawRowHeight(int32_t row) const override;
    // A hidden index is a run of one; a shown run ends before the next hidden index.
    int32_t GetRawColumnRun(int32_t column, double& width) const override;
    int32_t GetRawRowRun(int32_t row, double& height) const override;

    // Stored sizes of hidden rows are measured and written.
    int32_t GetStreamedSize() const override;
    void Write(qel_CWriteStream& stream) const override;

private:
    std::set<int32_t> mHiddenRows;
    std::set<int32_t> mHiddenColumns;
    mutable int32_t mStreamingDepth = 0;
};
