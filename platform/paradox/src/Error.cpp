// SPDX-License-Identifier: MIT
// The root exception of the Paradox library and its message format.
#include "paradox/Error.h"

#include <utility>

namespace paradox {

namespace {

// A negative offset means "no position" and is left out; zero is a real position. "a.db", "record
// size is 0" and offset 0 give "a.db: record size is 0 (offset 0)".
std::string FormatMessage(const std::string& File, const std::string& Reason, std::int64_t Offset) {
  std::string Message = File + ": " + Reason;
  if (Offset >= 0) Message += " (offset " + std::to_string(Offset) + ")";
  return Message;
}

}  // namespace

// The base class is initialized first, so the message is built while both strings still hold their
// text; only afterwards are they moved into the members.
Error::Error(std::string File, std::string Reason, std::int64_t Offset)
    : std::runtime_error(FormatMessage(File, Reason, Offset)),
      file_(std::move(File)),
      reason_(std::move(Reason)),
      offset_(Offset) {}

// Delegates for the message, then sets the fault and its values in the body.
Error::Error(std::string File, Fault Kind, std::vector<std::string> Values, std::string Reason,
             std::int64_t Offset)
    : Error(std::move(File), std::move(Reason), Offset) {
  fault_ = Kind;
  values_ = std::move(Values);
}

UnsupportedCodePageError::UnsupportedCodePageError(std::string File, int CodePage,
                                                   std::int64_t Offset)
    : UnsupportedError(std::move(File), Fault::UnsupportedCodePage, {std::to_string(CodePage)},
                       "code page " + std::to_string(CodePage) + " is not supported", Offset),
      code_page_(CodePage) {}

}  // namespace paradox
