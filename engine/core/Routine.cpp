#include "engine/core/Routine.h"

namespace scoop {
namespace {
// Absorbs the rounding of frame times summed in double precision (120 steps of 1/60 may
// sum to just under 2): a wait never ends more than this early.
constexpr double kTimeTolerance = 1e-7;
}  // namespace

void WaitSeconds::await_suspend(co::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.wakeTime = RoutineScheduler::ClockTime() + static_cast<double>(seconds);
    p.wakeFrame = RoutineScheduler::ClockFrame() + 1;
}

void NextFrame::await_suspend(co::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.wakeTime = RoutineScheduler::ClockTime();
    p.wakeFrame = RoutineScheduler::ClockFrame() + 1;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Handle owner) {
    auto coro = routine.Release();
    if (!coro) return {};
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back(Slot{});
    }
    Slot& s = slots[index];
    s.coro = coro;
    s.owner = owner;
    if (++s.generation == 0) s.generation = 1;
    s.running = false;
    s.stopRequested = false;
    ++active;
    RoutineHandle handle{index, s.generation};
    RunOnce(index);
    return handle;
}

void RoutineScheduler::RunOnce(uint32_t index) {
    slots[index].running = true;
    auto coro = slots[index].coro;
    coro.resume();
    // The table may have grown during the resume; index again.
    Slot& s = slots[index];
    s.running = false;
    if (s.stopRequested || coro.done()) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    Slot& s = slots[index];
    auto coro = s.coro;
    s.coro = {};
    s.owner = {};
    s.stopRequested = false;
    if (++s.generation == 0) s.generation = 1;
    freeList.push_back(index);
    --active;
    // Destroying the frame runs destructors of its locals, which may stop other routines.
    if (coro) coro.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Slot& s = slots[handle.index];
    if (s.running) {
        s.stopRequested = true;
    } else {
        Finish(handle.index);
    }
}

void RoutineScheduler::StopAllOf(Handle owner) {
    if (!owner) return;
    for (uint32_t i = 1; i < slots.size(); ++i) {
        Slot& s = slots[i];
        if (!s.coro || s.owner != owner) continue;
        if (s.running) {
            s.stopRequested = true;
        } else {
            Finish(i);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    if (handle.index == 0 || handle.index >= slots.size()) return false;
    const Slot& s = slots[handle.index];
    return s.coro && s.generation == handle.generation && !s.stopRequested;
}

void RoutineScheduler::Resume(double time, int64_t frame) {
    SetClock(time, frame);
    if (active == 0) return;
    // Routines started during this pass already ran to their first wait and wake next frame
    // at the earliest, so walking the grown table is harmless.
    for (uint32_t i = 1; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        if (!s.coro || s.running || s.stopRequested) continue;
        const auto& p = s.coro.promise();
        if (frame < p.wakeFrame || time + kTimeTolerance < p.wakeTime) continue;
        RunOnce(i);
    }
}

}  // namespace scoop
