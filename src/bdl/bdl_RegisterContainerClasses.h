// bdl_RegisterContainerClasses: the container library's one start-up registration.
#pragma once

// Registers the container's component classes with the component archiver, its frame
// classes with the frame archiver and the frame-creator registry (the placeholders for
// unknown classes under 0xFFFFFFFF, the text box, the picture), and installs the
// container interface on the framework's windows when none is installed and the frame
// references of component frames. Start-up calls
// it once, after the framework's registration; calling it again changes nothing.
void bdl_RegisterContainerClasses();
