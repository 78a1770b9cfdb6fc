// vl_UAttributePanels: the registration of the inspector's attribute panels.
#pragma once

// Registers the creators of the Cases ('CsPn'), Measures ('MsPn'), Properties ('ObPn'),
// Display ('DsPn') and Categories ('CtPn') panels with the inspector's panel registry
// (vl_UInspectorPanels); start-up calls it once, before the first inspector opens. A later call replaces the creators.
void vl_RegisterAttributePanels();
