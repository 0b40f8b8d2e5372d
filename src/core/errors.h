#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace lirma {

// A failure the wallet raises itself. Screens show it as "Exception: " + message.
class LirmaException : public std::runtime_error {
public:
    explicit LirmaException(const std::string& message) : std::runtime_error(message) {}
    const std::string message() const { return what(); }
};

// A failure of the HTTP layer: a non-2xx answer (with its status) or a transport failure
// (no status). `text` is the HTTP layer's own description.
//
// `neverSent` marks a transport failure before the whole request was written (no connection,
// or it broke while the request was going out): the node cannot have acted on it. Every other
// failure may come after the node received the request and acted on it.
class HttpException : public std::runtime_error {
public:
    HttpException(std::optional<int> status, const std::string& text, bool neverSent = false)
        : std::runtime_error(text), status_(status), neverSent_(neverSent) {}
    std::optional<int> status() const { return status_; }
    bool neverSent() const { return neverSent_; }

private:
    std::optional<int> status_;
    bool neverSent_ = false;
};

// The text a screen shows for a caught failure.
std::string errorText(const std::exception& error);
std::string errorText(std::exception_ptr error);

}  // namespace lirma
