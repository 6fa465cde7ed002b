// entiva-help-pages OUT_DIR MANUAL_DIR EXAMPLE.ntm: the shipped help, made at build time on the
// offscreen platform: the manual's pages copied from MANUAL_DIR, the shortcut page written from the
// main window's menus, and the pictures of the windows the manual shows. Exit 1 on any problem.
#include "HelpPages.h"

#include "app/FormSettings.h"
#include "app/UserPrompts.h"
#include "app/frmMain.h"

#include "dbms/Schema.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/TextFile.h"
#include "foundation/UnitConfig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

// Answers no question: a window that asks would hold the build up.
class TSilentPrompts : public TUserPrompts {
public:
    TAnswer Ask(QWidget*, const QString&, bool) override { return TAnswer::No; }
    void ShowError(QWidget*, const QString& Message) override { Problems << Message; }
    void Notify(QWidget*, const QString&) override {}
    QString OpenFileName(QWidget*, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QString> ChooseSchema(QWidget*, const QString&, const QString&) override { return {}; }
    QStringList Problems;
};

int main(int argc, char* argv[]) {
    Q_INIT_RESOURCE(entiva);
    // The pictures are made on the offscreen platform, on a screen the size of a laptop's.
    QTemporaryDir home;
    const QString screen = home.filePath(QStringLiteral("screen.json"));
    WriteTextFile(screen,
                  QStringLiteral("{\"screens\": [{\"name\": \"help\", \"x\": 0, \"y\": 0, \"width\": 1440, "
                                 "\"height\": 900, \"logicalDpi\": 96, \"dpr\": 1}]}"));
    qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + screen).toUtf8());
    qputenv("ENTIVA_CONFIG_DIR", home.filePath(QStringLiteral("config")).toUtf8());
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fputs("usage: entiva-help-pages OUT_DIR MANUAL_DIR EXAMPLE.ntm\n", stderr);
        return 2;
    }
    const QString out = args[1];
    QStringList problems;
    try {
        QDir().mkpath(out + QStringLiteral("/pictures"));
        for (const QFileInfo& page : QDir(args[2]).entryInfoList(QDir::Files)) {
            const QString copy = out + u'/' + page.fileName();
            QFile::remove(copy);
            if (!QFile::copy(page.filePath(), copy))
                problems << QStringLiteral("%1 was not copied").arg(copy);
        }
        QDir().mkpath(home.filePath(QStringLiteral("config")));
        TConfig config(home.filePath(QStringLiteral("config")));
        config.DefaultDBMS.clear();
        config.TemplateFolder = home.filePath(QStringLiteral("templates"));
        problems << SchemaRegistry().LoadSchemas(CommonDataDir() + QStringLiteral("/schema"));
        const TQtTextMeasurer measurer;
        TSilentPrompts prompts;
        TFormSettings forms{QString()};
        TfrmMain main(config, SchemaRegistry(), measurer, prompts, &forms);
        WriteTextFile(out + QStringLiteral("/shortcuts.html"), ShortcutPageHtml(main));
        problems << MakeManualPictures(main, args[3], out + QStringLiteral("/pictures"));
        problems << prompts.Problems;
        main.CloseAll();
    } catch (const EntivaError& e) {
        problems << e.message();
    }
    for (const QString& problem : problems)
        std::fprintf(stderr, "entiva-help-pages: %s\n", qUtf8Printable(problem));
    return problems.isEmpty() ? 0 : 1;
}
