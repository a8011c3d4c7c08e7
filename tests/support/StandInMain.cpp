// A program that does nothing. As the stand-in of our launcher (SMK_RECORD_STARTS) it records each
// start: one line with its arguments in "launcher-runs.txt" of the home folder SMK_HOME, if set.
// With SMK_STAND_IN_RUN_MS set it goes on running that long, as a program in use does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv) {
#ifdef SMK_RECORD_STARTS
    if (const char* home = std::getenv("SMK_HOME")) {
        if (FILE* runs = std::fopen((std::string(home) + "/launcher-runs.txt").c_str(), "ab")) {
            for (int i = 1; i < argc; ++i)
                std::fprintf(runs, i > 1 ? " %s" : "%s", argv[i]);
            std::fputc('\n', runs);
            std::fclose(runs);
        }
    }
#else
    (void)argc;
    (void)argv;
#endif
    if (const char* ms = std::getenv("SMK_STAND_IN_RUN_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
    return 0;
}
