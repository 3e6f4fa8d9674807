#pragma once

#include <functional>
#include <string>

#include "engine/base/Expected.h"

namespace tessimor {

class SystemCalls;

// What a run does when another run holds the output file's lock.
enum class LockPolicy {
    Wait,  // wait until the other run is done (calling the wait notice once first)
    Fail,  // fail at once with OutputBusy
};

// Takes the run's write lock on the whole of `fd` (an open file description lock, which needs
// a descriptor open for writing). When another run holds it: with LockPolicy::Fail, fails with
// OutputBusy ("<path> is being written by another run"); with Wait, calls `onWait` (unless
// `waited` is already set, which it then is) and waits. A file system without locks lets the
// run go on without one. Other failures: OutputFailed ("cannot lock '<path>': <reason>").
[[nodiscard]] Status LockOutput(SystemCalls& calls, int fd, const std::string& path,
                                LockPolicy policy, const std::function<void()>& onWait,
                                bool& waited);

}  // namespace tessimor
