#pragma once

// One place that picks the coroutine header: the web build's libc++ 13 has only the
// experimental one.
#if __has_include(<coroutine>)
#include <coroutine>
namespace scoop::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace scoop::co
#else
#include <experimental/coroutine>
namespace scoop::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace scoop::co
#endif
