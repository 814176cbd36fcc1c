#include "core/FormTexts.h"

#include "lang/TsiLang.h"
#include "vcl/TControl.h"
#include "vcl/TCustomAction.h"
#include "vcl/TCustomComboBox.h"
#include "vcl/TCustomEdit.h"
#include "vcl/TMenuItem.h"

#include <functional>

namespace
{
// A setter that finds the component again by name when it runs, so that a component freed since
// is not touched.
template <class T>
TsiLang::TPropertySetter Setter(TComponent* Form, const String& Name, void (*Apply)(T*, const String&))
{
    return [Form, Name, Apply](const String& Text) {
        TComponent* C = Form->Name() == Name ? Form : Form->FindComponent(Name);
        if (auto* Target = dynamic_cast<T*>(C))
            Apply(Target, Text);
    };
}

void AddTexts(TsiLang* Lang, TComponent* Form, TComponent* C)
{
    const String& Name = C->Name();
    if (Name.empty())
        return;
    if (auto* Control = dynamic_cast<TControl*>(C))
    {
        // The text of an edit or a combo box is its content (a value the form shows or the user
        // typed), not a caption: setting it again on a language change would overwrite that
        // content and run its change handler.
        const bool Content = dynamic_cast<TCustomEdit*>(C) || dynamic_cast<TCustomComboBox*>(C);
        if (!Content && !Control->Caption().empty() && !Control->Action())
            Lang->AddProperty(Name, "Caption", Control->Caption(),
                              Setter<TControl>(Form, Name, [](TControl* T, const String& S) { T->SetCaption(S); }));
        if (!Control->Hint().empty())
            Lang->AddProperty(Name, "Hint", Control->Hint(),
                              Setter<TControl>(Form, Name, [](TControl* T, const String& S) { T->SetHint(S); }));
    }
    else if (auto* Item = dynamic_cast<TMenuItem*>(C))
    {
        if (!Item->Caption().empty() && Item->Caption() != "-" && !Item->Action())
            Lang->AddProperty(Name, "Caption", Item->Caption(),
                              Setter<TMenuItem>(Form, Name, [](TMenuItem* T, const String& S) { T->SetCaption(S); }));
        if (!Item->Hint().empty())
            Lang->AddProperty(Name, "Hint", Item->Hint(),
                              Setter<TMenuItem>(Form, Name, [](TMenuItem* T, const String& S) { T->SetHint(S); }));
    }
    else if (auto* Action = dynamic_cast<TCustomAction*>(C))
    {
        if (!Action->Caption().empty())
            Lang->AddProperty(
                Name, "Caption", Action->Caption(),
                Setter<TCustomAction>(Form, Name, [](TCustomAction* T, const String& S) { T->SetCaption(S); }));
        if (!Action->Hint().empty())
            Lang->AddProperty(
                Name, "Hint", Action->Hint(),
                Setter<TCustomAction>(Form, Name, [](TCustomAction* T, const String& S) { T->SetHint(S); }));
    }
}
} // namespace

void RegisterFormTexts(TsiLang* Lang, TComponent* Form)
{
    if (!Lang || !Form)
        return;
    AddTexts(Lang, Form, Form);
    for (int I = 0; I < Form->ComponentCount(); ++I)
        AddTexts(Lang, Form, Form->Components(I));
}
