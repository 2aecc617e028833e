#include "Platform/FileOpenPicker.h"

#include <QCoro/QCoroSignal>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>

namespace Platform {

namespace {

FileOpenPicker::Double& testDouble()
{
    static FileOpenPicker::Double d;
    return d;
}

FileOpenPicker::MultipleDouble& multipleDouble()
{
    static FileOpenPicker::MultipleDouble d;
    return d;
}

// Turns the dialog's accepted/rejected signals into one signal that can be awaited.
class DialogWaiter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void Finished(bool accepted);
public slots:
    void onAccepted() { emit Finished(true); }
    void onRejected() { emit Finished(false); }
};

} // namespace

void FileOpenPicker::SetDoubleForTesting(Double handler) { testDouble() = std::move(handler); }

void FileOpenPicker::SetMultipleDoubleForTesting(MultipleDouble handler) { multipleDouble() = std::move(handler); }

QString FileOpenPicker::StartFolder(PickerLocationId location)
{
    QStandardPaths::StandardLocation loc = QStandardPaths::DocumentsLocation;
    switch (location) {
    case PickerLocationId::DocumentsLibrary: loc = QStandardPaths::DocumentsLocation; break;
    case PickerLocationId::MusicLibrary: loc = QStandardPaths::MusicLocation; break;
    case PickerLocationId::PicturesLibrary: loc = QStandardPaths::PicturesLocation; break;
    case PickerLocationId::VideosLibrary: loc = QStandardPaths::MoviesLocation; break;
    case PickerLocationId::Downloads: loc = QStandardPaths::DownloadLocation; break;
    case PickerLocationId::Desktop: loc = QStandardPaths::DesktopLocation; break;
    }
    return QStandardPaths::writableLocation(loc);
}

QStringList FileOpenPicker::NameFilters() const
{
    if (FileTypeFilter.isEmpty()) return {QStringLiteral("All files (*)")};
    QStringList patterns;
    for (const QString& t : FileTypeFilter) {
        QString ext = t.startsWith(QLatin1Char('.')) ? t.mid(1) : t;
        patterns << QStringLiteral("*.") + ext;
    }
    return {QStringLiteral("Files (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')};
}

bool FileOpenPicker::Accepts(const QString& path) const
{
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    if (FileTypeFilter.isEmpty()) return true;
    const QString suffix = QStringLiteral(".") + info.suffix();
    for (const QString& t : FileTypeFilter) {
        const QString want = t.startsWith(QLatin1Char('.')) ? t : QStringLiteral(".") + t;
        if (suffix.compare(want, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QCoro::Task<QString> FileOpenPicker::PickSingleFileAsync()
{
    if (testDouble()) {
        const QString path = testDouble()(*this);
        co_return Accepts(path) ? QFileInfo(path).absoluteFilePath() : QString();
    }
    const QList<QUrl> chosen = co_await showDialog(false);
    const QString path = chosen.isEmpty() ? QString() : chosen.first().toLocalFile();
    co_return Accepts(path) ? QFileInfo(path).absoluteFilePath() : QString();
}

QCoro::Task<QStringList> FileOpenPicker::PickMultipleFilesAsync()
{
    QStringList paths;
    if (multipleDouble()) {
        paths = multipleDouble()(*this);
    } else {
        for (const QUrl& url : co_await showDialog(true)) paths << url.toLocalFile();
    }
    QStringList out;
    for (const QString& path : paths)
        if (Accepts(path)) out << QFileInfo(path).absoluteFilePath();
    co_return out;
}

QCoro::Task<QList<QUrl>> FileOpenPicker::showDialog(bool multiple)
{
    QQmlEngine* engine = m_owner ? qmlEngine(m_owner) : nullptr;
    if (!engine) co_return QList<QUrl>();

    QQmlComponent component(engine);
    component.setData(multiple ? QByteArrayLiteral("import QtQuick\nimport QtQuick.Dialogs\n"
                                                   "FileDialog { fileMode: FileDialog.OpenFiles }\n")
                               : QByteArrayLiteral("import QtQuick\nimport QtQuick.Dialogs\n"
                                                   "FileDialog { fileMode: FileDialog.OpenFile }\n"),
                      QUrl());
    QObject* dialog = component.create();
    if (!dialog) co_return QList<QUrl>();
    QPointer<QObject> guard(dialog);
    if (auto* item = qobject_cast<QQuickItem*>(m_owner.data()); item && item->window())
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(item->window()));
    dialog->setProperty("nameFilters", NameFilters());
    const QString folder = StartFolder(SuggestedStartLocation);
    if (QFileInfo(folder).isDir()) dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));

    DialogWaiter waiter;
    QObject::connect(dialog, SIGNAL(accepted()), &waiter, SLOT(onAccepted()));
    QObject::connect(dialog, SIGNAL(rejected()), &waiter, SLOT(onRejected()));
    QMetaObject::invokeMethod(dialog, "open");
    const auto accepted = co_await qCoro(&waiter, &DialogWaiter::Finished);
    QList<QUrl> chosen;
    if (guard && accepted) chosen = guard->property("selectedFiles").value<QList<QUrl>>();
    if (guard) guard->deleteLater();
    co_return chosen;
}

ScopedFileOpenPickerDouble::ScopedFileOpenPickerDouble(QString answer) : m_answer(std::move(answer))
{
    FileOpenPicker::SetDoubleForTesting([this](const FileOpenPicker& p) {
        record(p);
        return m_answer;
    });
    FileOpenPicker::SetMultipleDoubleForTesting([this](const FileOpenPicker& p) {
        record(p);
        if (m_hasAnswers) return m_answers;
        return m_answer.isEmpty() ? QStringList() : QStringList{m_answer};
    });
}

void ScopedFileOpenPickerDouble::record(const FileOpenPicker& p)
{
    ++m_calls;
    m_location = p.SuggestedStartLocation;
    m_viewMode = p.ViewMode;
    m_types = p.FileTypeFilter;
}

ScopedFileOpenPickerDouble::~ScopedFileOpenPickerDouble()
{
    FileOpenPicker::SetDoubleForTesting({});
    FileOpenPicker::SetMultipleDoubleForTesting({});
}

} // namespace Platform

#include "FileOpenPicker.moc"
