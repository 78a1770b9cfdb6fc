// vl_MAppearancesUser: an origin that places and captions the cases it makes.
#pragma once

class vl_CCollectionAppearances;

// The collection content gives the origin it holds the appearances of its collection
// (which outlive the origin while it is held) and takes them back (null) when it lets the
// origin go. Main thread only.
class vl_MAppearancesUser {
public:
    virtual ~vl_MAppearancesUser() = default;
    virtual void SetAppearances(vl_CCollectionAppearances* appearances) = 0;
};
