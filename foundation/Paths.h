// The folders behind the path placeholders of folder settings, and their expansion.
// ENTIVA_DATA_DIR and ENTIVA_CONFIG_DIR override the common data and user configuration folders.
#pragma once

#include <QString>

QString ProgramDir();    // {PROGRAM_DATA}: the executable's folder
QString CommonDataDir(); // {COMMON_DATA}: installed share/entiva, the source tree's data/, or local data
QString UserDataDir();   // {USER_DATA}: documents folder + "/Entiva 6"
QString UserConfigDir(); // {USER_CONFIG}: the per-user configuration folder

// Replaces the placeholders without regard to case, in the order USER_DATA, USER_CONFIG, COMMON_DATA,
// PROGRAM_DATA; backslashes of settings written on other systems become "/". Never changes letter case.
QString ExpandPathPlaceholders(const QString& path);

// Finds FileName in its folder ignoring only the letter case of the file name; returns the existing
// path, or FileName itself when no such file exists.
QString FindFileIgnoringCase(const QString& fileName);
