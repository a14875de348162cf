#include "platform/widgets/file_dialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QStringList>
#include <QTreeView>

namespace platform {
namespace {

// The detail view's columns.
enum Column { Name = 0, Size = 1, Type = 2, Modified = 3 };

// The size the dialog opens at: room for a long name beside the size, type
// and date columns at the 9-point font.
constexpr QSize kDialogSize{860, 500};

// Qt words sizes and dates in the system's language (QLocale::system()) and
// calls a folder "Folder" whatever its translations: the dialog's detail
// columns, in Chinese. Sorting still goes to the file model, by the values.
class ChineseDetails final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || index.column() == Column::Name)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        switch (index.column()) {
        case Column::Size:
            return files->isDir(source) ? QString() : chinese.formattedDataSize(files->size(source));
        case Column::Type:
            // Other types are the shared MIME database's comments, in the
            // language of the program's locale (see chinese_ui).
            return files->isDir(source) ? QStringLiteral("文件夹") : files->type(source);
        case Column::Modified:
            return chinese.toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Space between one column's text and the next's.
constexpr int kColumnGap = 12;

void fitDetailColumns(QTreeView* view)
{
    for (const int column : {Column::Size, Column::Type, Column::Modified}) {
        view->resizeColumnToContents(column);
        view->header()->resizeSection(column, view->header()->sectionSize(column) + kColumnGap);
    }
}

} // namespace

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "(*.TXT)|*.txt" already shows its patterns: Qt reads them from the
        // brackets and matches file names without regard to case.
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        if (description.endsWith(shown, Qt::CaseInsensitive))
            entries << description;
        else
            entries << QStringLiteral("%1 %2").arg(description, shown);
    }
    return entries.join(QStringLiteral(";;"));
}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const QString& filter, FileDialogKind kind)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), QString(), qtFileFilter(filter));
    // A desktop's own dialog speaks the desktop's language.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(kind == FileDialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setFileMode(kind == FileDialogKind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setProxyModel(new ChineseDetails(dialog.get()));

    keepDetailColumnsWhole(*dialog);
    return dialog;
}

void keepDetailColumnsWhole(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (view != nullptr && files != nullptr) {
        // The name takes what the other columns leave; they fit what they hold.
        view->header()->setSectionResizeMode(Column::Name, QHeaderView::Stretch);
        view->header()->setStretchLastSection(false);
        QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] { fitDetailColumns(view); });
        fitDetailColumns(view);
    }
    QSize size = kDialogSize;
    const QWidget* parent = dialog.parentWidget();
    if (const QScreen* screen = parent != nullptr ? parent->screen() : dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size());
    dialog.resize(size);
}

QString QtFileDialogs::openFileName(QWidget* parent, const QString& filter)
{
    const auto dialog = makeFileDialog(parent, filter, FileDialogKind::Open);
    return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
}

QString QtFileDialogs::saveFileName(QWidget* parent, const QString& filter)
{
    const auto dialog = makeFileDialog(parent, filter, FileDialogKind::Save);
    return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
}

} // namespace platform
