#pragma once
#include <QObject>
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
    // Absolute paths of the chosen files, in the order given; those that are not existing files
    // of the filter's types are left out. Empty when the user cancelled or no dialog could be shown.
    QCoro::Task<QStringList> PickMultipleFilesAsync();

    // The folder a start location stands for (created by nothing: it may not exist).
    static QString StartFolder(PickerLocationId location);
    // Name filters for the dialog, e.g. "Files (*.jpg *.png)".
    QStringList NameFilters() const;
    // Whether a path is an existing file of one of the filter's types (case-insensitive).
    bool Accepts(const QString& path) const;

    // Test double: called with the picker in place of the dialog; answers a path or "" (cancel).
    using Double = std::function<QString(const FileOpenPicker&)>;
    static void SetDoubleForTesting(Double handler);
    // The same for PickMultipleFilesAsync.
    using MultipleDouble = std::function<QStringList(const FileOpenPicker&)>;
    static void SetMultipleDoubleForTesting(MultipleDouble handler);

private:
    // Shows the dialog; the chosen files' URLs, none when cancelled or no dialog could be shown.
    QCoro::Task<QList<QUrl>> showDialog(bool multiple);
    QPointer<QObject> m_owner;
};

// Installs a picker double for the lifetime of the object and counts the pickers it answered.
class ScopedFileOpenPickerDouble {
public:
    explicit ScopedFileOpenPickerDouble(QString answer = {});
    ~ScopedFileOpenPickerDouble();
    void SetAnswer(const QString& path) { m_answer = path; }
    // What a multiple pick answers (by default the single answer, when there is one).
    void SetAnswers(const QStringList& paths) { m_answers = paths; m_hasAnswers = true; }
    int Calls() const { return m_calls; }
    // Settings of the last picker shown.
    PickerLocationId LastLocation() const { return m_location; }
    PickerViewMode LastViewMode() const { return m_viewMode; }
    QStringList LastFileTypes() const { return m_types; }
private:
    void record(const FileOpenPicker& p);
    QString m_answer;
    QStringList m_answers;
    bool m_hasAnswers = false;
    int m_calls = 0;
    PickerLocationId m_location = PickerLocationId::DocumentsLibrary;
    PickerViewMode m_viewMode = PickerViewMode::List;
    QStringList m_types;
};

} // namespace Platform
