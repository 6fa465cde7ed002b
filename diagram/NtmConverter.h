// Converts model files of older format versions into the current one. It knows no older format yet,
// so it refuses them with a message that names the version; the file itself is never touched.
#pragma once

#include <QString>
#include <memory>

class TXMLDocument;

std::unique_ptr<TXMLDocument> ConvertModelFile(const QString& FileName, int Version);
