// Tarrowby's entry point: parses the command line and runs the game.
#include "app/app.hpp"

int main(int argc, char** argv) {
    return app::Run(argc, argv);
}
