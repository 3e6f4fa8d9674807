#include <csignal>

#include "cli/BatchCommand.h"
#include "engine/InterruptCleanup.h"

int main(int argc, char** argv) {
    // A run ended by one of these first undoes what it did to its output file.
    tessimor::InterruptCleanup::InstallHandlers({SIGINT, SIGTERM, SIGHUP, SIGQUIT});
    // Past a file-size limit a write then fails with "File too large" like any write error.
    std::signal(SIGXFSZ, SIG_IGN);
    return tessimor::RunBatchCommand(argc, argv);
}
