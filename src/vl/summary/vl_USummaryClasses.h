// vl_USummaryClasses: the start-up registration of the summary table's streamed classes.
#pragma once

// Registers the class nodes of the summary-table analysis ('MsAn'), its attribute lists
// ('MsAL') and its typed-in table ('BrEn') with the class registry. Start-up calls it once
// after the engine's registration; calling it again changes nothing. Main thread.
void vl_RegisterSummaryClasses();
