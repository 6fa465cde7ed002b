// The result of a call that can fail in an ordinary way (a name that is not there, a file that does
// not parse): a value or the message that says why not. Calls that cannot go on at all raise
// EntivaError instead; calls whose only failure is "not found" return std::optional.
#pragma once

#include <QString>
#include <utility>
#include <variant>

template <class T> class TResult {
public:
    TResult(T Value) : FState(std::move(Value)) {}
    static TResult Failure(QString Message) { return TResult(std::in_place_index<1>, std::move(Message)); }

    bool Ok() const { return FState.index() == 0; }
    explicit operator bool() const { return Ok(); }
    const T& Value() const { return std::get<0>(FState); }
    T& Value() { return std::get<0>(FState); }
    const T& operator*() const { return Value(); }
    const T* operator->() const { return &Value(); }
    // Empty for a success.
    QString Message() const { return Ok() ? QString() : std::get<1>(FState); }

private:
    template <std::size_t I, class V>
    TResult(std::in_place_index_t<I> Index, V&& Value) : FState(Index, std::forward<V>(Value)) {}
    std::variant<T, QString> FState;
};
