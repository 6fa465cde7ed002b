// entiva-make-examples [DATA_DIR]: saves the shop example for each system that has a shipped
// example (DATA_DIR/examples/shop_<SCHEMA>.ntm), so that the files always load and generate with the
// current code. entiva-make-examples --schema ID OUT.ntm builds it for any system.
#include "ShopExample.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {

void Save(const QString& SchemaId, const QString& File) {
    TDbDesigner designer;
    if (!designer.SetSchema(SchemaId)) throw EntivaError(QStringLiteral("Unknown schema ") + SchemaId);
    const TQtTextMeasurer measurer; // the boxes laid out at the sizes the program draws them
    BuildShopExample(designer, &measurer);
    designer.SaveToFile(File);
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(File)));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool one = !args.isEmpty() && args[0] == u"--schema";
    if (one && args.size() != 3) {
        std::fprintf(stderr, "usage: entiva-make-examples [DATA_DIR] | --schema ID OUT.ntm\n");
        return 2;
    }
    const QString data = !one && !args.isEmpty() ? args[0] : QStringLiteral(ENTIVA_DATA_DIR);
    SchemaRegistry().LoadSchemas(data + QStringLiteral("/schema"));
    try {
        if (one) {
            Save(args[1], args[2]);
            return 0;
        }
        QDir().mkpath(data + QStringLiteral("/examples"));
        for (const char* id : {"POSTGRESQL9", "SQLITE3", "MYSQL5"})
            Save(QString::fromLatin1(id),
                 data + QStringLiteral("/examples/shop_%1.ntm").arg(QLatin1String(id)));
    } catch (const EntivaError& e) {
        std::fprintf(stderr, "entiva-make-examples: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
