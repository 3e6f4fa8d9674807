/*
 * Counts the processors this process may run on, at least one.
 */
#include "engine/sys/Processors.h"

#include <sched.h>
#include <unistd.h>

namespace tessimor {

int UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
    }
    // An unreadable affinity mask falls back to the processors online.
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace tessimor
