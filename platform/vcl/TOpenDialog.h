#pragma once
// The dialog that asks for a file to open (TSaveDialog: to save), drawn by this library. Filter
// lists pairs of a description and masks ("Text|*.txt|All|*.*", masks of a pair joined by ';'),
// FilterIndex (from 1) chooses the pair shown first and is the pair chosen afterwards. The dialog
// opens in InitialDir (else the folder of FileName, else the working folder); a typed name is
// taken relative to the folder shown, gets "." + DefaultExt when it has no extension, and names
// a folder to open when it is one. Execute returns true with FileName set to the full path.

#include "vcl/Set.h"
#include "vcl/TComponent.h"

enum TOpenOption
{
    ofOverwritePrompt,
    ofFileMustExist,
    ofPathMustExist
};
using TOpenOptions = Set<TOpenOption, ofOverwritePrompt, ofPathMustExist>;

class TOpenDialog : public TComponent
{
public:
    explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

    virtual bool Execute();

    const String& FileName() const { return FFileName; }
    void SetFileName(const String& Value) { FFileName = Value; }
    const String& Filter() const { return FFilter; }
    void SetFilter(const String& Value) { FFilter = Value; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    const String& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const String& Value) { FInitialDir = Value; }
    const String& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const String& Value) { FDefaultExt = Value; }
    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }

    // True for the save dialog.
    virtual bool IsSaveDialog() const { return false; }

private:
    String FFileName;
    String FFilter;
    int FFilterIndex = 1;
    String FInitialDir;
    String FDefaultExt;
    String FTitle;
    TOpenOptions FOptions;
};
