// vl_UCollectionForView: giving a view whose component shows no collection a new one.
#pragma once

class bdl_CComponentFrame;
class qel_CView;
class vl_CCaseDataNode;

namespace vl_UCollectionForView {

// Makes a new collection on the view's page, collapsed and not selected, as one undo step
// of the view's command owner, gives the view's frame back its page's target, and makes
// the collection the source of the view's component as a second step. Answers the new
// collection's frame with its output node in outNode (when given; cleared first), or null
// when the view stands in no component frame of a document page or the collection could
// not be made (then nothing is recorded). Main thread.
bdl_CComponentFrame* MakeCollectionForView(qel_CView& view, vl_CCaseDataNode** outNode);

} // namespace vl_UCollectionForView
