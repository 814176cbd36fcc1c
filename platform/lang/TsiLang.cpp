/*
 * Keeps a form's texts in step with the language of its dispatcher. Registration stores each
 * property's form text with a setter and applies the setter at once; Translate runs the stored
 * setters again, and TextOf picks the text each time. FProperties is the list they share. Setters
 * made for the form's components capture raw pointers, so Notification drops their entries when a
 * component is freed. Form texts are read from the live components, so RegisterFormTexts has to
 * run while these still show the form's own language.
 */
#include "lang/TsiLang.h"

#include "lang/TsiLangDispatcher.h"
#include "vcl/TControl.h"
#include "vcl/TCustomAction.h"
#include "vcl/TCustomComboBox.h"
#include "vcl/TCustomEdit.h"
#include "vcl/TCustomListView.h"
#include "vcl/TListColumn.h"
#include "vcl/TListColumns.h"
#include "vcl/TMenuItem.h"
#include "vcl/TStrings.h"

#include <memory>

namespace
{
// A component with a translating component of its own gives its texts itself.
bool OwnsTranslation(const TComponent* Component)
{
    // Only direct children count, just as RegisterFormTexts takes the direct owner of a
    // translating component as its form.
    for (int I = 0; I < Component->ComponentCount(); ++I)
        if (dynamic_cast<const TsiLang*>(Component->Components(I)))
            return true;
    return false;
}

// A list of texts as the language file gives it: one text a line.
String JoinLines(const std::vector<String>& Lines)
{
    String Text;
    // Breaks stand only between lines, so SplitLines gets the same count back: "A", "" and "B"
    // become "A\n\nB", which splits into three again.
    for (size_t I = 0; I < Lines.size(); ++I)
        Text += (I ? "\n" : "") + Lines[I];
    return Text;
}

std::vector<String> SplitLines(const String& Text)
{
    std::vector<String> Lines;
    for (size_t Start = 0;;)
    {
        const size_t Break = Text.find('\n', Start);
        // On the last line Break is npos, and the huge length makes substr take the rest. An empty
        // text therefore gives one empty line, never an empty list.
        Lines.push_back(Text.substr(Start, Break - Start));
        if (Break == String::npos)
            return Lines;
        Start = Break + 1;
    }
}

std::vector<String> ItemTexts(const TCustomComboBox* Combo)
{
    std::vector<String> Lines;
    for (int I = 0; I < Combo->Items()->Count(); ++I)
        Lines.push_back(Combo->Items()->Strings(I));
    return Lines;
}

std::vector<String> ColumnTexts(const TCustomListView* List)
{
    std::vector<String> Lines;
    for (int I = 0; I < List->Columns()->Count(); ++I)
        Lines.push_back(List->Column(I)->Caption());
    return Lines;
}

// False for an empty list too, so AddComponentTexts registers no setter for a list without texts.
bool AnyText(const std::vector<String>& Lines)
{
    for (const String& Line : Lines)
        if (!Line.empty())
            return true;
    return false;
}

// The setter of a list of texts (a combo box's entries, a list view's column headers): the
// language's texts replace the shown ones in place, so the entries keep their order, their
// objects and the selection. A translation with another number of lines is not applied, and once
// the form's code has put other texts into the list, the list is the code's and stays as it is.
template <class TRead, class TWrite>
TsiLang::TPropertySetter ListSetter(TRead Read, TWrite Write)
{
    // Shared, because copying a std::function copies its captures: all copies must agree on which
    // texts were written last. The first record is what the list holds at registration.
    auto Shown = std::make_shared<std::vector<String>>(Read());
    return [Read, Write, Shown](const String& Text) {
        const std::vector<String> Lines = SplitLines(Text);
        // With "Low" and "High" shown, "Niedrig\nHoch" is written, but "Niedrig" alone has one
        // line and is skipped. Shown then stays unchanged, so a later language with two lines
        // still applies.
        if (Read() != *Shown || Lines.size() != Shown->size())
            return;
        for (size_t I = 0; I < Lines.size(); ++I)
            if (Lines[I] != (*Shown)[I])
                Write(static_cast<int>(I), Lines[I]);
        *Shown = Lines;
    };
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
    // Setting the same dispatcher again does nothing, not even a new translation.
    if (FDispatcher == Value)
        return;
    if (FDispatcher)
        FDispatcher->Unlink(this);
    // Must be set before Translate, since TextOf reads it; when it is null, every setter gets the
    // form's text back.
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
    // Only the result of FindText is tested, so an empty text that it reports as found is returned
    // rather than the default.
    if (FDispatcher && FDispatcher->FindText(FFormName, Key, Text))
        return Text;
    const auto It = FDefaults.find(Key);
    // Looking up with find adds no key, so DefaultKeys lists only what SetDefaultText stored.
    return It == FDefaults.end() ? String() : It->second;
}

std::vector<String> TsiLang::DefaultKeys() const
{
    std::vector<String> Keys;
    for (const auto& Default : FDefaults)
        Keys.push_back(Default.first);
    return Keys;
}

// The setter may be null; the entry then only supplies the form text for PropertyText. Component
// stays null as well, so such an entry goes away through RemoveComponent and not when a component
// is freed.
void TsiLang::AddProperty(const String& ComponentName, const String& Property, const String& FormText,
                          TPropertySetter Setter)
{
    FProperties.push_back(TProperty{ComponentName, Property, FormText, std::move(Setter)});
    const TProperty& P = FProperties.back();
    if (P.Setter)
        P.Setter(TextOf(P));
}

// Matches by name alone, so it also drops entries that RegisterFormTexts made under that name. The
// texts on show stay as they are.
void TsiLang::RemoveComponent(const String& ComponentName)
{
    std::erase_if(FProperties, [&](const TProperty& P) { return P.ComponentName == ComponentName; });
}

// Unlike AddProperty, this needs a setter that is not null, as it is called unchecked.
void TsiLang::AddFormProperty(TComponent* Component, const String& Property, const String& FormText,
                              TPropertySetter Setter)
{
    // The form frees this component with its own: only the components below it need watching.
    if (Component != Owner())
        FreeNotification(Component);
    // The name is copied here, so renaming the component later does not change the section its
    // texts are looked up in.
    FProperties.push_back(TProperty{Component->Name(), Property, FormText, std::move(Setter), Component});
    const TProperty& P = FProperties.back();
    P.Setter(TextOf(P));
}

// Whatever a property holds now is stored as its form text, the fallback for languages without a
// translation. Run after a translation, it would store the translated text instead.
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
        if (auto* Combo = dynamic_cast<TCustomComboBox*>(Control); Combo && AnyText(ItemTexts(Combo)))
            AddFormProperty(Combo, "Items", JoinLines(ItemTexts(Combo)),
                            ListSetter([Combo] { return ItemTexts(Combo); },
                                       [Combo](int I, const String& Text) { Combo->Items()->SetStrings(I, Text); }));
        if (auto* List = dynamic_cast<TCustomListView*>(Control); List && AnyText(ColumnTexts(List)))
            AddFormProperty(List, "Columns", JoinLines(ColumnTexts(List)),
                            ListSetter([List] { return ColumnTexts(List); },
                                       [List](int I, const String& Text) { List->Column(I)->SetCaption(Text); }));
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
    // The loop below registers only children, so the form itself is added first.
    AddComponentTexts(Form);
    // Depth first through everything the form owns, the components of its components too.
    std::vector<TComponent*> Pending{Form};
    while (!Pending.empty())
    {
        TComponent* Parent = Pending.back();
        Pending.pop_back();
        // Going backwards leaves the first child on top of the stack. For children A and B the
        // order of registration is B, A, then what A owns, then what B owns.
        for (int I = Parent->ComponentCount() - 1; I >= 0; --I)
        {
            TComponent* Component = Parent->Components(I);
            // A skipped component is not pushed either, so everything below it is left out too.
            if (Component == this || OwnsTranslation(Component))
                continue;
            AddComponentTexts(Component);
            Pending.push_back(Component);
        }
    }
}

void TsiLang::Notification(TComponent* AComponent, TOperation Operation)
{
    // Compares addresses only and never touches the component, which is being destroyed. Names
    // would not do, as two components may share one.
    if (Operation == opRemove)
        std::erase_if(FProperties, [AComponent](const TProperty& P) { return P.Component == AComponent; });
    TComponent::Notification(AComponent, Operation);
}

// Takes effect the next time a text is looked up; a property already translated keeps its text on
// screen until Translate runs.
void TsiLang::Exclude(const String& ComponentName, const String& Property)
{
    FExcluded.insert({ComponentName, Property});
}

bool TsiLang::IsExcluded(const String& ComponentName, const String& Property) const
{
    // An entry with an empty property covers the whole component: after Exclude("Edit1") the pair
    // "Edit1", "Hint" is excluded, while Exclude("Edit1", "Hint") leaves its other properties
    // translated.
    return FExcluded.count({ComponentName, String()}) || FExcluded.count({ComponentName, Property});
}

// Of several entries with the same names the first registered wins. The pointer is good only until
// FProperties changes.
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
    // An unregistered property is still looked up in the dispatcher; its form text is empty, so ""
    // comes back when it is excluded or has no translation.
    return P ? TextOf(*P) : TextOf(TProperty{ComponentName, Property, String(), nullptr});
}

// For form "Main", component "Button1" and property "Caption", the section is "Main.Button1" and
// the key "Caption". Exclusion is tested first, so an excluded property never reaches the
// dispatcher.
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
    // Setters run while FProperties is being walked, so they must not register or remove
    // properties, nor free a registered component.
    for (const TProperty& P : FProperties)
        if (P.Setter)
            P.Setter(TextOf(P));
    // Raised after all setters, so a handler finds the registered properties already updated. It
    // is also raised when no dispatcher is linked.
    if (OnChangeLanguage)
        OnChangeLanguage(this);
}
