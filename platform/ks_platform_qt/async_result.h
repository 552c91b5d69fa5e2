#pragma once

#include <exception>
#include <utility>
#include <variant>

namespace ks
{

// The outcome of an asynchronous task: its value, or the exception it threw.
template <class T>
class AsyncResult
{
public:
    static AsyncResult fromValue(T value) { return AsyncResult(std::in_place_index<0>, std::move(value)); }
    static AsyncResult fromError(std::exception_ptr error) { return AsyncResult(std::in_place_index<1>, error); }

    bool hasError() const { return m_outcome.index() == 1; }
    // The exception, or null when the task succeeded.
    std::exception_ptr error() const { return hasError() ? std::get<1>(m_outcome) : nullptr; }

    // The value; rethrows the task's exception when it failed.
    T& value() &
    {
        rethrowIfFailed();
        return std::get<0>(m_outcome);
    }
    const T& value() const&
    {
        rethrowIfFailed();
        return std::get<0>(m_outcome);
    }
    T&& value() &&
    {
        rethrowIfFailed();
        return std::get<0>(std::move(m_outcome));
    }

private:
    template <std::size_t I, class V>
    AsyncResult(std::in_place_index_t<I> index, V&& value)
        : m_outcome(index, std::forward<V>(value))
    { }

    void rethrowIfFailed() const
    {
        if (hasError())
            std::rethrow_exception(std::get<1>(m_outcome));
    }

    std::variant<T, std::exception_ptr> m_outcome;
};

template <>
class AsyncResult<void>
{
public:
    static AsyncResult fromValue() { return AsyncResult(nullptr); }
    static AsyncResult fromError(std::exception_ptr error) { return AsyncResult(error); }

    bool hasError() const { return m_error != nullptr; }
    std::exception_ptr error() const { return m_error; }
    // Rethrows the task's exception when it failed.
    void value() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    explicit AsyncResult(std::exception_ptr error)
        : m_error(error)
    { }

    std::exception_ptr m_error;
};

} // namespace ks
