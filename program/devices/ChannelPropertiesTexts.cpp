/*
 * Builds display strings from tuning values. The three network functions put their own details
 * around the frequency text, which DTVFrequencyText makes from kHz, and parse the network name for
 * a number where the standard has one.
 */
#include "devices/ChannelPropertiesTexts.h"

#include "vcl/SysUtilsConvert.h"

namespace devices
{
String DTVFrequencyText(std::int32_t KHz, const String& Unit)
{
    return FormatFloat("0.##", KHz * 0.001) + Unit;
}

String DVBTNetworkText(const String& Name, std::int32_t KHz, const String& Unit)
{
    if (Name.size() > 2 && (Name[0] == 'C' || Name[0] == 'c'))
    {
        // The count leaves out the leading letter: in "C21,x" the comma is at 3, so 2 characters,
        // "21", are taken.
        const String Number = Name.substr(1, Name.find(',') == String::npos ? String::npos : Name.find(',') - 1);
        int Channel = 0;
        // Only digits count: the integer conversion would also take a sign or a hexadecimal form.
        if (!Number.empty() && Number.find_first_not_of("0123456789") == String::npos && TryStrToInt(Number, Channel))
            return IntToStr(Channel) + " (" + DTVFrequencyText(KHz, Unit) + ")";
    }
    return Name;
}

String DVBCNetworkText(const String& Name, std::int32_t KHz, std::int32_t SymbolRate, const String& Unit)
{
    String Text = DTVFrequencyText(KHz, Unit) + ", " + IntToStr(SymbolRate) + " Ksps";
    if (Name.size() >= 3)
    {
        // "QAM256" ends in "256" and adds ", 256 QAM"; "QAM64" ends in "M64" and adds nothing.
        const String Last = Name.substr(Name.size() - 3);
        int Qam = 0;
        if (Last.find_first_not_of("0123456789") == String::npos && TryStrToInt(Last, Qam))
            Text += ", " + IntToStr(Qam) + " QAM";
    }
    return Text;
}

String ATSCNetworkText(std::int32_t PhysicalChannel, std::int32_t KHz, const String& Unit, const String& Kind)
{
    return IntToStr(PhysicalChannel) + " (" + DTVFrequencyText(KHz, Unit) + "), " + Kind;
}
} // namespace devices
