// Change notification: panels never call each other; they announce changes to the one
// subject, which hands a copy of each message to every observer, synchronously.
#pragma once

#include "model/notify/Messages.h"

#include <cstdint>
#include <optional>
#include <vector>

// Implemented by windows beside their toolkit base. Every handler does nothing unless
// overridden. An observer leaves the process-wide subject when it is destroyed, so a window
// that forgets to detach is never reached afterwards.
class Observer
{
public:
    Observer() = default;
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;
    virtual ~Observer();

    virtual void Update(vctMsgPathNameChange message);
    virtual void Update(vctMsgMapChange message);
    virtual void Update(vctMsgSkinChange message);
    virtual void Update(vctMsgEditPath message);
    virtual void Update(vctMsgProject message);

    // The window identifier this observer sends its messages with. A message whose sender
    // equals it is not delivered back to this observer. Windows return their GetId().
    virtual std::optional<std::int32_t> ObserverWindowId() const { return std::nullopt; }
};

class Subject
{
public:
    virtual ~Subject() = default;

    virtual void Notify(const vctMsgPathNameChange& message);
    virtual void Notify(const vctMsgMapChange& message);
    virtual void Notify(const vctMsgSkinChange& message);
    virtual void Notify(const vctMsgEditPath& message);
    virtual void Notify(const vctMsgProject& message);
};

// Delivery runs over the observers in registration order. Observers may attach and detach
// while a message is being delivered, also from nested Notify calls:
// - one attached during delivery is appended and receives the message in flight when the
//   loop reaches it;
// - one detached (or destroyed) before the loop reaches it does not receive it, and is
//   never touched again;
// - an observer may detach itself, or delete itself, from inside its own Update.
class vctSubject : public Subject
{
public:
    vctSubject() = default;
    vctSubject(const vctSubject&) = delete;
    vctSubject& operator=(const vctSubject&) = delete;

    // Appends `observer`; non-owning.
    void Attach(Observer* observer);
    // Removes every entry of `observer`.
    void Detach(Observer* observer);
    bool IsAttached(const Observer* observer) const;

    void Notify(const vctMsgPathNameChange& message) override;
    void Notify(const vctMsgMapChange& message) override;
    void Notify(const vctMsgSkinChange& message) override;
    void Notify(const vctMsgEditPath& message) override;
    void Notify(const vctMsgProject& message) override;

    // Forgets the observers without touching them.
    ~vctSubject() override = default;

private:
    template <typename Message>
    void Deliver(const Message& message);
    void DropDetachedEntries();

    // A null entry is an observer detached during delivery; it is dropped once the
    // outermost delivery has finished, so that running loops keep their positions.
    std::vector<Observer*> m_observers;
    int m_deliveryDepth = 0;
};

// The process-wide subject, created on first use.
vctSubject& GetSubject();
// The subject when it exists, else null; never creates it.
vctSubject* FindSubject();
// Deletes the subject (at shut-down, never during delivery); registered observers are not
// touched. The next GetSubject() starts a new, empty one.
void ReleaseSubject();
