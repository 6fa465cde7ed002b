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
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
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
    // The folder is made owner-only, as a user's runtime folder is expected to be, because the
    // second process is given this folder as XDG_RUNTIME_DIR and has to find the first one's
    // socket inside it.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The second start reaches the first only if it derives this same path from XDG_RUNTIME_DIR,
    // so the file name here has to match the name the program picks for its socket.
    const QString socket = runtime.path() + QStringLiteral("/entiva-6.socket");
    TSingleInstance first;
    ASSERT_TRUE(first.Listen(socket));
    // A request before the window is ready waits in the queue.
    ASSERT_TRUE(TSingleInstance::SendRequest(socket, FormatOpenRequest({QStringLiteral("/early.ntm")})));
    // Delivery goes through the event loop, so the loop pumps events in 50 ms slices until the
    // request lands or 5 s pass; a timeout then shows up as a failed expectation instead of a
    // hang.
    QElapsedTimer wait;
    wait.start();
    while (first.Queue().isEmpty() && wait.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // The queue keeps the raw request text, not the parsed paths, so it is compared with the
    // formatted request.
    EXPECT_EQ(first.Queue(), QStringList(FormatOpenRequest({QStringLiteral("/early.ntm")})));

    QStringList requests;
    // The receiver records each request and runs it as a macro on the main window; setting it is
    // what lets the queued request out.
    first.SetReceiver([&](const QString& Request) {
        requests << Request;
        Main->ExecuteMacro(Request);
    });
    // Queued requests are handed over from the event loop.
    EXPECT_TRUE(requests.isEmpty());
    // Setting the receiver did not call it at once, so the queued request only arrives once events
    // are processed.
    wait.restart();
    while (requests.isEmpty() && wait.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // The early file does not exist, so running its request gives exactly one notice naming it and
    // no error.
    EXPECT_EQ(Prompts.Notices, QStringList(MissingFilesMessage({QStringLiteral("/early.ntm")})));
    EXPECT_TRUE(Prompts.Errors.isEmpty());
    // Cleared so that the wait below ends on the second process's own request, not on the early
    // one.
    requests.clear();

    const QString a = Example(QStringLiteral("shop_SQLITE3"), QStringLiteral("first \"quoted\""));
    const QString b = Example(QStringLiteral("shop_POSTGRESQL9"), QStringLiteral("second"));
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // With the offscreen platform the second process needs no display to start.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    // Both models go on the second start's command line in the order a, b; the designers must open
    // in that same order.
    second.start(QStringLiteral(ENTIVA_PROGRAM), {a, b});
    wait.restart();
    // The loop waits until the second process has ended and at least one request has come in; 20 s
    // leaves room for the second program's own start-up.
    while ((second.state() != QProcess::NotRunning || requests.size() < 1) && wait.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The first instance had no model open, because the early file was missing, so the two
    // designers are exactly the handed-over files.
    ASSERT_EQ(Main->Designers().size(), 2);
    EXPECT_EQ(Main->Designers()[0]->FileName(), a);
    EXPECT_EQ(Main->Designers()[1]->FileName(), b);
    EXPECT_TRUE(Prompts.Questions.isEmpty());
}

// Fresh takes names and a time in milliseconds and returns the names to report now. Trace with
// quiet = QuietMs: at 0, {a, a} reports a once. At quiet - 1 a is still inside its quiet spell,
// and that request restarts a's wait. So at 2·quiet - 2, only quiet - 1 after that request, a
// stays silent while b is new. At 3·quiet the gap since a was last asked for is quiet + 2, so a is
// reported again.
TEST(MissingFileReports, NameAFileOnceWhileRequestsForItKeepComing) {
    TMissingFileReports reports;
    const QString a = QStringLiteral("/gone/a.ntm"), b = QStringLiteral("/gone/b.ntm");
    const qint64 quiet = TMissingFileReports::QuietMs;
    EXPECT_EQ(reports.Fresh({a, a}, 0), QStringList{a});
    EXPECT_EQ(reports.Fresh({a}, quiet - 1), QStringList());
    EXPECT_EQ(reports.Fresh({a, b}, 2 * quiet - 2), QStringList{b}); // each request restarts the wait
    EXPECT_EQ(reports.Fresh({a}, 3 * quiet), QStringList{a});        // after a quiet spell: again
    // However many different names come, what is remembered stays bounded.
    for (int i = 0; i < 20000; ++i)
        reports.Fresh({QStringLiteral("/gone/%1.ntm").arg(i)}, 4 * quiet);
    // One missing file gives a single sentence with the path in double quotes.
    EXPECT_EQ(MissingFilesMessage({a}), QStringLiteral("The file \"/gone/a.ntm\" does not exist."));
    QStringList many;
    // Twelve names: the message lists /m0 to /m9 and then counts the remaining 12 - 10 = 2.
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("/m%1").arg(i);
    EXPECT_TRUE(MissingFilesMessage(many).endsWith(QStringLiteral("\n/m9\n... and 2 more")));
}

// A flood of open requests is taken one request at a time, each outside the handling of the one
// before; the missing file they name is reported once; unsaved work and later requests survive it.
TEST_F(AppTest, AFloodOfOpenRequestsIsHandledOneAtATimeAndNamesAMissingFileOnce) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString socket = runtime.path() + QStringLiteral("/entiva-6.socket");
    TSingleInstance first;
    ASSERT_TRUE(first.Listen(socket));
    // An open model marked modified; after the flood it must still be open and still modified, so
    // handling missing-file requests neither closes nor saves it.
    ASSERT_TRUE(Main->OpenFile(Example()));
    Main->Designers()[0]->Document().SetModified(true);

    // depth counts receiver calls in progress; deepest stays 1 only if no request is handled
    // inside the handling of another, and handled above 1 shows the requests came as separate
    // deliveries.
    int depth = 0, deepest = 0, handled = 0;
    first.SetReceiver([&](const QString& Request) {
        deepest = std::max(deepest, ++depth);
        ++handled;
        Main->ExecuteMacro(Request);
        --depth;
    });
    const QString missing = Dir.filePath(QStringLiteral("gone.ntm"));
    const QString other = Example(QStringLiteral("shop_POSTGRESQL9"), QStringLiteral("other"));
    constexpr int kRequests = 10000;
    // The counter is atomic because the sender thread increments it while the main thread reads it
    // after the join.
    std::atomic<int> sent{0};
    // Sending from another thread lets requests keep arriving while the main thread is busy
    // handling earlier ones, which is the nesting the depth count watches for.
    std::unique_ptr<QThread> sender(QThread::create([&] {
        for (int i = 0; i < kRequests; ++i)
            if (TSingleInstance::SendRequest(socket, FormatOpenRequest({missing}))) ++sent;
        // The last request names an existing model; a second designer appearing shows that
        // requests sent after the flood still get through.
        TSingleInstance::SendRequest(socket, FormatOpenRequest({other}));
    }));
    sender->start();
    QElapsedTimer wait;
    wait.start();
    // The loop runs until the sender is done and the real model is open, with a three-minute cap
    // for slow machines.
    while ((!sender->isFinished() || Main->Designers().size() < 2) && wait.elapsed() < 180000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    sender->wait();
    EXPECT_EQ(sent.load(), kRequests);
    EXPECT_GT(handled, 1);
    EXPECT_EQ(deepest, 1);
    ASSERT_EQ(Main->Designers().size(), 2);
    EXPECT_TRUE(Main->Designers()[0]->Modified());
    EXPECT_EQ(Main->Designers()[1]->FileName(), other);
    // Ten thousand requests for the same missing file produce one notice: each request restarts
    // the quiet wait, so the name is not reported again while they keep coming.
    EXPECT_EQ(Prompts.Notices, QStringList(MissingFilesMessage({missing})));
    EXPECT_TRUE(Prompts.Errors.isEmpty());
    // The bytes the instance holds for unfinished connections stay under its own limit after the
    // flood.
    EXPECT_LT(first.HeldBytes(), TSingleInstance::MaxHeldBytes);
}

// Only when XDG_RUNTIME_DIR names a folder owned by the current user must the socket lie directly
// inside it; otherwise the test still requires a folder owned by the user and rules out a shared
// name under /tmp.
TEST(SingleInstance, TheSocketLivesInTheUsersRuntimeFolder) {
    const QString path = TSingleInstance::DefaultSocketPath();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).ownerId() == getuid()) {
        EXPECT_TRUE(path.startsWith(runtime + QLatin1Char('/'))) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(QFileInfo(path).path()).ownerId() == getuid());
    EXPECT_FALSE(path.startsWith(QStringLiteral("/tmp/entiva")));
}

TEST_F(AppTest, WindowSettingsKeepAMaximisedWindowsNormalBoundsAndBringOthersBack) {
    const QString file = Dir.filePath(QStringLiteral("Forms.wfx"));
    // The available virtual geometry is the area a stored window is clamped into when restored.
    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    {
        // The inner scope lets the first settings object and both widgets go before the file is
        // read back.
        TFormSettings forms(file);
        QWidget maximised;
        maximised.setObjectName(QStringLiteral("MAIN"));
        // The geometry is set before maximising, so these are the normal bounds that must be
        // stored next to the window state.
        maximised.setGeometry(60, 50, 500, 400);
        maximised.setWindowState(Qt::WindowMaximized);
        forms.Store(maximised);
        QWidget far;
        far.setObjectName(QStringLiteral("NOTE_EDITOR"));
        // A window far above any screen, to check that restoring brings it back.
        far.setGeometry(40, -5000, 300, 200);
        forms.Store(far);
        forms.Save();
    }
    // All whitespace is stripped so that the checks do not depend on how the file is indented.
    const QString xml = ReadTextFile(file).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<MAIN><BR>60;50;500;400</BR><WS>2</WS></MAIN>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<BR>40;-5000;300;200</BR>"))) << xml.toStdString();

    TFormSettings forms(file);
    forms.Load();
    QWidget main;
    main.setObjectName(QStringLiteral("MAIN"));
    // The second argument switches restoring on; with it on, a stored window gets back both its
    // maximised state and its normal bounds.
    EXPECT_TRUE(forms.Restore(main, true));
    EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(main.normalGeometry(), QRect(60, 50, 500, 400)); // where "Restore" takes it
    QWidget note;
    note.setObjectName(QStringLiteral("NOTE_EDITOR"));
    EXPECT_FALSE(forms.Restore(note, false)); // settings turned off
    EXPECT_TRUE(forms.Restore(note, true));
    // The window's top is moved up to the desktop's top while its size stays 300 by 200.
    EXPECT_EQ(note.geometry().top(), desktop.top());
    EXPECT_EQ(note.geometry().size(), QSize(300, 200));
    QWidget unknown;
    unknown.setObjectName(QStringLiteral("NEVER_STORED"));
    // A window with no stored entry is left alone and reported as not restored.
    EXPECT_FALSE(forms.Restore(unknown, true));
}

TEST_F(AppTest, AModelComesBackAtTheZoomAndPlaceItWasClosedAt) {
    const QString file = Example();
    TFormSettings forms(Dir.filePath(QStringLiteral("Forms.wfx")));
    // The main window is built on this settings object, so a designer opened in it stores its zoom
    // and scroll place there when it closes.
    Main = std::make_unique<TfrmMain>(*Config, SchemaRegistry(), Measurer, Prompts, &forms);
    Main->resize(1200, 800);
    TfrmDesigner* d = Main->OpenFile(file);
    ASSERT_TRUE(d);
    d->Canvas().SetZoomIndex(5); // 80 %
    d->Canvas().SetScrollPosition(QPoint(120, 90));
    // The scroll position is read back after setting it, because the canvas may clamp it; the
    // later check compares against what was actually shown.
    const QPoint shown = d->Canvas().ScrollPosition();
    ASSERT_TRUE(Main->CloseDesigner(d));

    // A new run: the settings file read again, the window made again.
    forms.Save();
    TFormSettings again(Dir.filePath(QStringLiteral("Forms.wfx")));
    // Load gives back a problem text only when the file is broken, so an empty result means it
    // read cleanly.
    ASSERT_FALSE(again.Load());
    Main = std::make_unique<TfrmMain>(*Config, SchemaRegistry(), Measurer, Prompts, &again);
    Main->resize(1200, 800);
    d = Main->OpenFile(file);
    ASSERT_TRUE(d);
    // The window is shown and events are processed before the checks, so the zoom and scroll place
    // are compared once the canvas is on screen.
    Main->show();
    QApplication::processEvents();
    EXPECT_EQ(d->Canvas().ZoomIndex(), 5);
    EXPECT_EQ(d->Canvas().ScrollPosition(), shown);
    // The bench's own window again, for TearDown: these settings go with the test.
    Main.reset();
    Main = std::make_unique<TfrmMain>(*Config, SchemaRegistry(), Measurer, Prompts, &Forms);
}

// Each edge is clamped while the size stays the same. Traces on the 1920 by 1080 desktop: 1800 +
// 300 = 2100 passes the right edge, so left becomes 1920 - 300 = 1620; 1000 + 200 = 1200 passes
// the bottom, so top becomes 1080 - 200 = 880; a negative left or top becomes 0; a window already
// inside stays as it is.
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

// A missing file starts empty and is written at the end; a broken one starts empty too, is named
// once, and is kept as it is rather than written over unread.
TEST(FormSettings, AMissingOrBrokenFileIsEmptyAndABrokenOneIsKept) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Forms.wfx"));
    TFormSettings missing(file);
    // A missing file is not a problem: Load returns no text and the settings start empty.
    EXPECT_FALSE(missing.Load());
    QWidget w;
    w.setObjectName(QStringLiteral("MAIN"));
    EXPECT_FALSE(missing.Restore(w, true));
    // Clear and then Save on an empty store still writes a file with its root element.
    missing.Clear();
    missing.Store(w);
    missing.Save();
    EXPECT_TRUE(ReadTextFile(file).contains(QStringLiteral("<SETTINGS>"))) << "a cleared file keeps its root";

    // Cut-off XML, so loading it has to fail.
    const QString broken = QStringLiteral("<SETTINGS><MAIN><BR>1;2");
    WriteTextFile(file, broken);
    TFormSettings forms(file);
    const std::optional<QString> problem = forms.Load();
    ASSERT_TRUE(problem);
    // The problem text names the file, so the user can tell which settings file is broken.
    EXPECT_TRUE(problem->contains(file)) << problem->toStdString();
    EXPECT_FALSE(forms.Restore(w, true));
    forms.Store(w);
    // After a failed load, Store and Save leave the file byte for byte as it was.
    forms.Save();
    EXPECT_EQ(ReadTextFile(file), broken);
}

TEST(DesktopFiles, DeclareTheProgramAndTheModelType) {
    const QString desktop = ReadTextFile(QStringLiteral(ENTIVA_SOURCE_DIR "/app/packaging/entiva.desktop"));
    // %F lets a launcher hand over several local files at once, and the MimeType line ties the
    // entry to the model type declared in the MIME file.
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nExec=entiva %F\n")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nMimeType=application/x-entiva-model;\n")));
    const QString mime = ReadTextFile(QStringLiteral(ENTIVA_SOURCE_DIR "/app/packaging/entiva-mime.xml"));
    EXPECT_TRUE(mime.contains(QStringLiteral("<mime-type type=\"application/x-entiva-model\">")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.ntm\"/>")));
    // The validator only runs where it is installed; its output becomes the failure message.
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
    // The configuration goes into the temporary folder, so the user's own settings play no part
    // and a first start is what gets tested.
    env.insert(QStringLiteral("ENTIVA_CONFIG_DIR"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    // With this switch the program is expected to end on its own once its window shows and print
    // the window title on standard output, which is checked below.
    program.start(QStringLiteral(ENTIVA_PROGRAM), {QStringLiteral("--exit-when-shown"), model});
    // A question would wait for an answer that never comes.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray("shop - Entiva 6"));
}

namespace {

// The resident memory of a process in bytes (VmRSS of /proc), or -1.
qint64 ResidentBytes(qint64 Pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(Pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    return -1;
}

// A connection that sends up to Bytes of a request without ever finishing it.
class THoldingClient {
public:
    THoldingClient(const QString& Socket, qint64 Bytes) : FLeft(Bytes) {
        // The socket is non-blocking, so writing to a full connection returns at once instead of
        // stalling the test.
        FFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = Socket.toLocal8Bit();
        // The path is cut to one byte short of sun_path, so the zero-initialised address always
        // keeps a terminating zero.
        std::memcpy(address.sun_path, path.constData(),
                    std::min<size_t>(path.size(), sizeof address.sun_path - 1));
        // When connecting fails, nothing is left to send, so Push does nothing.
        if (::connect(FFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) FLeft = 0;
    }
    // Closing the descriptor drops the connection, which is how clearing the holders lets the
    // program free what it held.
    ~THoldingClient() { ::close(FFd); }
    THoldingClient(const THoldingClient&) = delete;
    THoldingClient& operator=(const THoldingClient&) = delete;
    // Writes what the other side takes now.
    void Push() {
        static const QByteArray chunk(64 * 1024, '[');
        while (FLeft > 0) {
            const ssize_t n = ::write(FFd, chunk.constData(), size_t(std::min<qint64>(FLeft, chunk.size())));
            if (n <= 0) return;
            FLeft -= n;
        }
    }

private:
    int FFd = -1;
    // Bytes still to send on this connection; it only goes down.
    qint64 FLeft;
};

} // namespace

// The running program under a flood: 10,000 requests naming a missing file, then 300 connections
// each holding up to 1 MB of request. It still answers, and its memory grows by less than 100 MB.
TEST(Program, AFloodOfOpenRequestsLeavesItAnsweringWithinItsMemory) {
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = runtime + QStringLiteral("/entiva-6.socket");
    const QString model = dir.filePath(QStringLiteral("shop.ntm"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm"), model));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("ENTIVA_CONFIG_DIR"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    // The program's error output goes to the test's log, while its standard output stays captured.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(ENTIVA_PROGRAM), {model});
    ASSERT_TRUE(program.waitForStarted());
    QElapsedTimer wait;
    wait.start();
    // A command the program does not know: it answers and does nothing.
    const QString ping = QStringLiteral("[Ping(\"\")]");
    // The ping is retried every 100 ms for up to 30 s until the program has started listening and
    // accepts it.
    while (!TSingleInstance::SendRequest(socket, ping) && wait.elapsed() < 30000)
        QThread::msleep(100);
    QThread::msleep(1500); // past the splash, with the model open
    // The baseline is taken with the model open, so later growth counts only what the flood costs.
    const qint64 before = ResidentBytes(program.processId());
    ASSERT_GT(before, 0);
    qint64 most = before;

    const QString missing = FormatOpenRequest({dir.filePath(QStringLiteral("gone.ntm"))});
    int answered = 0;
    for (int i = 0; i < 10000; ++i) {
        answered += TSingleInstance::SendRequest(socket, missing) ? 1 : 0;
        // Memory is sampled every 1000 requests, and after the loop, to catch the peak without
        // slowing the flood much.
        if (i % 1000 == 0) most = std::max(most, ResidentBytes(program.processId()));
    }
    EXPECT_EQ(answered, 10000);
    most = std::max(most, ResidentBytes(program.processId()));

    std::vector<std::unique_ptr<THoldingClient>> holders;
    for (int i = 0; i < 300; ++i)
        holders.push_back(std::make_unique<THoldingClient>(socket, TSingleInstance::MaxRequestSize));
    // For 8 s every holder pushes whatever its connection takes now, every 100 ms, with a memory
    // sample each round.
    for (wait.restart(); wait.elapsed() < 8000;) {
        for (auto& h : holders)
            h->Push();
        most = std::max(most, ResidentBytes(program.processId()));
        QThread::msleep(100);
    }
    holders.clear();

    EXPECT_EQ(program.state(), QProcess::Running);
    // A ping with a 10 s timeout has to be answered once the holders are gone.
    EXPECT_TRUE(TSingleInstance::SendRequest(socket, ping, 10000));
    std::printf("resident memory: %lld KB before the flood, at most %lld KB during it\n", before >> 10,
                most >> 10);
    // 100 << 20 is 104,857,600 bytes: the largest growth allowed over the baseline.
    EXPECT_LT(most - before, qint64(100) << 20) << "before " << before << ", at most " << most;
    program.kill();
    program.waitForFinished();
}
