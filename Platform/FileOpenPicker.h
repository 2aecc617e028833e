#pragma once
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QCoro/QCoroTask>
#include <functional>

namespace Platform {

enum class PickerLocationId { DocumentsLibrary, MusicLibrary, PicturesLibrary, VideosLibrary, Downloads, Desktop };
enum class PickerViewMode { List, Thumbnail };

// Lets the user choose one existing file. Shown as a QML FileDialog in the window of `owner`
// (an item of the calling view). Tests install a double that answers in place of the user.
class FileOpenPicker {
public:
    explicit FileOpenPicker(QObject* owner = nullptr) : m_owner(owner) {}

    PickerLocationId SuggestedStartLocation = PickerLocationId::DocumentsLibrary;
    PickerViewMode ViewMode = PickerViewMode::List;
    // File types with their leading dot (".mp3"); empty means every file.
    QStringList FileTypeFilter;

    // Absolute path of the chosen file; the empty text when the user cancelled, no dialog could be
    // shown, or the chosen file is not an existing file of one of the filter's types.
    QCoro::Task<QString> PickSingleFileAsync();
    // Absolute paths of the chosen files that pass the same test; empty when cancelled.
    QCoro::Task<QStringList> PickMultipleFilesAsync();
    // Whether the last pick answered nothing because no dialog could be shown (logged).
    bool DialogFailed() const { return m_failed; }

    // The folder a start location stands for (created by nothing: it may not exist).
    static QString StartFolder(PickerLocationId location);
    // Name filters for the dialog, each type matched in any case: "Files (*.[mM][pP]3 *.[wW][aA][vV])".
    QStringList NameFilters() const;
    // Whether a path is an existing file of one of the filter's types (case-insensitive).
    bool Accepts(const QString& path) const;

    // Test double: called with the picker in place of the dialog; answers a path or "" (cancel).
    using Double = std::function<QString(const FileOpenPicker&)>;
    static void SetDoubleForTesting(Double handler);
    // The same for pickers of several files; without one, PickMultipleFilesAsync asks Double and
    // answers its one path.
    using MultipleDouble = std::function<QStringList(const FileOpenPicker&)>;
    static void SetMultipleDoubleForTesting(MultipleDouble handler);

private:
    QPointer<QObject> m_owner;
    bool m_failed = false;
};

// Lets the user choose a file name to save to. The same QML dialog host and test double scheme.
class FileSavePicker {
public:
    explicit FileSavePicker(QObject* owner = nullptr) : m_owner(owner) {}

    PickerLocationId SuggestedStartLocation = PickerLocationId::DocumentsLibrary;
    QString SuggestedFileName;
    // With its leading dot; added to a chosen name that has none of the choices' types.
    QString DefaultFileExtension;
    // Named groups of file types: {"Playlist", {".plst"}}.
    QList<QPair<QString, QStringList>> FileTypeChoices;

    // Absolute path chosen (it may not exist yet); the empty text when the user cancelled or
    // no dialog could be shown (then DialogFailed).
    QCoro::Task<QString> PickSaveFileAsync();
    bool DialogFailed() const { return m_failed; }

    QStringList NameFilters() const;
    // The chosen path with the default extension added when it has none of the choices' types.
    QString WithExtension(const QString& path) const;

    using Double = std::function<QString(const FileSavePicker&)>;
    static void SetDoubleForTesting(Double handler);

private:
    QPointer<QObject> m_owner;
    bool m_failed = false;
};

// Installs a picker double for the lifetime of the object and counts the pickers it answered.
class ScopedFileOpenPickerDouble {
public:
    explicit ScopedFileOpenPickerDouble(QString answer = {});
    ~ScopedFileOpenPickerDouble();
    void SetAnswer(const QString& path) { m_answer = path; }
    // Answers of pickers of several files (without them, the one answer above).
    void SetAnswers(const QStringList& paths) { m_answers = paths; m_multiple = true; }
    int Calls() const { return m_calls; }
    // Settings of the last picker shown.
    PickerLocationId LastLocation() const { return m_location; }
    PickerViewMode LastViewMode() const { return m_viewMode; }
    QStringList LastFileTypes() const { return m_types; }
private:
    QString m_answer;
    QStringList m_answers;
    bool m_multiple = false;
    int m_calls = 0;
    PickerLocationId m_location = PickerLocationId::DocumentsLibrary;
    PickerViewMode m_viewMode = PickerViewMode::List;
    QStringList m_types;
};

} // namespace Platform
