// The program as shipped, with the soak benchmark's walk in its page
// (cycle.js): the page drives itself, so no WebDriver session keeps handles
// into it. What the walk posts is printed on standard output, one line each.
// SOAK_CYCLES sets the number of cycles (default 300); SOAK_SKIP a
// comma-separated list of steps to leave out.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "main/startup.hpp"
#include "shell/json.hpp"

namespace qel::bench {
extern const std::string_view soak_cycle_source;
}

namespace {

std::string env_or(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

}  // namespace

int main() {
    long cycles = std::strtol(env_or("SOAK_CYCLES", "300").c_str(), nullptr, 10);
    if (cycles <= 0) cycles = 300;
    std::string script(qel::bench::soak_cycle_source);
    script += "\nsoak(" + std::to_string(cycles) + ", " + qel::shell::Json(env_or("SOAK_SKIP", "")).dump() + ")\n";

    qel::Startup startup = qel::shipped_startup();
    startup.shell_options.probe = qel::shell::ShellOptions::PageProbe{std::move(script), [](const std::string& line) {
                                                                          std::printf("%s\n", line.c_str());
                                                                          std::fflush(stdout);
                                                                      }};
    qel::run_application(startup);
}
