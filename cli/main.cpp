#include <clocale>
#include <csignal>

#include "cli/BatchCommand.h"
#include "engine/base/MessageText.h"
#include "engine/output/InterruptCleanup.h"

int main(int argc, char** argv) {
    // Messages and help in the user's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    std::setlocale(LC_ALL, "");
    tessimor::message_text::BindCatalogue();
    // A run ended by one of these first undoes what it did to its output file. SIGPIPE (a
    // reader of the output that went away) ends it too, silently, unless the caller ignores it:
    // then the write fails with "Broken pipe" like any write error.
    tessimor::InterruptCleanup::InstallHandlers({SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE});
    // Past a file-size limit a write then fails with "File too large" like any write error.
    std::signal(SIGXFSZ, SIG_IGN);
    return tessimor::RunBatchCommand(argc, argv);
}
