// The help that ships with the program: the user manual (static pages in the data folder's help/,
// with pictures of the real windows) and the page of keyboard shortcuts, written from the main
// window's own menus so that it never drifts from them. Both are made at build time by
// entiva-help-pages and installed beside the other data.
#pragma once

#include <QString>

class QMainWindow;
class TfrmMain;

// The folder holding index.html and shortcuts.html: the installed data's help/, else the build's.
QString HelpFolder();

// Every command of Main's menus, menu by menu, with its keys, as an HTML page.
QString ShortcutPageHtml(const QMainWindow& Main);

// Pictures of the windows the manual shows, as PNG files in Folder, made on Main with the model
// Example open. Returns the problems met (a window that did not show, a picture not written).
QStringList MakeManualPictures(TfrmMain& Main, const QString& Example, const QString& Folder);
