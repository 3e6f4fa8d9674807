// The Debian packages built from this build tree hold exactly what `cmake --install` of the
// same tree installs under /usr, split into the two packages, with the binaries stripped (their
// build id kept, no RPATH) and the dependencies worked out from the shared libraries.
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using tessimor::ProgramRun;
using tessimor::TempDir;

// One installed entry: its permission bits and, for a symbolic link, where it points.
struct Entry {
    // Taken from symlink_status, so for a link these are the link's own bits, not its target's.
    fs::perms mode;
    // The target text as stored in the link; empty for any entry that is not a link.
    std::string link;
    // Defaulted equality lets two Trees be compared whole with ==.
    friend bool operator==(const Entry&, const Entry&) = default;
};
using Tree = std::map<std::string, Entry>;  // path below the root -> entry; folders left out

// Walks root recursively and keys each entry by its path relative to root, such as
// usr/bin/tessimor-merge. Real folders are skipped, but a link to a folder is kept as an entry,
// since is_directory follows the link and is_symlink catches it; the iterator does not descend
// into such links.
Tree ReadTree(const fs::path& root) {
    Tree tree;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (item.is_directory() && !item.is_symlink()) {
            continue;
        }
        const std::string link = item.is_symlink() ? fs::read_symlink(item.path()).string() : "";
        tree[fs::relative(item.path(), root).string()] = {item.symlink_status().permissions(),
                                                          link};
    }
    return tree;
}

// Reads the whole file and tests whether it begins with the ELF signature. The literal is split
// after "\x7f" because a hex escape takes every following hex digit, and "E" is one.
bool IsElf(const fs::path& file) {
    return TempDir::Read(file.string())
               .rfind(
                   "\x7f"
                   "ELF",
                   0) == 0;
}

// Builds the packages and the plain install once for the whole suite; every test then inspects the
// results through the static members below.
class Packages : public ::testing::Test {
  protected:
    // A missing tool is recorded in skipped_ and ends set-up before work_ is created, so no test
    // touches the null folder: SetUp skips each one first.
    static void SetUpTestSuite() {
        for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "readelf"}) {
            if (!tessimor::HaveProgram(tool)) {
                skipped_ = std::string(tool) + " is not installed (dpkg-dev, binutils)";
                return;
            }
        }
        work_ = new TempDir;
        // The run results are kept rather than asserted here, so that each test reports a failed
        // build in its own SetUp.
        built_ =
            RunProgram(*work_, {TESSIMOR_CPACK, "--config", TESSIMOR_BUILD_DIR "/CPackConfig.cmake",
                                "-B", work_->File("cpack")});
        // DESTDIR together with the prefix /usr puts the files under installed/usr/..., the same
        // relative paths the packages unpack to.
        installed_ = RunProgram(
            *work_, {TESSIMOR_CMAKE, "--install", TESSIMOR_BUILD_DIR, "--prefix", "/usr"},
            {{"DESTDIR", work_->File("installed")}});
        architecture_ = RunProgram(*work_, {"dpkg", "--print-architecture"}).out;
        // dpkg prints the architecture with a trailing newline, which would otherwise end up
        // inside the package file name.
        if (!architecture_.empty() && architecture_.back() == '\n') {
            architecture_.pop_back();
        }
    }
    static void TearDownTestSuite() {
        // On a skipped suite work_ is still null, and deleting null does nothing.
        delete work_;
        work_ = nullptr;
    }
    void SetUp() override {
        // The skip check comes first because, when skipped, built_ and installed_ were never run.
        if (!skipped_.empty()) {
            GTEST_SKIP() << skipped_;
        }
        ASSERT_EQ(built_.status, 0) << built_.out << built_.err;
        ASSERT_EQ(installed_.status, 0) << installed_.out << installed_.err;
    }

    // The package file of `name`, named as Debian names it.
    static std::string Deb(const std::string& name) {
        // Debian's name_version_architecture.deb form, with the version pasted in as a literal at
        // compile time.
        return work_->File("cpack/" + name + "_" TESSIMOR_VERSION "_" + architecture_ + ".deb");
    }
    // The tree of package `name`, unpacked (once) below the work folder.
    static fs::path Unpacked(const std::string& name) {
        const fs::path root = work_->File("unpacked/" + name);
        // The folder's existence marks a package as unpacked, so later calls, from this test or
        // another, reuse it without running dpkg-deb again.
        if (!fs::exists(root)) {
            fs::create_directories(root);
            const ProgramRun run = RunProgram(*work_, {"dpkg-deb", "-x", Deb(name), root.string()});
            EXPECT_EQ(run.status, 0) << run.err;
        }
        return root;
    }
    static std::string Field(const std::string& name, const std::string& field) {
        // dpkg-deb -f prints the field's value with a trailing newline, which is why the version
        // checks append "\n".
        return RunProgram(*work_, {"dpkg-deb", "-f", Deb(name), field}).out;
    }
    static std::string ReadElf(const std::string& option, const fs::path& file) {
        // --wide keeps each entry on one line, so the searches below match whole names.
        return RunProgram(*work_, {"readelf", "--wide", option, file.string()}).out;
    }

    static std::vector<std::string> Names() {
        // The window package is built only together with the window, so it is checked only then.
        return TESSIMOR_WITH_WINDOW ? std::vector<std::string>{"tessimor-merge", "tessimor"}
                                    : std::vector<std::string>{"tessimor-merge"};
    }

    // Shared by all tests of the suite and filled once by SetUpTestSuite.
    static inline std::string skipped_;
    static inline TempDir* work_ = nullptr;
    static inline ProgramRun built_;
    static inline ProgramRun installed_;
    static inline std::string architecture_;
};

TEST_F(Packages, HoldTogetherExactlyWhatCmakeInstalls) {
    const fs::path installed = work_->File("installed");
    const Tree expected = ReadTree(installed);
    Tree together;
    for (const std::string& name : Names()) {
        const fs::path root = Unpacked(name);
        for (const auto& [path, entry] : ReadTree(root)) {
            // Each path may come from one package only; the union is then compared with the
            // install.
            EXPECT_FALSE(together.contains(path)) << path << " is in two packages";
            together[path] = entry;
            const fs::path file = root / path;
            // Links are compared only through their Entry, and paths the install lacks are left to
            // the final comparison, which reports them.
            if (!entry.link.empty() || !fs::exists(installed / path)) {
                continue;
            }
            // Files that are not programs must match the installed ones byte for byte.
            if (!IsElf(file)) {
                EXPECT_EQ(TempDir::Read(file.string()), TempDir::Read((installed / path).string()))
                    << path;
                continue;
            }
            // The same program, stripped: the same build id, no symbol table, no RPATH.
            const std::regex buildId("Build ID: ([0-9a-f]+)");
            std::smatch packagedId;
            std::smatch installedId;
            const std::string packagedNotes = ReadElf("--notes", file);
            const std::string installedNotes = ReadElf("--notes", installed / path);
            ASSERT_TRUE(std::regex_search(packagedNotes, packagedId, buildId)) << path;
            ASSERT_TRUE(std::regex_search(installedNotes, installedId, buildId)) << path;
            // A matching build id ties the packaged binary to the installed one even though
            // stripping changed its bytes.
            EXPECT_EQ(packagedId[1], installedId[1]) << path;
            // No .symtab section means the symbol table was stripped.
            EXPECT_EQ(ReadElf("--section-headers", file).find(".symtab"), std::string::npos)
                << path << " is not stripped";
            const std::string dynamic = ReadElf("--dynamic", file);
            EXPECT_EQ(dynamic.find("RPATH"), std::string::npos) << path;
            EXPECT_EQ(dynamic.find("RUNPATH"), std::string::npos) << path;
        }
    }
    // The whole-map comparison also catches differing modes or link targets; the loop below names
    // each installed path that no package holds.
    EXPECT_EQ(together, expected);
    for (const auto& [path, entry] : expected) {
        EXPECT_TRUE(together.contains(path)) << path << " is in no package";
    }
}

TEST_F(Packages, BatchCommandPackageHoldsTheCommandItsPageCompletionAndLicence) {
    const Tree merge = ReadTree(Unpacked("tessimor-merge"));
    std::set<std::string> paths;
    for (const auto& [path, entry] : merge) {
        paths.insert(path);
    }
    // Exactly these seven paths, no more and no fewer.
    EXPECT_EQ(paths, (std::set<std::string>{
                         "usr/bin/tessimor-merge",
                         "usr/share/bash-completion/completions/tessimor-merge",
                         "usr/share/doc/tessimor-merge/changelog.gz",
                         "usr/share/doc/tessimor-merge/copyright",
                         "usr/share/locale/de/LC_MESSAGES/tessimor-merge.mo",
                         "usr/share/locale/fr/LC_MESSAGES/tessimor-merge.mo",
                         "usr/share/man/man1/tessimor-merge.1.gz",
                     }));
    // Masking with perms::all keeps only the nine permission bits, dropping set-user-id,
    // set-group-id and sticky.
    EXPECT_EQ(merge.at("usr/bin/tessimor-merge").mode & fs::perms::all, fs::perms(0755));
    EXPECT_EQ(merge.at("usr/share/doc/tessimor-merge/copyright").mode & fs::perms::all,
              fs::perms(0644));
}

TEST_F(Packages, VersionsAndDependenciesComeFromTheProjectAndTheLibraries) {
    EXPECT_EQ(Field("tessimor-merge", "Version"), TESSIMOR_VERSION "\n");
    const std::string mergeDepends = Field("tessimor-merge", "Depends");
    EXPECT_NE(mergeDepends.find("libc6 (>="), std::string::npos) << mergeDepends;
    EXPECT_NE(mergeDepends.find("libstdc++6 (>="), std::string::npos) << mergeDepends;
    // The batch package pulls in no Qt library: no dependency text may contain "qt" at all.
    EXPECT_EQ(mergeDepends.find("qt"), std::string::npos) << mergeDepends;
    if (TESSIMOR_WITH_WINDOW) {
        EXPECT_EQ(Field("tessimor", "Version"), TESSIMOR_VERSION "\n");
        const std::string depends = Field("tessimor", "Depends");
        // The window package requires the batch package of exactly the same version.
        EXPECT_NE(depends.find("tessimor-merge (= " TESSIMOR_VERSION ")"), std::string::npos)
            << depends;
        EXPECT_NE(depends.find("libqt6widgets6 (>="), std::string::npos) << depends;
        // Qt's own translations, so that its dialogs and buttons speak the window's language.
        EXPECT_NE(depends.find("qt6-translations-l10n"), std::string::npos) << depends;
    }
}

TEST_F(Packages, WindowPackageHoldsItsTranslations) {
    // The condition is tested at run time, so the test is still registered and reported as
    // skipped.
    if (!TESSIMOR_WITH_WINDOW) {
        GTEST_SKIP() << "built without the window";
    }
    const Tree window = ReadTree(Unpacked("tessimor"));
    for (const char* path : {"usr/share/tessimor/translations/tessimor_de.qm",
                             "usr/share/tessimor/translations/tessimor_fr.qm"}) {
        ASSERT_TRUE(window.contains(path)) << path;
        EXPECT_EQ(window.at(path).mode & fs::perms::all, fs::perms(0644)) << path;
    }
}

TEST(Changelog, ItsLatestEntryIsTheProjectVersion) {
    const std::string changelog = TempDir::Read(TESSIMOR_SOURCE_DIR "/packaging/changelog");
    // rfind from position 0 tests only the start: the file must begin with "tessimor (VERSION) ",
    // and on failure its first line is printed.
    EXPECT_EQ(changelog.rfind("tessimor (" TESSIMOR_VERSION ") ", 0), 0u)
        << changelog.substr(0, changelog.find('\n'));
}

}  // namespace
