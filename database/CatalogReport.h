// What a reader found, for scripts (JSON) and for people (an indented listing). The JSON shape is the
// stable interface of `entiva-cli catalog --json`.
#pragma once

#include <QJsonObject>
#include <QStringList>

class TCatalogAdo;

QJsonObject CatalogToJson(const TCatalogAdo& Catalog);
QStringList CatalogToText(const TCatalogAdo& Catalog);
