/*
 * Forwards the page's activation changes to the inspector windows of the document's owner id.
 */
#include "vl_CInspectorHelperAttach.h"

#include "vl_UInspectorWindows.h"

void vl_CInspectorHelperAttach::BecameActive() { vl_UInspectorWindows::ShowDocumentInspectors(mOwnerID); }

void vl_CInspectorHelperAttach::BecameInactive() { vl_UInspectorWindows::HideDocumentInspectors(mOwnerID); }
