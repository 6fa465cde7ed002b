/*
 * Checks GuardedCall, which runs a callable, returns whether it ended without an exception, and
 * passes a message for each caught exception to the display set by SetErrorDisplay. It also checks
 * that ENTIVA_ASSERT yields its condition and how TResult holds either a value or a failure
 * message.
 */
#include "foundation/GuardedCall.h"
#include "foundation/Assert.h"
#include "foundation/Errors.h"
#include "foundation/Result.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

// Nothing thrown from our code reaches Qt's event loop: each kind of exception ends where it should.
TEST(GuardedCall, EveryExceptionEndsAtTheWall) {
    QStringList shown;
    // The collector is removed again before the list it captures goes out of scope.
    SetErrorDisplay([&shown](const QString& Message) { shown << Message; });
    EXPECT_TRUE(GuardedCall("test", [] {}));
    EXPECT_FALSE(GuardedCall("test", [] { throw EntivaError(QStringLiteral("Name missing")); }));
    EXPECT_FALSE(GuardedCall("test", [] { throw SilentAbort(); }));
    EXPECT_FALSE(GuardedCall("test", [] { throw std::logic_error("broken"); }));
    EXPECT_FALSE(GuardedCall("test", [] { throw std::bad_alloc(); }));
    EXPECT_FALSE(GuardedCall("test", [] { throw 42; }));
    SetErrorDisplay(nullptr);
    ASSERT_EQ(shown.size(), 4); // the silent abort shows nothing
    EXPECT_EQ(shown[0], QStringLiteral("Name missing"));
    // A standard exception shows "Internal error: " followed by its text; memory exhaustion has a
    // fixed message; any other thrown value shows a bare "Internal error.".
    EXPECT_EQ(shown[1], QStringLiteral("Internal error: broken"));
    EXPECT_EQ(shown[2], QStringLiteral("There is not enough memory to complete the operation."));
    EXPECT_EQ(shown[3], QStringLiteral("Internal error."));
}

TEST(GuardedCall, AssertAndResultKeepProgrammingErrorsApartFromFailures) {
    EXPECT_TRUE(ENTIVA_ASSERT(1 + 1 == 2));
    EXPECT_FALSE(ENTIVA_ASSERT(1 + 1 == 3)); // logged, and the caller falls back

    const TResult<int> ok(5);
    const TResult<int> failed = TResult<int>::Failure(QStringLiteral("no such column"));
    EXPECT_TRUE(ok.Ok());
    EXPECT_EQ(*ok, 5);
    EXPECT_TRUE(ok.Message().isEmpty());
    // A failed TResult converts to false and keeps its message.
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Message(), QStringLiteral("no such column"));
}
