#pragma once
// Class ids of the platform's own objects, device categories of the system device enumerator,
// pin categories and the property sets the filters answer, by their platform names.

#include "com/Guid.h"

// Objects made with CoCreateInstance.
inline constexpr CLSID CLSID_FilterGraph = com::MakeGuid("{E436EBB3-524F-11CE-9F53-0020AF0BA770}");
inline constexpr CLSID CLSID_CaptureGraphBuilder2 = com::MakeGuid("{BF87B6E1-8C27-11D0-B3F0-00AA003761C5}");
inline constexpr CLSID CLSID_SystemDeviceEnum = com::MakeGuid("{62BE5D10-60EB-11D0-BD3B-00A0C911CE86}");

// Device categories (class enumerators of the system device enumerator).
inline constexpr GUID CLSID_VideoInputDeviceCategory = com::MakeGuid("{860BB310-5D01-11D0-BD3B-00A0C911CE86}");
inline constexpr GUID CLSID_AudioInputDeviceCategory = com::MakeGuid("{33D9A762-90C8-11D0-BD43-00A0C911CE86}");
inline constexpr GUID AM_KSCATEGORY_CAPTURE = com::MakeGuid("{65E8773D-8F56-11D0-A3B9-00A0C9223196}");
inline constexpr GUID KSCATEGORY_CAPTURE = AM_KSCATEGORY_CAPTURE;
inline constexpr GUID AM_KSCATEGORY_CROSSBAR = com::MakeGuid("{A799A801-A46D-11D0-A18C-00A02401DCD4}");
inline constexpr GUID AM_KSCATEGORY_TVTUNER = com::MakeGuid("{A799A800-A46D-11D0-A18C-00A02401DCD4}");
inline constexpr GUID AM_KSCATEGORY_TVAUDIO = com::MakeGuid("{A799A802-A46D-11D0-A18C-00A02401DCD4}");
inline constexpr GUID KSCATEGORY_ENCODER = com::MakeGuid("{19689BF6-C384-48FD-AD51-90E58C79F70B}");
inline constexpr GUID KSCATEGORY_MULTIPLEXER = com::MakeGuid("{7A5DE1D3-01A1-452C-B481-4FA2B96271E8}");
inline constexpr GUID KSCATEGORY_AUDIO = com::MakeGuid("{6994AD04-93EF-11D0-A3CC-00A0C9223196}");
inline constexpr GUID KSCATEGORY_BDA_NETWORK_TUNER = com::MakeGuid("{71985F48-1CA1-11D3-9CC8-00C04F7971E0}");
inline constexpr GUID KSCATEGORY_BDA_RECEIVER_COMPONENT = com::MakeGuid("{FD0A5AF4-B41D-11D2-9C95-00C04F7971E0}");
inline constexpr GUID KSCATEGORY_BDA_TRANSPORT_INFORMATION = com::MakeGuid("{A2E3074F-6C3D-11D3-B653-00C04F79498E}");
inline constexpr GUID KSCATEGORY_IP_SINK = com::MakeGuid("{71985F4A-1CA1-11D3-9CC8-00C04F7971E0}");

// Pin categories (AMPROPERTY_PIN_CATEGORY of AMPROPSETID_Pin).
inline constexpr GUID PIN_CATEGORY_CAPTURE = com::MakeGuid("{FB6C4281-0353-11D1-905F-0000C0CC16BA}");
inline constexpr GUID PIN_CATEGORY_PREVIEW = com::MakeGuid("{FB6C4282-0353-11D1-905F-0000C0CC16BA}");
inline constexpr GUID PIN_CATEGORY_ANALOGVIDEOIN = com::MakeGuid("{FB6C4283-0353-11D1-905F-0000C0CC16BA}");
inline constexpr GUID PIN_CATEGORY_VBI = com::MakeGuid("{FB6C4284-0353-11D1-905F-0000C0CC16BA}");
inline constexpr GUID PIN_CATEGORY_VIDEOPORT = com::MakeGuid("{FB6C4285-0353-11D1-905F-0000C0CC16BA}");
inline constexpr GUID PIN_CATEGORY_NABTS = com::MakeGuid("{FB6C4286-0353-11D1-905F-0000C0CC16BA}");
inline constexpr GUID PIN_CATEGORY_EDS = com::MakeGuid("{FB6C4287-0353-11D1-905F-0000C0CC16BA}");
inline constexpr GUID PIN_CATEGORY_TELETEXT = com::MakeGuid("{FB6C4288-0353-11D1-905F-0000C0CC16BA}");
inline constexpr GUID PIN_CATEGORY_CC = com::MakeGuid("{FB6C4289-0353-11D1-905F-0000C0CC16BA}");
inline constexpr GUID PIN_CATEGORY_STILL = com::MakeGuid("{FB6C428A-0353-11D1-905F-0000C0CC16BA}");
inline constexpr GUID PIN_CATEGORY_TIMECODE = com::MakeGuid("{FB6C428B-0353-11D1-905F-0000C0CC16BA}");
inline constexpr GUID PIN_CATEGORY_VIDEOPORT_VBI = com::MakeGuid("{FB6C428C-0353-11D1-905F-0000C0CC16BA}");

// Search directions of ICaptureGraphBuilder2::FindInterface, given in place of a pin category.
inline constexpr GUID LOOK_UPSTREAM_ONLY = com::MakeGuid("{AC798BE0-98E3-11D1-B3F1-00AA003761C5}");
inline constexpr GUID LOOK_DOWNSTREAM_ONLY = com::MakeGuid("{AC798BE1-98E3-11D1-B3F1-00AA003761C5}");

// The medium that any two pins share: a pin with it (or with none) is not tied to one device.
inline constexpr GUID KSMEDIUMSETID_Standard = com::MakeGuid("{4747B320-62CE-11CF-A5D6-28DB04C10000}");
