#include "lang/TsiLang.h"

#include "lang/TsiLangDispatcher.h"
#include "vcl/TControl.h"
#include "vcl/TCustomAction.h"
#include "vcl/TCustomComboBox.h"
#include "vcl/TCustomEdit.h"
#include "vcl/TMenuItem.h"

namespace
{
// A component with a translating component of its own gives its texts itself.
bool OwnsTranslation(const TComponent* Component)
{
    for (int I = 0; I < Component->ComponentCount(); ++I)
        if (dynamic_cast<const TsiLang*>(Component->Components(I)))
            return true;
    return false;
}
} // namespace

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
        P.Setter(TextOf(P));
}

void TsiLang::RemoveComponent(const String& ComponentName)
{
    std::erase_if(FProperties, [&](const TProperty& P) { return P.ComponentName == ComponentName; });
}

void TsiLang::AddFormProperty(TComponent* Component, const String& Property, const String& FormText,
                              TPropertySetter Setter)
{
    // The form frees this component with its own: only the components below it need watching.
    if (Component != Owner())
        FreeNotification(Component);
    FProperties.push_back(TProperty{Component->Name(), Property, FormText, std::move(Setter), Component});
    const TProperty& P = FProperties.back();
    P.Setter(TextOf(P));
}

void TsiLang::AddComponentTexts(TComponent* Component)
{
    if (Component->Name().empty())
        return;
    if (auto* Control = dynamic_cast<TControl*>(Component))
    {
        // The text of an edit or a combo box is its content (a value the form shows or the user
        // typed), not a caption: setting it again on a language change would overwrite that
        // content and run its change handler.
        const bool Content = dynamic_cast<TCustomEdit*>(Control) || dynamic_cast<TCustomComboBox*>(Control);
        if (!Content && !Control->Caption().empty() && !Control->Action())
            AddFormProperty(Control, "Caption", Control->Caption(),
                            [Control](const String& Text) { Control->SetCaption(Text); });
        if (!Control->Hint().empty())
            AddFormProperty(Control, "Hint", Control->Hint(),
                            [Control](const String& Text) { Control->SetHint(Text); });
    }
    else if (auto* Item = dynamic_cast<TMenuItem*>(Component))
    {
        if (!Item->Caption().empty() && Item->Caption() != "-" && !Item->Action())
            AddFormProperty(Item, "Caption", Item->Caption(), [Item](const String& Text) { Item->SetCaption(Text); });
        if (!Item->Hint().empty())
            AddFormProperty(Item, "Hint", Item->Hint(), [Item](const String& Text) { Item->SetHint(Text); });
    }
    else if (auto* Action = dynamic_cast<TCustomAction*>(Component))
    {
        if (!Action->Caption().empty())
            AddFormProperty(Action, "Caption", Action->Caption(),
                            [Action](const String& Text) { Action->SetCaption(Text); });
        if (!Action->Hint().empty())
            AddFormProperty(Action, "Hint", Action->Hint(), [Action](const String& Text) { Action->SetHint(Text); });
    }
}

void TsiLang::RegisterFormTexts()
{
    TComponent* Form = Owner();
    if (!Form)
        return;
    AddComponentTexts(Form);
    // Depth first through everything the form owns, the components of its components too.
    std::vector<TComponent*> Pending{Form};
    while (!Pending.empty())
    {
        TComponent* Parent = Pending.back();
        Pending.pop_back();
        for (int I = Parent->ComponentCount() - 1; I >= 0; --I)
        {
            TComponent* Component = Parent->Components(I);
            if (Component == this || OwnsTranslation(Component))
                continue;
            AddComponentTexts(Component);
            Pending.push_back(Component);
        }
    }
}

void TsiLang::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove)
        std::erase_if(FProperties, [AComponent](const TProperty& P) { return P.Component == AComponent; });
    TComponent::Notification(AComponent, Operation);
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
    return P ? TextOf(*P) : TextOf(TProperty{ComponentName, Property, String(), nullptr});
}

String TsiLang::TextOf(const TProperty& P) const
{
    if (IsExcluded(P.ComponentName, P.Property))
        return P.FormText;
    String Text;
    if (FDispatcher && FDispatcher->FindText(FFormName + "." + P.ComponentName, P.Property, Text))
        return Text;
    return P.FormText;
}

void TsiLang::Translate()
{
    for (const TProperty& P : FProperties)
        if (P.Setter)
            P.Setter(TextOf(P));
    if (OnChangeLanguage)
        OnChangeLanguage(this);
}
