// Small helpers shared by the tests: printing QStrings in assertions and a scratch folder.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

#define EXPECT_THROW_MSG(stmt, msg)                                                                          \
    do {                                                                                                     \
        try {                                                                                                \
            stmt;                                                                                            \
            ADD_FAILURE() << "no exception, expected: " << QString(msg).toStdString();                       \
        } catch (const EntivaError& e) {                                                                     \
            EXPECT_EQ(e.message(), QString(msg));                                                            \
        }                                                                                                    \
    } while (0)
