#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    CLI::App app{"Fieldline: a third-person cover shooter, run headless"};
    app.set_version_flag("--version", std::string("fieldline ") + FIELDLINE_VERSION);
    CLI11_PARSE(app, argc, argv);
    return EXIT_SUCCESS;
}
