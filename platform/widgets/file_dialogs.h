#pragma once
// The common open and save dialogs. A filter is written as the program's
// dialogs take it, "description|pattern|description|pattern..." (patterns
// separated by ';'); the empty filter lists every file. Tests script the answers.

#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

namespace platform {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path, or the empty string when the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& filter) = 0;
};

class QtFileDialogs final : public FileDialogs {
public:
    QString openFileName(QWidget* parent, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& filter) override;
};

// The filter in Qt's "description (patterns);;..." form.
QString qtFileFilter(const QString& filter);

enum class FileDialogKind { Open, Save };

// The dialog QtFileDialogs shows, made but not yet shown: Qt's own dialog in
// its detail view, whatever the desktop, so that it is Chinese throughout,
// sizes, types and dates included; wide enough for every column to show its
// contents whole, the columns refitted whenever a folder has been read.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const QString& filter, FileDialogKind kind);

// Opens Qt's own dialog wide enough for every detail column to show its
// contents whole, and refits the columns whenever a folder has been read; a
// desktop's own dialog is left as it is.
void keepDetailColumnsWhole(QFileDialog& dialog);

} // namespace platform
