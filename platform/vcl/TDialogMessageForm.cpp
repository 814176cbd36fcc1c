/*
 * Builds a small modal message whose size follows its text. The constructor wraps the text, stacks
 * one label per line and centres one or two buttons below. Each button carries a modal result that
 * ends ShowModal, and Ask returns it. Escape is handled by the form itself.
 */
#include "vcl/TDialogMessageForm.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TDialogButton.h"
#include "vcl/TDialogText.h"
#include "vcl/TFont.h"
#include "win/Input.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

namespace
{
// The widest line of text the message shows; longer lines wrap.
constexpr int MaxLineWidth = 560;

int LineWidth(const TFont* Font, const String& Line)
{
    // The 8 extra pixels are slack around the text and count towards MaxLineWidth, so 552 measured
    // pixels still fit.
    return vcl_stdctrls::MeasureText(Font, Line, TTextFormat{}).cx + 8;
}

// The text's lines ("\n" breaks one) wrapped at blanks to MaxLineWidth; a word wider than that
// stays whole on its own line.
std::vector<String> WrappedLines(const TFont* Font, const String& Text)
{
    std::vector<String> Lines;
    std::istringstream Source(Text);
    String Line;
    while (std::getline(Source, Line))
    {
        std::istringstream Words(Line);
        String Word;
        String Current;
        // Reading word by word collapses runs of blanks. A blank line yields no words and is kept
        // as an empty line.
        while (Words >> Word)
        {
            const String Longer = Current.empty() ? Word : Current + " " + Word;
            if (!Current.empty() && LineWidth(Font, Longer) > MaxLineWidth)
            {
                Lines.push_back(Current);
                Current = Word;
            }
            else
                Current = Longer;
        }
        Lines.push_back(Current);
    }
    return Lines;
}
} // namespace

TDialogMessageForm::TDialogMessageForm(TComponent* AOwner, const String& Title, const String& Text, bool Question)
    : TForm(AOwner), FQuestion(Question)
{
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poScreenCenter);
    SetCaption(Title);
    SetColor(clBtnFace);
    // Lets the form's KeyDown see Escape before the focused button does.
    SetKeyPreview(true);
    int Y = 12;
    int Widest = 160;
    for (const String& Line : WrappedLines(Font(), Text))
    {
        auto* Label = new TDialogText(this);
        Label->SetParent(this);
        Label->SetCaption(Line);
        const int W = LineWidth(Font(), Line);
        // The cap keeps the window at its maximum width even when a single long word needs a wider
        // label.
        Widest = std::max(Widest, std::min(W, MaxLineWidth));
        Label->SetBounds(12, Y, W, 18);
        Y += 18;
    }
    SetClientWidth(Widest + 24);
    SetClientHeight(Y + 12 + 25 + 12);
    const int Count = Question ? 2 : 1;
    // Needs the client width set above. With the minimum of 160 + 24 = 184, two buttons take 158
    // and start at 13; the step of 83 is a 75-pixel button plus the gap of 8.
    const int Left = (ClientWidth() - Count * 75 - (Count - 1) * 8) / 2;
    for (int I = 0; I < Count; ++I)
    {
        auto* Button = new TDialogButton(this);
        Button->SetParent(this);
        Button->SetCaption(!Question ? "OK" : I == 0 ? "Yes" : "No");
        Button->SetModalResult(!Question ? mrOk : I == 0 ? mrYes : mrNo);
        Button->SetBounds(Left + I * 83, Y + 12, 75, 25);
        // The first button gets the focus, so Enter answers OK or Yes.
        if (I == 0)
            SetActiveControl(Button);
    }
}

void TDialogMessageForm::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE)
    {
        // Clearing the key marks it as used.
        Key = 0;
        SetModalResult(FQuestion ? mrNo : mrOk);
        return;
    }
    TForm::KeyDown(Key, Shift);
}

TModalResult TDialogMessageForm::Ask(const String& Title, const String& Text, bool Question)
{
    auto Form = std::make_unique<TDialogMessageForm>(nullptr, Title, Text, Question);
    return Form->ShowModal();
}
