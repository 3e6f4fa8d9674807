#pragma once

#include <sys/stat.h>

#include <string>

namespace tessimor {

class SystemCalls;

// The permission bits a replacement may take, given the old file's bits and whether its owner
// and group could be kept. Nobody gains access: when the owner changes to the runner, the owner
// bits are those the runner had (`runnerBits`, as rwx in the low three bits) and the set-user-ID
// bit goes; when the group changes, the group bits are at most the others' bits and the
// set-group-ID bit goes.
[[nodiscard]] mode_t ModeForReplacement(mode_t old, bool ownerKept, bool groupKept,
                                        mode_t runnerBits);

// What went wrong while the new file took the old one's metadata: the step, as "cannot <step>
// '<path>'" words it, and the errno.
struct MetadataFailure {
    std::string step;
    int err = 0;
};

// Gives the new file `newFd` what the old file `oldFd` (with the status `old`) carries, before
// the new file takes its name: its owner and group where this user may set them, its user.*
// extended attributes, its access ACL (an ACL the new file inherited from its folder is
// removed when the old file had none) and its permission bits by ModeForReplacement. Where the
// file system keeps no ACL, the bits give each class at most what the ACL gave it; where it
// keeps no modes at all (fchmod answers ENOSYS or EOPNOTSUPP), the bits are left. Returns true,
// or false with `failure` set; attributes this user may not read are not copied.
[[nodiscard]] bool KeepMetadata(SystemCalls& calls, int oldFd, const struct stat& old, int newFd,
                                MetadataFailure& failure);

}  // namespace tessimor
