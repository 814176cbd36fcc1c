// The whole life of a component server: registered by regsvr, created by class id and ProgID,
// firing events to sinks, counted by DllCanUnloadNow, unregistered again.

#include "TestServerInterfaces.h"
#include "com/Apartment.h"
#include "com/ClassFactory.h"
#include "com/ClassObjects.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/ConnectionPoints.h"
#include "com/ServerLibrary.h"
#include "com/TaskMemory.h"
#include "support/ScopedTestRoot.h"
#include "win/Registry.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// ExitCode stays -1 when the pipe or the spawn failed, which no exit status of a started program
// can equal.
struct ProgramResult
{
    int ExitCode = -1;
    std::string Output;
};

// Runs a program with an argument vector and collects what it writes to stdout and stderr.
ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args)
{
    ProgramResult result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams share one pipe, so Output holds normal text and error messages together
    // and a test can search either in one string.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // posix_spawn wants a null-terminated array of non-const pointers. They point into path and
    // args, which outlive the call, and the program's own path comes first as its argument zero.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end before reading: while it stays open, read never reports
    // end of file and the loop below would hang.
    close(fds[1]);
    char buffer[512];
    // The pipe is drained before waitpid. Waiting first could block forever, because a child that
    // fills the pipe cannot exit until somebody reads.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        result.Output.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    // Without a started child there is no valid pid to wait for.
    if (spawned != 0)
        return result;
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal is reported as a shell does it: signal 11 gives 128 + 11 = 139, so a crash
    // never looks like success.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Registration runs in a separate process with this test's environment, so its effect shows here
// only through the registry.
ProgramResult Regsvr(const std::vector<std::string>& args)
{
    return RunProgram(QEL_REGSVR, args);
}

// Reads a text value below HKEY_CLASSES_ROOT; a null name means the key's default value. A missing
// key and a missing value give different markers, so a test can tell an unregistered key from one
// that exists without text.
std::string ClassesText(const std::string& key, const char* name = nullptr)
{
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return "<no key>";
    char data[512] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    const LONG rc = RegQueryValueEx(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(handle);
    return rc == ERROR_SUCCESS ? std::string(data) : "<no value>";
}

// A sink of _ITestEvents that records what it receives.
class RecordingSink : public ComObjectRoot, public _ITestEvents
{
public:
    using Interfaces = InterfaceList<_ITestEvents, InterfaceVia<IDispatch, _ITestEvents>>;

    std::vector<std::string> Received;
    // Borrowed and optional: sinks that share one journal record the order in which an event
    // reached them, which their separate Received lists cannot show.
    std::vector<std::string>* Journal = nullptr;
    std::string Name;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        // Only the notify event with a number and a text is accepted. The argument count is tested
        // before the types, because with fewer than two arguments rgvarg[1] would not exist.
        if (id != DISPID_OnNotify || flags != DISPATCH_METHOD || params->cArgs != 2 || params->rgvarg[1].vt != VT_I4 ||
            params->rgvarg[0].vt != VT_BSTR)
            return DISP_E_MEMBERNOTFOUND;
        // Arguments arrive last first.
        Received.push_back(std::to_string(params->rgvarg[1].lVal) + ":" + com::BstrToString(params->rgvarg[0].bstrVal));
        if (Journal)
            Journal->push_back(Name);
        return S_OK;
    }
};

class ComServerLife : public ::testing::Test
{
protected:
    // S_OK rather than S_FALSE is required: S_FALSE would mean that COM was still initialised on
    // this thread, left over from earlier code.
    void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
    void TearDown() override
    {
        // Idle servers are released while COM is still initialised; the opposite order would ask
        // for the unloading after COM has ended.
        CoFreeUnusedLibraries();
        CoUninitialize();
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so the test root
    // outlasts the COM session.
    testing_support::ScopedTestRoot FRoot;
};

// The steps build on each other: each create, lookup and event needs the registration made by
// regsvr, and the final checks need it undone. An ASSERT therefore guards the steps without which
// the rest would mean nothing.
TEST_F(ComServerLife, RegisterCreateFireUnregister)
{
    // Before registration the class is unknown.
    ComPtr<ITestObject> object;
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object)), REGDB_E_CLASSNOTREG);

    const ProgramResult registered = Regsvr({QEL_TEST_SERVER});
    ASSERT_EQ(registered.ExitCode, 0) << registered.Output;
    EXPECT_NE(registered.Output.find("succeeded"), std::string::npos);

    const std::string classKey = "CLSID\\" + com::GuidToString(CLSID_TestObject);
    EXPECT_EQ(ClassesText(classKey), "TestObject Object");
    char realPath[PATH_MAX];
    // The module is registered under its resolved path, so the build's path goes through realpath
    // before the comparison.
    ASSERT_NE(realpath(QEL_TEST_SERVER, realPath), nullptr);
    EXPECT_EQ(ClassesText(classKey + "\\InprocServer32"), realPath);
    EXPECT_EQ(ClassesText(classKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(ClassesText(classKey + "\\ToolboxBitmap32"), std::string(realPath) + ", 1");
    // The marker for a missing value, not for a missing key, shows that the Programmable key
    // exists and merely has no default text.
    EXPECT_EQ(ClassesText(classKey + "\\Programmable"), "<no value>");
    EXPECT_EQ(ClassesText("QELComTest.TestObject\\CurVer"), "QELComTest.TestObject.1");
    EXPECT_EQ(ClassesText("TypeLib\\" + com::GuidToString(LIBID_TestServer) + "\\1.0"), "QELComTest 1.0 Type Library");

    // Created by class id.
    ASSERT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object)), S_OK);
    // A nonzero value in this first object lets the 0 read from the later ones prove that they are
    // separate instances.
    object->SetValue(41);

    // And by both ProgIDs, which name the same class.
    for (const char* progId : {"QELComTest.TestObject.1", "QELComTest.TestObject"})
    {
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK) << progId;
        EXPECT_EQ(clsid, CLSID_TestObject);
        ComPtr<ITestObject> other;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&other)), S_OK);
        LONG value = -1;
        other->GetValue(&value);
        EXPECT_EQ(value, 0); // a new object each time
    }
    CLSID unknown{};
    EXPECT_EQ(CLSIDFromProgID("QELComTest.Nothing", &unknown), CO_E_CLASSSTRING);
    LPOLESTR progId = nullptr;
    // The versioned ProgID comes back, although both names lead to the class. The string belongs
    // to the caller and goes back through CoTaskMemFree.
    ASSERT_EQ(ProgIDFromCLSID(CLSID_TestObject, &progId), S_OK);
    EXPECT_STREQ(progId, "QELComTest.TestObject.1");
    CoTaskMemFree(progId);

    // Events reach two sinks in connection order; a disconnected sink gets nothing more.
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(object.As(container), S_OK);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID__ITestEvents, &point), S_OK);
    ComPtr<IConnectionPoint> missing;
    EXPECT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, &missing), CONNECT_E_NOCONNECTION);

    std::vector<std::string> journal;
    ComObject<RecordingSink>* first = nullptr;
    ComObject<RecordingSink>* second = nullptr;
    ComObject<RecordingSink>::CreateInstance(&first);
    ComObject<RecordingSink>::CreateInstance(&second);
    // These references keep the sinks alive on their own, so first and second can still be read
    // after Unadvise has given up the connection's reference.
    ComPtr<IUnknown> firstHold(first->GetUnknown()), secondHold(second->GetUnknown());
    first->Name = "first";
    second->Name = "second";
    first->Journal = second->Journal = &journal;
    DWORD secondCookie = 0, firstCookie = 0;
    // The sink named second connects before first, so the order in the journal can only come from
    // connecting, not from creation or names.
    ASSERT_EQ(point->Advise(second->GetUnknown(), &secondCookie), S_OK);
    ASSERT_EQ(point->Advise(first->GetUnknown(), &firstCookie), S_OK);
    EXPECT_NE(firstCookie, secondCookie);

    ComPtr<IEnumConnections> connections;
    ASSERT_EQ(point->EnumConnections(&connections), S_OK);
    CONNECTDATA data[3] = {};
    ULONG fetched = 0;
    // Three are asked for and two are connected, so Next fills two entries and answers S_FALSE for
    // the short batch.
    EXPECT_EQ(connections->Next(3, data, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(data[0].dwCookie, secondCookie);
    // Each returned entry carries a reference that the caller must release, or the sinks would
    // never be freed.
    for (ULONG i = 0; i < fetched; ++i)
        data[i].pUnk->Release();
    connections = nullptr;

    BSTR text = SysAllocString("Tuner lost");
    object->Notify(1204, text);
    EXPECT_EQ(first->Received, std::vector<std::string>{"1204:Tuner lost"});
    EXPECT_EQ(second->Received, std::vector<std::string>{"1204:Tuner lost"});
    EXPECT_EQ(journal, (std::vector<std::string>{"second", "first"}));

    ASSERT_EQ(point->Unadvise(secondCookie), S_OK);
    // A cookie is good for one disconnect; using it again finds no connection.
    EXPECT_EQ(point->Unadvise(secondCookie), CONNECT_E_NOCONNECTION);
    object->Notify(7, text);
    SysFreeString(text);
    // The first sink has now received 1204 and 7, while the second still has only the 1204 from
    // before it was disconnected.
    EXPECT_EQ(first->Received.size(), 2u);
    EXPECT_EQ(second->Received.size(), 1u);

    // A sink without the event interface cannot connect.
    DWORD refused = 0;
    // The server object is a valid COM object but not an event sink, so Advise refuses it by its
    // missing interface.
    EXPECT_EQ(point->Advise(object.Get(), &refused), CONNECT_E_CANNOTCONNECT);
    ASSERT_EQ(point->Unadvise(firstCookie), S_OK);
    // The remaining pointers into the server are dropped here, before TearDown frees idle
    // libraries and ends COM.
    point = nullptr;
    container = nullptr;
    object = nullptr;

    // Unregistered, the class cannot be created any more.
    const ProgramResult unregistered = Regsvr({"-u", QEL_TEST_SERVER});
    ASSERT_EQ(unregistered.ExitCode, 0) << unregistered.Output;
    EXPECT_EQ(ClassesText(classKey), "<no key>");
    EXPECT_EQ(ClassesText("QELComTest.TestObject"), "<no key>");
    // The AppID key is filed under the type library's id, so it is looked up with LIBID_TestServer
    // and not with the class id.
    EXPECT_EQ(ClassesText("AppID\\" + com::GuidToString(LIBID_TestServer)), "<no key>");
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object)), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CLSIDFromProgID("QELComTest.TestObject", &unknown), CO_E_CLASSSTRING);
}

// Three things keep the module in use in turn: an object, a held class object and a server lock.
// CanUnloadNow only reports whether unloading is allowed; the module leaves the count of loaded
// servers when CoFreeUnusedLibraries runs.
TEST_F(ComServerLife, CanUnloadNowFollowsObjectsAndLocks)
{
    ASSERT_EQ(Regsvr({QEL_TEST_SERVER}).ExitCode, 0);
    std::unique_ptr<ServerLibrary> library; // the same loaded module, to ask DllCanUnloadNow
    std::string error;
    ASSERT_EQ(ServerLibrary::Load(QEL_TEST_SERVER, library, error), S_OK) << error;

    // Idle modules from earlier tests go first, so that the count taken next is a steady base; the
    // checks below compare with it instead of with zero.
    CoFreeUnusedLibraries();
    const std::size_t loadedBefore = com::LoadedServerCount(); // modules other tests left loaded
    ComPtr<ITestObject> object;
    ASSERT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object)), S_OK);
    EXPECT_EQ(com::LoadedServerCount(), loadedBefore + 1);
    EXPECT_EQ(library->CanUnloadNow(), S_FALSE);
    object = nullptr;
    EXPECT_EQ(library->CanUnloadNow(), S_OK);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_TestObject, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(&factory)), S_OK);
    EXPECT_EQ(library->CanUnloadNow(), S_FALSE); // a held class object keeps the module
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    factory = nullptr;
    // The lock outlives the class object it was made through, so the module is still in use with
    // no pointer held, and the following CoFreeUnusedLibraries must leave it loaded.
    EXPECT_EQ(library->CanUnloadNow(), S_FALSE);
    CoFreeUnusedLibraries();
    EXPECT_EQ(com::LoadedServerCount(), loadedBefore + 1);

    // Unlock through a new class object, then everything is gone.
    ASSERT_EQ(CoGetClassObject(CLSID_TestObject, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(&factory)), S_OK);
    factory->LockServer(FALSE);
    factory = nullptr;
    EXPECT_EQ(library->CanUnloadNow(), S_OK);
    CoFreeUnusedLibraries();
    EXPECT_EQ(com::LoadedServerCount(), loadedBefore);
}

TEST_F(ComServerLife, BrokenModulesGiveClearErrors)
{
    // A module without DllGetClassObject registers, but its class cannot be made.
    ASSERT_EQ(Regsvr({QEL_TEST_NOCLASSOBJECT_SERVER}).ExitCode, 0);
    ComPtr<IUnknown> object;
    // The class is found in the registry and the module loads, so the failure is an error in the
    // DLL and not an unregistered class.
    EXPECT_EQ(CoCreateInstance(CLSID_NoClassObject, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object)), CO_E_ERRORINDLL);
    EXPECT_EQ(com::HResultMessage(CO_E_ERRORINDLL), "Error in the DLL");
    ASSERT_EQ(Regsvr({"-u", QEL_TEST_NOCLASSOBJECT_SERVER}).ExitCode, 0);

    // Each kind of failure has its own exit code: 1 for wrong arguments, 3 for a module that does
    // not load, 4 for a missing entry point and 5 for a DllRegisterServer that fails. Message is
    // only a part of the expected output.
    struct Case
    {
        std::vector<std::string> Args;
        int ExitCode;
        const char* Message;
    } cases[] = {
        {{}, 1, "Usage: regsvr"},
        {{"-x", QEL_TEST_SERVER}, 1, "Usage: regsvr"},
        {{FRoot.Path() + "/missing.so"}, 3, "could not be loaded"},
        {{"-u", QEL_TEST_FAILING_SERVER}, 4, "has no entry point DllUnregisterServer"},
        {{QEL_TEST_FAILING_SERVER}, 5, "DllRegisterServer in"},
    };
    for (const Case& c : cases)
    {
        const ProgramResult result = Regsvr(c.Args);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Output;
        EXPECT_NE(result.Output.find(c.Message), std::string::npos) << result.Output;
    }
    // For a failed registration the output must also carry the HRESULT that the module returned.
    EXPECT_NE(Regsvr({QEL_TEST_FAILING_SERVER}).Output.find("0x80040201"), std::string::npos);
}

TEST_F(ComServerLife, RegisteredModuleThatIsGone)
{
    // A class whose registered module file no longer exists.
    const std::string key = "CLSID\\" + com::GuidToString(CLSID_NoClassObject) + "\\InprocServer32";
    HKEY handle = nullptr;
    // The key is written by hand, because regsvr cannot register a file that does not exist.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                             &handle, nullptr),
              ERROR_SUCCESS);
    const std::string path = FRoot.Path() + "/gone.so";
    // The size of a REG_SZ value includes the terminating null, hence the extra byte.
    RegSetValueEx(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                  static_cast<DWORD>(path.size() + 1));
    RegCloseKey(handle);
    ComPtr<IUnknown> object;
    // The registration is found, so the error names the missing module instead of claiming that
    // the class is not registered.
    EXPECT_EQ(CoCreateInstance(CLSID_NoClassObject, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object)),
              HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
}
} // namespace
