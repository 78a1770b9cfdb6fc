// vl_UMeterClasses: the start-up registration of the meter layer.
#pragma once

// Registers the class nodes of the streamed meter model and meter info, the meter's
// component, content and frame; the meter with the component archiver ('MtrC'); its frame
// with the frame archiver and the frame-creator registry ('MtrF', 210 wide); and the
// meter's creation command with the new-component creator, so that New Meter and the tool
// shelf's Meter make meters. Called once at start-up; calling it again registers nothing
// new.
void vl_RegisterMeterClasses();
