// palewick: boots the game headless and runs its frame loop.
#include <cstdio>

#include "app/Options.h"
#include "app/SessionDriver.h"

int main(int argc, char** argv) {
    const auto options = App::ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "palewick: %s\n%s", options.error().c_str(), App::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(App::Usage().c_str(), stdout);
        return 0;
    }
    return App::SessionDriver(*options).Run();
}
