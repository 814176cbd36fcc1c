#pragma once
// The nine-part image builder: fits a picture element to a new size. The element is the part R of
// the source picture; its four corner points and client rectangle are given relative to R, the
// new ones relative to the result:
//   left-top corner     0,0 .. LtPt          right-top corner    RTPt.x,0 .. right edge,RTPt.y
//   left-bottom corner  0,LBPt.y .. LBPt.x,bottom   right-bottom corner  RBPt .. right,bottom
//   top edge    LtPt.x,0 .. RTPt.x,ClRect.top       bottom edge  LBPt.x,ClRect.bottom .. RBPt.x,bottom
//   left edge   0,LtPt.y .. ClRect.left,LBPt.y      right edge   ClRect.right,RTPt.y .. right,RBPt.y
//   client      ClRect
// Corners are copied as they are; each edge is stretched or tiled per its switch; the client is
// drawn only with DrawClient, stretched (ClientStretch, in the directions StretchType names, tiled
// in the other) or tiled. Parts are drawn client first and corners last. Source rectangles that
// reach outside the picture read transparent black there; nothing is read or written outside a
// picture, whatever the coordinates (up to the largest a skin text gives: nothing overflows).

#include "skin/SkinTypes.h"
#include "skin/TspSkinPicture.h"
#include "win/WinTypes.h"

class TspDataSkinCustomControl;

// B is resized to W x H and cleared before drawing.
void CreateSkinImage(POINT LtPt, POINT RTPt, POINT LBPt, POINT RBPt, RECT ClRect, POINT NewLTPt, POINT NewRTPt,
                     POINT NewLBPt, POINT NewRBPt, RECT NewClRect, TspSkinPicture& B, const TspSkinPicture& SB, RECT R,
                     int W, int H, bool DrawClient, bool LeftStretch, bool TopStretch, bool RightStretch,
                     bool BottomStretch, bool ClientStretch, TspStretchType StretchType);

// Whether the record names any corner point; a record without them draws its element whole.
bool HasCornerPoints(const TspDataSkinCustomControl& Record);
// The whole picture of a control of size W x H from its record: "skinrect" of the picture,
// corners kept where they are relative to their corner of the control, the client rectangle
// growing with the control, edges per the record's stretch switches, the client stretched when
// "stretcheffect" is set (tiled otherwise). A record without corner points gives a plain copy of
// "skinrect" at the top left.
void CreateSkinControlImage(const TspDataSkinCustomControl& Record, const TspSkinPicture& SB, int W, int H,
                            TspSkinPicture& B);

// Copies SrcRect of Src into DstRect of Dst, stretching or tiling each direction separately.
void FitSkinPicturePart(TspSkinPicture& Dst, RECT DstRect, const TspSkinPicture& Src, RECT SrcRect, bool StretchX,
                        bool StretchY);
