/*
 * Logs a failed ENTIVA_ASSERT condition and its source place as critical.
 */
#include "Assert.h"

#include <QtGlobal>

void EntivaAssertFailed(const char* condition, const char* file, int line) {
    qCritical("Internal error: \"%s\" does not hold (%s:%d)", condition, file, line);
}
