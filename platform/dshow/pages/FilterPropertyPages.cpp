// The page classes of the filters' property pages, by the ids the filters list.
#include "com/ObjectMap.h"
#include "dshow/analog/PropertyPageIds.h"
#include "dshow/pages/FilterPropertyPage.h"

namespace dshow::pages
{
using TunerPropertyPage = KindPropertyPage<PageKindId::Tuner>;
using DecoderPropertyPage = KindPropertyPage<PageKindId::Decoder>;
using TVAudioPropertyPage = KindPropertyPage<PageKindId::TVAudio>;
using ProcAmpPropertyPage = KindPropertyPage<PageKindId::ProcAmp>;
using StreamConfigPropertyPage = KindPropertyPage<PageKindId::StreamConfig>;
using AudioMixerPropertyPage = KindPropertyPage<PageKindId::AudioMixer>;
using EncoderPropertyPage = KindPropertyPage<PageKindId::Encoder>;

// The class id alone picks the kind: each alias fixes the template argument, and the constructor,
// which takes no arguments, looks up the matching PageKind through PageKindOf.
QEL_OBJECT_ENTRY_AUTO(CLSID_TVTunerFilterPropertyPage, TunerPropertyPage);
QEL_OBJECT_ENTRY_AUTO(CLSID_AnalogVideoDecoderPropertyPage, DecoderPropertyPage);
QEL_OBJECT_ENTRY_AUTO(CLSID_TVAudioFilterPropertyPage, TVAudioPropertyPage);
QEL_OBJECT_ENTRY_AUTO(CLSID_VideoProcAmpPropertyPage, ProcAmpPropertyPage);
// Its fields come from an output pin's IAMStreamConfig, so the object given to the page must
// answer IBaseFilter.
QEL_OBJECT_ENTRY_AUTO(CLSID_VideoStreamConfigPropertyPage, StreamConfigPropertyPage);
QEL_OBJECT_ENTRY_AUTO(CLSID_AudioInputMixerProperties, AudioMixerPropertyPage);
// The one page here whose kind has Check and Write; on the others SetFieldValue can't change a
// field.
QEL_OBJECT_ENTRY_AUTO(CLSID_EncoderPropertyPage, EncoderPropertyPage);
} // namespace dshow::pages
