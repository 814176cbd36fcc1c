#pragma once
// Class ids of the platform's property pages that the analog device filters list through
// ISpecifyPropertyPages; the pages themselves are in ../pages (one per filter kind). The encoder's
// page has an id of this platform's own.

#include "com/Guid.h"

inline constexpr CLSID CLSID_TVTunerFilterPropertyPage = com::MakeGuid("{266EEE41-6C63-11CF-8A03-00AA006ECB65}");
inline constexpr CLSID CLSID_AnalogVideoDecoderPropertyPage = com::MakeGuid("{71F96461-78F3-11D0-A18C-00A0C9118956}");
inline constexpr CLSID CLSID_TVAudioFilterPropertyPage = com::MakeGuid("{71F96463-78F3-11D0-A18C-00A0C9118956}");
inline constexpr CLSID CLSID_VideoProcAmpPropertyPage = com::MakeGuid("{71F96464-78F3-11D0-A18C-00A0C9118956}");
inline constexpr CLSID CLSID_VideoStreamConfigPropertyPage = com::MakeGuid("{71F96467-78F3-11D0-A18C-00A0C9118956}");
inline constexpr CLSID CLSID_EncoderPropertyPage = com::MakeGuid("{D33673B5-F3D1-4307-B00A-1DBDF0846978}");
inline constexpr CLSID CLSID_AudioInputMixerProperties = com::MakeGuid("{2CA8CA52-3C3F-11D2-B73D-00C04FB6BD3D}");

// The class every kernel-streaming device filter reports (IPersist::GetClassID).
inline constexpr CLSID CLSID_Proxy = com::MakeGuid("{17CCA71B-ECD7-11D0-B908-00A0C9223196}");
