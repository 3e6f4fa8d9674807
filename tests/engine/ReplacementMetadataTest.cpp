// What a replaced output file keeps of the old one: permission bits that never give anyone more
// than before, the ACL, the user attributes, and a replacement that goes on where the file
// system keeps no modes.
#include "engine/output/ReplacementMetadata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "engine/base/Expected.h"
#include "engine/output/OutputFile.h"
#include "engine/sys/SystemCalls.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

TEST(ReplacementMetadata, TheModeNeverGivesMoreThanBefore) {
    struct Case {
        const char* name;
        mode_t old;
        bool ownerKept;
        bool groupKept;
        mode_t runnerBits;
        mode_t expected;
    };
    const Case cases[] = {
        {"all kept", 04764, true, true, 07, 04764},
        {"owner changes to a group member", 04764, false, true, 06, 0664},
        {"owner changes to one of the others", 0646, false, true, 06, 0646},
        {"group changes too", 02674, false, false, 06, 0644},
        {"group alone changes", 02670, true, false, 0, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ModeForReplacement(c.old, c.ownerKept, c.groupKept, c.runnerBits), c.expected);
    }
}

// An access ACL in the kernel's attribute form: owner rw, the user nobody rw, owning group r,
// mask rw, others nothing; its mode bits read 0660.
std::string AclValue() {
    std::string value;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            value.push_back(static_cast<char>(v >> (8 * i)));
        }
    };
    auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        value.push_back(static_cast<char>(tag));
        value.push_back(static_cast<char>(tag >> 8));
        value.push_back(static_cast<char>(perm));
        value.push_back(static_cast<char>(perm >> 8));
        put32(id);
    };
    put32(2);
    entry(0x01, 6, 0xFFFFFFFF);
    entry(0x02, 6, 65534);
    entry(0x04, 4, 0xFFFFFFFF);
    entry(0x10, 6, 0xFFFFFFFF);
    entry(0x20, 0, 0xFFFFFFFF);
    return value;
}

std::string Attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(size));
}

// The real calls, but the file system keeps no ACL or no modes when asked.
class LimitedCalls final : public SystemCalls {
  public:
    int Fsetxattr(int fd, const char* name, const void* value, std::size_t size) override {
        if (noAcl && std::string(name) == "system.posix_acl_access") {
            errno = EOPNOTSUPP;
            return -1;
        }
        return SystemCalls::Fsetxattr(fd, name, value, size);
    }
    int Fchmod(int fd, mode_t mode) override {
        if (chmodError != 0) {
            errno = chmodError;
            return -1;
        }
        return SystemCalls::Fchmod(fd, mode);
    }
    bool noAcl = false;
    int chmodError = 0;
};

Status Replace(const std::string& path, SystemCalls& calls) {
    OutputOpenOptions options;
    options.calls = &calls;
    Expected<OutputFile> file = OutputFile::Open(path, false, options);
    if (!file) {
        return file.error();
    }
    if (Status written = file.value().Write("new\n"); !written) {
        return written;
    }
    return file.value().Commit();
}

TEST(ReplacementMetadata, TheAclAndTheUserAttributesAreKept) {
    for (const bool fileSystemKeepsAcls : {true, false}) {
        SCOPED_TRACE(fileSystemKeepsAcls ? "ACLs kept" : "the file system refuses the ACL");
        TempDir dir;
        const std::string path = dir.Write("out.txt", "old\n");
        const std::string acl = AclValue();
        if (setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
            setxattr(path.c_str(), "user.origin", "here", 4, 0) != 0) {
            GTEST_SKIP() << "the temporary folder's file system keeps no ACL or user attributes";
        }
        LimitedCalls calls;
        calls.noAcl = !fileSystemKeepsAcls;
        ASSERT_TRUE(Replace(path, calls).ok());
        EXPECT_EQ(TempDir::Read(path), "new\n");
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(Attribute(path, "user.origin"), "here");
        if (fileSystemKeepsAcls) {
            EXPECT_EQ(Attribute(path, "system.posix_acl_access"), acl);
            EXPECT_EQ(st.st_mode & 07777, 0660u);
        } else {
            // Without the ACL the owning group keeps its read access and gains nothing.
            EXPECT_EQ(Attribute(path, "system.posix_acl_access"), "<none>");
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
        EXPECT_EQ(dir.Names(), (std::set<std::string>{"out.txt"}));
    }
}

// A folder's default ACL does not reach the replacement of a file that had no ACL.
TEST(ReplacementMetadata, AnInheritedAclIsNotAdded) {
    TempDir dir;
    const std::string path = dir.Write("out.txt", "old\n");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    std::string acl = AclValue();
    if (setxattr(dir.File("").c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) !=
        0) {
        GTEST_SKIP() << "the temporary folder's file system keeps no ACL";
    }
    SystemCalls& calls = RealSystemCalls();
    ASSERT_TRUE(Replace(path, calls).ok());
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), "<none>");
}

// A file system that keeps no modes (FUSE vfat) answers fchmod with ENOSYS or EOPNOTSUPP: the
// replacement goes on. Any other failure stops it, and the message names the step.
TEST(ReplacementMetadata, AFileSystemWithoutModesStillTakesTheReplacement) {
    for (const int err : {ENOSYS, EOPNOTSUPP, EIO}) {
        SCOPED_TRACE(err);
        TempDir dir;
        const std::string path = dir.Write("out.txt", "old\n");
        LimitedCalls calls;
        calls.chmodError = err;
        const Status replaced = Replace(path, calls);
        if (err == EIO) {
            ASSERT_FALSE(replaced.ok());
            EXPECT_EQ(replaced.error().message,
                      "cannot set the permissions of '" + path + "': Input/output error");
            EXPECT_EQ(TempDir::Read(path), "old\n");
        } else {
            EXPECT_TRUE(replaced.ok()) << replaced.error().message;
            EXPECT_EQ(TempDir::Read(path), "new\n");
        }
        EXPECT_EQ(dir.Names(), (std::set<std::string>{"out.txt"}));
    }
}

}  // namespace
}  // namespace tessimor
