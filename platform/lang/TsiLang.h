#pragma once
// The translating component of one form. It knows the form's own texts (the defaults, in the
// language the form was made in) and asks its dispatcher for the active language's texts:
//   - texts by key (section = the form's name): GetTextOrDefault;
//   - component properties (section "<form>.<component>", key = property such as "Caption" or
//     "Hint", and "Items" and "Columns" for a combo box's entries and a list view's column
//     headers, one text a line): the form side registers a setter per property with the form's
//     own text; the
//     component calls every setter with the translated text (or the form's text where the
//     language has none) at once and again on every language change. Excluded components or
//     single properties keep the form's text;
//   - the form's own captions and hints: RegisterFormTexts registers them all at once.

#include "vcl/Closure.h"
#include "vcl/TComponent.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

class TsiLangDispatcher;

class TsiLang : public TComponent
{
public:
    TsiLang(TComponent* AOwner, const String& FormName);
    ~TsiLang() override;

    const String& FormName() const { return FFormName; }
    TsiLangDispatcher* LangDispatcher() const { return FDispatcher; }
    // Links the component (null unlinks it: the form then shows its own texts) and translates.
    void SetLangDispatcher(TsiLangDispatcher* Value);

    // The form's own text of a key.
    void SetDefaultText(const String& Key, const String& Text);
    // The active language's text of the key, else the form's own text, else "".
    String GetTextOrDefault(const String& Key) const;
    // The keys the form gave its own texts for, in name order.
    std::vector<String> DefaultKeys() const;

    using TPropertySetter = std::function<void(const String& Text)>;
    void AddProperty(const String& ComponentName, const String& Property, const String& FormText,
                     TPropertySetter Setter);
    void RemoveComponent(const String& ComponentName);
    // Registers the texts of the form that owns this component: the form's caption and hint and
    // the caption and hint of every control, menu item and action the form owns, directly or
    // through another of its components (a popup menu owns its items), each under the component's
    // own name (the form under its name), and the entries of its combo boxes ("Items") and the
    // column headers of its list views ("Columns") as they are now: the fixed texts of the form,
    // so a form registers before it fills a list with data. Entries keep their order and the
    // selection; a list the form's code has filled anew since is left to the code. Left out:
    // components without a name, empty texts, separators, captions of controls and menu items
    // that follow an action (the action's texts are translated), the text of edits and combo
    // boxes (their content, not a caption; their hints are kept), and what a component owns that
    // has a translating component of its own (a form of its own). A component freed later is
    // dropped.
    void RegisterFormTexts();
    // A whole component (Property empty) or one of its properties is left untranslated.
    void Exclude(const String& ComponentName, const String& Property = String());
    bool IsExcluded(const String& ComponentName, const String& Property) const;
    // The text a property shows in the active language.
    String PropertyText(const String& ComponentName, const String& Property) const;

    // Applies the active language to every registered property, then raises OnChangeLanguage.
    void Translate();
    TNotifyEvent OnChangeLanguage;

protected:
    // A registered component that is freed is dropped.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TsiLangDispatcher;
    struct TProperty
    {
        String ComponentName;
        String Property;
        String FormText;
        TPropertySetter Setter;
        // The component whose property this is, when registered from the form's components.
        TComponent* Component = nullptr;
    };
    void AddFormProperty(TComponent* Component, const String& Property, const String& FormText, TPropertySetter Setter);
    void AddComponentTexts(TComponent* Component);
    const TProperty* FindProperty(const String& ComponentName, const String& Property) const;
    // The text the property shows in the active language (two components of one name each keep
    // their own form's text).
    String TextOf(const TProperty& P) const;

    String FFormName;
    TsiLangDispatcher* FDispatcher = nullptr;
    std::map<String, String> FDefaults;
    std::vector<TProperty> FProperties;
    std::set<std::pair<String, String>> FExcluded;
};
