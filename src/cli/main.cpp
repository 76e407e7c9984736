#include "cli/command.h"

int main(int argc, char** argv) {
    return larkspan::cli::RunCommand(argc, argv);
}
