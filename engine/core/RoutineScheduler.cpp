#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"
#include "engine/core/Scratch.h"

namespace fl {

namespace {
constexpr double kWaitEpsilon = 1e-9;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

uint32_t RoutineScheduler::Allocate(Handle h, ObjectId owner) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    r.handle = h;
    r.owner = owner;
    r.live = true;
    r.running = false;
    r.stopRequested = false;
    h.promise().scheduler = this;
    h.promise().slot = slot;
    active_.push_back(slot);
    return slot;
}

RoutineHandle RoutineScheduler::Start(ObjectId owner, Routine routine, int64_t frame) {
    Handle h = routine.Release();
    if (!h) return {};
    frame_ = std::max(frame_, frame);
    const uint32_t slot = Allocate(h, owner);
    const RoutineHandle handle{slot, records_[slot].generation};
    Resume(slot);
    return handle;
}

bool RoutineScheduler::StartChild(Routine::promise_type& parent, Handle child) {
    const Record& p = records_[parent.slot];
    const uint32_t slot = Allocate(child, p.owner);
    child.promise().parent = &parent;
    parent.child = &child.promise();
    parent.wait = WaitKind::Child;
    const uint32_t generation = records_[slot].generation;
    Resume(slot);
    // The child either is still running (parent waits) or finished inside Resume, in which
    // case Finish saw the parent running and left it to continue from here.
    return records_[slot].live && records_[slot].generation == generation;
}

void RoutineScheduler::Resume(uint32_t slot) {
    Record& r = records_[slot];
    Handle h = r.handle;
    h.promise().wait = WaitKind::None;
    r.running = true;
    // A fatal contract violation leaves through here: the routine is over, so its record goes
    // (a parent waiting on it goes on) before the exception travels on.
    struct Unwind {
        RoutineScheduler& scheduler;
        uint32_t slot;
        bool done = false;
        ~Unwind() {
            if (done) return;
            scheduler.records_[slot].running = false;
            scheduler.StopSlot(slot);
        }
    } unwind{*this, slot};
    GuardedCall([this, owner = r.owner] { return Site(owner); }, [&] { h.resume(); });
    unwind.done = true;
    Record& after = records_[slot];  // records_ may have grown
    after.running = false;
    if (after.stopRequested) {
        StopSlot(slot);
        return;
    }
    if (h.done()) Finish(slot);
}

void RoutineScheduler::Finish(uint32_t slot) {
    Routine::promise_type* parent = records_[slot].handle.promise().parent;
    Release(slot);
    if (!parent) return;
    parent->child = nullptr;
    const uint32_t pslot = parent->slot;
    Record& pr = records_[pslot];
    if (!pr.live || pr.stopRequested) return;
    if (pr.running) return;  // finished inside the parent's own co_await: it continues inline
    Resume(pslot);
}

void RoutineScheduler::Release(uint32_t slot) {
    Record& r = records_[slot];
    if (!r.live) return;
    Handle h = r.handle;
    r.live = false;
    r.handle = {};
    ++r.generation;
    if (r.generation == 0) r.generation = 1;
    std::erase(active_, slot);
    free_.push_back(slot);
    h.destroy();
}

void RoutineScheduler::StopSlot(uint32_t slot) {
    Record& r = records_[slot];
    if (!r.live) return;
    if (r.running) {
        r.stopRequested = true;  // destroyed once it suspends
        return;
    }
    Routine::promise_type& p = r.handle.promise();
    // A waiting child goes with its parent; a parent waiting on a stopped child goes on.
    if (p.child) {
        const uint32_t cslot = p.child->slot;
        p.child->parent = nullptr;
        p.child = nullptr;
        StopSlot(cslot);
    }
    if (p.parent) {
        p.parent->child = nullptr;
        p.parent->wait = WaitKind::Frame;
        p.parent->waitFrame = frame_;
        p.parent = nullptr;
    }
    Release(slot);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    StopSlot(handle.slot);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle || handle.slot >= records_.size()) return false;
    const Record& r = records_[handle.slot];
    return r.live && !r.stopRequested && r.generation == handle.generation;
}

void RoutineScheduler::StopAllOwnedBy(ObjectId owner) {
    // May run from inside Tick (a routine deactivating its object): keep Tick's snapshot.
    // The slots are listed first, as stopping one changes the active list; on the stack for
    // the usual few, since a routine that hides its own object does this in a fight.
    constexpr size_t kInline = 16;
    std::array<uint32_t, kInline> few;
    std::vector<uint32_t> many;
    size_t count = 0;
    for (uint32_t slot : active_) {
        if (!records_[slot].live || records_[slot].owner != owner) continue;
        if (count < kInline) {
            few[count] = slot;
        } else {
            if (many.empty()) many.assign(few.begin(), few.end());
            many.push_back(slot);
        }
        ++count;
    }
    if (count > kInline) {
        for (uint32_t slot : many) StopSlot(slot);
        return;
    }
    for (size_t i = 0; i < count; ++i) StopSlot(few[i]);
}

size_t RoutineScheduler::CountOwnedBy(ObjectId owner) const {
    size_t n = 0;
    for (uint32_t slot : active_) {
        const Record& r = records_[slot];
        n += (r.live && !r.stopRequested && r.owner == owner) ? 1 : 0;
    }
    return n;
}

bool RoutineScheduler::Ready(Routine::promise_type& p, double scaled, double unscaled) {
    if (p.waitFrame >= frame_) return false;
    switch (p.wait) {
        case WaitKind::Frame:
        case WaitKind::None: return true;
        case WaitKind::Scaled: p.remaining -= scaled; return p.remaining <= kWaitEpsilon;
        case WaitKind::Realtime: p.remaining -= unscaled; return p.remaining <= kWaitEpsilon;
        case WaitKind::Until: return !p.until || p.until();
        case WaitKind::Child: return false;
    }
    return false;
}

void RoutineScheduler::Tick(int64_t frame, double scaledDelta, double unscaledDelta) {
    frame_ = frame;
    // Routines started during this pass wait for the next frame: iterate a snapshot.
    CopyInto(snapshot_, active_.begin(), active_.end());
    for (size_t i = 0; i < snapshot_.size(); ++i) {
        const uint32_t slot = snapshot_[i];
        Record& r = records_[slot];
        if (!r.live || r.stopRequested || r.running) continue;
        // A WaitUntil condition is game code too: one that throws ends its routine.
        bool ready = false;
        if (!GuardedCall([this, owner = r.owner] { return Site(owner); },
                         [&] { ready = Ready(r.handle.promise(), scaledDelta, unscaledDelta); })) {
            StopSlot(slot);
            continue;
        }
        if (ready) Resume(slot);
    }
}

CallSite RoutineScheduler::Site(ObjectId owner) const {
    const auto* component = dynamic_cast<const Component*>(ownerOf ? ownerOf(owner) : nullptr);
    return component ? CallSite("a routine", *component) : CallSite("a routine");
}

void RoutineScheduler::StopAll() {
    while (!active_.empty()) {
        const uint32_t slot = active_.back();
        Record& r = records_[slot];
        if (r.handle) {
            Routine::promise_type& p = r.handle.promise();
            if (p.child) p.child->parent = nullptr;
            if (p.parent) p.parent->child = nullptr;
        }
        r.running = false;
        Release(slot);
    }
}

}  // namespace fl
