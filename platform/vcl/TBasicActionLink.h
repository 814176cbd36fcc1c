#pragma once
// The tie between an action and a client (control or menu item): the client follows the
// action's properties and runs the action when clicked.

class TBasicAction;
class TObject;

class TBasicActionLink
{
public:
    TBasicActionLink() = default;
    virtual ~TBasicActionLink();
    TBasicActionLink(const TBasicActionLink&) = delete;
    TBasicActionLink& operator=(const TBasicActionLink&) = delete;

    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* Value);
    // Runs the action for the client; false when it did not run.
    virtual bool Execute(TObject* Target);
    // Asks the action to refresh itself (its OnUpdate).
    virtual bool Update();
    // The action changed: the client takes over its properties.
    virtual void Change() {}
    // The action is being freed.
    void ActionDestroyed();

private:
    TBasicAction* FAction = nullptr;
};
