/*
 * Wraps Linux prctl to clear, and to read, the process's dumpable flag.
 */
#include "SecretMemory.h"

#include <QString>
#include <sys/prctl.h>

void HoldingSecret(const QString& Secret) {
    if (!Secret.isEmpty()) prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

bool ProcessDumpable() {
    return prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1;
}
