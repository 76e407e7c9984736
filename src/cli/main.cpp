/*
 * Sets up temporary-file cleanup before RunCommand does the work and supplies the exit status.
 */
#include "cli/command.h"
#include "files/temporary_file_cleanup.h"

int main(int argc, char** argv) {
    larkspan::InstallTemporaryFileCleanup();
    return larkspan::cli::RunCommand(argc, argv);
}
