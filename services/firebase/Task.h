#pragma once
// Firebase's asynchronous result. The stand-ins complete tasks on their worker thread, at the
// frame the simulated latency ends (ServicesSystem). Continuations:
//  - ContinueWithOnMainThread: posted to the World's main-thread dispatcher when the task
//    completes, so it runs at step 3 of that same frame; added to a task that has already
//    completed, it runs at the next drain. This is the call game code uses.
//  - ContinueWith: runs on the thread that completes the task (the stand-in's worker), as the
//    real SDK's plain continuation does. Touch no game state there.
// An exception escaping a main-thread continuation is logged and reported to Crashlytics as
// uncaught; it never stops the frame. A broken contract fails a test (Guarded.h).
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Dispatcher.h"

namespace fl::firebase {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

// What a failed Firebase operation faults its task with.
struct FirebaseException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
class TaskCompletionSource;

namespace detail {

// Both run through GuardedCall: a fatal contract violation leaves them.
void RunMainThreadContinuation(const std::function<void()>& continuation);
void RunWorkerContinuation(const std::function<void()>& continuation);
std::string DescribeException(const std::exception_ptr& error);

template <class T>
struct TaskValue {
    std::optional<T> value;
};
template <>
struct TaskValue<void> {};

template <class T>
struct TaskState {
    mutable std::mutex mutex;
    TaskStatus status = TaskStatus::Running;
    TaskValue<T> result;
    std::exception_ptr error;
    MainThreadDispatcher* dispatcher = nullptr;
    // Kept as plain callables (not bound to the task) so a task that never completes frees.
    std::vector<std::function<void(const std::shared_ptr<TaskState>&)>> onMainThread;
    std::vector<std::function<void(const std::shared_ptr<TaskState>&)>> onCompletingThread;
};

}  // namespace detail

template <class T = void>
class Task {
public:
    // A task that never completes (what a call made without a World returns).
    Task() = default;

    TaskStatus Status() const {
        if (!state_) return TaskStatus::Running;
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    // Completed in any way: success, fault or cancellation (as in C#).
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    std::exception_ptr Exception() const {
        if (!state_) return nullptr;
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }
    // The fault's message; empty when the task has not faulted.
    std::string ExceptionMessage() const { return detail::DescribeException(Exception()); }

    // The result of a task that ran to completion. A faulted task rethrows its exception; a
    // canceled one throws FirebaseException. Reading a running task is a contract violation
    // (the real call would block the main thread forever) and gives T{}.
    template <class U = T>
        requires(!std::is_void_v<U>)
    U Result() const {
        if (!FL_EXPECT(IsCompleted(), "read Result inside ContinueWithOnMainThread, once the task has completed"))
            return U{};
        std::lock_guard lock(state_->mutex);
        if (state_->status == TaskStatus::Faulted) std::rethrow_exception(state_->error);
        if (state_->status == TaskStatus::Canceled) throw FirebaseException("the task was canceled");
        return *state_->result.value;
    }

    void ContinueWithOnMainThread(std::function<void(Task<T>)> continuation) const {
        if (!state_ || !continuation) return;
        std::unique_lock lock(state_->mutex);
        if (state_->status == TaskStatus::Running) {
            state_->onMainThread.push_back(
                [continuation = std::move(continuation)](const std::shared_ptr<detail::TaskState<T>>& state) {
                    PostToMainThread(state, continuation);
                });
            return;
        }
        lock.unlock();
        PostToMainThread(state_, std::move(continuation));
    }

    void ContinueWith(std::function<void(Task<T>)> continuation) const {
        if (!state_ || !continuation) return;
        std::unique_lock lock(state_->mutex);
        if (state_->status == TaskStatus::Running) {
            state_->onCompletingThread.push_back(
                [continuation = std::move(continuation)](const std::shared_ptr<detail::TaskState<T>>& state) {
                    Task<T> task(state);
                    detail::RunWorkerContinuation([&] { continuation(task); });
                });
            return;
        }
        lock.unlock();
        Task<T> task(state_);
        detail::RunWorkerContinuation([&] { continuation(task); });  // already complete: runs here
    }

private:
    friend class TaskCompletionSource<T>;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
    static void PostToMainThread(const std::shared_ptr<detail::TaskState<T>>& state,
                                 std::function<void(Task<T>)> continuation) {
        if (!state->dispatcher) return;
        state->dispatcher->Post([task = Task<T>(state), continuation = std::move(continuation)] {
            detail::RunMainThreadContinuation([&] { continuation(task); });
        });
    }
    std::shared_ptr<detail::TaskState<T>> state_;
};

// The completing side of a task, held by a stand-in (and by tests).
template <class T = void>
class TaskCompletionSource {
public:
    explicit TaskCompletionSource(MainThreadDispatcher& dispatcher)
        : state_(std::make_shared<detail::TaskState<T>>()) {
        state_->dispatcher = &dispatcher;
    }

    Task<T> GetTask() const { return Task<T>(state_); }

    // Each completes the task once (a later completion is ignored and returns false): runs the
    // ContinueWith continuations on this thread and posts the main-thread ones.
    template <class U = T>
        requires(!std::is_void_v<U>)
    bool SetResult(U value) {
        return Complete(TaskStatus::RanToCompletion, nullptr, [&] { state_->result.value = std::move(value); });
    }
    bool SetResult()
        requires std::is_void_v<T>
    {
        return Complete(TaskStatus::RanToCompletion, nullptr, [] {});
    }
    bool SetException(std::exception_ptr error) { return Complete(TaskStatus::Faulted, std::move(error), [] {}); }
    bool SetCanceled() { return Complete(TaskStatus::Canceled, nullptr, [] {}); }

private:
    template <class Fill>
    bool Complete(TaskStatus status, std::exception_ptr error, Fill&& fill) {
        std::vector<std::function<void(const std::shared_ptr<detail::TaskState<T>>&)>> onMain, onWorker;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Running) return false;
            fill();
            state_->error = std::move(error);
            state_->status = status;
            onMain.swap(state_->onMainThread);
            onWorker.swap(state_->onCompletingThread);
        }
        for (auto& call : onWorker) call(state_);
        for (auto& call : onMain) call(state_);
        return true;
    }

    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace fl::firebase
