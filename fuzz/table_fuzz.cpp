// Fuzz target: a table with a hide/show geometry and a range selection read from
// arbitrary bytes ('Tabl' with its nested 'TbGm' and 'TbRS' objects), then queried and
// written back.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CPoint.h"
#include "qel_CReadStream.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x100000)
        return 0;
    qel_RegisterCoreClasses();
    qel_RegisterTableClasses();
    qel_CTable table(std::make_unique<qel_CTableHideShowGeometry>(60, 20),
                     std::make_unique<qel_CTableRangeSelection>(), nullptr);
    table.AppendColumns(3);
    table.AppendRows(4);
    static_cast<qel_CTableHideShowGeometry*>(table.GetGeometry())->SetRowHidden(1, true);
    {
        qel_CMemorySink sink(const_cast<uint8_t*>(data), static_cast<int32_t>(size), static_cast<int32_t>(size));
        qel_CReadStream in(sink, true);
        try {
            table.Read(in);
        } catch (const qel_XIOError&) {
            // Refused input: the table keeps whatever was read before the error.
        }
    }
    // Whatever was read must answer queries and write without fault.
    qel_CTableGeometry& geometry = *table.GetGeometry();
    geometry.GetCellRect(geometry.CellAt(qel_CPoint(100, 50)));
    geometry.GetTotalWidth();
    qel_STableCell cell;
    int32_t visited = 0;
    for (bool more = table.GetSelection()->GetFirstCell(cell); more && visited < 1000;
         more = table.GetSelection()->GetNextCell(cell))
        ++visited;
    qel_CDequeSink out;
    qel_CWriteStream stream(out, true);
    table.Write(stream);
    return 0;
}
