/*
 * Keeps the one process-wide subject behind a function-local holder and delivers each message to
 * the attached observers by position. Detaching during delivery only nulls an entry; the depth
 * guard counts nested deliveries and compacts the list when the outermost one returns.
 */
#include "model/notify/Observer.h"

#include <algorithm>
#include <memory>

namespace
{
std::unique_ptr<vctSubject>& SubjectHolder()
{
    static std::unique_ptr<vctSubject> subject;
    return subject;
}
}

Observer::~Observer()
{
    // FindSubject, not GetSubject, so destroying an observer after ReleaseSubject does not create
    // a new subject.
    if (vctSubject* subject = FindSubject())
        subject->Detach(this);
}

void Observer::Update(vctMsgPathNameChange) {}
void Observer::Update(vctMsgMapChange) {}
void Observer::Update(vctMsgSkinChange) {}
void Observer::Update(vctMsgEditPath) {}
void Observer::Update(vctMsgProject) {}

void Subject::Notify(const vctMsgPathNameChange&) {}
void Subject::Notify(const vctMsgMapChange&) {}
void Subject::Notify(const vctMsgSkinChange&) {}
void Subject::Notify(const vctMsgEditPath&) {}
void Subject::Notify(const vctMsgProject&) {}

void vctSubject::Attach(Observer* observer)
{
    if (observer)
        m_observers.push_back(observer);
}

void vctSubject::Detach(Observer* observer)
{
    // Inside any delivery, erasing would shift later observers under a running loop's index so
    // that one would be skipped.
    if (m_deliveryDepth > 0)
        std::replace(m_observers.begin(), m_observers.end(), observer, static_cast<Observer*>(nullptr));
    else
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

bool vctSubject::IsAttached(const Observer* observer) const
{
    return observer && std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

void vctSubject::DropDetachedEntries()
{
    // Only called once no delivery is running, so no loop's positions change.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), nullptr), m_observers.end());
}

template <typename Message>
void vctSubject::Deliver(const Message& message)
{
    struct DepthGuard
    {
        vctSubject& subject;
        explicit DepthGuard(vctSubject& owner) : subject(owner) { ++subject.m_deliveryDepth; }
        // Runs also when an Update throws, so the depth never stays raised.
        ~DepthGuard()
        {
            if (--subject.m_deliveryDepth == 0)
                subject.DropDetachedEntries();
        }
    } guard(*this);

    // Indexes, not iterators: the list may grow while observers run, and entries that
    // are detached meanwhile turn null instead of moving.
    for (std::size_t position = 0; position < m_observers.size(); ++position)
    {
        Observer* observer = m_observers[position];
        if (!observer)
            continue;
        const std::optional<std::int32_t> ownId = observer->ObserverWindowId();
        // The window that sent the message is skipped; observers without an identifier receive
        // every message.
        if (ownId && *ownId == message.GetSender())
            continue;
        // Each observer gets its own copy, so changes it makes to the message reach no other
        // observer.
        observer->Update(Message(message));
    }
}

void vctSubject::Notify(const vctMsgPathNameChange& message) { Deliver(message); }
void vctSubject::Notify(const vctMsgMapChange& message) { Deliver(message); }
void vctSubject::Notify(const vctMsgSkinChange& message) { Deliver(message); }
void vctSubject::Notify(const vctMsgEditPath& message) { Deliver(message); }
void vctSubject::Notify(const vctMsgProject& message) { Deliver(message); }

vctSubject& GetSubject()
{
    std::unique_ptr<vctSubject>& subject = SubjectHolder();
    if (!subject)
        subject = std::make_unique<vctSubject>();
    return *subject;
}

vctSubject* FindSubject()
{
    return SubjectHolder().get();
}

void ReleaseSubject()
{
    SubjectHolder().reset();
}
