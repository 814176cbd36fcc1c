#pragma once
// What the timeline items share for drawing their skin records: whether a record's rectangle is
// set, and the nine-part stretch of a record's element given in the records' own types.

#include "timeline/Drawfunction3.h"
#include "vcl/Types.h"

namespace timeline_draw
{
// A rectangle of a record counts as set when it has an area.
inline bool HasArea(const RECT& R)
{
    return R.right > R.left && R.bottom > R.top;
}

inline TPoint Pt(const POINT& P)
{
    return TPoint(P.x, P.y);
}

// The full nine-part stretch of Source (client rectangle and corner points from the record).
inline void StretchSkin(const TspSkinPicture* Picture, TBitmap* Dest, const TRect& DestRect, const RECT& Source,
                        const RECT& Client, const POINT& LT, const POINT& RT, const POINT& LB, const POINT& RB)
{
    Drawfunction3::DrawSkinRect(Picture, Dest, DestRect, TRect(Source), TRect(Client), Pt(LT), Pt(RT), Pt(LB), Pt(RB));
}

// The short form: the client rectangle from its two corners.
inline void StretchSkin(const TspSkinPicture* Picture, TBitmap* Dest, const TRect& DestRect, const RECT& Source,
                        const POINT& ClientTopLeft, const POINT& ClientBottomRight)
{
    Drawfunction3::DrawSkinRect(Picture, Dest, DestRect, TRect(Source), Pt(ClientTopLeft), Pt(ClientBottomRight));
}
} // namespace timeline_draw
