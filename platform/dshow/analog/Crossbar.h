#pragma once
// The crossbar of an analog card (IAMCrossbar): which physical input (tuner, composite, S-video,
// audio lines) reaches which output (the video and audio decoders of the capture filter). Pin
// indexes count the inputs and the outputs separately, in the filter's pin order.

#include "com/Unknown.h"

enum PhysicalConnectorType : LONG
{
    PhysConn_Video_Tuner = 1,
    PhysConn_Video_Composite = 2,
    PhysConn_Video_SVideo = 3,
    PhysConn_Video_RGB = 4,
    PhysConn_Video_YRYBY = 5,
    PhysConn_Video_SerialDigital = 6,
    PhysConn_Video_ParallelDigital = 7,
    PhysConn_Video_SCSI = 8,
    PhysConn_Video_AUX = 9,
    PhysConn_Video_1394 = 10,
    PhysConn_Video_USB = 11,
    PhysConn_Video_VideoDecoder = 12,
    PhysConn_Video_VideoEncoder = 13,
    PhysConn_Video_SCART = 14,
    PhysConn_Video_Black = 15,
    PhysConn_Audio_Tuner = 0x1000,
    PhysConn_Audio_Line = 0x1001,
    PhysConn_Audio_Mic = 0x1002,
    PhysConn_Audio_AESDigital = 0x1003,
    PhysConn_Audio_SPDIFDigital = 0x1004,
    PhysConn_Audio_SCSI = 0x1005,
    PhysConn_Audio_AUX = 0x1006,
    PhysConn_Audio_1394 = 0x1007,
    PhysConn_Audio_USB = 0x1008,
    PhysConn_Audio_AudioDecoder = 0x1009,
};

struct IAMCrossbar : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_PinCounts(LONG* OutputPinCount, LONG* InputPinCount) = 0;
    // S_OK when the input can be routed to the output, S_FALSE when not.
    virtual HRESULT STDMETHODCALLTYPE CanRoute(LONG OutputPinIndex, LONG InputPinIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE Route(LONG OutputPinIndex, LONG InputPinIndex) = 0;
    // -1 when nothing is routed to the output.
    virtual HRESULT STDMETHODCALLTYPE get_IsRoutedTo(LONG OutputPinIndex, LONG* InputPinIndex) = 0;
    // The related pin (the audio pin of a video pin and the other way round) and the physical type.
    virtual HRESULT STDMETHODCALLTYPE get_CrossbarPinInfo(BOOL IsInputPin, LONG PinIndex, LONG* PinIndexRelated,
                                                          LONG* PhysicalType) = 0;
};
QEL_DECLARE_IID(IAMCrossbar, "{C6E13380-30AC-11D0-A18C-00A0C9118956}");
