// entiva: the design program. Start-up: a running program takes our files and we exit; otherwise the
// splash, the configuration, the schemas, the window settings and the main window with the files
// named on the command line (or the last desktop), then the event loop; at the end the settings are
// written back.
#include "FormSettings.h"
#include "OpenRequest.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "UserPrompts.h"
#include "frmMain.h"

#include "dbms/Schema.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"
#include "foundation/UnitConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QSplashScreen>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

constexpr int SplashMs = 1000;

QPixmap SplashPicture() {
    QPixmap picture(420, 200);
    picture.fill(QColor(0x2b, 0x57, 0x97));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 40, 420, 60), Qt::AlignCenter, QStringLiteral("Entiva 6"));
    font.setPixelSize(14);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(0, 130, 420, 30), Qt::AlignCenter,
                     QStringLiteral("Version: %1").arg(TConfig::CurrentVersion));
    return picture;
}

const char* const kUsage =
    "usage: entiva [OPTION...] [MODEL.ntm ...]\n"
    "Opens the named models; without names, the models open at the last exit. When the program already\n"
    "runs for this user, the files are handed to it and this start ends.\n"
    "\n"
    "options:\n"
    "  -h, --help          this text\n"
    "  --version           the program's version\n"
    "  --exit-when-shown   print the main window's title once it is on screen and end there, without\n"
    "                      the exit's questions and without writing the settings\n"
    "  -platform NAME, -style NAME, ...\n"
    "                      Qt's own options\n";

// --help and --version are answered before Qt starts, so that they need no display.
std::optional<int> AnswerInfoOptions(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("entiva %s\n", qUtf8Printable(TConfig::CurrentVersion));
            return 0;
        }
    }
    return std::nullopt;
}

void Report(const QString& Message) {
    std::fprintf(stderr, "entiva: %s\n", qUtf8Printable(Message));
}

} // namespace

int main(int argc, char* argv[]) {
    // The program's pictures live in its static library: their resource is registered here.
    Q_INIT_RESOURCE(entiva);
    TTerminationSignals::Hold();
    if (const std::optional<int> answered = AnswerInfoOptions(argc, argv)) return *answered;
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("entiva"));
    QCoreApplication::setApplicationVersion(TConfig::CurrentVersion);
    QGuiApplication::setDesktopFileName(QStringLiteral("entiva"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("entiva"), QIcon(QStringLiteral(":/entiva/entiva.svg"))));

    // --exit-when-shown (for the start-up benchmark and tests) prints the main window's title once it is
    // on screen and ends there, without the exit's questions and without writing the settings.
    QStringList files;
    bool exitWhenShown = false;
    for (const QString& arg : QCoreApplication::arguments().mid(1)) {
        if (arg == u"--exit-when-shown")
            exitWhenShown = true;
        else
            files << QFileInfo(arg).absoluteFilePath();
    }

    TSingleInstance instance;
    const QString socket = TSingleInstance::DefaultSocketPath();
    const bool listening = instance.Listen(socket);
    if (!listening) {
        if (TSingleInstance::SendRequest(socket, FormatOpenRequest(files))) return 0;
        Report(
            QStringLiteral("cannot listen on %1; going on without the single-instance channel").arg(socket));
    }

    QElapsedTimer started;
    started.start();
    QSplashScreen splash(SplashPicture());
    splash.show();
    app.processEvents();

    // Settings files that could not be read are kept as they are and named once, with the window up.
    QStringList unreadSettings;
    TConfig config;
    try {
        config.ReadIni();
    } catch (const EntivaError& e) {
        unreadSettings << e.message();
    }
    for (const QString& problem : SchemaRegistry().LoadSchemas(config.GetSchemaPath()))
        Report(problem);
    config.ReadSearchHistory();
    unreadSettings << config.ReadProblems();
    const TQtTextMeasurer measurer;
    TFormSettings forms(config.GetUserConfigPath() + QStringLiteral("/Forms.wfx"));
    if (const std::optional<QString> problem = forms.Load()) unreadSettings << *problem;
    for (const QString& problem : unreadSettings)
        Report(problem);
    forms.Enabled = config.SaveFormSettings;
    TFormSettings::SetCurrent(&forms);
    TDialogPrompts prompts(SchemaRegistry(), config.GetSchemaPath(), config.IsDefaultSchemaPath());

    int result = 0;
    {
        TfrmMain main(config, SchemaRegistry(), measurer, prompts, &forms);
        // Files named on the command line open without a question; the desktop list only without them.
        if (files.isEmpty())
            main.ReloadDesktop();
        else
            main.OpenFiles(files);
        instance.SetReceiver([&main](const QString& Request) { main.ExecuteMacro(Request); });

        if (started.elapsed() < SplashMs) {
            QEventLoop wait;
            QTimer::singleShot(SplashMs - int(started.elapsed()), &wait, &QEventLoop::quit);
            wait.exec();
        }
        main.show();
        splash.finish(&main);
        if (!listening) prompts.ShowError(&main, QStringLiteral("Error loading DDE Server."));
        if (exitWhenShown) {
            app.processEvents();
            std::printf("%s\n", qUtf8Printable(main.windowTitle()));
            return 0;
        }
        // From inside the event loop, where a dialog's loop is nested and holds open requests back.
        if (!unreadSettings.isEmpty())
            QTimer::singleShot(
                0, &main, [&] { prompts.ShowError(&main, unreadSettings.join(QStringLiteral("\n\n"))); });
        const TTerminationSignals termination([&main] { main.close(); });
        result = app.exec();
    }

    try {
        config.WriteIni();
        config.WriteSearchHistory();
        forms.Save();
    } catch (const EntivaError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Entiva 6"), e.message());
    }
    TFormSettings::SetCurrent(nullptr);
    return result;
}
