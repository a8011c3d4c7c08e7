// A program that does nothing. As the stand-in of our launcher (SMK_RECORD_STARTS) it records each
// start: one line with its arguments in "launcher-runs.txt" of the home folder SMK_HOME, if set.
#include <cstdio>
#include <cstdlib>
#include <string>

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
    return 0;
}
