#pragma once

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace scoop {

// A timed routine: a coroutine owned by a component. It runs from StartRoutine to its
// first co_await synchronously, then the scheduler resumes it once a frame, after the
// update pass, when its wait is over.
//
//   Routine Blink() { while (true) { light->SetActive(!light->ActiveSelf()); co_await WaitSeconds{0.5f}; } }
//   StartRoutine(Blink());
//
// Write routines as member functions or free functions taking their arguments by value:
// a coroutine lambda with captures reads dead captures once the closure is gone, and on
// g++ 12 a capturing lambda written inside a co_await expression is freed twice.
class Routine {
public:
    struct promise_type {
        double wakeTime = 0.0;
        int64_t wakeFrame = 0;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    co::coroutine_handle<promise_type> Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(co::coroutine_handle<promise_type> h) : handle(h) {}
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    co::coroutine_handle<promise_type> handle;
};

// Resumes at the first frame at which at least `seconds` have passed since the wait
// began, and never in the frame it began, even for 0.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
};

namespace detail {
struct RoutineSlot {
    co::coroutine_handle<Routine::promise_type> coro;
    Handle owner;
    uint32_t generation = 0;
    bool running = false;
    bool stopRequested = false;
};
}  // namespace detail

// Owns every running routine. Slots are resumed by index and no reference into the
// table is held across a resume, because a routine may start another.
class RoutineScheduler {
public:
    static RoutineHandle Start(Routine routine, Handle owner);
    static void Stop(RoutineHandle handle);
    static void StopAllOf(Handle owner);
    static bool IsRunning(RoutineHandle handle);
    // Resumes every routine whose wait is over; `time` and `frame` are the current frame's.
    static void Resume(double time, int64_t frame);
    static size_t ActiveCount() { return active; }
    // Time and frame that new waits measure from.
    static void SetClock(double time, int64_t frame) {
        clockTime = time;
        clockFrame = frame;
    }
    static double ClockTime() { return clockTime; }
    static int64_t ClockFrame() { return clockFrame; }

private:
    using Slot = detail::RoutineSlot;
    static void Finish(uint32_t index);
    static void RunOnce(uint32_t index);

    static inline std::vector<Slot> slots{Slot{}};
    static inline std::vector<uint32_t> freeList;
    static inline size_t active = 0;
    static inline double clockTime = 0.0;
    static inline int64_t clockFrame = 0;
};

}  // namespace scoop
