#pragma once
// Multicast events. Handlers may subscribe or unsubscribe while the event is being raised,
// and from any thread: a raise calls the handlers connected when it began, skipping any
// disconnected since. A ScopedConnection disconnects when it goes, so a component that
// keeps one in a field is unsubscribed with it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace fl {

namespace detail {
struct EventSlotBase {
    std::atomic<bool> connected{true};
    virtual ~EventSlotBase() = default;
};
}  // namespace detail

class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::EventSlotBase> slot) : slot_(std::move(slot)) {}
    void Disconnect() {
        if (auto s = slot_.lock()) s->connected = false;
        slot_.reset();
    }
    bool Connected() const {
        auto s = slot_.lock();
        return s && s->connected;
    }

private:
    std::weak_ptr<detail::EventSlotBase> slot_;
};

class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}  // NOLINT: implicit by design
    ScopedConnection(ScopedConnection&& o) noexcept : connection_(std::move(o.connection_)) {
        o.connection_ = Connection();
    }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            connection_.Disconnect();
            connection_ = std::move(o.connection_);
            o.connection_ = Connection();
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.Disconnect(); }
    void Disconnect() { connection_.Disconnect(); }
    bool Connected() const { return connection_.Connected(); }

private:
    Connection connection_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // The handler list is copied when it changes, not when the event is raised: a raise only
    // takes a reference to the current list, so raising (every shot) never allocates.
    Connection Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<SlotList>();
        if (slots_) {
            next->reserve(slots_->size() + 1);
            for (const auto& s : *slots_)
                if (s->connected) next->push_back(s);
        }
        next->push_back(slot);
        slots_ = std::move(next);
        return Connection(slot);
    }

    void Raise(Args... args) {
        std::shared_ptr<const SlotList> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = slots_;
        }
        if (!snapshot) return;
        for (const auto& slot : *snapshot)
            if (slot->connected) slot->handler(args...);
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        if (slots_)
            for (const auto& s : *slots_) s->connected = false;
        slots_.reset();
    }

    size_t HandlerCount() const {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        if (slots_)
            for (const auto& s : *slots_) n += s->connected ? 1 : 0;
        return n;
    }

private:
    struct Slot : detail::EventSlotBase {
        Handler handler;
    };
    using SlotList = std::vector<std::shared_ptr<Slot>>;
    mutable std::mutex mutex_;
    std::shared_ptr<const SlotList> slots_;  // never changed in place: replaced whole
};

}  // namespace fl
