#include "cli/BatchCommand.h"

int main(int argc, char** argv) {
    return tessimor::RunBatchCommand(argc, argv);
}
