// The files that make the program a desktop application: the desktop entry, the AppStream
// metainfo and the manual page, checked by the desktop's own validators where they are
// installed, and against the program's --help.
#include <algorithm>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace {

// Reads the whole file in one go; a file that cannot be opened gives an empty string, so the
// checks on its text then fail instead of stopping the test.
std::string ReadFile(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The outcome of one tool run; status stays -1 unless the process ended on its own within the
// wait, so any check for 0 also fails on a timeout or a crash.
struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` to its end.
Finished RunTool(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Finished finished;
    // Waits at most 30 seconds and takes the exit code only on a normal exit; both streams are
    // still read afterwards, so whatever the tool printed shows in a failing check.
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit) {
        finished.status = process.exitCode();
    }
    finished.out = process.readAllStandardOutput().toStdString();
    finished.err = process.readAllStandardError().toStdString();
    return finished;
}

// The path of the tool `name`, or empty when it is not installed.
QString Tool(const char* name) {
    // Searches PATH; the empty result is what the validator tests use to skip on machines without
    // the tool.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The lines of the desktop entry's group, "Key=value" each.
std::set<std::string> EntryLines() {
    std::set<std::string> lines;
    const std::string text = ReadFile(TESSIMOR_DESKTOP_ENTRY);
    // Splits the whole file at every '\n' into a set, so duplicate lines collapse and a last line
    // without a newline still counts: "a\nb" gives "a" (start 0, end 1), then "b" (start 2, end
    // npos, taken to the end).
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.insert(text.substr(start, end == std::string::npos ? end : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST(DesktopEntry, IsNamedAfterTheApplicationIdAndOpensTextFiles) {
    const std::string path = TESSIMOR_DESKTOP_ENTRY;
    const std::string id = TESSIMOR_APP_ID;
    // The entry's file name must be the application id plus ".desktop", as the metainfo's
    // launchable refers to it.
    EXPECT_TRUE(path.ends_with("/" + id + ".desktop")) << path;
    const std::set<std::string> lines = EntryLines();
    for (const std::string& wanted :
         {std::string("[Desktop Entry]"), std::string("Exec=tessimor %f"),
          std::string("MimeType=text/plain;"), "Icon=" + id}) {
        EXPECT_TRUE(lines.contains(wanted)) << wanted;
    }
}

TEST(DesktopEntry, SpeaksGermanAndFrench) {
    const std::set<std::string> lines = EntryLines();
    for (const char* language : {"de", "fr"}) {
        for (const char* key : {"Name", "GenericName", "Comment", "Keywords"}) {
            const std::string prefix = std::string(key) + "[" + language + "]=";
            const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                // rfind at position 0 is a starts-with test; the size check also needs a value, so
                // a bare "Name[de]=" does not count.
                return l.rfind(prefix, 0) == 0 && l.size() > prefix.size();
            });
            EXPECT_TRUE(found) << prefix;
        }
    }
    EXPECT_TRUE(lines.contains("Comment[de]=Je N Zeilen einer Textdatei zu einer Zeile verbinden"));
}

TEST(DesktopEntry, PassesDesktopFileValidate) {
    const QString validate = Tool("desktop-file-validate");
    if (validate.isEmpty()) {
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    const Finished checked = RunTool(validate, {QString::fromLocal8Bit(TESSIMOR_DESKTOP_ENTRY)});
    EXPECT_EQ(checked.status, 0);
    // The validator must print nothing at all on either stream, not just exit with 0.
    EXPECT_EQ(checked.out + checked.err, "");
}

TEST(Metainfo, NamesTheIdLicenceReleaseAndScreenshot) {
    const std::string text = ReadFile(TESSIMOR_METAINFO);
    const std::string id = TESSIMOR_APP_ID;
    for (const std::string& wanted :
         {"<id>" + id + "</id>", "<launchable type=\"desktop-id\">" + id + ".desktop</launchable>",
          std::string("<project_license>MIT</project_license>"),
          std::string("<release version=\"1.9.0.30\""),
          std::string("<screenshot type=\"default\">"), std::string("<summary>"),
          std::string("<description>")}) {
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted;
    }
    // The licence it names is the one in LICENSE.
    EXPECT_EQ(ReadFile(TESSIMOR_SOURCE_DIR "/LICENSE").rfind("MIT License\n", 0), 0u);
}

// Every text of the metainfo has a German and a French version beside it.
TEST(Metainfo, EveryTextHasAGermanAndAFrenchVersion) {
    const std::string text = ReadFile(TESSIMOR_METAINFO);
    for (const char* element : {"summary", "p", "li", "caption"}) {
        // Counts every place the exact opening tag occurs. "<p>" does not match "<p
        // xml:lang=...>", so the untranslated tags are counted apart: three "<p>" need three
        // German and three French ones.
        const auto count = [&](const std::string& opening) {
            std::size_t n = 0;
            for (std::size_t at = text.find(opening); at != std::string::npos;
                 at = text.find(opening, at + 1)) {
                ++n;
            }
            return n;
        };
        const std::size_t english = count("<" + std::string(element) + ">");
        EXPECT_GT(english, 0u) << element;
        EXPECT_EQ(count("<" + std::string(element) + " xml:lang=\"de\">"), english) << element;
        EXPECT_EQ(count("<" + std::string(element) + " xml:lang=\"fr\">"), english) << element;
    }
}

TEST(Metainfo, ShowsThePictureOfTheRepositoryThatTheReadmeShows) {
    const std::string text = ReadFile(TESSIMOR_METAINFO);
    std::smatch image;
    // The greedy prefix backtracks to the last "/docs/screenshots/", so the capture is the
    // picture's path relative to the source tree, whatever precedes it.
    ASSERT_TRUE(std::regex_search(text, image,
                                  std::regex(R"(<image>[^<]*/(docs/screenshots/[^<]+)</image>)")))
        << text;
    const std::string picture = image[1];
    // A PNG file starts with the byte 0x89 followed by "PNG".
    EXPECT_EQ(
        ReadFile((std::string(TESSIMOR_SOURCE_DIR "/") + picture).c_str()).rfind("\x89PNG", 0), 0u)
        << picture << " is not a PNG picture in the source tree";
    // The README must link the same path as a Markdown image or link target, "](path)".
    EXPECT_NE(ReadFile(TESSIMOR_SOURCE_DIR "/README.md").find("](" + picture + ")"),
              std::string::npos)
        << "the README does not show " << picture;
}

TEST(Metainfo, PassesAppstreamcliValidate) {
    const QString appstreamcli = Tool("appstreamcli");
    if (appstreamcli.isEmpty()) {
        GTEST_SKIP() << "appstreamcli is not installed";
    }
    const Finished checked = RunTool(
        appstreamcli, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                       QStringLiteral("--no-color"), QString::fromLocal8Bit(TESSIMOR_METAINFO)});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    // Pedantic notes aside, nothing is reported.
    EXPECT_EQ(checked.out.find("E: "), std::string::npos) << checked.out;
    EXPECT_EQ(checked.out.find("W: "), std::string::npos) << checked.out;
    EXPECT_EQ(checked.out.find("I: "), std::string::npos) << checked.out;
}

TEST(ManPage, RendersWithoutWarnings) {
    const QString man = Tool("man");
    if (man.isEmpty()) {
        GTEST_SKIP() << "man is not installed";
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed width makes the rendering independent of the terminal, and cat as pager keeps man
    // from waiting for keys until the 30-second limit.
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    environment.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    const Finished rendered = RunTool(
        man,
        {QStringLiteral("--warnings"), QStringLiteral("-l"), QStringLiteral(TESSIMOR_MAN_PAGE)},
        environment);
    EXPECT_EQ(rendered.status, 0);
    EXPECT_EQ(rendered.err, "");
    EXPECT_NE(rendered.out.find("EXIT STATUS"), std::string::npos);
    EXPECT_NE(rendered.out.find("LINE ENDS"), std::string::npos);
}

TEST(ManPage, DescribesEveryOptionOfHelp) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    const Finished help =
        RunTool(QStringLiteral(TESSIMOR_WINDOW), {QStringLiteral("--help")}, environment);
    ASSERT_EQ(help.status, 0);
    // The page's source with its hyphens as they read: "\-\-help" is "--help".
    const std::string page =
        std::regex_replace(ReadFile(TESSIMOR_MAN_PAGE), std::regex(R"(\\-)"), "-");
    // Without multiline mode "^" matches only the start of the whole help text, so later options
    // are found by the space or comma before them; "  -h, --help" gives "-h" and "--help" as
    // capture 2.
    const std::regex option(R"((^|[\s,])(--?[A-Za-z][A-Za-z-]*))");
    int found = 0;
    for (auto match = std::sregex_iterator(help.out.begin(), help.out.end(), option);
         match != std::sregex_iterator(); ++match) {
        const std::string name = (*match)[2];
        ++found;
        // The name on its own, not inside a longer one ("-h" inside "--help" does not count).
        const std::regex described("(^|[^A-Za-z-])" + name + "([^A-Za-z-]|$)");
        EXPECT_TRUE(std::regex_search(page, described)) << name << " is not in the manual page";
    }
    // Counts matches, repeats included, so a help text that yields almost nothing cannot pass by
    // checking nothing.
    EXPECT_GE(found, 3);  // -h, --help, --version at least
}

}  // namespace
