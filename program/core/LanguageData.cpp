#include "core/LanguageData.h"

#include "core/AppConstants.h"
#include "core/QELRegistry.h"
#include "lang/TsiLang.h"
#include "lang/TsiLangDispatcher.h"
#include "vcl/Exception.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/SysUtilsParams.h"
#include "win/DebugOutput.h"

TLanguageData* LanguageData = nullptr;

const char* const TLanguageData::ProgramKey = AppConstants::ProgramKey;

TLanguageData::TLanguageData(TComponent* AOwner)
    : TComponent(AOwner), FLangDispatcher(new TsiLangDispatcher(this)), FsiLang(new TsiLang(this, "LanguageData"))
{
    FsiLang->SetLangDispatcher(FLangDispatcher);
    LoadLanguages();
    // Published only once the module is whole: a constructor that raises leaves no pointer to
    // the freed object behind.
    LanguageData = this;
}

void TLanguageData::LoadLanguages()
{
    QELRegistry Settings(HKEY_LOCAL_MACHINE, ProgramKey);
    const int CurLang = Settings.ReadInteger("CurLang", 0);
    const String PathToExe = Settings.ReadString("PathToExe", ParamStr(0));

    String FileName = ChangeFileExt(PathToExe, ".sib");
    if (!FileExists(FileName))
    {
        FileName = ChangeFileExt(PathToExe, ".sil");
        if (!FileExists(FileName))
            return;
    }
    FLangDispatcher->SetFileName(FileName);
    try
    {
        FLangDispatcher->LoadAllFromFile(FileName);
    }
    catch (const Exception& E)
    {
        // A language file that cannot be read counts as none: the windows keep their own texts.
        // Standard error says which file it was and why.
        WriteErrorLine(("The language file is not used: " + E.Message()).c_str());
        return;
    }
    const int Count = FLangDispatcher->NumOfLanguages();
    if (Count > 0)
        FLangDispatcher->SetActiveLanguage(Count > CurLang && CurLang >= 0 ? CurLang + 1 : 1);
}

TLanguageData::~TLanguageData()
{
    if (LanguageData == this)
        LanguageData = nullptr;
}
