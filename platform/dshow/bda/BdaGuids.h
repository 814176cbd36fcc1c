#pragma once
// Class ids of the BDA objects and of the filters a BDA graph is built of, and the media types
// between them, by the platform's names.

#include "com/Guid.h"

// Tuning objects.
inline constexpr CLSID CLSID_SystemTuningSpaces = com::MakeGuid("{D02AAC50-027E-11D3-9D8E-00C04F72D980}");
inline constexpr CLSID CLSID_ATSCTuningSpace = com::MakeGuid("{A2E30750-6C3D-11D3-B653-00C04F79498E}");
inline constexpr CLSID CLSID_DVBTuningSpace = com::MakeGuid("{C6B14B32-76AA-4A86-A7AC-5C79AAF58DA7}");
inline constexpr CLSID CLSID_DVBSTuningSpace = com::MakeGuid("{B64016F3-C9A2-4066-96F0-BD9563314726}");
inline constexpr CLSID CLSID_ATSCLocator = com::MakeGuid("{8872FF1B-98FA-4D7A-8D93-C9F1055F85BB}");
inline constexpr CLSID CLSID_DVBSLocator = com::MakeGuid("{1DF7D126-4050-47F0-A7CF-4C4CA9241333}");
inline constexpr CLSID CLSID_DVBTLocator = com::MakeGuid("{9CD64701-BDF3-4D14-8E03-F12983D86664}");
inline constexpr CLSID CLSID_DVBCLocator = com::MakeGuid("{C531D9FD-9685-4028-8B68-6E1232079F1E}");

// Network providers.
inline constexpr CLSID CLSID_ATSCNetworkProvider = com::MakeGuid("{0DAD2FDD-5FD7-11D3-8F50-00C04F7971E2}");
inline constexpr CLSID CLSID_DVBSNetworkProvider = com::MakeGuid("{FA4B375A-45B4-4D45-8440-263957B11623}");
inline constexpr CLSID CLSID_DVBTNetworkProvider = com::MakeGuid("{216C62DF-6D7F-4E9A-8571-05F14EDB766A}");
inline constexpr CLSID CLSID_DVBCNetworkProvider = com::MakeGuid("{DC0C0FE7-0485-4266-B93F-68FBF80ED834}");

// The filters beside the tuner: infinite pin tee, MPEG-2 demultiplexer, and the system's BDA
// components the device enumerator lists (transport information, MPE, slip de-framer, IP sink).
inline constexpr CLSID CLSID_InfTee = com::MakeGuid("{F8388A40-D5BB-11D0-BE5A-0080C706568E}");
inline constexpr CLSID CLSID_MPEG2Demultiplexer = com::MakeGuid("{AFB6C280-2C41-11D3-8A60-0000F81E0E4A}");
inline constexpr CLSID CLSID_BDA_TIF = com::MakeGuid("{FC772AB0-0C7F-11D3-8FF2-00A0C9224CF4}");
inline constexpr CLSID CLSID_BDA_MPE = com::MakeGuid("{8E60217D-A2EE-47F8-B0C5-0F44C55F66DC}");
inline constexpr CLSID CLSID_BDA_SlipDeframer = com::MakeGuid("{03884CB6-E89A-4DEB-B69E-8DC621686E6A}");
inline constexpr CLSID CLSID_BDA_IPSink = com::MakeGuid("{D6D3C9E6-6EB1-4A5F-9B5B-0C7F7E0E7B11}");

// Media types of a BDA graph: sections the demultiplexer hands the transport information filter
// and the MPE filter, and the IP data from the MPE filter to the IP sink. (The antenna type and the
// BDA transport subtype are in graph/MediaGuids.h.)
inline constexpr GUID MEDIATYPE_MPEG2_SECTIONS = com::MakeGuid("{455F176C-4B06-47CE-9AEF-8CAEF73DF7B5}");
inline constexpr GUID MEDIASUBTYPE_MPEG2DATA = com::MakeGuid("{C892E55B-252D-42B5-A316-D997E7A5D995}");
inline constexpr GUID KSDATAFORMAT_TYPE_BDA_IP = com::MakeGuid("{E25F7B8E-CCCC-11D2-8F25-00C04F7971E2}");
inline constexpr GUID KSDATAFORMAT_SUBTYPE_BDA_IP = com::MakeGuid("{5A9A213C-DB08-11D2-8F32-00C04F7971E2}");

// The friendly names of the system's BDA components, as the device enumerator lists them.
inline constexpr const char* BDA_TIF_NAME = "BDA MPEG2 Transport Information Filter";
inline constexpr const char* BDA_MPE_NAME = "BDA MPE Filter";
inline constexpr const char* BDA_SLIP_DEFRAMER_NAME = "BDA Slip De-Framer";
inline constexpr const char* BDA_IPSINK_NAME = "BDA IP Sink";

// The pin category of a BDA device's transport-stream output.
inline constexpr GUID PINNAME_BDA_TRANSPORT = com::MakeGuid("{78216A81-CFA8-493E-9711-36A61C08BD9D}");
