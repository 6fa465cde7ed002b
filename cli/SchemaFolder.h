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
// The version N (1 the oldest) of the model's archive as a model of its own; raises for a missing,
// damaged or foreign archive and for a number it does not hold.
std::unique_ptr<TDbDesigner> LoadArchivedRevision(const TDbDesigner& model, const QString& modelFile,
                                                  const QString& number);
