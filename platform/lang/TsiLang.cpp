#include "lang/TsiLang.h"

#include "lang/TsiLangDispatcher.h"

TsiLang::TsiLang(TComponent* AOwner, const String& FormName) : TComponent(AOwner), FFormName(FormName) {}

TsiLang::~TsiLang()
{
    if (FDispatcher)
        FDispatcher->Unlink(this);
}

void TsiLang::SetLangDispatcher(TsiLangDispatcher* Value)
{
    if (FDispatcher == Value)
        return;
    if (FDispatcher)
        FDispatcher->Unlink(this);
    FDispatcher = Value;
    if (FDispatcher)
        FDispatcher->Link(this);
    Translate();
}

void TsiLang::SetDefaultText(const String& Key, const String& Text)
{
    FDefaults[Key] = Text;
}

String TsiLang::GetTextOrDefault(const String& Key) const
{
    String Text;
    if (FDispatcher && FDispatcher->FindText(FFormName, Key, Text))
        return Text;
    const auto It = FDefaults.find(Key);
    return It == FDefaults.end() ? String() : It->second;
}

void TsiLang::AddProperty(const String& ComponentName, const String& Property, const String& FormText,
                          TPropertySetter Setter)
{
    FProperties.push_back(TProperty{ComponentName, Property, FormText, std::move(Setter)});
    const TProperty& P = FProperties.back();
    if (P.Setter)
        P.Setter(PropertyText(ComponentName, Property));
}

void TsiLang::RemoveComponent(const String& ComponentName)
{
    std::erase_if(FProperties, [&](const TProperty& P) { return P.ComponentName == ComponentName; });
}

void TsiLang::Exclude(const String& ComponentName, const String& Property)
{
    FExcluded.insert({ComponentName, Property});
}

bool TsiLang::IsExcluded(const String& ComponentName, const String& Property) const
{
    return FExcluded.count({ComponentName, String()}) || FExcluded.count({ComponentName, Property});
}

const TsiLang::TProperty* TsiLang::FindProperty(const String& ComponentName, const String& Property) const
{
    for (const TProperty& P : FProperties)
        if (P.ComponentName == ComponentName && P.Property == Property)
            return &P;
    return nullptr;
}

String TsiLang::PropertyText(const String& ComponentName, const String& Property) const
{
    const TProperty* P = FindProperty(ComponentName, Property);
    const String FormText = P ? P->FormText : String();
    if (IsExcluded(ComponentName, Property))
        return FormText;
    String Text;
    if (FDispatcher && FDispatcher->FindText(FFormName + "." + ComponentName, Property, Text))
        return Text;
    return FormText;
}

void TsiLang::Translate()
{
    for (const TProperty& P : FProperties)
        if (P.Setter)
            P.Setter(PropertyText(P.ComponentName, P.Property));
    if (OnChangeLanguage)
        OnChangeLanguage(this);
}
