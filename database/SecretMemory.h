// Passwords in this process's memory. A crash dump (core file) holds all of it, and so could a
// debugger attached by another process of the user: from the moment a password enters the process,
// the process is marked not dumpable, which turns off core dumps and attaching. Freed memory may still
// hold the text afterwards, so the mark stays for the rest of the process.
#pragma once

class QString;

// Marks the process not dumpable when Secret is not empty.
void HoldingSecret(const QString& Secret);
// Whether a crash would dump this process's memory now.
bool ProcessDumpable();
