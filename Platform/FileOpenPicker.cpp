/*
 * Runs a coroutine-based file dialog for opening one file, opening several, or choosing a save
 * name. Each pick first asks a process-wide test function; only when that is empty does it pack
 * its settings into a request, start the shared dialog coroutine and suspend until the user
 * accepts or rejects. The paths that come back are then checked again in C++, so answers of the
 * dialog and of a test function pass through the same rules. Pickers read and write their own
 * members after the wait, so a picker has to outlive the task it returned.
 */
#include "Platform/FileOpenPicker.h"
#include "Platform/Log.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>

namespace Platform {

namespace {

// Function-local static shared by every open picker of the process. It starts out empty, and an
// empty function means the real dialog is used.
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

FileSavePicker::Double& saveDouble()
{
    static FileSavePicker::Double d;
    return d;
}

// "mp3" -> "[mM][pP]3": the dialog matches a type whatever its case.
QString anyCase(const QString& ext)
{
    QString out;
    for (const QChar c : ext) {
        // Characters without case, such as digits, have equal lower and upper forms and are copied
        // bare, so "7z" gives "7[zZ]".
        if (c.toLower() != c.toUpper()) out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else out += c;
    }
    return out;
}

QString patterns(const QStringList& types)
{
    QStringList out;
    // Types are taken with or without their leading dot: ".mp3" and "mp3" both give "*.[mM][pP]3".
    for (const QString& t : types) out << QStringLiteral("*.") + anyCase(t.startsWith(QLatin1Char('.')) ? t.mid(1) : t);
    return out.join(QLatin1Char(' '));
}

bool hasType(const QString& path, const QStringList& types)
{
    // suffix() is the text after the last dot only, so "a.tar.gz" is compared as ".gz". An empty
    // type list matches nothing here; callers that read empty as "every file" test for that first.
    const QString suffix = QStringLiteral(".") + QFileInfo(path).suffix();
    for (const QString& t : types) {
        const QString want = t.startsWith(QLatin1Char('.')) ? t : QStringLiteral(".") + t;
        if (suffix.compare(want, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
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
    // The result may be empty or name a folder that does not exist, which is why runDialog tests
    // it with isDir() before using it.
    return QStandardPaths::writableLocation(loc);
}

QStringList FileOpenPicker::NameFilters() const
{
    if (FileTypeFilter.isEmpty()) return {QStringLiteral("All files (*)")};
    return {QStringLiteral("Files (") + patterns(FileTypeFilter) + QLatin1Char(')')};
}

bool FileOpenPicker::Accepts(const QString& path) const
{
    // Catches a cancelled pick, which arrives here as the empty text.
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // Directories and missing paths fail here, even when no type filter is set.
    if (!info.isFile()) return false;
    return FileTypeFilter.isEmpty() || hasType(path, FileTypeFilter);
}

namespace {

// Passed to runDialog by value, so the coroutine frame keeps its own copy for as long as the
// dialog is open.
struct DialogRequest {
    QObject* owner = nullptr;
    QByteArray fileMode;   // "OpenFile", "OpenFiles", "SaveFile"
    QStringList nameFilters;
    QString folder;
    QString suggestedName;
};

// Where Qt Quick keeps the dialog it draws itself when the desktop offers none of its own.
constexpr auto kQuickFileDialog = "qrc:/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/FileDialog.qml";

// Why the drawn dialog cannot be built here (a QML module it imports is missing), or the empty
// text. A FileDialog without its implementation crashes when opened, so it is never opened.
QString quickDialogError(QQmlEngine* engine)
{
    const QUrl url(QString::fromLatin1(kQuickFileDialog));
    // When Qt's resources hold no such file there is nothing to test, and the empty answer lets
    // the caller go on to open the dialog.
    if (!QFile::exists(QLatin1Char(':') + url.path())) return QString();
    QQmlComponent impl(engine, url);
    return impl.isError() ? impl.errorString().trimmed() : QString();
}

struct DialogResult {
    QStringList paths;
    // Tells a cancelled dialog (true, no paths) from one that could not be shown (false, no
    // paths); the pickers turn this into DialogFailed.
    bool shown = false;
};

// Shows a QML FileDialog in the owner's window; the chosen local paths (none when cancelled),
// and whether a dialog could be shown at all (logged when not).
QCoro::Task<DialogResult> runDialog(DialogRequest r)
{
    QPointer<QObject> owner(r.owner);
    QQmlEngine* engine = owner ? qmlEngine(owner) : nullptr;
    if (!engine) {
        qCWarning(Log::Shell(), "No file dialog: the picker has no view to show it in");
        co_return DialogResult();
    }

    QQmlComponent component(engine);
    component.setData("import QtQuick\nimport QtQuick.Dialogs\nFileDialog { fileMode: FileDialog." + r.fileMode + " }\n",
                      QUrl());
    // The created object belongs to this coroutine, so the paths that leave after this point hand
    // it to deleteLater().
    QObject* dialog = component.create();
    if (!dialog) {
        qCWarning(Log::Shell(), "No file dialog: %s", qPrintable(component.errorString().trimmed()));
        co_return DialogResult();
    }
    // The dialog can be destroyed while the coroutine is suspended; after the wait it is reached
    // only through this guarded pointer.
    QPointer<QObject> guard(dialog);
    if (const QString error = quickDialogError(engine); !error.isEmpty()) {
        qCWarning(Log::Shell(), "No file dialog: %s", qPrintable(error));
        dialog->deleteLater();
        co_return DialogResult();
    }
    // Only an owner that is a Quick item already placed in a window supplies a parent; otherwise
    // the property is left alone.
    if (auto* item = qobject_cast<QQuickItem*>(owner.data()); item && item->window())
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(item->window()));
    dialog->setProperty("nameFilters", r.nameFilters);
    // With a missing start folder the dialog keeps its own default, and the suggested name, which
    // is set as a full path inside that folder, is dropped too.
    if (QFileInfo(r.folder).isDir()) dialog->setProperty("currentFolder", QUrl::fromLocalFile(r.folder));
    if (!r.suggestedName.isEmpty() && QFileInfo(r.folder).isDir())
        dialog->setProperty("selectedFile", QUrl::fromLocalFile(r.folder + QLatin1Char('/') + r.suggestedName));

    DialogWaiter waiter;
    // String-based connections, because the dialog's type exists only in QML and there is no C++
    // class here to take signal addresses from.
    QObject::connect(dialog, SIGNAL(accepted()), &waiter, SLOT(onAccepted()));
    QObject::connect(dialog, SIGNAL(rejected()), &waiter, SLOT(onRejected()));
    QMetaObject::invokeMethod(dialog, "open");
    // Named, not a temporary of the co_await expression (g++ 12 may destroy one twice).
    auto finished = qCoro(&waiter, &DialogWaiter::Finished);
    const auto accepted = co_await std::move(finished);
    DialogResult result;
    result.shown = true;
    if (guard && accepted) {
        // URLs that are not local files are skipped, so accepting nothing but remote files looks
        // to the caller like a cancel.
        for (const QUrl& u : guard->property("selectedFiles").value<QList<QUrl>>())
            if (u.isLocalFile()) result.paths << u.toLocalFile();
        // Fallback for when the list yielded no local path: the single-file property is tried
        // before giving up.
        const QUrl one = guard->property("selectedFile").toUrl();
        if (result.paths.isEmpty() && one.isLocalFile()) result.paths << one.toLocalFile();
    }
    if (guard) guard->deleteLater();
    co_return result;
}

} // namespace

QCoro::Task<QString> FileOpenPicker::PickSingleFileAsync()
{
    QString path;
    if (testDouble()) {
        path = testDouble()(*this);
    } else {
        DialogRequest request{m_owner.data(), "OpenFile", NameFilters(), StartFolder(SuggestedStartLocation), {}};
        auto dialog = runDialog(std::move(request));
        const DialogResult chosen = co_await std::move(dialog);
        m_failed = !chosen.shown;
        // value(0) gives the empty text for an empty list, so cancelled and failed dialogs need no
        // branch of their own.
        path = chosen.paths.value(0);
    }
    // The name filter only guides the dialog, so the choice is tested again. A path of the wrong
    // type is answered like a cancel.
    co_return Accepts(path) ? QFileInfo(path).absoluteFilePath() : QString();
}

QCoro::Task<QStringList> FileOpenPicker::PickMultipleFilesAsync()
{
    QStringList chosen;
    // The several-files function wins over the single one. An empty answer of the single one
    // becomes a list holding "", which the Accepts() loop below removes.
    if (multipleDouble()) chosen = multipleDouble()(*this);
    else if (testDouble()) chosen = QStringList{testDouble()(*this)};
    else {
        DialogRequest request{m_owner.data(), "OpenFiles", NameFilters(), StartFolder(SuggestedStartLocation), {}};
        auto dialog = runDialog(std::move(request));
        const DialogResult result = co_await std::move(dialog);
        m_failed = !result.shown;
        chosen = result.paths;
    }
    QStringList out;
    for (const QString& p : chosen)
        if (Accepts(p)) out << QFileInfo(p).absoluteFilePath();
    co_return out;
}

void FileOpenPicker::SetMultipleDoubleForTesting(MultipleDouble handler) { multipleDouble() = std::move(handler); }

QStringList FileSavePicker::NameFilters() const
{
    QStringList out;
    // {"Playlist", {".plst"}} becomes "Playlist (*.[pP][lL][sS][tT])".
    for (const auto& choice : FileTypeChoices) out << choice.first + QStringLiteral(" (") + patterns(choice.second) + QLatin1Char(')');
    if (out.isEmpty()) out << QStringLiteral("All files (*)");
    return out;
}

QString FileSavePicker::WithExtension(const QString& path) const
{
    if (path.isEmpty() || DefaultFileExtension.isEmpty()) return path;
    QStringList types;
    for (const auto& choice : FileTypeChoices) types << choice.second;
    // With the choice ".plst" and the same default extension, "/a/x.PLST" is returned unchanged,
    // while "/a/My.List" has the suffix ".List" and becomes "/a/My.List.plst". Without any choices
    // nothing matches, and the default is appended to every path.
    if (hasType(path, types)) return path;
    const QString ext = DefaultFileExtension.startsWith(QLatin1Char('.')) ? DefaultFileExtension
                                                                         : QStringLiteral(".") + DefaultFileExtension;
    return path + ext;
}

QCoro::Task<QString> FileSavePicker::PickSaveFileAsync()
{
    QString path;
    if (saveDouble()) {
        path = saveDouble()(*this);
    } else {
        DialogRequest request{m_owner.data(), "SaveFile", NameFilters(), FileOpenPicker::StartFolder(SuggestedStartLocation),
                              SuggestedFileName};
        auto dialog = runDialog(std::move(request));
        const DialogResult chosen = co_await std::move(dialog);
        m_failed = !chosen.shown;
        path = chosen.paths.value(0);
    }
    // Only an empty answer or an existing directory is refused. The file itself need not exist, so
    // the existence test of the open picker has no counterpart here.
    if (path.isEmpty() || QFileInfo(path).isDir()) co_return QString();
    co_return QFileInfo(WithExtension(path)).absoluteFilePath();
}

void FileSavePicker::SetDoubleForTesting(Double handler) { saveDouble() = std::move(handler); }

ScopedFileOpenPickerDouble::ScopedFileOpenPickerDouble(QString answer) : m_answer(std::move(answer))
{
    // Both functions capture this object's address, so it must stay alive and in place while they
    // are installed. They record the picker's settings before answering, and save pickers are not
    // affected.
    FileOpenPicker::SetDoubleForTesting([this](const FileOpenPicker& p) {
        ++m_calls;
        m_location = p.SuggestedStartLocation;
        m_viewMode = p.ViewMode;
        m_types = p.FileTypeFilter;
        return m_answer;
    });
    FileOpenPicker::SetMultipleDoubleForTesting([this](const FileOpenPicker& p) {
        ++m_calls;
        m_location = p.SuggestedStartLocation;
        m_viewMode = p.ViewMode;
        m_types = p.FileTypeFilter;
        // Once SetAnswers was called its list is used, even an empty one; before that the single
        // answer is wrapped in a list.
        return m_multiple ? m_answers : QStringList{m_answer};
    });
}

ScopedFileOpenPickerDouble::~ScopedFileOpenPickerDouble()
{
    // Installs empty functions instead of bringing back earlier ones, so these objects do not
    // nest: after an inner one ends, open pickers show the real dialog.
    FileOpenPicker::SetDoubleForTesting({});
    FileOpenPicker::SetMultipleDoubleForTesting({});
}

} // namespace Platform

#include "FileOpenPicker.moc"
