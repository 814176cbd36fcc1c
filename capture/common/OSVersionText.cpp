/*
 * Asks the system for its version and turns the answer into one line of text. QueryOSVersionRecord
 * fills a record and GetOSVersionText formats it, so a record filled in by hand can be formatted
 * without any system call. The text grows from left to right: version number, product name,
 * edition, service pack, build. Each piece brings its own trailing space, except the service pack
 * and build at the end. No state is kept between calls.
 */
#include "common/OSVersionText.h"

#include "win/SystemMetrics.h"

#include <cstdio>
#include <cstring>

OSVersionRecord QueryOSVersionRecord()
{
    OSVersionRecord record;
    // GetVersionEx tells the extended structure from the basic one by this size, so it must be set
    // before the call.
    record.Info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEX);
    if (GetVersionEx(reinterpret_cast<OSVERSIONINFO*>(&record.Info)))
        record.Available = true;
    else
    {
        OSVERSIONINFO basic{};
        basic.dwOSVersionInfoSize = sizeof basic;
        if (GetVersionEx(&basic))
        {
            record.Available = true;
            // The basic structure has the same layout as the front of the extended one, so the
            // copy fills the shared fields and leaves product type and suite mask alone.
            std::memcpy(&record.Info, &basic, sizeof basic);
        }
    }
    // The native system information is not offered here: the architecture counts as 0.
    record.ProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    record.ServerR2 = GetSystemMetrics(SM_SERVERR2) != 0;
    return record;
}

std::string GetOSVersionText(const OSVersionRecord& record)
{
    if (!record.Available)
        return {};
    const OSVERSIONINFOEX& v = record.Info;
    std::string text;
    char number[32];
    std::snprintf(number, sizeof number, "%x.%x ", static_cast<unsigned>(v.dwMajorVersion),
                  static_cast<unsigned>(v.dwMinorVersion));
    text += number;
    text += "Microsoft Windows ";
    const DWORD major = v.dwMajorVersion, minor = v.dwMinorVersion;
    // The mark is the second character, so " B" gives 'B'; the test of the first keeps an empty
    // text from being read past its terminator.
    const char servicePackMark = v.szCSDVersion[0] ? v.szCSDVersion[1] : '\0';
    if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
    {
        if (major == 4 && minor == 0)
        {
            text += "95 ";
            if (servicePackMark == 'C' || servicePackMark == 'B')
                text += "OSR2";
        }
        else if (major == 4 && minor == 10)
        {
            text += "98 ";
            if (servicePackMark == 'A' || servicePackMark == 'B')
                text += "SE";
        }
        else if (major == 4 && minor == 90)
            text += "Millennium Edition ";
        // This platform's text ends here, without service pack or build.
        return text;
    }
    if (v.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return text;

    const bool workstation = v.wProductType == VER_NT_WORKSTATION;
    const bool server = v.wProductType == VER_NT_SERVER || v.wProductType == VER_NT_DOMAIN_CONTROLLER;
    const WORD arch = record.ProcessorArchitecture;
    const WORD suite = v.wSuiteMask;
    // A version that matches no branch, such as 6.2, adds no product name; the number in front
    // still tells it.
    if (major <= 4)
        text += "NT ";
    else if (major == 5 && minor == 0)
        text += "2000 ";
    else if (major == 5 && minor == 1)
        text += "XP ";
    else if (major == 5 && minor == 2)
    {
        if (record.ServerR2)
            text += "Server 2003 \"R2\" ";
        else if (workstation && arch == PROCESSOR_ARCHITECTURE_AMD64)
            text += "XP Professional x64 Edition ";
        else
            text += "Server 2003, ";
    }
    else if (major == 6 && minor == 0)
        text += workstation ? "Vista " : "Server 2008 \"Longhorn\" ";
    else if (major == 6 && minor == 1)
        text += workstation ? "7 " : "Server 2008 \"R2\" ";

    // An x64 workstation gets no edition word here, and the server branches below don't match it
    // either.
    if (workstation && arch != PROCESSOR_ARCHITECTURE_AMD64)
        text += (suite & VER_SUITE_PERSONAL) ? "Home Edition " : "Professional ";
    else if (server && major == 5 && minor == 2)
    {
        // Datacenter is tested first and wins when both bits are set. QueryOSVersionRecord reports
        // the Intel architecture, so the Itanium and x64 texts need a record filled in elsewhere.
        const bool datacenter = suite & VER_SUITE_DATACENTER;
        const bool enterprise = suite & VER_SUITE_ENTERPRISE;
        if (arch == PROCESSOR_ARCHITECTURE_IA64)
        {
            if (datacenter)
                text += "Datacenter Edition for Itanium-based Systems";
            else if (enterprise)
                text += "Enterprise Edition for Itanium-based Systems";
        }
        else if (arch == PROCESSOR_ARCHITECTURE_AMD64)
            text += datacenter   ? "Datacenter x64 Edition "
                    : enterprise ? "Enterprise x64 Edition "
                                 : "Standard x64 Edition ";
        else
            text += datacenter                 ? "Datacenter Edition "
                    : enterprise               ? "Enterprise Edition "
                    : suite == VER_SUITE_BLADE ? "Web Edition "
                                               : "Standard Edition ";
    }
    else if (server && major == 5 && minor == 0)
    {
        if (suite & VER_SUITE_DATACENTER)
            text += "Datacenter ";
        else if (suite & VER_SUITE_ENTERPRISE)
            text += "Advanced ";
        text += "Server ";
    }

    // The length is bounded by the array, so a field without a terminator is not overrun.
    text.append(v.szCSDVersion, strnlen(v.szCSDVersion, sizeof v.szCSDVersion));
    // Only the low word is printed: 0x00010A28 gives 2600. A full example is "5.1 Microsoft
    // Windows XP Home Edition Service Pack 3 (Build 2600)".
    std::snprintf(number, sizeof number, " (Build %u)", static_cast<unsigned>(v.dwBuildNumber & 0xFFFF));
    text += number;
    return text;
}

std::string GetOSVersionText()
{
    return GetOSVersionText(QueryOSVersionRecord());
}
