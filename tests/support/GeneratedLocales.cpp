/*
 * Builds each locale by spawning localedef and waiting for it, then runs test bodies with LOCPATH
 * set to the folder that holds the results. The folder belongs to the object, so the object must
 * outlive its runs.
 */
#include "GeneratedLocales.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "OrdinaryUser.h"

extern char** environ;

namespace morvane::test {
namespace {

// localedef -i input -f charmap folder/name, without a shell between.
bool BuildLocale(const std::string& folder, const LocaleSource& locale) {
    std::string output = folder + "/" + locale.name;
    std::vector<std::string> words = {"localedef", "--no-warnings=ascii", "-i",  locale.input,
                                      "-f",        locale.charmap,        output};
    std::vector<char*> argv;
    // argv points into the strings of words, which must stay unchanged until the spawn.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "localedef", nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return false;
    }
    // 1 means warnings only; the locale is written.
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

}  // namespace

GeneratedLocales::GeneratedLocales(const std::vector<LocaleSource>& locales) {
    for (const LocaleSource& locale : locales) {
        // EXPECT, not ASSERT: after one failure the remaining locales are still built and
        // reported.
        EXPECT_TRUE(BuildLocale(m_folder.Path(), locale))
            << "localedef cannot build " << locale.name << " (Debian package: locales)";
    }
}

void GeneratedLocales::Run(const std::function<void()>& body) const {
    const std::string folder = m_folder.Path();
    // LOCPATH is set in the child, so the test process keeps its own environment.
    RunInChildProcess([&folder] { ASSERT_EQ(setenv("LOCPATH", folder.c_str(), 1), 0); }, body);
}

}  // namespace morvane::test
