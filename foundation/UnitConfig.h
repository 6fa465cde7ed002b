// The user's settings for the whole run: "Config.ini", the default model "Model.xml" and the search
// history "Search.his" in the user configuration folder, with a settings block per larger dialog.
// The program owns one TConfig; it reads explicitly at start and writes explicitly (WriteIni) at exit.
#pragma once

#include "Errors.h"
#include "NTMIni.h"
#include "Paths.h"
#include "XML.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>

// One dialog's settings, kept in its own section of "Config.ini".
class TObjectConfig {
public:
    explicit TObjectConfig(QString Section) : FSection(std::move(Section)) {}
    virtual ~TObjectConfig() = default;

    const QString& Section() const { return FSection; }
    virtual void ReadIni(const TNTMIni&) {}
    virtual void WriteIni(TNTMIni&) const {}

private:
    QString FSection;
};

// A block of Boolean options, each bound to one INI key. Missing keys take the value of a freshly
// constructed Derived, so the member initialisers are the only place defaults are written down.
// Options can also be reached by key, as the command line tool passes them ("--set quotenames=0").
template <class Derived> class TBoolOptionsConfig : public TObjectConfig {
public:
    struct TOption {
        const char16_t* Key;
        bool Derived::*Member;
    };
    using TObjectConfig::TObjectConfig;

    void ReadIni(const TNTMIni& Ini) override {
        static const Derived defaults;
        for (const TOption& o : Derived::Options())
            self().*o.Member = Ini.ReadBool(Section(), o.Key, defaults.*o.Member);
    }
    void WriteIni(TNTMIni& Ini) const override {
        for (const TOption& o : Derived::Options())
            Ini.WriteBool(Section(), QString::fromUtf16(o.Key), self().*o.Member);
    }

    static QStringList OptionKeys() {
        QStringList keys;
        for (const TOption& o : Derived::Options())
            keys << QString::fromUtf16(o.Key);
        return keys;
    }
    bool HasOption(QStringView Key) const { return Find(Key) != nullptr; }
    // Both raise EntivaError naming the known keys when Key is not one of them.
    bool GetOption(QStringView Key) const { return self().*Require(Key).Member; }
    void SetOption(QStringView Key, bool Value) { self().*Require(Key).Member = Value; }

private:
    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }
    static const TOption* Find(QStringView Key) {
        for (const TOption& o : Derived::Options())
            if (SameText(Key, o.Key)) return &o;
        return nullptr;
    }
    const TOption& Require(QStringView Key) const {
        if (const TOption* o = Find(Key)) return *o;
        throw EntivaError(QStringLiteral("Unknown option \"%1\" in [%2]; known options: %3")
                              .arg(Key.toString(), Section(), OptionKeys().join(QStringLiteral(", "))));
    }
};

class TGenerateDatabaseConfig : public TBoolOptionsConfig<TGenerateDatabaseConfig> {
public:
    TGenerateDatabaseConfig() : TBoolOptionsConfig(QStringLiteral("GENERATE DATABASE")) {}
    static std::span<const TOption> Options();

    bool Domains = true;
    bool Indexes = true;
    bool Triggers = true;
    bool ForeignKeys = true;
    bool ModelScript = true;
    bool DropScript = true;
    bool NativeDomains = false;
    bool Comments = true;
    bool QuoteNames = true;
    bool IncludeHeaders = true;
    bool NullKeyword = false;
    bool TableFKConstraints = false;
};

class TCompareConfig : public TBoolOptionsConfig<TCompareConfig> {
public:
    TCompareConfig() : TBoolOptionsConfig(QStringLiteral("COMPARE WITH DATABASE")) {}
    static std::span<const TOption> Options();

    bool Tables = true;
    bool Views = true;
    bool Routines = true;
    bool Sequences = true;
    bool Generators = true;
    bool Indexes = true;
    bool CheckConst = true;
    bool Triggers = true;
    bool ForeignKeys = true;
    bool ViewSyntax = false;
    bool RoutineSyntax = false;
    bool AppendScriptTerm = false;
};

class TReverseEngineeringConfig : public TBoolOptionsConfig<TReverseEngineeringConfig> {
public:
    TReverseEngineeringConfig() : TBoolOptionsConfig(QStringLiteral("REVERSE ENGINEERING")) {}
    static std::span<const TOption> Options();

    bool TableIndexes = true;
    bool TableCheckConstraints = true;
    bool TableTriggers = true;
    bool AdoTypeDescription = false;
    bool ExtractForeignKeys = true;
    bool AppendScriptTerm = false;
    bool ExtractViewColumns = false;
};

class TQueryDesignerConfig : public TBoolOptionsConfig<TQueryDesignerConfig> {
public:
    TQueryDesignerConfig() : TBoolOptionsConfig(QStringLiteral("QUERY DESIGNER")) {}
    static std::span<const TOption> Options();

    bool IdentQuote = true;
    bool LinkTables = true;
    bool SqlPreview = true;
    bool VertSqlColumns = false;
};

class TImagePreviewConfig : public TObjectConfig {
public:
    TImagePreviewConfig() : TObjectConfig(QStringLiteral("IMAGEPREVIEW")) {}
    void ReadIni(const TNTMIni& Ini) override;
    void WriteIni(TNTMIni& Ini) const override;

    int ImageType = 0;
};

// Holds no keys yet; the section is reserved for the add-model-objects dialog.
class TAddModelObjectsConfig : public TObjectConfig {
public:
    TAddModelObjectsConfig() : TObjectConfig(QStringLiteral("ADDMODELOBJECTS")) {}
};

// The stored scalar settings with their defaults. Kept apart from TConfig so that reading can take
// each missing key's default from a fresh instance.
struct TConfigValues {
    bool ConfirmDelete = true;
    bool EscapeCancel = false;
    bool ReloadDesktop = true;
    bool SaveFormSettings = true;
    bool FKHighlight = true;
    int AutoLayout = 0;
    int AutoLayoutOffset = 100;
    bool AutoLayoutOnPageCompletion = true;
    bool RouteAroundBoxes = true; // relationship lines that a moved box would cover go round it
    bool PagePreview = false;
    int GridSizeX = 20;
    int GridSizeY = 20;
    bool DisplayGrid = true;
    bool SnapToGrid = true;
    int DockPanelPos = 1;
    int DockPanelWidth = 250;
    int MouseWheel = 1;  // 0 the wheel zooms, 1 it scrolls and Ctrl+wheel zooms
    int UndoSteps = 100; // how many edits of a document undo keeps
    bool ShiftMouseScroll = true;
    int ObjectHintThreshold = 3;
    QString ExportOptions;
    bool PrintPageBorder = false;
    bool PrintPageNumbers = false;
    bool PrintBackgroundColor = false;
    int PrintScaleMax = 20;
    QString ToolBars;
    bool SyntaxHighlighter = true;
    bool MinimizeToTray = false;
    bool SelectGroupboxObjects = false;
    bool SelectListHorizontal = false;
    bool SelectListDefaultShortList = true;
    QString AccessProviderMDB = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source='%DATASOURCE%'");
    QString AccessProviderACCDB =
        QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source='%DATASOURCE%'");

    // Folder settings may hold path placeholders; they are expanded when used (Get...Path).
    QString SchemaFolder = QStringLiteral("{COMMON_DATA}/schema");
    QString ModelFolder = QStringLiteral("{USER_DATA}/Model");
    QString ScriptFolder = QStringLiteral("{USER_DATA}/Script");
    QString TemplateFolder = QStringLiteral("{USER_DATA}/Template");
    QString UserTypeFolder = QStringLiteral("{USER_DATA}/UserType");
    QString DefaultReportOutputFolder;
    QString DefaultReportTemplateFolder = QStringLiteral("{COMMON_DATA}/report");

    bool ObjectBrowserImages = true;
    bool ObjectBrowserAutoExpand = false;
    bool ShowHints = true;
    bool ShowWarnings = true;
    QString CsvFileName;
};

class TConfig : public TConfigValues {
public:
    static constexpr int MaxRecentFiles = 5;
    static inline const QString CurrentVersion = QStringLiteral("6.0.0");

    // Touches no file: reading and writing happen only through the methods below.
    explicit TConfig(const QString& ConfigDir = UserConfigDir());

    // Reads "Config.ini" (creating the folder) and "Model.xml". A version older than the current one,
    // or a missing or unreadable version, resets every setting (FirstRun) after keeping backups of the
    // old files. A newer version is read as it is; see ReadIni in the source for why. Raises
    // EntivaError when "Config.ini" cannot be read or a backup cannot be made: nothing is reset then,
    // the settings are the defaults, "Model.xml" is still read, and the file is kept as it is.
    void ReadIni();
    // Writes "Config.ini" whole (keys this version does not know survive from the file read), then
    // "Model.xml". Raises EntivaError when a file cannot be written. A settings file that exists but
    // could not be read is never written over: the user's file stays for them to mend.
    void WriteIni();
    // The settings files besides "Config.ini" (whose failure ReadIni raises) that exist but could not
    // be read, one message each, to be shown once.
    const QStringList& ReadProblems() const { return FReadProblems; }

    QString GetFileName() const;       // the path of "Config.ini"
    QString GetUserConfigPath() const; // the user configuration folder
    QString GetModelPath() const;      // expanded folder settings, without a trailing "/"
    QString GetScriptPath() const;
    QString GetSchemaPath() const;
    QString GetScriptTemplatePath() const;
    bool IsDefaultSchemaPath() const;

    bool FirstRun() const { return FFirstRun; }
    const QString& Version() const { return FVersion; }
    int TopLeft = 0; // kept and written back unchanged; reset at a first run

    // The recent-file list: existing files only, newest first, at most MaxRecentFiles. Paths are
    // compared exactly (file systems here are case-sensitive).
    const QStringList& RecentFiles() const { return FRecentFiles; }
    QString GetRecent(int Index) const;
    void AddRecent(const QString& FileName); // no change when listed already or missing on disk
    void RemoveRecent(const QString& FileName);
    void DeleteRecent(int Index);
    void ClearRecent() { FRecentFiles.clear(); }

    QStringList DesktopFiles;     // documents open at the last exit
    QStringList ValidateMessages; // identifiers of hidden validation messages
    bool ShowMessage(const QString& Id) const;

    // "Search.his", one text per line. Read after ReadIni, which may have moved an old file aside; an
    // unreadable file is kept (and named in ReadProblems), an unwritable one ignored.
    QStringList SearchHistory;
    void ReadSearchHistory();
    void WriteSearchHistory() const;

    QString DefaultDBMS; // schema identifier for new documents; empty asks each time; not stored

    // The default model properties: the DEFAULTS root of "Model.xml". The model layer reads new
    // documents' properties from this node and writes its changes back into it before WriteIni, so
    // this class needs no knowledge of the model's keys.
    TXMLNode& DefaultModelNode() { return *FDefaultModel.Root(); }
    void ReadDefaultModelXML();  // a missing or unreadable file leaves an empty DEFAULTS node
    void WriteDefaultModelXML(); // raises EntivaError on failure

    TGenerateDatabaseConfig GenerateDatabaseConfig;
    TCompareConfig CompareConfig;
    TReverseEngineeringConfig ReverseEngineeringConfig;
    TImagePreviewConfig ImagePreviewConfig;
    TAddModelObjectsConfig AddModelObjectsConfig;
    TQueryDesignerConfig QueryDesignerConfig;

private:
    QString ConfigFile(const QString& Name) const;
    std::array<TObjectConfig*, 6> Blocks();
    void KeepBackups() const;
    void ReadValues();
    void WriteValues();
    void FirstRunActions();
    // Notes a settings file that exists but could not be read (it is kept, not written at exit) and
    // returns the message that says so.
    QString KeepUnread(const QString& FileName, const QString& Reason);
    bool Unread(const QString& FileName) const { return FUnread.contains(FileName); }

    QString FConfigDir;
    QString FVersion = CurrentVersion;
    bool FFirstRun = false;
    QStringList FRecentFiles;
    TNTMIni FIni;        // the document last read; written back with our keys updated
    QStringList FUnread; // settings files that exist but could not be read
    QStringList FReadProblems;
    TXMLDocument FDefaultModel{QStringLiteral("DEFAULTS")};
};

// Compares dotted version numbers ("6.1.0" > "6.0.0"; missing parts count as 0). Returns -1, 0 or 1,
// or nothing when either text is not a dotted number.
std::optional<int> CompareVersions(QStringView A, QStringView B);
