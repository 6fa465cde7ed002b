// The desktop side of the program: open requests, the single-instance channel with a real second
// start, the window settings file, and the installed desktop files.
#include "AppTestUtils.h"

#include "app/OpenRequest.h"
#include "app/SingleInstance.h"
#include "foundation/TextFile.h"

#include <QDockWidget>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <unistd.h>

TEST(OpenRequest, CarriesEveryPathThroughFormatAndParse) {
    const QStringList paths = {
        QStringLiteral("/home/ann/shop.ntm"), QStringLiteral("/tmp/a \"quoted\" name.ntm"),
        QStringLiteral("/tmp/odd ][ and )] and (\" marks.ntm"), QStringLiteral("/tmp/ü ñ.ntm")};
    EXPECT_EQ(ParseOpenRequest(FormatOpenRequest(paths)), paths);
    EXPECT_EQ(ParseOpenRequest(FormatOpenRequest({})), QStringList());
}

TEST(OpenRequest, ReadsCommandsInOrderAndSkipsOthers) {
    struct TCase {
        const char* Request;
        QStringList Paths;
    };
    const TCase cases[] = {
        {R"([Open("/a.ntm")][Open("/b.ntm")])", {QStringLiteral("/a.ntm"), QStringLiteral("/b.ntm")}},
        {"[Open(\"/a.ntm\")]\n [Print(\"/x\")] [open(\"/b.ntm\")]",
         {QStringLiteral("/a.ntm"), QStringLiteral("/b.ntm")}},
        {R"([Open("/a""b.ntm")])", {QStringLiteral("/a\"b.ntm")}},
        // Malformed: parsing stops there; what came before stands.
        {R"([Open("/a.ntm")][Open("/unterminated.ntm)])", {QStringLiteral("/a.ntm")}},
        {R"([Open(/bare.ntm)])", {}},
        {"", {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ParseOpenRequest(QString::fromUtf8(c.Request)), c.Paths) << c.Request;
}

TEST_F(AppTest, ASecondStartHandsItsFilesToTheFirstWhichOpensThemInOrder) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = runtime.path() + QStringLiteral("/entiva-6.socket");
    TSingleInstance first;
    ASSERT_TRUE(first.Listen(socket));
    // A request before the window is ready waits in the queue.
    ASSERT_TRUE(TSingleInstance::SendRequest(socket, FormatOpenRequest({QStringLiteral("/early.ntm")})));
    QElapsedTimer wait;
    wait.start();
    while (first.Queue().isEmpty() && wait.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(first.Queue(), QStringList(FormatOpenRequest({QStringLiteral("/early.ntm")})));

    QStringList requests;
    first.SetReceiver([&](const QString& Request) {
        requests << Request;
        Main->ExecuteMacro(Request);
    });
    EXPECT_EQ(Prompts.Errors.size(), 1); // the early file does not exist
    Prompts.Errors.clear();

    const QString a = Example(QStringLiteral("shop_SQLITE3"), QStringLiteral("first \"quoted\""));
    const QString b = Example(QStringLiteral("shop_POSTGRESQL9"), QStringLiteral("second"));
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(ENTIVA_PROGRAM), {a, b});
    wait.restart();
    while ((second.state() != QProcess::NotRunning || requests.size() < 2) && wait.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(Main->Designers().size(), 2);
    EXPECT_EQ(Main->Designers()[0]->FileName(), a);
    EXPECT_EQ(Main->Designers()[1]->FileName(), b);
    EXPECT_TRUE(Prompts.Questions.isEmpty());
}

TEST(SingleInstance, TheSocketLivesInTheUsersRuntimeFolder) {
    const QString path = TSingleInstance::DefaultSocketPath();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).ownerId() == getuid()) {
        EXPECT_TRUE(path.startsWith(runtime + QLatin1Char('/'))) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(QFileInfo(path).path()).ownerId() == getuid());
    EXPECT_FALSE(path.startsWith(QStringLiteral("/tmp/entiva")));
}

TEST_F(AppTest, WindowSettingsKeepAMaximisedWindowWithoutBoundsAndBringOthersBack) {
    const QString file = Dir.filePath(QStringLiteral("Forms.wfx"));
    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    {
        TFormSettings forms(file);
        QWidget maximised;
        maximised.setObjectName(QStringLiteral("MAIN"));
        maximised.setWindowState(Qt::WindowMaximized);
        forms.Store(maximised);
        QWidget far;
        far.setObjectName(QStringLiteral("NOTE_EDITOR"));
        far.setGeometry(40, -5000, 300, 200);
        forms.Store(far);
        forms.Save();
    }
    const QString xml = ReadTextFile(file).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<MAIN><WS>2</WS></MAIN>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<BR>40;-5000;300;200</BR>"))) << xml.toStdString();

    TFormSettings forms(file);
    forms.Load();
    QWidget main;
    main.setObjectName(QStringLiteral("MAIN"));
    EXPECT_TRUE(forms.Restore(main, true));
    EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
    QWidget note;
    note.setObjectName(QStringLiteral("NOTE_EDITOR"));
    EXPECT_FALSE(forms.Restore(note, false)); // settings turned off
    EXPECT_TRUE(forms.Restore(note, true));
    EXPECT_EQ(note.geometry().top(), desktop.top());
    EXPECT_EQ(note.geometry().size(), QSize(300, 200));
    QWidget unknown;
    unknown.setObjectName(QStringLiteral("NEVER_STORED"));
    EXPECT_FALSE(forms.Restore(unknown, true));
}

TEST(FormSettings, BringsEveryEdgeBackOntoTheDesktop) {
    const QRect desktop(0, 0, 1920, 1080);
    struct TCase {
        QRect In;
        QRect Out;
    };
    const TCase cases[] = {
        {QRect(100, -5000, 300, 200), QRect(100, 0, 300, 200)},
        {QRect(-400, 100, 300, 200), QRect(0, 100, 300, 200)},
        {QRect(1800, 100, 300, 200), QRect(1620, 100, 300, 200)},
        {QRect(100, 1000, 300, 200), QRect(100, 880, 300, 200)},
        {QRect(100, 100, 300, 200), QRect(100, 100, 300, 200)},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TFormSettings::BringOntoDesktop(c.In, desktop), c.Out);
}

TEST(FormSettings, AMissingOrBrokenFileIsEmpty) {
    QTemporaryDir dir;
    TFormSettings missing(dir.filePath(QStringLiteral("Forms.wfx")));
    missing.Load();
    QWidget w;
    w.setObjectName(QStringLiteral("MAIN"));
    EXPECT_FALSE(missing.Restore(w, true));
    WriteTextFile(dir.filePath(QStringLiteral("Forms.wfx")), QStringLiteral("<SETTINGS><MAIN><BR>1;2"));
    TFormSettings broken(dir.filePath(QStringLiteral("Forms.wfx")));
    broken.Load();
    EXPECT_FALSE(broken.Restore(w, true));
}

TEST(DesktopFiles, DeclareTheProgramAndTheModelType) {
    const QString desktop = ReadTextFile(QStringLiteral(ENTIVA_SOURCE_DIR "/app/packaging/entiva.desktop"));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nExec=entiva %F\n")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nMimeType=application/x-entiva-model;\n")));
    const QString mime = ReadTextFile(QStringLiteral(ENTIVA_SOURCE_DIR "/app/packaging/entiva-mime.xml"));
    EXPECT_TRUE(mime.contains(QStringLiteral("<mime-type type=\"application/x-entiva-model\">")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.ntm\"/>")));
    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"),
                       {QStringLiteral(ENTIVA_SOURCE_DIR "/app/packaging/entiva.desktop")});
        validate.waitForFinished();
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }
}

TEST(Program, OpensTheFilesOfItsCommandLineWithoutAQuestionOnAFirstStart) {
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString model = dir.filePath(QStringLiteral("shop.ntm"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm"), model));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("ENTIVA_CONFIG_DIR"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ENTIVA_PROGRAM), {QStringLiteral("--exit-when-shown"), model});
    // A question would wait for an answer that never comes.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray("shop - Entiva 6"));
}
