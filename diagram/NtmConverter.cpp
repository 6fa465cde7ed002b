/*
 * Refuses every model file it is given by throwing an error that names the file and its version;
 * no document is ever returned.
 */
#include "NtmConverter.h"

#include "foundation/Errors.h"
#include "foundation/XML.h"

std::unique_ptr<TXMLDocument> ConvertModelFile(const QString& FileName, int Version) {
    throw EntivaError(
        QStringLiteral("The model file \"%1\" has format version %2, which this version of Entiva cannot "
                       "convert; it reads format version 20.")
            .arg(FileName)
            .arg(Version));
}
