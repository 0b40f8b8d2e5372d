// The three forms of a value that arrives asynchronously: still loading, arrived (data), or
// failed (error). Screens draw one view per form:
//
//   const lirma::AsyncValue<BalanceModel>& balance = container.read(balanceProvider)->state();
//   balance.when(
//       [&](const BalanceModel& b) { showBalance(b); },
//       [&] { showSpinner(); },
//       [&](const std::string& text) { showError(text); });   // text as the user sees it
//
// An error keeps the failure itself (`exception()`) and its user-visible text (`errorText()`).
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "core/errors.h"

namespace lirma {

template <typename T>
class AsyncValue {
public:
    using Value = T;

    static AsyncValue loading() { return AsyncValue(Loading{}); }
    static AsyncValue data(T value) { return AsyncValue(std::move(value)); }
    static AsyncValue error(std::exception_ptr failure) {
        return AsyncValue(Failure{failure, lirma::errorText(failure)});
    }
    // Wraps the exception currently being handled; call inside a catch block.
    static AsyncValue currentError() { return error(std::current_exception()); }
    template <typename E>
    requires std::is_base_of_v<std::exception, E>
    static AsyncValue error(const E& failure) { return error(std::make_exception_ptr(failure)); }

    bool isLoading() const { return std::holds_alternative<Loading>(form_); }
    bool hasValue() const { return std::holds_alternative<T>(form_); }
    bool hasError() const { return std::holds_alternative<Failure>(form_); }

    // The value; throws std::logic_error when this is not the data form.
    const T& value() const {
        if (const T* v = std::get_if<T>(&form_)) return *v;
        throw std::logic_error("AsyncValue holds no data");
    }
    const T* valueOrNull() const { return std::get_if<T>(&form_); }

    // The failure's user-visible text ("Exception: ..." for the wallet's own failures); empty
    // unless this is the error form.
    std::string errorText() const {
        if (const Failure* f = std::get_if<Failure>(&form_)) return f->text;
        return {};
    }
    std::exception_ptr exception() const {
        if (const Failure* f = std::get_if<Failure>(&form_)) return f->exception;
        return nullptr;
    }

    template <typename OnData, typename OnLoading, typename OnError>
    decltype(auto) when(OnData&& onData, OnLoading&& onLoading, OnError&& onError) const {
        if (const T* v = std::get_if<T>(&form_)) return onData(*v);
        if (const Failure* f = std::get_if<Failure>(&form_)) return onError(f->text);
        return onLoading();
    }

private:
    struct Loading {};
    struct Failure {
        std::exception_ptr exception;
        std::string text;
    };
    explicit AsyncValue(Loading l) : form_(l) {}
    explicit AsyncValue(T value) : form_(std::in_place_type<T>, std::move(value)) {}
    explicit AsyncValue(Failure f) : form_(std::move(f)) {}

    std::variant<Loading, T, Failure> form_;
};

}  // namespace lirma
