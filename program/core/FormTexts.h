#pragma once
// Hands a form's texts to its translating component: the form's caption and the caption and
// hint of every control, menu item and action the form owns, each under the component's name
// (the form itself under its own name). The component then shows them in the active language and
// again after every language change. Components without a name, empty texts, captions of
// controls that follow an action (the action's texts are translated) and the text of edits and
// combo boxes (their content, not a caption; their hints are kept) are left out. The
// translating component should be owned by the form; a component freed meanwhile is skipped.

class TComponent;
class TsiLang;

void RegisterFormTexts(TsiLang* Lang, TComponent* Form);
