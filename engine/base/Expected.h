#pragma once

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

#include "engine/base/EngineError.h"

namespace tessimor {

// Either a value of T or an EngineError. The engine's operations return this instead of throwing.
template <class T>
class [[nodiscard]] Expected {
  public:
    Expected(T value) : state_(std::move(value)) {}
    Expected(EngineError error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    const EngineError& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }

  private:
    std::variant<T, EngineError> state_;
};

// Success, or an EngineError: the result of an operation that produces no value.
class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(EngineError error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const EngineError& error() const {
        assert(!ok());
        return *error_;
    }

  private:
    std::optional<EngineError> error_;
};

}  // namespace tessimor
