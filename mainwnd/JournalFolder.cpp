#include "JournalFolder.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace morvane {
namespace {

constexpr std::string_view kNamePrefix = "run-";
constexpr std::string_view kNameSuffix = ".journal";
constexpr const char* kNameMask = "run-*.journal";
constexpr std::size_t kNumberWidth = 10;
// The journal of the former format, which named no identities: it is never offered.
constexpr const char* kFormerJournal = "last-run.journal";
// How many finished journals are kept: the newest, each undone in turn.
constexpr std::size_t kKept = 20;
// Enough of a journal to tell its head and its first records.
constexpr std::size_t kHeadBytes = 65536;
constexpr std::uint64_t kEveryNumber = std::numeric_limits<std::uint64_t>::max();

std::optional<std::uint64_t> NumberOfName(std::string_view name) {
    if (!name.starts_with(kNamePrefix) || !name.ends_with(kNameSuffix)) {
        return std::nullopt;
    }
    name.remove_prefix(kNamePrefix.size());
    name.remove_suffix(kNameSuffix.size());
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (name.empty() || name.size() > 19 || error != std::errc() ||
        end != name.data() + name.size()) {
        return std::nullopt;
    }
    return number;
}

std::string NameOfNumber(std::uint64_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < kNumberWidth) {
        digits.insert(0, kNumberWidth - digits.size(), '0');
    }
    return std::string(kNamePrefix) + digits + std::string(kNameSuffix);
}

}  // namespace

std::string JournalFolder::Folder() {
    return m_system.StateFolder();
}

std::string JournalFolder::PathOf(std::uint64_t number) {
    const std::string folder = Folder();
    return folder.empty() ? std::string() : m_fs.Paths().Join(folder, NameOfNumber(number));
}

std::optional<std::vector<std::uint64_t>> JournalFolder::Numbers() {
    const std::string folder = Folder();
    if (folder.empty() || !m_fs.CanAccess(folder, AccessMode::Exists)) {
        return std::vector<std::uint64_t>();
    }
    const Result<std::unique_ptr<IFolder>> opened = m_fs.OpenFolder(folder);
    if (!opened) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> numbers;
    // A folder that opens but cannot be listed holds no journal this window can offer.
    for (const FoundEntry& entry : (*opened)->Enumerate(kNameMask).ValueOr({})) {
        if (const std::optional<std::uint64_t> number = NumberOfName(entry.name)) {
            numbers.push_back(*number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool JournalFolder::Offered(std::uint64_t number) const {
    return number > m_forgottenUpTo && m_retired.count(number) == 0;
}

// The next number after the highest there; one taken meanwhile (by another window's run,
// or by anything else of that name) is passed over.
std::unique_ptr<IJournalFile> JournalFolder::CreateNext(std::uint64_t& number,
                                                        std::error_code& error) {
    const std::vector<std::uint64_t> numbers = Numbers().value_or(std::vector<std::uint64_t>());
    std::uint64_t next = numbers.empty() ? 1 : numbers.back() + 1;
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    for (int attempt = 0; attempt < 100 && !Folder().empty(); ++attempt, ++next) {
        Result<std::unique_ptr<IJournalFile>> file = m_fs.CreateJournalFile(PathOf(next));
        if (file) {
            number = next;
            // What this window forgot when it could not read the folder ends before it.
            if (m_forgottenUpTo == kEveryNumber) {
                m_forgottenUpTo = next - 1;
            }
            error.clear();
            return std::move(*file);
        }
        error = file.Error();
        if (error != std::errc::file_exists) {
            break;
        }
    }
    return nullptr;
}

void JournalFolder::Remove(std::uint64_t number) {
    if (const std::error_code error = m_fs.DeleteFile(PathOf(number))) {
        m_retired.insert(number);
    }
}

bool JournalFolder::RemoveFinished(std::uint64_t number) {
    const Result<std::unique_ptr<IJournalFile>> held =
        m_fs.OpenJournalFile(PathOf(number), JournalLock::Take);
    return held && !m_fs.DeleteFile(PathOf(number));
}

void JournalFolder::Prune() {
    const std::optional<std::vector<std::uint64_t>> numbers = Numbers();
    if (numbers && numbers->size() > kKept) {
        for (std::size_t i = 0; i < numbers->size() - kKept; ++i) {
            RemoveFinished((*numbers)[i]);
        }
    }
    const std::string former = m_fs.Paths().Join(Folder(), kFormerJournal);
    if (m_fs.CanAccess(former, AccessMode::Exists)) {
        Ignore(m_fs.DeleteFile(former), "the former journal is tried again at the next prune");
    }
}

void JournalFolder::ForgetOlderRuns() {
    const std::optional<std::vector<std::uint64_t>> numbers = Numbers();
    if (!numbers) {
        m_forgottenUpTo = kEveryNumber;
        return;
    }
    for (std::uint64_t number : *numbers) {
        if (Offered(number)) {
            RemoveFinished(number);
        }
    }
    if (!numbers->empty()) {
        m_forgottenUpTo = std::max(m_forgottenUpTo, numbers->back());
    }
}

std::optional<FinishedRun> JournalFolder::TakeFinished(std::uint64_t number, std::size_t maxBytes) {
    Result<std::unique_ptr<IJournalFile>> held =
        m_fs.OpenJournalFile(PathOf(number), JournalLock::Take);
    if (!held) {
        return std::nullopt;
    }
    FinishedRun run;
    run.number = number;
    run.file = std::move(*held);
    const Result<std::string> text = run.file->Read(maxBytes);
    if (!text) {
        return std::nullopt;
    }
    std::optional<JournalContent> content = ParseJournal(*text, m_fs.Paths());
    if (!content || content->records.empty()) {
        return std::nullopt;
    }
    run.content = std::move(*content);
    return run;
}

// Only the head of each journal is read, and a journal in use is passed over at once.
bool JournalFolder::HasFinishedRun() {
    const std::vector<std::uint64_t> numbers = Numbers().value_or(std::vector<std::uint64_t>());
    for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
        if (Offered(*number) && TakeFinished(*number, kHeadBytes)) {
            return true;
        }
    }
    return false;
}

std::optional<FinishedRun> JournalFolder::TakeNewest() {
    const std::vector<std::uint64_t> numbers = Numbers().value_or(std::vector<std::uint64_t>());
    for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
        if (!Offered(*number)) {
            continue;
        }
        if (std::optional<FinishedRun> run =
                TakeFinished(*number, std::numeric_limits<std::size_t>::max())) {
            return run;
        }
    }
    return std::nullopt;
}

// Another journal held now is a run or an undo going on. One whose folder cannot be read
// yet (its run has only just made it) counts as working in this folder too.
bool JournalFolder::InUseInItsFolder(const FinishedRun& run) {
    for (std::uint64_t number : Numbers().value_or(std::vector<std::uint64_t>())) {
        if (number == run.number) {
            continue;
        }
        // Taken and let go at once: only a journal whose lock another holder has counts.
        if (const Result<std::unique_ptr<IJournalFile>> free =
                m_fs.OpenJournalFile(PathOf(number), JournalLock::Take);
            free || free.Error() != std::errc::resource_unavailable_try_again) {
            continue;
        }
        const Result<std::unique_ptr<IJournalFile>> held =
            m_fs.OpenJournalFile(PathOf(number), JournalLock::Leave);
        const Result<std::string> text = held ? held->Read(kHeadBytes) : held.Error();
        if (!text) {
            continue;
        }
        const std::optional<JournalContent> other = ParseJournal(*text, m_fs.Paths());
        if (!other || SameFile(other->folderIdentity, run.content.folderIdentity)) {
            return true;
        }
    }
    return false;
}

bool JournalFolder::Retire(FinishedRun& run) {
    const bool removed = !m_fs.DeleteFile(PathOf(run.number));
    if (!removed) {
        m_retired.insert(run.number);
    }
    run.file.reset();
    return removed;
}

}  // namespace morvane
