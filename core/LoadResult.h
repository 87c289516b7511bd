#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Lumora::Core {

// Either a fully loaded record or the reason it could not be loaded; never a partial record.
template <class T>
class LoadResult {
public:
    static LoadResult Success(T value) { return LoadResult(std::move(value), {}); }
    static LoadResult Failure(std::string error) { return LoadResult(std::nullopt, std::move(error)); }

    bool HasValue() const { return value_.has_value(); }
    explicit operator bool() const { return HasValue(); }

    // Throws std::bad_optional_access on a failed load. On a temporary result the record is moved out.
    T& Value() & { return value_.value(); }
    const T& Value() const& { return value_.value(); }
    T Value() && { return std::move(value_).value(); }

    // Empty on success.
    const std::string& Error() const { return error_; }

private:
    LoadResult(std::optional<T> value, std::string error)
        : value_(std::move(value)), error_(std::move(error)) {}

    std::optional<T> value_;
    std::string error_;
};

}  // namespace Lumora::Core
