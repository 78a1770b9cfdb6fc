// vl_USummaryClasses: the start-up registration of the summary table's streamed classes.
#pragma once

// Registers the class nodes of the summary-table analysis ('MsAn'), its attribute lists
// ('MsAL'), its typed-in table ('BrEn') and the cell-analysis origin ('ClAn') with the
// class registry, and the origin's creator with the collection-origin archiver. Start-up
// calls it once after the engine's registration; calling it again changes nothing. Main
// thread.
void vl_RegisterSummaryClasses();
