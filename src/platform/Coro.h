#pragma once
// The one place that names the coroutine header: the web toolchain's
// library still keeps it under experimental/.
#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace bl::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace bl::coro
#else
#include <experimental/coroutine>
namespace bl::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace bl::coro
#endif
