// vl_UGraphClasses: the start-up registration of the graph's streamed classes.
#pragma once

// Registers the class nodes of the graph's classes (axes, the axis list, formula pairs
// and sets) with the class registry and the axis
// creators with the axis archiver ('axcd', 'axcl', 'axnl', 'axpr', and the null axis as
// the fallback for unknown ids). Start-up calls it once after the engine's registration;
// calling it again changes nothing. Main thread.
// It also enters the plots in the plot archiver (the empty plot also as the fallback), the
// plain analysis engine in the engine archiver, the plotted-formula expressions in the
// expression archiver, and the plot creators in their list; and the graph component
// ('graf' in the component archiver, its content 'GrCn', its frame 'GrpF' in the frame
// archiver and the frame-creator table) with the new-component command of kind 'graf'.
void vl_RegisterGraphClasses();
