// The schema folder of a command (--schema-dir, else the configuration's) and loading the registry.
#pragma once

#include <QStringList>

class CliArgs;

QString SchemaFolder(const CliArgs& args);
// Loads the program's registry from the command's schema folder; raises when the folder does not exist.
// Returns one message per schema file that failed to load.
QStringList LoadSchemaRegistry(const CliArgs& args);
