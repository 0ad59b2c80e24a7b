// SPDX-License-Identifier: MIT
// Exceptions and small conversions of the platform's system unit.
#pragma once

#include <exception>
#include <string>

namespace vcl {

// Base of every exception the platform raises; the message is UTF-8 text
// meant for the user.
class Exception : public std::exception {
 public:
  explicit Exception(std::string Message) : message_(std::move(Message)) {}

  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A layout that cannot be read or applied: unknown class, property or name.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

// An integer as decimal text: no leading zeros or spaces, "-" for negatives.
std::string IntToStr(int Value);

}  // namespace vcl
