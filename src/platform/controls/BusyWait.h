#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <type_traits>

namespace platform {

// Runs work on a thread of its own and waits here until it is done, while this thread's
// windows keep painting and its timers keep ticking. Meanwhile the cursor shows that the
// program is busy, and what the user does to them (UserInput.h: clicks, keys, text dragged in,
// requests to close a window) is dropped: held back, it would act once the wait is over (a
// second press printing the same document again).
// stop is set should the wait be cut short (the program ending); work then returns soon.
void runWhileBusy(const std::function<void(const std::atomic_bool &stop)> &work);

template <typename Work>
auto whileBusy(Work work) -> std::invoke_result_t<Work, const std::atomic_bool &>
{
    std::optional<std::invoke_result_t<Work, const std::atomic_bool &>> result;
    runWhileBusy([&](const std::atomic_bool &stop) { result.emplace(work(stop)); });
    return std::move(*result);
}

} // namespace platform
