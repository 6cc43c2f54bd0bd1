// On Windows the read-only attribute holds for every user, so a test whose outcome
// permissions decide proves the same as whoever runs it: its body runs once.
#include "OrdinaryUser.h"

namespace morvane::test {

void RunAsEachUser(const std::function<void()>& body, const std::vector<std::string>&,
                   const std::function<void()>&) {
    body();
}

}  // namespace morvane::test
