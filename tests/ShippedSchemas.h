// The schemas shipped in data/schema, loaded once per test program.
#pragma once

#include "dbms/Schema.h"

inline const TSchemaRegistry& ShippedSchemas() {
    static const TSchemaRegistry registry = [] {
        TSchemaRegistry r;
        r.LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
        return r;
    }();
    return registry;
}
