/*
 * Checks ownership and notices between components, naming rules, event closures, collections and
 * the pointer list. The component tests build small owner trees of probes that write to a count
 * map and a log held by the test, then compare both after deletions. Those containers must outlive
 * the probes, since a probe's destructor still writes to the map. The collection test works the
 * same way, with a collection that logs its own callbacks.
 */
#include "vcl/Closure.h"
#include "vcl/EComponentError.h"
#include "vcl/EConvertError.h"
#include "vcl/EListError.h"
#include "vcl/TCollectionItem.h"
#include "vcl/TComponent.h"
#include "vcl/TList.h"
#include "vcl/TOwnedCollection.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Counts destructions per name and records the notices it is given.
class TProbe : public TComponent
{
public:
    // The base constructor announces the new component to its owner before SetName runs here, so
    // insert notices carry an empty name.
    TProbe(TComponent* AOwner, const String& AName, std::map<String, int>& Freed, std::vector<String>* Log = nullptr)
        : TComponent(AOwner), FFreed(Freed), FLog(Log)
    {
        SetName(AName);
    }
    // Counts while the name can still be read. A component freed twice would show up as 2 in the
    // map.
    ~TProbe() override { ++FFreed[Name()]; }

    // A plain reference that owns nothing; Notification clears it when the component it points to
    // goes.
    TComponent* Peer = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        // An entry reads receiver, sign, subject: "Watcher -Button" means Watcher heard that
        // Button was removed. The suffix marks a receiver that is itself being destroyed.
        if (FLog)
            FLog->push_back(Name() + (Operation == opInsert ? " +" : " -") + AComponent->Name() +
                            (ComponentState().Contains(csDestroying) ? " (destroying)" : ""));
        if (Operation == opRemove && AComponent == Peer)
            Peer = nullptr;
    }

private:
    std::map<String, int>& FFreed;
    // Null for a probe that only counts its destruction.
    std::vector<String>* FLog;
};
} // namespace

// Form owns Panel and Label, Panel owns Button, and Watcher stands outside the tree. It hears of
// Button only because it asked to.
TEST(Component, OwnerFreesItsTreeOnceAndTellsFreeNotificationPeers)
{
    std::map<String, int> Freed;
    std::vector<String> Log;
    auto* Watcher = new TProbe(nullptr, "Watcher", Freed, &Log);
    auto* Form = new TProbe(nullptr, "Form", Freed);
    auto* Panel = new TProbe(Form, "Panel", Freed);
    auto* Button = new TProbe(Panel, "Button", Freed);
    new TProbe(Form, "Label", Freed);
    Watcher->Peer = Button;
    Button->FreeNotification(Watcher);

    // A component freed by hand leaves its owner's list, so the owner does not free it again.
    delete Form->FindComponent("label");
    // Only Panel is left: Button belongs to Panel and is not counted here. The lookup above found
    // "Label" by "label", so it ignores case.
    EXPECT_EQ(Form->ComponentCount(), 1);

    delete Form;
    // Button goes through Panel, two levels down, and Label keeps the count of 1 from its deletion
    // by hand.
    EXPECT_EQ(Freed, (std::map<String, int>{{"Form", 1}, {"Panel", 1}, {"Button", 1}, {"Label", 1}}));
    EXPECT_EQ(Watcher->Peer, nullptr);
    EXPECT_EQ(Log, std::vector<String>{"Watcher -Button"});
    // Watcher has no owner, so the test has to free it.
    delete Watcher;
}

TEST(Component, RemovedFreeNotificationIsNotSent)
{
    std::map<String, int> Freed;
    std::vector<String> Log;
    auto* Watcher = new TProbe(nullptr, "Watcher", Freed, &Log);
    auto* Other = new TProbe(nullptr, "Other", Freed);
    Other->FreeNotification(Watcher);
    Other->RemoveFreeNotification(Watcher);
    delete Other;
    EXPECT_TRUE(Log.empty());
    // And the other way round: the watcher going first leaves no dangling entry behind.
    auto* Third = new TProbe(nullptr, "Third", Freed);
    // If the entry outlived Watcher, deleting Third would send a notice to a freed object.
    Third->FreeNotification(Watcher);
    delete Watcher;
    delete Third;
    EXPECT_EQ(Freed["Third"], 1);
}

// Making First logs "Form +". Making Second logs "First +" and then "Form +", so siblings hear
// before the owner does. Deleting Second follows the same order, now with its name, which is still
// set at that point.
TEST(Component, OwnerAndSiblingsHearInsertAndRemove)
{
    std::map<String, int> Freed;
    std::vector<String> Log;
    auto* Form = new TProbe(nullptr, "Form", Freed, &Log);
    auto* First = new TProbe(Form, "First", Freed, &Log);
    auto* Second = new TProbe(Form, "Second", Freed, &Log);
    delete Second;
    // (A component being built or freed is not yet / no longer a TProbe, so it logs nothing.)
    EXPECT_EQ(Log, (std::vector<String>{"Form +", "First +", "Form +", "First -Second", "Form -Second"}));
    // Drops the earlier entries so that the last check sees only what the deletion of Form causes.
    Log.clear();
    (void)First;
    delete Form;
    // While the owner is destroyed, its children are not told about each other's removal.
    EXPECT_TRUE(Log.empty());
}

namespace
{
// On the next insert it hears of, frees Victim and makes a component named "Late".
class TReactor : public TProbe
{
public:
    using TProbe::TProbe;
    // Also the switch for the reaction: while it is null, inserts are only logged.
    TComponent* Victim = nullptr;
    // Must be set whenever Victim is, because the reaction dereferences it.
    std::map<String, int>* LateFreed = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TProbe::Notification(AComponent, Operation);
        if (Operation != opInsert || !Victim)
            return;
        // Victim is cleared before the deletion, so the notices caused by the deletion and by
        // making "Late" find it null and return. Otherwise the insert of "Late" would start the
        // reaction again.
        delete std::exchange(Victim, nullptr);
        new TProbe(Owner(), "Late", *LateFreed);
    }
};
} // namespace

// A sibling freed while the owner passes a notice on is not told (it is gone), and one made
// meanwhile is not told of the notice under way.
TEST(Component, SiblingsFreedOrMadeDuringANoticeAreNotToldOfIt)
{
    std::map<String, int> Freed;
    std::vector<String> Log;
    auto* Form = new TProbe(nullptr, "Form", Freed, &Log);
    auto* Victim = new TProbe(Form, "Victim", Freed);
    auto* Reactor = new TReactor(Form, "Reactor", Freed, &Log);
    Reactor->Victim = Victim;
    Reactor->LateFreed = &Freed;
    // Forgets the inserts of Victim and Reactor, leaving only the notices of the next insert.
    Log.clear();
    new TComponent(Form);
    // The new component reaches Reactor first. Its reaction nests four entries: two for the
    // removal of Victim, two for the insert of "Late". The last "Form +" is the outer notice
    // arriving at the owner.
    EXPECT_EQ(Log,
              (std::vector<String>{"Reactor +", "Reactor -Victim", "Form -Victim", "Reactor +", "Form +", "Form +"}));
    EXPECT_EQ(Freed["Victim"], 1);
    // Reactor, the plain component and "Late".
    EXPECT_EQ(Form->ComponentCount(), 3);
    delete Form;
    EXPECT_EQ(Freed["Late"], 1);
}

TEST(Component, NamesAreIdentifiersUniqueWithinTheOwner)
{
    TComponent Owner(nullptr);
    auto* A = new TComponent(&Owner);
    A->SetName("btnOk");
    auto* B = new TComponent(&Owner);
    // Clashes with "btnOk", since names are compared without case. The next two fail on form: a
    // leading digit and a space.
    EXPECT_THROW(B->SetName("BTNOK"), EComponentError);
    EXPECT_THROW(B->SetName("1abc"), EComponentError);
    EXPECT_THROW(B->SetName("a b"), EComponentError);
    B->SetName("btnCancel");
    EXPECT_EQ(Owner.FindComponent("BtnCancel"), B);
    EXPECT_EQ(Owner.FindComponent(""), nullptr);
    // Indices start at 0 in order of creation, and the refused names did not cost B its place.
    EXPECT_EQ(B->ComponentIndex(), 1);
    A->Tag = 42;
    EXPECT_EQ(Owner.Components(0)->Tag, 42);
    EXPECT_EQ(A->ClassName(), "TComponent");
}

namespace
{
// Both methods have the same signature, so closures can differ in the method alone.
class THandler : public TObject
{
public:
    void Click(TObject*) { ++Clicks; }
    void Other(TObject*) {}
    int Clicks = 0;
};
} // namespace

TEST(Closure, BindsComparesAndTestsAssigned)
{
    THandler H1, H2;
    TNotifyEvent OnClick;
    EXPECT_FALSE(OnClick);
    EXPECT_TRUE(OnClick == nullptr);
    OnClick = Bind(&H1, &THandler::Click);
    ASSERT_TRUE(OnClick);
    OnClick(nullptr);
    EXPECT_EQ(H1.Clicks, 1);
    // Two bound closures are equal only when object and method both match; the next two lines
    // change one of them at a time.
    EXPECT_TRUE(OnClick == Bind(&H1, &THandler::Click));
    EXPECT_FALSE(OnClick == Bind(&H2, &THandler::Click));
    EXPECT_FALSE(OnClick == Bind(&H1, &THandler::Other));
    EXPECT_EQ(OnClick.Data(), &H1);

    int Calls = 0;
    TNotifyEvent Lambda = [&Calls](TObject*) { ++Calls; };
    const TNotifyEvent Copy = Lambda;
    EXPECT_TRUE(Copy == Lambda);
    // A copy of a lambda closure equals its source, but a second lambda with the same text is a
    // different one.
    EXPECT_FALSE(Lambda == TNotifyEvent([&Calls](TObject*) { ++Calls; }));
    Copy(nullptr);
    EXPECT_EQ(Calls, 1);
    OnClick = nullptr;
    EXPECT_FALSE(OnClick);
}

namespace
{
class TChannelItem : public TCollectionItem
{
public:
    using TCollectionItem::TCollectionItem;
    void Assign(TPersistent* Source) override
    {
        // Only another TChannelItem can be copied; other sources, null included, go to the base
        // class.
        if (auto* Other = dynamic_cast<TChannelItem*>(Source))
        {
            Frequency = Other->Frequency;
            Changed(false);
        }
        else
            TCollectionItem::Assign(Source);
    }
    void SetFrequency(int Value)
    {
        Frequency = Value;
        // False reports a change to this item alone, which reaches the collection as Update with
        // the item, not with null.
        Changed(false);
    }
    int Frequency = 0;
};

class TChannels : public TOwnedCollection
{
public:
    explicit TChannels(TPersistent* Owner) : TOwnedCollection(Owner, CollectionItemClass<TChannelItem>()) {}
    std::vector<String> Log;

protected:
    void Update(TCollectionItem* Item) override { Log.push_back(Item ? "update item" : "update all"); }
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override
    {
        // Items are announced complete: their own class is already in place.
        const bool Whole = dynamic_cast<TChannelItem*>(Item) != nullptr;
        Log.push_back(String(Action == cnAdded      ? "added"
                             : Action == cnDeleting ? "deleting"
                                                    : "extracting") +
                      (Whole ? "" : " (partial)"));
    }
};
} // namespace

// Add logs "added" and "update all", and setting the frequency logs "update item".
TEST(Collection, UpdatesNestAndItemsAreAnnouncedWhole)
{
    TComponent Owner(nullptr);
    TChannels Channels(&Owner);
    EXPECT_EQ(Channels.GetOwner(), &Owner);
    static_cast<TChannelItem*>(Channels.Add())->SetFrequency(474);
    EXPECT_EQ(Channels.Log, (std::vector<String>{"added", "update all", "update item"}));

    Channels.Log.clear();
    // Two levels are open, so the first EndUpdate releases nothing. The second sends one "update
    // all" for both changes, while "added" is logged at once in spite of the lock.
    Channels.BeginUpdate();
    Channels.BeginUpdate();
    Channels.Add();
    static_cast<TChannelItem*>(Channels.Items(0))->SetFrequency(482);
    Channels.EndUpdate();
    EXPECT_EQ(Channels.Log, (std::vector<String>{"added"}));
    Channels.EndUpdate();
    EXPECT_EQ(Channels.Log, (std::vector<String>{"added", "update all"}));

    Channels.Log.clear();
    Channels.Delete(0);
    EXPECT_EQ(Channels.Log, (std::vector<String>{"deleting", "extracting", "update all"}));
    ASSERT_EQ(Channels.Count(), 1);
    // The remaining item moves up to index 0 but keeps its ID of 1, given when it was added
    // second.
    EXPECT_EQ(Channels.Items(0)->Index(), 0);
    EXPECT_EQ(Channels.FindItemID(1), Channels.Items(0));

    TChannels Copy(nullptr);
    Copy.Assign(&Channels);
    ASSERT_EQ(Copy.Count(), 1);
    // The item with 482 was the one deleted; the one copied never had a frequency set.
    EXPECT_EQ(static_cast<TChannelItem*>(Copy.Items(0))->Frequency, 0);
    EXPECT_THROW(Copy.Assign(&Owner), EConvertError);
}

TEST(List, KeepsOrderAndChecksIndices)
{
    int A = 1, B = 2, C = 3;
    TList List;
    List.Add(&C);
    List.Add(&A);
    List.Insert(1, &B);
    // C, B, A becomes A, B, C. The list holds only addresses of the locals and frees nothing.
    List.Sort([](void* X, void* Y) { return *static_cast<int*>(X) - *static_cast<int*>(Y); });
    EXPECT_EQ(List[0], &A);
    EXPECT_EQ(List.Last(), &C);
    // Gives B, C, A. Remove then returns the index B had, 0, and leaves C, A.
    List.Move(0, 2);
    EXPECT_EQ(List.IndexOf(&A), 2);
    EXPECT_EQ(List.Remove(&B), 0);
    EXPECT_EQ(List.Count(), 2);
    EXPECT_THROW(List.Items(2), EListError);
    EXPECT_THROW(List.Delete(-1), EListError);
    // Growing to 4 adds two null entries, and Pack takes them out again.
    List.SetCount(4);
    List.Pack();
    EXPECT_EQ(List.Count(), 2);
}
