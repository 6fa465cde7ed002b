// The schema folder of a command (--schema-dir, else the configuration's), loading the registry, and
// loading a model through it.
#pragma once

#include <QStringList>
#include <memory>

class CliArgs;
class TDbDesigner;

QString SchemaFolder(const CliArgs& args);
// Loads the program's registry from the command's schema folder; raises when the folder does not exist.
// Returns one message per schema file that failed to load.
QStringList LoadSchemaRegistry(const CliArgs& args);
// Loads the registry and the model; a file that does not load raises with its message. What the
// load repaired goes to stderr.
std::unique_ptr<TDbDesigner> LoadModel(const CliArgs& args, const QString& fileName);
