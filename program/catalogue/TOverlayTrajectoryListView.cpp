#include "catalogue/TOverlayTrajectoryListView.h"

#include "catalogue/TOverlayTrajectoryListItem.h"
#include "catalogue/XMLDocumentWrapper.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TBitmap.h"
#include "vcl/TCustomImageList.h"
#include "vcl/TListItems.h"
#include "win/AtomicFileWriter.h"
#include "win/FileKeeping.h"
#include "xml/DOMDocument.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <locale.h>
#include <memory>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Numbers as the C conversion "%lf" reads them in the C locale: the longest number at the start
// of the token; false when the token does not begin with one.
bool ReadNumber(const std::string& Token, double& Value)
{
    static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const char* Start = Token.c_str();
    char* End = nullptr;
    const double Read = strtod_l(Start, &End, CLocale);
    if (End == Start)
        return false;
    Value = Read;
    return true;
}

// "%lf" in the C locale: fixed notation, six decimals.
std::string WriteNumber(double Value)
{
    char Buffer[400];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed, 6);
    return std::string(Buffer, Result.ptr);
}

// Tokens between blanks (runs of blanks are one separator; tabs and line breaks are not).
std::vector<std::string> Tokens(const std::string& Text)
{
    std::vector<std::string> Out;
    std::size_t Pos = 0;
    while (Pos < Text.size())
    {
        const std::size_t Start = Text.find_first_not_of(' ', Pos);
        if (Start == std::string::npos)
            break;
        const std::size_t End = Text.find(' ', Start);
        Out.push_back(Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
        Pos = End == std::string::npos ? Text.size() : End;
    }
    return Out;
}

// Without leading and trailing blanks and control characters.
std::string TrimText(const std::string& Text)
{
    std::size_t A = 0, B = Text.size();
    while (A < B && static_cast<unsigned char>(Text[A]) <= ' ')
        ++A;
    while (B > A && static_cast<unsigned char>(Text[B - 1]) <= ' ')
        --B;
    return Text.substr(A, B - A);
}

// The version of a presets file: -1 when it does not load, else its root's "version" read as "%d"
// (0 when absent or not a number).
int FileVersion(XML::XMLDocumentWrapper& Document, const std::string& Path)
{
    if (Path.empty() || !Document.LoadFile(Path))
        return -1;
    VARIANT Value;
    VariantInit(&Value);
    BSTR Name = com::StringToBstr("version");
    int Version = 0;
    if (Document.DocumentElement().GetAttribute(Name, Value) && Value.vt == VT_BSTR)
    {
        const std::string Text = com::BstrToString(Value.bstrVal);
        char* End = nullptr;
        const long Read = std::strtol(Text.c_str(), &End, 10);
        if (End != Text.c_str())
            Version = static_cast<int>(Read);
    }
    SysFreeString(Name);
    VariantClear(&Value);
    return Version;
}

enum class FileState
{
    Readable,
    Missing,
    Unreadable, // present, but not a file this process can open and read
};

// Whether a presets file can be read at all, and why not. Opened without waiting, so a pipe in its
// place cannot hold the load up.
FileState ReadableState(const std::string& Path, std::string& Reason)
{
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0)
    {
        Reason = std::strerror(errno);
        return errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    }
    struct stat Status
    {};
    const bool Regular = ::fstat(Fd, &Status) == 0 && S_ISREG(Status.st_mode);
    ::close(Fd);
    if (Regular)
        return FileState::Readable;
    Reason = "not a regular file";
    return FileState::Unreadable;
}

// The parser's reason and line for a presets file that was read but is not well-formed.
std::string ParseFailure(const std::string& Path)
{
    DOMDocument Document;
    if (Document.load(Path))
        return "not loaded";
    const XMLDOMParseError& Parse = Document.parseError();
    return "line " + std::to_string(Parse.line) + ": " + Parse.reason;
}

void Report(const std::string& File, const std::string& Reason)
{
    std::cerr << "Trajectory presets \"" << File << "\": " << Reason << '\n';
}

// An attribute's text, empty when absent or on a node that is no element.
std::string AttributeText(const XML::XMLNodeWrapper& Node, const char* Name)
{
    VARIANT Value;
    VariantInit(&Value);
    BSTR Key = com::StringToBstr(Name);
    std::string Text;
    if (Node.GetAttribute(Key, Value) && Value.vt == VT_BSTR)
        Text = com::BstrToString(Value.bstrVal);
    SysFreeString(Key);
    VariantClear(&Value);
    return Text;
}
} // namespace

TOverlayTrajectoryListView::TOverlayTrajectoryListView(TComponent* AOwner) : TStaticListView(AOwner) {}

TListItem* TOverlayTrajectoryListView::CreateListItem()
{
    return new TOverlayTrajectoryListItem(Items());
}

void TOverlayTrajectoryListView::Init()
{
    BeginUpdate();
    Items()->Clear();
    TCustomImageList* Large = LargeImages();
    std::unique_ptr<TBitmap> First;
    if (Large)
    {
        First = std::make_unique<TBitmap>();
        if (!Large->GetBitmap(0, First.get()))
            First.reset();
        Large->Clear();
    }
    TListItem* None = Items()->Add();
    if (dynamic_cast<TOverlayTrajectoryListItem*>(None) && Large && First)
    {
        Large->Add(First.get(), nullptr);
        None->SetImageIndex(0);
    }
    auto* Line = dynamic_cast<TOverlayTrajectoryListItem*>(Items()->Add());
    std::vector<TrajectoryNode> Nodes;
    if (Line &&
        parseData(Nodes, "0.15 0.5 0.15 0.5 0.15 0.5 0.85 0.5 0.85 0.5 0.85 0.5", "0.0 1.0", "0.3 0.3", "0.0 0.0"))
        Line->SetTrajectory(Nodes);
    EndUpdate();
}

bool TOverlayTrajectoryListView::parseData(std::vector<TrajectoryNode>& Nodes, const String& Trajectory,
                                           const String& Time, const String& Scale, const String& Angle)
{
    Nodes.clear();
    // One number serves the whole call: a token that is no number repeats the one before it.
    double Number = 0;
    for (const std::string& Token : Tokens(Time))
    {
        ReadNumber(Token, Number);
        TrajectoryNode Node;
        Node.time = Number;
        Nodes.push_back(Node);
    }
    if (Nodes.size() < 2)
    {
        Nodes.clear();
        return false;
    }
    double First = 0;
    std::size_t Index = 0;
    for (const std::string& Token : Tokens(Trajectory))
    {
        ReadNumber(Token, Number);
        if (Index % 2 == 0)
            First = Number;
        else
        {
            const std::size_t Pair = Index / 2, Node = Pair / 3;
            if (Node >= Nodes.size())
                break;
            TrajectoryPoint& Point = Pair % 3 == 0   ? Nodes[Node].controlIn
                                     : Pair % 3 == 1 ? Nodes[Node].point
                                                     : Nodes[Node].controlOut;
            Point = TrajectoryPoint{First, Number};
        }
        ++Index;
    }
    std::size_t K = 0;
    for (const std::string& Token : Tokens(Scale))
    {
        ReadNumber(Token, Number);
        if (K < Nodes.size())
            Nodes[K++].scale = Number;
    }
    K = 0;
    for (const std::string& Token : Tokens(Angle))
    {
        ReadNumber(Token, Number);
        if (K < Nodes.size())
            Nodes[K++].angle = Number;
    }
    return true;
}

TOverlayTrajectoryListItem* TOverlayTrajectoryListView::AddItem(std::vector<TrajectoryNode> Nodes)
{
    auto* Item = dynamic_cast<TOverlayTrajectoryListItem*>(Items()->Add());
    if (!Item)
        return nullptr;
    Item->SetTrajectory(Nodes);
    return Item;
}

bool TOverlayTrajectoryListView::Load()
{
    BeginUpdate();
    Init();
    FDamagedSaveFile.clear();
    FUnreadableSaveFile.clear();
    // A file that cannot be read is reported and not loaded; one that was read and does not load
    // is damaged: the save file of that kind is kept aside by the next Save.
    auto Version = [](XML::XMLDocumentWrapper& Document, const std::string& Path) -> std::pair<int, FileState> {
        if (Path.empty())
            return {-1, FileState::Missing};
        std::string Reason;
        const FileState State = ReadableState(Path, Reason);
        if (State == FileState::Readable)
        {
            const int Read = FileVersion(Document, Path);
            if (Read >= 0)
                return {Read, State};
            Reason = ParseFailure(Path);
        }
        Report(Path, Reason);
        return {-1, State};
    };
    XML::XMLDocumentWrapper SaveDocument, LoadDocument;
    const auto [SaveVersion, SaveState] = Version(SaveDocument, FSavePresetPath);
    const int LoadVersion = Version(LoadDocument, FLoadPresetPath).first;
    if (SaveVersion < 0 && SaveState == FileState::Readable)
        FDamagedSaveFile = FSavePresetPath;
    if (SaveState == FileState::Unreadable)
        FUnreadableSaveFile = FSavePresetPath;
    if (SaveVersion < 0 && LoadVersion < 0)
    {
        EndUpdate();
        return false;
    }
    const XML::XMLNodeWrapper Root = (SaveVersion >= LoadVersion ? SaveDocument : LoadDocument).DocumentElement();
    for (int i = 0; i < Root.ChildCount(); ++i)
    {
        const XML::XMLNodeWrapper Child = Root.Child(i);
        const std::string Trajectory = TrimText(AttributeText(Child, "trajectory"));
        const std::string Time = TrimText(AttributeText(Child, "time"));
        const std::string Scale = TrimText(AttributeText(Child, "scale"));
        const std::string Angle = TrimText(AttributeText(Child, "angle"));
        if (Trajectory.empty() || Time.empty() || Scale.empty() || Angle.empty())
            continue;
        TListItem* Item = Items()->Add();
        std::vector<TrajectoryNode> Nodes;
        if (parseData(Nodes, Trajectory, Time, Scale, Angle))
            if (auto* Trajectories = dynamic_cast<TOverlayTrajectoryListItem*>(Item))
                Trajectories->SetTrajectory(Nodes);
    }
    EndUpdate();
    return true;
}

std::string TOverlayTrajectoryListView::PresetsText() const
{
    std::string Text = "<items version=\"1\">\r\n";
    for (int i = 2; i < Items()->Count(); ++i)
    {
        auto* Item = dynamic_cast<TOverlayTrajectoryListItem*>(Items()->Item(i));
        if (!Item)
            continue;
        std::string Trajectory, Scale, Time, Angle;
        for (const TrajectoryNode& Node : Item->nodes)
        {
            for (double V :
                 {Node.controlIn.x, Node.controlIn.y, Node.point.x, Node.point.y, Node.controlOut.x, Node.controlOut.y})
                Trajectory += WriteNumber(V) + " ";
            Scale += WriteNumber(Node.scale) + " ";
            Time += WriteNumber(Node.time) + " ";
            Angle += WriteNumber(Node.angle) + " ";
        }
        Text += "\t<items trajectory=\"" + TrimText(Trajectory) + "\" scale=\"" + TrimText(Scale) + "\" angle=\"" +
                TrimText(Angle) + "\" time=\"" + TrimText(Time) + "\"/>\r\n";
    }
    return Text + "</items>";
}

bool TOverlayTrajectoryListView::Save()
{
    if (FSavePresetPath.empty())
        return false;
    // A bare file name has no folder part.
    const std::size_t Slash = FSavePresetPath.find_last_of('/');
    if (Slash == std::string::npos)
        return false;
    const std::string Folder = FSavePresetPath.substr(0, Slash == 0 ? 1 : Slash);
    std::error_code Error;
    std::filesystem::create_directories(Folder, Error);
    if (Error)
    {
        Report(FSavePresetPath, Error.message());
        return false;
    }
    if (!FUnreadableSaveFile.empty() && FUnreadableSaveFile == FSavePresetPath)
    {
        // Its presets were never read: writing over the file would lose them.
        Report(FSavePresetPath, "not written: the file could not be read");
        return false;
    }
    if (!FDamagedSaveFile.empty() && FDamagedSaveFile == FSavePresetPath &&
        std::filesystem::exists(FSavePresetPath, Error))
    {
        // The user's damaged file is kept aside, never over a copy kept before.
        if (Files::MoveAside(FSavePresetPath, FSavePresetPath + ".damaged").empty())
        {
            Report(FSavePresetPath, std::string("cannot keep the damaged file: ") + std::strerror(errno));
            return false;
        }
        FDamagedSaveFile.clear();
    }
    Files::AtomicFileWriter Writer(FSavePresetPath);
    if (const int Err = Writer.Write(PresetsText()); Err != 0)
    {
        Report(FSavePresetPath, std::strerror(Err));
        return false;
    }
    return true;
}

namespace Overlaytrajectorylistview
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TOverlayTrajectoryListView>("TOverlayTrajectoryListView")});
}
} // namespace Overlaytrajectorylistview
