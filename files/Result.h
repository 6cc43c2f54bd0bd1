// What an operation that can fail gives back: its value, or the system's reason why there
// is none. Every file-system call that can fail returns one of these or a bare
// std::error_code (empty on success), and neither may be dropped unread.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

namespace morvane {

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : m_value(std::move(value)) {}  // NOLINT: a value is a success
    // A failure always has a reason; an empty error code is taken as an I/O error.
    Result(std::error_code error)  // NOLINT: an error is a failure
        : m_error(error ? error : std::make_error_code(std::errc::io_error)) {}

    explicit operator bool() const { return m_value.has_value(); }
    // Why there is no value; empty when there is one.
    std::error_code Error() const { return m_error; }

    // The value; asking a failure for it ends the program rather than read garbage.
    T& operator*() & { return Checked(); }
    const T& operator*() const& { return Checked(); }
    // From a temporary, the value itself, so that it outlives the result (a range-for).
    T operator*() && { return std::move(Checked()); }
    // For a held pointer (an open folder, a file), its object; otherwise the value.
    auto operator->() {
        if constexpr (IsPointerLike()) {
            return Checked().get();
        } else {
            return &Checked();
        }
    }
    auto operator->() const {
        if constexpr (IsPointerLike()) {
            return Checked().get();
        } else {
            return &Checked();
        }
    }
    // A failure equals no value.
    friend bool operator==(const Result& result, const T& value) {
        return result.m_value.has_value() && *result.m_value == value;
    }

    // The value, or fallback where the caller treats a failure as that value.
    T ValueOr(T fallback) const& { return m_value ? *m_value : std::move(fallback); }
    T ValueOr(T fallback) && { return m_value ? std::move(*m_value) : std::move(fallback); }

  private:
    static constexpr bool IsPointerLike() {
        return requires(const T& held) {
            held.get();
        };
    }
    T& Checked() {
        if (!m_value) {
            std::abort();
        }
        return *m_value;
    }
    const T& Checked() const {
        if (!m_value) {
            std::abort();
        }
        return *m_value;
    }

    std::optional<T> m_value;
    std::error_code m_error;
};

// What a result tells where a failure only means that nothing is known: the value, or
// nothing.
template <class T>
std::optional<T> IfKnown(Result<T> result) {
    if (result) {
        return std::move(*result);
    }
    return std::nullopt;
}

// Where a caller drops an error on purpose (a cleanup that may find nothing to clean, a
// best effort the user is not told of), it says so by calling this with the reason in
// its name's place: Ignore(fs.DeleteFile(path), "the temporary file may be gone").
inline void Ignore(std::error_code /*error*/, const char* /*why*/) {}

}  // namespace morvane
