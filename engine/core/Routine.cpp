/*
 * Runs coroutines for behaviours. Start takes over a routine's handle and runs it to its first
 * wait; each await leaves a wait record in the promise, and Tick resumes the routines whose record
 * Ready finds fulfilled. Stopping or finishing only sets a flag on the entry, and Tick frees
 * flagged entries once no routine is running.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"

#include <exception>

namespace engine {

// The exception ends here, so the routine counts as done and a parent waiting for it goes on.
void Routine::promise_type::unhandled_exception() noexcept {
    Engine::ReportException("routine", std::current_exception());
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    WaitAwaiter a = Simple(detail::RoutineWait::Kind::Scaled);
    // The deadline is fixed when the wait begins: 2 seconds awaited at time 10 end at 12.
    a.wait.until = Time::timeAsDouble() + w.seconds;
    return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    WaitAwaiter a = Simple(detail::RoutineWait::Kind::Realtime);
    a.wait.until = Time::realtimeAsDouble() + w.seconds;
    return a;
}

void Routine::WaitAwaiter::await_suspend(Handle h) noexcept {
    // Ready compares this frame number with the current one to hold the routine until a later
    // frame.
    wait.frame = Time::frameCount();
    h.promise().wait = std::move(wait);
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
    MonoBehaviour* owner = parent.promise().owner.get();
    // The child gets the parent's owner and runs to its first wait right here, before the parent's
    // own wait is recorded.
    Coroutine c = Engine::Get().routines().Start(owner, child);
    parent.promise().wait = {detail::RoutineWait::Kind::Child, 0.0, nullptr, c.id};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        o._h = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_h) _h.destroy();
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (auto& e : _entries)
        if (e->handle) e->handle.destroy();
    _entries.clear();
}

// Owns the handle from here on. A routine that finishes without waiting yields an empty Coroutine,
// as nothing is left to stop.
Coroutine RoutineScheduler::Start(MonoBehaviour* owner, Routine::Handle h) {
    if (!h) return {};
    h.promise().owner = Ref<MonoBehaviour>(owner);
    // Entries are allocated one by one so that references to them survive when a running routine
    // starts another and the vector grows.
    auto entry = std::make_unique<Entry>(Entry{_nextId++, h, owner});
    Entry* raw = entry.get();
    _entries.push_back(std::move(entry));
    Resume(*raw);
    return raw->done ? Coroutine{} : Coroutine{raw->id};
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(int id) {
    for (auto& e : _entries)
        if (e->id == id) return e.get();
    return nullptr;
}

void RoutineScheduler::Stop(Coroutine c) {
    // Only a mark, because a routine may stop itself and its frame must not be destroyed while it
    // runs.
    if (Entry* e = FindEntry(c.id)) e->stopped = true;
}

void RoutineScheduler::StopAll(const MonoBehaviour* owner) {
    for (auto& e : _entries)
        if (e->owner == owner) e->stopped = true;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : _entries)
        n += !e->stopped && !e->done;
    return n;
}

// It calls itself for a waiting parent, so a chain of nested routines that end together unwinds in
// one frame. The depth counter tells Tick whether a routine is still on the call stack.
void RoutineScheduler::Resume(Entry& e) {
    ++_depth;
    e.handle.resume();
    --_depth;
    if (!e.handle.done()) return;
    e.done = true;
    // The routine waiting for this one goes on at once, in the same frame.
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& p = *_entries[i];
        if (p.stopped || p.done || !p.handle.promise().owner) continue;
        const auto& w = p.handle.promise().wait;
        if (w.kind == detail::RoutineWait::Kind::Child && w.child == e.id) {
            Resume(p);
            break;
        }
    }
}

bool RoutineScheduler::Ready(Entry& e, double time, double realtime, bool endOfFrame) {
    auto& w = e.handle.promise().wait;
    using K = detail::RoutineWait::Kind;
    // The end-of-frame pass serves only EndOfFrame waits, and the ordinary pass never does.
    if (endOfFrame) return w.kind == K::EndOfFrame;
    // A wait begun in this frame (a routine started or resumed in Update, say) ends in a
    // later frame at the earliest: "next frame" means the next one, and so does a 0 s wait.
    const bool laterFrame = w.frame != Time::frameCount();
    switch (w.kind) {
    case K::Start:
        return true;
    case K::NextFrame:
        return laterFrame;
    case K::Scaled:
        return laterFrame && time >= w.until;
    case K::Realtime:
        return laterFrame && realtime >= w.until;
    case K::Until:
    case K::While: {
        if (!w.predicate) return true;
        // A condition that throws stops its routine (logged) rather than the frame.
        bool holds = false;
        // Until resumes once the predicate is true, While once it is false.
        if (Engine::SafeCall("a routine's wait condition", [&] { holds = w.predicate(); }))
            return holds == (w.kind == K::Until);
        e.stopped = true;
        return false;
    }
    case K::EndOfFrame:
        return false;
    case K::Child: {
        Entry* child = FindEntry(w.child);
        // Tick erases ended entries, so a child that is not found counts as finished. A stopped
        // child releases its parent too.
        return !child || child->done || child->stopped;
    }
    }
    return false;
}

void RoutineScheduler::Tick(double time, double realtime, bool endOfFrame) {
    // Routines started during this pass wait for the next one.
    size_t n = _entries.size();
    for (size_t i = 0; i < n && i < _entries.size(); ++i) {
        Entry& e = *_entries[i];
        if (e.stopped || e.done) continue;
        // The owner was destroyed, so its routine must not run again.
        if (!e.handle.promise().owner) {
            e.stopped = true;
            continue;
        }
        if (Ready(e, time, realtime, endOfFrame)) Resume(e);
    }
    // If Tick is called from inside a routine, erasing could destroy the frame that is running;
    // the entries then wait for an outer Tick.
    if (_depth == 0) {
        std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) {
            if (!e->stopped && !e->done) return false;
            e->handle.destroy();
            return true;
        });
    }
}

} // namespace engine
