/*
 * Loads and saves the user's settings. Simple values go through three tables that pair an INI
 * section and key with a TConfigValues member; the settings blocks read and write themselves.
 * ReadIni reads Config.ini, compares its stored version with CurrentVersion, and on a first run or
 * an older version backs up the files, clears the settings and runs the first-run actions; it then
 * loads the default model XML. A file that fails to read is recorded through KeepUnread, and
 * WriteIni, WriteSearchHistory and WriteDefaultModelXML each check Unread before writing, so a
 * damaged file is left as it is.
 */
#include "UnitConfig.h"

#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <algorithm>
#include <vector>

// ---------------------------------------------------------------------------------------------------
// Settings blocks

std::span<const TGenerateDatabaseConfig::TOption> TGenerateDatabaseConfig::Options() {
    using C = TGenerateDatabaseConfig;
    // The array is static constexpr and lives as long as the program, so the returned span never
    // dangles; the key texts are in lower case.
    static constexpr TOption options[] = {
        {u"domains", &C::Domains},
        {u"indexes", &C::Indexes},
        {u"triggers", &C::Triggers},
        {u"foreignkeys", &C::ForeignKeys},
        {u"modelscript", &C::ModelScript},
        {u"dropscript", &C::DropScript},
        {u"nativedomains", &C::NativeDomains},
        {u"comments", &C::Comments},
        {u"quotenames", &C::QuoteNames},
        {u"includeheaders", &C::IncludeHeaders},
        {u"nullkeyword", &C::NullKeyword},
        {u"tablefkconstraints", &C::TableFKConstraints},
    };
    return options;
}

std::span<const TCompareConfig::TOption> TCompareConfig::Options() {
    using C = TCompareConfig;
    // "appendscriptterm" also appears in the reverse-engineering table; each block has its own
    // member, and the key sits in that block's own section.
    static constexpr TOption options[] = {
        {u"tables", &C::Tables},
        {u"views", &C::Views},
        {u"routines", &C::Routines},
        {u"sequences", &C::Sequences},
        {u"generators", &C::Generators},
        {u"indexes", &C::Indexes},
        {u"checkconst", &C::CheckConst},
        {u"triggers", &C::Triggers},
        {u"foreignkeys", &C::ForeignKeys},
        {u"viewsyntax", &C::ViewSyntax},
        {u"routinesyntax", &C::RoutineSyntax},
        {u"appendscriptterm", &C::AppendScriptTerm},
    };
    return options;
}

std::span<const TReverseEngineeringConfig::TOption> TReverseEngineeringConfig::Options() {
    using C = TReverseEngineeringConfig;
    static constexpr TOption options[] = {
        {u"tableindexes", &C::TableIndexes},
        {u"tablecheckconstraints", &C::TableCheckConstraints},
        {u"tabletriggers", &C::TableTriggers},
        {u"adotypedescription", &C::AdoTypeDescription},
        {u"extractforeignkeys", &C::ExtractForeignKeys},
        {u"appendscriptterm", &C::AppendScriptTerm},
        {u"extractviewcolumns", &C::ExtractViewColumns},
    };
    return options;
}

std::span<const TQueryDesignerConfig::TOption> TQueryDesignerConfig::Options() {
    using C = TQueryDesignerConfig;
    static constexpr TOption options[] = {
        {u"identquote", &C::IdentQuote},
        {u"linktables", &C::LinkTables},
        {u"sqlpreview", &C::SqlPreview},
        {u"vertsqlcolumns", &C::VertSqlColumns},
    };
    return options;
}

// The default comes from a freshly constructed block, so a missing key falls back to the member's
// initialiser, not to the value the block holds now.
void TImagePreviewConfig::ReadIni(const TNTMIni& Ini) {
    ImageType = Ini.ReadInteger(Section(), u"imagetype", TImagePreviewConfig().ImageType);
}

void TImagePreviewConfig::WriteIni(TNTMIni& Ini) const {
    Ini.WriteInteger(Section(), QStringLiteral("imagetype"), ImageType);
}

// ---------------------------------------------------------------------------------------------------
// Version text

std::optional<int> CompareVersions(QStringView A, QStringView B) {
    // A version is accepted only if every dot-separated part is non-empty and all digits; the C
    // locale's toInt also fails on overflow. For example, "6..1", "6.a" and "" all give nullopt.
    const auto parse = [](QStringView text) -> std::optional<std::vector<int>> {
        std::vector<int> parts;
        for (QStringView part : text.split(u'.')) {
            bool ok =
                !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
            const int n = ok ? QLocale::c().toInt(part, &ok) : 0;
            if (!ok) return std::nullopt;
            parts.push_back(n);
        }
        return parts;
    };
    std::optional<std::vector<int>> a = parse(A), b = parse(B);
    if (!a || !b) return std::nullopt;
    // The shorter list is padded with zeros, so "6.1" equals "6.1.0". The vectors then compare
    // part by part as numbers, so "6.10" against "6.9" compares [6,10] with [6,9] and gives 1.
    const size_t n = std::max(a->size(), b->size());
    a->resize(n, 0);
    b->resize(n, 0);
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------------
// TConfig: key tables

namespace {

const QString SETUP = QStringLiteral("SETUP");
const QString EDITOR = QStringLiteral("EDITOR");
const QString FOLDERS = QStringLiteral("FOLDERS");
const QString VALIDATION = QStringLiteral("VALIDATION");
const QString RECENT = QStringLiteral("RECENT");
const QString DESKTOP = QStringLiteral("DESKTOP");
// The prefix that ReadStrings and WriteStrings put before each entry of the recent and desktop
// path lists.
const QString LIST_PREFIX = QStringLiteral("N");
const QString DEFAULT_SCHEMA_FOLDER = QStringLiteral("{COMMON_DATA}/schema");

// One row per setting, shared by ReadValues and WriteValues, so a key is read and written under
// the same section and name. Adding a setting takes one row here.
template <class T> struct TKey {
    const char16_t* Section;
    const char16_t* Key;
    T TConfigValues::*Member;
};

using V = TConfigValues;

// The key text is what the file stores, and it can differ from the member's name, as with
// "routelinesaroundboxes".
constexpr TKey<bool> BoolKeys[] = {
    {u"EDITOR", u"confirmdelete", &V::ConfirmDelete},
    {u"EDITOR", u"escapecancel", &V::EscapeCancel},
    {u"EDITOR", u"reloaddesktop", &V::ReloadDesktop},
    {u"EDITOR", u"saveformsettings", &V::SaveFormSettings},
    {u"EDITOR", u"fkhighlight", &V::FKHighlight},
    {u"EDITOR", u"autolayoutonpagecompletion", &V::AutoLayoutOnPageCompletion},
    {u"EDITOR", u"routelinesaroundboxes", &V::RouteAroundBoxes},
    {u"EDITOR", u"pagepreview", &V::PagePreview},
    {u"EDITOR", u"displaygrid", &V::DisplayGrid},
    {u"EDITOR", u"snaptogrid", &V::SnapToGrid},
    {u"EDITOR", u"shiftmousescroll", &V::ShiftMouseScroll},
    {u"EDITOR", u"printpageborder", &V::PrintPageBorder},
    {u"EDITOR", u"printpagenumbers", &V::PrintPageNumbers},
    {u"EDITOR", u"printbackgroundcolor", &V::PrintBackgroundColor},
    {u"EDITOR", u"syntaxhighlighter", &V::SyntaxHighlighter},
    {u"EDITOR", u"minimizetotray", &V::MinimizeToTray},
    {u"EDITOR", u"selectgroupboxobjects", &V::SelectGroupboxObjects},
    {u"EDITOR", u"selectlisthorizontal", &V::SelectListHorizontal},
    {u"EDITOR", u"selectlistdefaultshortlist", &V::SelectListDefaultShortList},
    {u"OBJECTBROWSER", u"images", &V::ObjectBrowserImages},
    {u"OBJECTBROWSER", u"autoexpand", &V::ObjectBrowserAutoExpand},
    {u"VALIDATION", u"showhints", &V::ShowHints},
    {u"VALIDATION", u"showwarnings", &V::ShowWarnings},
};

constexpr TKey<int> IntKeys[] = {
    {u"EDITOR", u"autolayout", &V::AutoLayout},
    {u"EDITOR", u"autolayoutoffset", &V::AutoLayoutOffset},
    {u"EDITOR", u"undosteps", &V::UndoSteps},
    {u"EDITOR", u"gridsizex", &V::GridSizeX},
    {u"EDITOR", u"gridsizey", &V::GridSizeY},
    {u"EDITOR", u"dockpanelpos", &V::DockPanelPos},
    {u"EDITOR", u"dockpanelwidth", &V::DockPanelWidth},
    {u"EDITOR", u"mousewheel", &V::MouseWheel},
    {u"EDITOR", u"objecthintthreshold", &V::ObjectHintThreshold},
    {u"EDITOR", u"printscalemax", &V::PrintScaleMax},
};

constexpr TKey<QString> StringKeys[] = {
    {u"EDITOR", u"exportoptions", &V::ExportOptions},
    {u"EDITOR", u"toolbars", &V::ToolBars},
    {u"EDITOR", u"accessprovider_mdb", &V::AccessProviderMDB},
    {u"EDITOR", u"accessprovider_accdb", &V::AccessProviderACCDB},
    {u"FOLDERS", u"resources", &V::SchemaFolder},
    {u"FOLDERS", u"models", &V::ModelFolder},
    {u"FOLDERS", u"script", &V::ScriptFolder},
    {u"FOLDERS", u"templates", &V::TemplateFolder},
    {u"FOLDERS", u"usertypes", &V::UserTypeFolder},
    {u"FOLDERS", u"reports", &V::DefaultReportOutputFolder},
    {u"FOLDERS", u"reporttemplates", &V::DefaultReportTemplateFolder},
    {u"IMPORT_EXPORT", u"csv_filename", &V::CsvFileName},
};

// ReadValues raises a smaller stored PrintScaleMax to this value.
constexpr int MinPrintScaleMax = 5;

// Files reset at a first run; each is kept as NAME.bak rather than deleted.
const char* const ResetFiles[] = {"Model.xml", "Forms.wfx", "Search.his", "Styles.xml"};

// Shipped example models, added to the recent list at a first run; the last one ends up first.
const char* const ExampleModels[] = {"GradingExample.ntm", "AdventureWorks.ntm", "Example2.ntm",
                                     "Example1.ntm"};

// Items are split with SplitDelimited, then trimmed, and empty ones are dropped: "a, ,b" gives
// ["a","b"].
QStringList FromCommaText(const QString& text) {
    QStringList items;
    for (const QString& item : SplitDelimited(text, u','))
        if (const QString t = item.trimmed(); !t.isEmpty()) items << t;
    return items;
}

// Absolute and cleaned, so that "./m/x.ntm" and "m/../m/x.ntm" become one entry in the recent
// list.
QString NormalPath(const QString& fileName) {
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

// The path lists hold one path per line of the file. A path with a line break or another control
// character would break the file, and blanks at either end would be lost on reading, so such a path
// is stored as a file URL (percent-encoded); a plain absolute path never starts with "file:", so both
// forms read back.
bool NeedsUrlForm(const QString& path) {
    // For example, " /tmp/x" starts with a blank and a path holding a tab has a control character;
    // both are stored as file URLs.
    return path != path.trimmed() || std::any_of(path.begin(), path.end(), [](QChar c) {
               return c.unicode() < 0x20 || c.unicode() == 0x7F;
           });
}

QStringList ReadPaths(const TNTMIni& ini, const QString& section) {
    QStringList paths;
    for (const QString& value : ini.ReadStrings(section, LIST_PREFIX))
        paths << (value.startsWith(QLatin1String("file:")) ? QUrl(value).toLocalFile() : value);
    return paths;
}

void WritePaths(TNTMIni& ini, const QString& section, const QStringList& paths) {
    QStringList values;
    for (const QString& path : paths)
        values << (NeedsUrlForm(path) ? QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded()) : path);
    ini.WriteStrings(section, LIST_PREFIX, values);
}

// The target is removed first because QFile::copy and QFile::rename both fail when the destination
// exists. A failure throws, so the reset stops before any setting is cleared.
void ReplaceFile(const QString& from, const QString& to, bool copy) {
    QFile::remove(to);
    if (!(copy ? QFile::copy(from, to) : QFile::rename(from, to)))
        throw EntivaError(
            QStringLiteral("Cannot keep a backup of \"%1\" as \"%2\"; the settings were not reset.")
                .arg(from, to));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TConfig

TConfig::TConfig(const QString& ConfigDir) : FConfigDir(QDir::cleanPath(ConfigDir)) {}

QString TConfig::ConfigFile(const QString& Name) const {
    return FConfigDir + u'/' + Name;
}

QString TConfig::GetFileName() const {
    return ConfigFile(QStringLiteral("Config.ini"));
}

QString TConfig::GetUserConfigPath() const {
    return FConfigDir;
}

QString TConfig::GetModelPath() const {
    return ExpandPathPlaceholders(ModelFolder);
}

QString TConfig::GetScriptPath() const {
    return ExpandPathPlaceholders(ScriptFolder);
}

QString TConfig::GetSchemaPath() const {
    return ExpandPathPlaceholders(SchemaFolder);
}

QString TConfig::GetScriptTemplatePath() const {
    return ExpandPathPlaceholders(TemplateFolder);
}

// Trims the value, turns backslashes into slashes and drops trailing slashes, then compares
// without regard to case: "{common_data}\schema\" counts as the default.
bool TConfig::IsDefaultSchemaPath() const {
    QString folder = SchemaFolder.trimmed();
    folder.replace(u'\\', u'/');
    while (folder.endsWith(u'/'))
        folder.chop(1);
    return SameText(folder, DEFAULT_SCHEMA_FOLDER);
}

// Both ReadIni and WriteIni walk the blocks in this order.
std::array<TObjectConfig*, 6> TConfig::Blocks() {
    return {&GenerateDatabaseConfig, &CompareConfig,         &ReverseEngineeringConfig,
            &ImagePreviewConfig,     &AddModelObjectsConfig, &QueryDesignerConfig};
}

// Only an older or unreadable version resets. A newer version is read as it is: its keys mean what
// they mean here, keys this version does not know stay in the document and are written back, and
// the version key is never lowered (a newer program seeing "6.0.0" would reset its own settings).
void TConfig::ReadIni() {
    // If the folder cannot be made, the call throws before any setting is read or reset.
    if (!QDir().mkpath(FConfigDir))
        throw EntivaError(QStringLiteral("Cannot create the configuration folder \"%1\".").arg(FConfigDir));
    FUnread.clear();
    FReadProblems.clear();
    TNTMIni ini;
    QString version;
    bool reset = false;
    try {
        ini = TNTMIni(GetFileName());
        ini.SetFileName(GetFileName());
        version = ini.ReadString(SETUP, u"version", QString());
        // A reset happens when the version differs and is not newer. An unparsable or missing
        // version gives nullopt, which value_or turns into -1, so it resets. A stored "5.2" below
        // the current version gives -1 and resets; a higher one gives 1 and is read as it is.
        reset = version != CurrentVersion && CompareVersions(version, CurrentVersion).value_or(-1) <= 0;
        if (reset) {
            // The backups come before Clear. If a backup throws, the settings are not cleared, and
            // the catch treats the file as unread.
            KeepBackups();
            ini.Clear();
        }
    } catch (const EntivaError& e) {
        // The defaults serve this run; the file stays as it is for its owner to mend.
        const QString message = KeepUnread(GetFileName(), e.message());
        // An empty INI makes ReadValues return every default. The blocks are not read here and
        // keep their present values.
        FIni = TNTMIni();
        ReadValues();
        ReadDefaultModelXML();
        throw EntivaError(message);
    }
    // On a reset the current version is stored; otherwise the stored version is kept, so a newer
    // one is never lowered when written back.
    FFirstRun = reset;
    FVersion = FFirstRun ? CurrentVersion : version;
    TopLeft = ini.ReadInteger(VALIDATION, u"showval", 0);
    // FIni is replaced only after the whole read succeeded.
    FIni = std::move(ini);
    ReadValues();
    for (TObjectConfig* block : Blocks())
        block->ReadIni(FIni);
    ReadDefaultModelXML();
    // Runs after ReadValues, because the folder paths it creates come from the values just read.
    if (FFirstRun) FirstRunActions();
}

// Config.ini is copied, so the file is still there to be written over later. The other files are
// renamed away, so their defaults apply from now on.
void TConfig::KeepBackups() const {
    if (QFileInfo::exists(GetFileName()))
        ReplaceFile(GetFileName(), GetFileName() + QStringLiteral(".bak"), true);
    for (const char* name : ResetFiles) {
        const QString file = ConfigFile(QLatin1String(name));
        if (QFileInfo::exists(file)) ReplaceFile(file, file + QStringLiteral(".bak"), false);
    }
}

// Every missing key falls back to the initialiser of a fresh TConfigValues, not to the value held
// before the read.
void TConfig::ReadValues() {
    const TConfigValues defaults;
    for (const TKey<bool>& k : BoolKeys)
        this->*k.Member = FIni.ReadBool(k.Section, k.Key, defaults.*k.Member);
    for (const TKey<int>& k : IntKeys)
        this->*k.Member = FIni.ReadInteger(k.Section, k.Key, defaults.*k.Member);
    for (const TKey<QString>& k : StringKeys)
        this->*k.Member = FIni.ReadString(k.Section, k.Key, defaults.*k.Member);
    PrintScaleMax = std::max(PrintScaleMax, MinPrintScaleMax);
    ValidateMessages = FromCommaText(FIni.ReadString(VALIDATION, u"hidemsg", QString()));

    FRecentFiles.clear();
    // A stored path is kept only if it is an existing file, not already listed and within
    // MaxRecentFiles; stored paths are compared as written, not normalised.
    for (const QString& file : ReadPaths(FIni, RECENT))
        if (QFileInfo(file).isFile() && !FRecentFiles.contains(file) && FRecentFiles.size() < MaxRecentFiles)
            FRecentFiles << file;
    DesktopFiles = ReadPaths(FIni, DESKTOP);
}

void TConfig::FirstRunActions() {
    const QString examples = CommonDataDir() + QStringLiteral("/examples/");
    // AddRecent prepends, so the last name in ExampleModels ends up first; an example that cannot
    // be found is skipped by AddRecent.
    for (const char* name : ExampleModels)
        AddRecent(FindFileIgnoringCase(examples + QLatin1String(name)));
    // Without these folders the open, save and script dialogs would start somewhere arbitrary; a
    // folder that cannot be created is not worth stopping the start for.
    for (const QString& folder : {GetModelPath(), GetScriptPath(), ExpandPathPlaceholders(UserTypeFolder)})
        QDir().mkpath(folder);
}

void TConfig::WriteIni() {
    QDir().mkpath(FConfigDir);
    // An unreadable Config.ini is neither rewritten nor overwritten, but the default model below
    // is still saved, subject to its own check.
    if (!Unread(GetFileName())) {
        FIni.SetFileName(GetFileName());
        WriteValues();
        for (TObjectConfig* block : Blocks())
            block->WriteIni(FIni);
        FIni.UpdateFile();
    }
    WriteDefaultModelXML();
}

QString TConfig::KeepUnread(const QString& FileName, const QString& Reason) {
    // Each file is listed once, however often it fails; the returned message is for the caller to
    // show.
    if (!FUnread.contains(FileName)) FUnread << FileName;
    return QStringLiteral(
               "The settings file \"%1\" could not be read: %2\nIt is kept as it is and not written.")
        .arg(FileName, Reason);
}

void TConfig::WriteValues() {
    // The version is written first, then the same tables ReadValues used.
    FIni.WriteString(SETUP, QStringLiteral("version"), FVersion);
    for (const TKey<bool>& k : BoolKeys)
        FIni.WriteBool(QString::fromUtf16(k.Section), QString::fromUtf16(k.Key), this->*k.Member);
    for (const TKey<int>& k : IntKeys)
        FIni.WriteInteger(QString::fromUtf16(k.Section), QString::fromUtf16(k.Key), this->*k.Member);
    for (const TKey<QString>& k : StringKeys)
        FIni.WriteString(QString::fromUtf16(k.Section), QString::fromUtf16(k.Key), this->*k.Member);
    FIni.WriteInteger(VALIDATION, QStringLiteral("showval"), TopLeft);
    FIni.WriteString(VALIDATION, QStringLiteral("hidemsg"), JoinDelimited(ValidateMessages, u','));
    WritePaths(FIni, RECENT, FRecentFiles);
    WritePaths(FIni, DESKTOP, DesktopFiles);
}

// ---------------------------------------------------------------------------------------------------
// Recent files, hidden messages

QString TConfig::GetRecent(int Index) const {
    // An index out of range gives an empty string instead of failing.
    return Index >= 0 && Index < FRecentFiles.size() ? FRecentFiles[Index] : QString();
}

void TConfig::AddRecent(const QString& FileName) {
    // Ignores an empty name or a path that is not an existing file. A path already listed stays
    // where it is rather than moving to the front, and the oldest entries are dropped past
    // MaxRecentFiles.
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile()) return;
    const QString path = NormalPath(FileName);
    if (FRecentFiles.contains(path)) return;
    FRecentFiles.prepend(path);
    while (FRecentFiles.size() > MaxRecentFiles)
        FRecentFiles.removeLast();
}

void TConfig::RemoveRecent(const QString& FileName) {
    // Normalised the same way as in AddRecent, so it matches entries added there; an entry read
    // from the file in another form does not match.
    if (!FileName.isEmpty()) FRecentFiles.removeAll(NormalPath(FileName));
}

void TConfig::DeleteRecent(int Index) {
    if (Index >= 0 && Index < FRecentFiles.size()) FRecentFiles.removeAt(Index);
}

bool TConfig::ShowMessage(const QString& Id) const {
    // The id is trimmed and compared without regard to case against the hidden list.
    return !ValidateMessages.contains(Id.trimmed(), Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------------------------------
// Search history, default model

void TConfig::ReadSearchHistory() {
    // Cleared first, so a missing or unreadable file leaves the history empty.
    SearchHistory.clear();
    const QString file = ConfigFile(QStringLiteral("Search.his"));
    if (!QFileInfo::exists(file)) return;
    try {
        for (const QString& line : ReadTextLines(file))
            if (!line.isEmpty()) SearchHistory << line;
    } catch (const EntivaError& e) {
        // The history is a convenience: this run starts it afresh, and the file stays.
        FReadProblems << KeepUnread(file, e.message());
    }
}

void TConfig::WriteSearchHistory() const {
    if (Unread(ConfigFile(QStringLiteral("Search.his")))) return;
    QString text;
    for (const QString& line : SearchHistory)
        text += line + u'\n';
    try {
        WriteTextFile(ConfigFile(QStringLiteral("Search.his")), text);
    } catch (const EntivaError&) {
        // Written at exit only; losing the history is not worth an error at that point.
    }
}

void TConfig::ReadDefaultModelXML() {
    const QString rootName = QStringLiteral("DEFAULTS");
    TXMLDocument doc(rootName);
    const QString file = ConfigFile(QStringLiteral("Model.xml"));
    // Any earlier failure for this file is forgotten first, so a file that now reads again is
    // written back later.
    FUnread.removeAll(file);
    try {
        if (QFileInfo::exists(file)) doc.LoadFromFile(file);
        // An existing file must have a root named DEFAULTS, in any case; a missing file keeps the
        // empty document built above, which passes this check.
        if (!SameText(doc.Root()->Name(), rootName))
            throw EntivaError(
                QStringLiteral("its root element is \"%1\", not \"%2\"").arg(doc.Root()->Name(), rootName));
    } catch (const EntivaError& e) {
        // An unreadable default model costs this run the user's model defaults, never the file.
        FReadProblems << KeepUnread(file, e.message());
        // On failure the model falls back to an empty document with the right root.
        doc = TXMLDocument(rootName);
    }
    FDefaultModel = std::move(doc);
}

void TConfig::WriteDefaultModelXML() {
    const QString file = ConfigFile(QStringLiteral("Model.xml"));
    // Skipped for a file recorded as unread, so the user's file is never overwritten with the
    // fallback.
    if (!Unread(file)) FDefaultModel.SaveToFile(file);
}
