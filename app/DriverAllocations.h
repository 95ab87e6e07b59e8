#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace scoop {

// Mesa keeps a few allocations for the process's life and unloads its driver before the leak
// checker of sanitizer builds runs, so they cannot be matched by name. The window holds this
// scope while its GL context lives; the engine's own leaks are checked by the headless tests.
class DriverAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    DriverAllocations() {}  // user-provided, so a scope object is not an unused variable
    ~DriverAllocations() {}
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace scoop
