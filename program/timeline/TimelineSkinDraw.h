#pragma once
// What the timeline items share for drawing their skin records: whether a record's rectangle is
// set, and the nine-part stretch of a record's element given in the records' own types.

#include "controls/Drawfunction3.h"
#include "skin/SkinDraw.h"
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

// Source of the picture at (X, Y) at its own size (or Height tall when given), leaving out the
// pixels of the key colour (0x00BBGGRR): the ruler's thumb, cursor, critical line and markers.
inline void DrawKeyed(TCanvas* Canvas, const TspSkinPicture& Picture, const RECT& Source, int X, int Y, int Key,
                      int Height = -1)
{
    if (!HasArea(Source))
        return;
    TspSkinPicture Piece = skin_draw::PicturePart(Picture, Source);
    for (int PY = 0; PY < Piece.Height(); ++PY)
        for (int PX = 0; PX < Piece.Width(); ++PX)
            if ((Piece.Pixel(PX, PY) >> 24) == 255 && static_cast<int>(Piece.PixelColor(PX, PY)) == (Key & 0xFFFFFF))
                Piece.SetPixel(PX, PY, 0);
    const int H = Height < 0 ? Piece.Height() : Height;
    skin_draw::DrawPicture(Canvas, TRect(X, Y, X + Piece.Width(), Y + H), Piece);
}
} // namespace timeline_draw
