// SPDX-License-Identifier: MIT
// The exception-and-message assertion: a statement throws an exception of the
// given type whose message is exactly the given text.
//
//   EXPECT_THROW_MESSAGE(Table::Open(Path), paradox::IoError,
//                        Path + ": cannot be opened: no such file");
//
// The type matches as a catch clause does (the type or one derived from it);
// the message is what() compared byte by byte. ASSERT_THROW_MESSAGE stops the
// test on failure. Both take further text with <<, as the GoogleTest
// assertions do.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string_view>
#include <typeinfo>

namespace testsupport {

namespace detail {

// The failures of ThrowsWithMessage: the statement threw something that is
// not the expected type, threw it with another message, or threw nothing.
::testing::AssertionResult ThrewSomethingElse(std::exception_ptr Thrown,
                                              const std::type_info& Expected,
                                              std::string_view Message,
                                              std::string_view StatementText);
::testing::AssertionResult ThrewAnotherMessage(const std::type_info& Thrown, std::string_view What,
                                               std::string_view Message,
                                               std::string_view StatementText);
::testing::AssertionResult ThrewNothing(const std::type_info& Expected, std::string_view Message,
                                        std::string_view StatementText);

}  // namespace detail

// Runs Statement; succeeds when it throws an E (or a type derived from E)
// whose what() equals Message. The failure says what was thrown instead, or
// that nothing was. StatementText names the statement in the failure.
// Usable by address, e.g. in a table of cases: &ThrowsWithMessage<SomeError>.
template <class E>
::testing::AssertionResult ThrowsWithMessage(const std::function<void()>& Statement,
                                             std::string_view Message,
                                             std::string_view StatementText = "the statement") {
  try {
    Statement();
  } catch (const E& Thrown) {
    if (std::string_view(Thrown.what()) == Message) return ::testing::AssertionSuccess();
    return detail::ThrewAnotherMessage(typeid(Thrown), Thrown.what(), Message, StatementText);
  } catch (...) {
    return detail::ThrewSomethingElse(std::current_exception(), typeid(E), Message, StatementText);
  }
  return detail::ThrewNothing(typeid(E), Message, StatementText);
}

// As ThrowsWithMessage, but the exception must be an E itself, not of a type
// derived from E.
template <class E>
::testing::AssertionResult ThrowsExactlyWithMessage(
    const std::function<void()>& Statement, std::string_view Message,
    std::string_view StatementText = "the statement") {
  try {
    Statement();
  } catch (const E& Thrown) {
    if (typeid(Thrown) != typeid(E)) {
      return detail::ThrewSomethingElse(std::current_exception(), typeid(E), Message,
                                        StatementText);
    }
    if (std::string_view(Thrown.what()) == Message) return ::testing::AssertionSuccess();
    return detail::ThrewAnotherMessage(typeid(Thrown), Thrown.what(), Message, StatementText);
  } catch (...) {
    return detail::ThrewSomethingElse(std::current_exception(), typeid(E), Message, StatementText);
  }
  return detail::ThrewNothing(typeid(E), Message, StatementText);
}

}  // namespace testsupport

#define TESTSUPPORT_THROW_MESSAGE_(statement, type, text, on_failure)                   \
  GTEST_AMBIGUOUS_ELSE_BLOCKER_                                                         \
  if (const ::testing::AssertionResult testsupport_result =                             \
          ::testsupport::ThrowsWithMessage<type>([&] { statement; }, text, #statement)) \
    ;                                                                                   \
  else                                                                                  \
    on_failure(testsupport_result.message())

#define EXPECT_THROW_MESSAGE(statement, type, text) \
  TESTSUPPORT_THROW_MESSAGE_(statement, type, text, GTEST_NONFATAL_FAILURE_)
#define ASSERT_THROW_MESSAGE(statement, type, text) \
  TESTSUPPORT_THROW_MESSAGE_(statement, type, text, GTEST_FATAL_FAILURE_)
