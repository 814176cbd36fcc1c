/*
 * Shows wrapped text in which web and mail addresses can be clicked. A text change first finds the
 * addresses, then cuts the text into runs, each a piece of one line with its position and the
 * index of its link or -1. Painting, hit testing and the mouse handlers work from these runs, so
 * links and layout must be renewed together when the text changes. Positions and lengths are byte
 * offsets into the text. Each layout ends by reporting the height it needs through
 * OnResizeRequest.
 */
#include "core/TMessageTextView.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
// Address beginnings a rich-text control recognises on its own.
const char* const AddressStarts[] = {"http://", "https://", "ftp://", "file:", "mailto:", "news:", "telnet:", "www."};

bool IsBlank(char C)
{
    return C == ' ' || C == '\t' || C == '\n' || C == '\r';
}

// Prefix must be lower case, since only the character from Text is lowered.
bool StartsWithNoCase(const String& Text, size_t At, const char* Prefix)
{
    const size_t N = std::strlen(Prefix);
    if (At + N > Text.size())
        return false;
    for (size_t I = 0; I < N; ++I)
        if (std::tolower(static_cast<unsigned char>(Text[At + I])) != Prefix[I])
            return false;
    return true;
}

int Measure(const TFont* Font, const String& Text)
{
    return Text.empty() ? 0 : vcl_stdctrls::MeasureText(Font, Text, TTextFormat()).cx;
}

// How many bytes of a word wider than Width go on the line: the most whole characters that fit
// (at least one), cut after the last '/' among them when there is one, so that a long path breaks
// between its folders.
size_t FittingLength(const TFont* Font, const String& Word, int Width)
{
    std::vector<size_t> Ends; // the byte length after each character
    // A byte of the form 10xxxxxx continues a UTF-8 character, so no cut falls before one. Word
    // must not be empty, because Ends[0] is read below.
    for (size_t I = 1; I <= Word.size(); ++I)
        if (I == Word.size() || (static_cast<unsigned char>(Word[I]) & 0xC0) != 0x80)
            Ends.push_back(I);
    size_t Low = 0; // Ends[0 .. Low) fit
    size_t High = Ends.size();
    // Binary search, relying on a longer prefix not being narrower.
    while (Low < High)
    {
        const size_t Mid = (Low + High) / 2;
        if (Measure(Font, Word.substr(0, Ends[Mid])) <= Width)
            Low = Mid + 1;
        else
            High = Mid;
    }
    // One character is taken even when none fits, so that Relayout moves on. If 8 bytes of
    // "docs/readme" fit, the slash at 4 shortens the cut to 5, giving "docs/".
    const size_t Fit = Low == 0 ? Ends[0] : Ends[Low - 1];
    const size_t Slash = Word.rfind('/', Fit - 1);
    return Slash != String::npos && Slash > 0 && Slash + 1 < Fit ? Slash + 1 : Fit;
}
} // namespace

TMessageTextView::TMessageTextView(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetTabStop(false);
    SetColor(clWindow);
}

void TMessageTextView::SetSelStart(int Value)
{
    FSelStart = std::clamp(Value, 0, static_cast<int>(Text().size()));
    // Shortens the selection to stay inside the text: with 10 bytes and a length of 6, moving the
    // start to 7 leaves 3.
    FSelLength = std::min(FSelLength, static_cast<int>(Text().size()) - FSelStart);
}

void TMessageTextView::SetSelLength(int Value)
{
    FSelLength = std::clamp(Value, 0, static_cast<int>(Text().size()) - FSelStart);
}

String TMessageTextView::SelText() const
{
    return Text().substr(FSelStart, FSelLength);
}

void TMessageTextView::FindLinks()
{
    FLinks.clear();
    const String T = Text();
    size_t I = 0;
    while (I < T.size())
    {
        const bool WordStart = I == 0 || IsBlank(T[I - 1]) || std::strchr("(<\"'", T[I - 1]);
        const bool Address = WordStart && std::any_of(std::begin(AddressStarts), std::end(AddressStarts),
                                                      [&](const char* P) { return StartsWithNoCase(T, I, P); });
        if (!Address)
        {
            ++I;
            continue;
        }
        size_t End = I;
        while (End < T.size() && !IsBlank(T[End]) && !std::strchr("<>\"", T[End]))
            ++End;
        // Punctuation that ends a sentence is not part of the address.
        while (End > I && std::strchr(".,;:!?)'", T[End - 1]))
            --End;
        FLinks.push_back(TLink{static_cast<int>(I), static_cast<int>(End - I)});
        I = End;
    }
}

void TMessageTextView::Relayout()
{
    const String T = Text();
    FRuns.clear();
    FLineHeight = std::max(1, vcl_stdctrls::MeasureText(Font(), "Wg", TTextFormat()).cy);
    const int Space = std::max(1, Measure(Font(), "a a") - Measure(Font(), "aa"));
    const int MaxWidth = std::max(1, ClientWidth());
    int Line = 0;
    int X = 0;
    FTextWidth = 0;
    size_t I = 0;
    bool LineHasWord = false;
    int PendingBlanks = 0;
    size_t LinkIndex = 0;
    while (I < T.size())
    {
        if (T[I] == '\n')
        {
            ++Line;
            X = 0;
            LineHasWord = false;
            PendingBlanks = 0;
            ++I;
            continue;
        }
        // Blanks get no run; they are counted and become a gap only before a further word on the
        // same line, so those at a line's start or end take no room.
        if (IsBlank(T[I]))
        {
            ++PendingBlanks;
            ++I;
            continue;
        }
        size_t End = I;
        while (End < T.size() && !IsBlank(T[End]))
            ++End;
        // A word that holds part of a link is cut at the link's edges so that each piece knows
        // whether it is a link.
        int Link = -1;
        // FLinks is in text order without overlaps, so the index only has to move forward.
        while (LinkIndex < FLinks.size() &&
               static_cast<size_t>(FLinks[LinkIndex].Start + FLinks[LinkIndex].Length) <= I)
            ++LinkIndex;
        if (LinkIndex < FLinks.size())
        {
            const size_t LinkStart = FLinks[LinkIndex].Start;
            const size_t LinkEnd = LinkStart + FLinks[LinkIndex].Length;
            if (LinkStart <= I)
            {
                Link = static_cast<int>(LinkIndex);
                End = std::min(End, LinkEnd);
            }
            else if (LinkStart < End)
                End = LinkStart;
        }
        String Word = T.substr(I, End - I);
        int W = Measure(Font(), Word);
        const int Gap = LineHasWord ? PendingBlanks * Space : 0;
        // With 100 available, X at 70, a blank of 4 and a word of 30, the sum of 104 is too much
        // and the word starts the next line. A piece joined to the one before without a blank
        // stays on its line unless it is wider than a whole line.
        if (LineHasWord && (PendingBlanks > 0 || W > MaxWidth) && X + Gap + W > MaxWidth)
        {
            ++Line;
            X = 0;
        }
        else
            X += Gap;
        // A word that does not fit in what is left of the line (a long path, or the end of a link
        // that runs on) is broken at the line's end; the rest goes on on the next line, so nothing
        // of it is cut off.
        const bool Broken = W > MaxWidth - X;
        if (Broken)
        {
            End = I + FittingLength(Font(), Word, MaxWidth - X);
            Word.resize(End - I);
            W = Measure(Font(), Word);
        }
        FRuns.push_back(TRun{static_cast<int>(I), static_cast<int>(End - I), X, Line, Link});
        X += W;
        FTextWidth = std::max(FTextWidth, X);
        LineHasWord = true;
        PendingBlanks = 0;
        I = End;
        // A newline that follows changes the line itself, so a further change here would leave an
        // empty line.
        if (Broken && I < T.size() && !IsBlank(T[I]))
        {
            ++Line;
            X = 0;
            LineHasWord = false;
        }
    }
    // A newline at the end opens one more line, so "a" followed by a newline counts as two.
    FLineCount = T.empty() ? 0 : static_cast<size_t>(Line + 1);
    FTextHeight = static_cast<int>(FLineCount) * FLineHeight;
    // Set before the handler runs: if that changes only the control's height, Resize does not lay
    // the text out again.
    FLaidOutWidth = ClientWidth();
    Invalidate();
    if (OnResizeRequest)
        OnResizeRequest(this, TRect(Left(), Top(), Left() + Width(), Top() + FTextHeight));
}

TRect TMessageTextView::LinkRect(int Index) const
{
    // A link broken over lines has several runs, and the first one gives the rectangle.
    for (const TRun& Run : FRuns)
        if (Run.Link == Index)
            return TRect(Run.X, Run.Line * FLineHeight, Run.X + Measure(Font(), Text().substr(Run.Start, Run.Length)),
                         (Run.Line + 1) * FLineHeight);
    return TRect();
}

int TMessageTextView::RunAt(int X, int Y) const
{
    const String T = Text();
    for (size_t I = 0; I < FRuns.size(); ++I)
    {
        const TRun& Run = FRuns[I];
        if (Y >= Run.Line * FLineHeight && Y < (Run.Line + 1) * FLineHeight && X >= Run.X &&
            X < Run.X + Measure(Font(), T.substr(Run.Start, Run.Length)))
            return static_cast<int>(I);
    }
    return -1;
}

void TMessageTextView::Paint()
{
    TCanvas* C = Canvas();
    C->Brush()->SetColor(Color());
    C->FillRect(ClientRect());
    C->Brush()->SetStyle(bsClear);
    const String T = Text();
    for (const TRun& Run : FRuns)
    {
        // Taken anew for each run, so that the link colour and underline do not carry over to the
        // next.
        C->Font()->Assign(Font());
        if (Run.Link >= 0)
        {
            C->Font()->SetColor(clBlue);
            C->Font()->SetStyle(TFontStyles{fsUnderline});
        }
        C->TextOut(Run.X, Run.Line * FLineHeight, T.substr(Run.Start, Run.Length));
    }
}

void TMessageTextView::Resize()
{
    TCustomControl::Resize();
    if (ClientWidth() != FLaidOutWidth)
        Relayout();
}

void TMessageTextView::CMTextChanged(TMessage& Message)
{
    TCustomControl::CMTextChanged(Message);
    FSelStart = 0;
    FSelLength = 0;
    // The links come first, as Relayout stores their indexes in the runs.
    FindLinks();
    Relayout();
}

void TMessageTextView::CMFontChanged(TMessage& Message)
{
    TCustomControl::CMFontChanged(Message);
    Relayout();
}

void TMessageTextView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    const int Run = RunAt(X, Y);
    if (Run >= 0 && FRuns[Run].Link >= 0 && OnLink)
    {
        // The handler gets the whole address even when the clicked run is only a piece of it.
        const TLink& Link = FLinks[FRuns[Run].Link];
        OnLink(this, Link.Start, Link.Length);
    }
}

void TMessageTextView::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const int Run = RunAt(X, Y);
    // RunAt gives -1 in the gaps between words and beside the text, which must be ruled out before
    // FRuns is indexed.
    SetCursor(Run >= 0 && FRuns[Run].Link >= 0 ? crHandPoint : crDefault);
}
