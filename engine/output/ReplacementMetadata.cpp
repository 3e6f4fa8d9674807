/*
 * Carries an old file's owner, group, user.* extended attributes, access ACL and permission bits
 * over to a replacement file through SystemCalls. KeepMetadata runs the steps in order: ownership
 * first, then an fstat to learn which of owner and group actually stuck. The attributes and the
 * ACL follow, and the permission bits come last, derived by ModeForReplacement so that a lost
 * owner or group grants nobody new access. A failing step is recorded through Fail and ends the
 * sequence.
 */
#include "engine/output/ReplacementMetadata.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/sys/SystemCalls.h"

namespace tessimor {
namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

// Errors meaning the file system keeps no such attribute; callers skip these rather than report
// them.
bool NotSupported(int err) {
    return err == EOPNOTSUPP || err == ENOTSUP || err == ENOSYS;
}

// The value of attribute `name` of `fd` into `value`. 0, or the errno (ENODATA: none).
int ReadAttribute(SystemCalls& calls, int fd, const char* name, std::vector<char>& value) {
    // The size query and the read are separate calls, so the value may grow in between; a read
    // answering ERANGE is retried with a fresh size, at most 8 times.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = calls.Fgetxattr(fd, name, nullptr, 0);
        if (size < 0) {
            return errno;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t read = calls.Fgetxattr(fd, name, value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            return 0;
        }
        if (errno != ERANGE) {
            return errno;
        }
    }
    return ERANGE;
}

// The bits an access ACL (in the kernel's xattr form) gives the owner, the owning group (as
// limited by the mask) and others, as a mode; `mode` as it is when the value cannot be read.
mode_t ModeOfAcl(const std::vector<char>& acl, mode_t mode) {
    constexpr std::uint16_t kUserObj = 0x01, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
    if (acl.size() < 4 || (acl.size() - 4) % 8 != 0) {
        return mode & 07000;  // unreadable: nobody gets anything
    }
    // Without a mask entry the group bits are not limited. For example, user rw (6), group rwx
    // (7), mask r (4) and no other entry give 0640, plus the old set-ID and sticky bits.
    mode_t user = 0, group = 0, other = 0, mask = 07;
    for (std::size_t at = 4; at < acl.size(); at += 8) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(acl[at + i]); };
        const std::uint16_t tag = static_cast<std::uint16_t>(byte(0) | byte(1) << 8);
        const mode_t perm = static_cast<mode_t>(byte(2) & 07);
        if (tag == kUserObj) {
            user = perm;
        } else if (tag == kGroupObj) {
            group = perm;
        } else if (tag == kMask) {
            mask = perm;
        } else if (tag == kOther) {
            other = perm;
        }
    }
    return (mode & 07000) | user << 6 | (group & mask) << 3 | other;
}

bool InGroup(gid_t group) {
    if (::getegid() == group) {
        return true;
    }
    // getgroups with 0 gives the number of supplementary groups; the list is searched only when
    // the second call returns that same number.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0 && ::getgroups(count, groups.data()) == count) {
        for (const gid_t g : groups) {
            if (g == group) {
                return true;
            }
        }
    }
    return false;
}

bool Fail(MetadataFailure& failure, const char* step, int err) {
    failure.step = step;
    failure.err = err;
    return false;
}

// Copies the user.* attributes; attributes the file system or the permissions do not let this
// user read or keep are left out, as they give nobody access.
bool CopyUserAttributes(SystemCalls& calls, int oldFd, int newFd, MetadataFailure& failure) {
    std::vector<char> names;
    for (int attempt = 0;; ++attempt) {
        const ssize_t size = calls.Flistxattr(oldFd, nullptr, 0);
        // An empty list, or a file system or permission that refuses the listing, counts as
        // success: there is nothing this user could carry over.
        if (size <= 0) {
            return size == 0 || NotSupported(errno) || errno == EACCES || errno == EPERM ||
                   Fail(failure, "copy the attributes of", errno);
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t read = calls.Flistxattr(oldFd, names.data(), names.size());
        if (read >= 0) {
            names.resize(static_cast<std::size_t>(read));
            break;
        }
        if (errno != ERANGE || attempt == 7) {
            return Fail(failure, "copy the attributes of", errno);
        }
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        if (std::strncmp(name, "user.", 5) != 0) {
            continue;
        }
        if (const int err = ReadAttribute(calls, oldFd, name, value); err != 0) {
            // An attribute gone since the listing, or one this user may not read, is left out
            // rather than failing the replacement.
            if (err == ENODATA || err == EACCES || err == EPERM) {
                continue;
            }
            return Fail(failure, "copy the attributes of", err);
        }
        if (calls.Fsetxattr(newFd, name, value.data(), value.size()) != 0 && !NotSupported(errno)) {
            return Fail(failure, "copy the attributes of", errno);
        }
    }
    return true;
}

}  // namespace

mode_t ModeForReplacement(mode_t old, bool ownerKept, bool groupKept, mode_t runnerBits) {
    mode_t mode = old & 07777;
    if (!ownerKept) {
        // For example, old 04754 with the owner lost and runnerBits 5 loses the set-user-ID bit
        // and the owner's rwx, giving 0554.
        mode = (mode & ~(S_ISUID | S_IRWXU)) | (runnerBits & 07) << 6;
    }
    if (!groupKept) {
        // The group keeps only the bits others also have: 0754 with its group lost gives group 5 &
        // 4 = 4, so 0744.
        const mode_t group = (mode >> 3) & (mode & 07) & 07;
        mode = (mode & ~(S_ISGID | S_IRWXG)) | group << 3;
    }
    return mode;
}

bool KeepMetadata(SystemCalls& calls, int oldFd, const struct stat& old, int newFd,
                  MetadataFailure& failure) {
    // A user who may not give the file away may still set its group when a member of it; the fstat
    // below reads back what stuck.
    if (calls.Fchown(newFd, old.st_uid, old.st_gid) != 0) {
        (void)calls.Fchown(newFd, static_cast<uid_t>(-1), old.st_gid);  // the group alone
    }
    struct stat now {};
    if (calls.Fstat(newFd, &now) != 0) {
        return Fail(failure, "set the owner of", errno);
    }
    if (!CopyUserAttributes(calls, oldFd, newFd, failure)) {
        return false;
    }
    mode_t mode = old.st_mode;
    std::vector<char> acl;
    if (const int err = ReadAttribute(calls, oldFd, kAccessAcl, acl); err == 0) {
        if (calls.Fsetxattr(newFd, kAccessAcl, acl.data(), acl.size()) != 0) {
            if (!NotSupported(errno)) {
                return Fail(failure, "copy the access list of", errno);
            }
            // Where the new file system keeps no ACL, the bits are narrowed to what the ACL gave
            // each class, so the copy does not widen access.
            mode = ModeOfAcl(acl, mode);
        }
    } else if (err == ENODATA || NotSupported(err)) {
        // The new file may have taken its folder's default ACL: the old file had none.
        if (calls.Fremovexattr(newFd, kAccessAcl) != 0 && errno != ENODATA &&
            !NotSupported(errno)) {
            return Fail(failure, "copy the access list of", errno);
        }
    } else {
        return Fail(failure, "copy the access list of", err);
    }
    const bool ownerKept = now.st_uid == old.st_uid;
    const bool groupKept = now.st_gid == old.st_gid;
    // The runner reached the old file through the group bits when in its group, and through the
    // others' bits otherwise; these become the owner bits if ownership could not be kept.
    const mode_t runnerBits = InGroup(old.st_gid) ? (mode >> 3) & 07 : mode & 07;
    // The bits are set after the chown and the ACL copy, since both of those can change the mode.
    if (calls.Fchmod(newFd, ModeForReplacement(mode, ownerKept, groupKept, runnerBits)) != 0 &&
        !NotSupported(errno)) {
        return Fail(failure, "set the permissions of", errno);
    }
    return true;
}

}  // namespace tessimor
