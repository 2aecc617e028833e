#pragma once
#include "NetRadio/RadioStation.h"
#include "Velmora/Views/SubViews/Modals/ContentDialog.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace Platform { class MediaElementBase; }

namespace Velmora::Views::Modals {

// Names a station (a new one read from a playlist file, or a stored custom one), sets its genre
// and lets the user test its stream. Save (the button, or Enter in a text box) reports the
// station when it has a name; a blank name shows the error text and keeps the dialog open.
// Cancel, Escape or closing otherwise reports nothing. The test stream stops whenever the
// dialog closes. Markup: AddEditRadioStationContentDialog.qml.
class AddEditRadioStationContentDialog : public Velmora::Views::SubViews::Modals::ContentDialog {
    Q_OBJECT
    QML_NAMED_ELEMENT(AddEditRadioStationContentDialogBase)
    // The station as given: the boxes start from it and then keep what the user types.
    Q_PROPERTY(QString stationUrlText READ StationUrlText NOTIFY StationChanged)
    Q_PROPERTY(QString stationName READ StationName NOTIFY StationChanged)
    Q_PROPERTY(QString genre READ Genre NOTIFY StationChanged)
    Q_PROPERTY(QStringList genres READ Genres CONSTANT)
    Q_PROPERTY(bool nameErrorVisible READ NameErrorVisible NOTIFY ContentChanged)
    Q_PROPERTY(bool busy READ IsBusy NOTIFY ContentChanged)
    Q_PROPERTY(QString testMessage READ TestMessage NOTIFY ContentChanged)
public:
    static constexpr const char* DefaultGenre = "Generic";

    explicit AddEditRadioStationContentDialog(QQuickItem* parent = nullptr);
    ~AddEditRadioStationContentDialog() override;

    void Initialize(const NetRadio::RadioStation& station);
    // The caller subscribes to SaveButtonClicked, awaits ShowAsync, then deletes the dialog
    // (deleteLater). Null when it cannot be created.
    static AddEditRadioStationContentDialog* Create(QQuickItem* host, const NetRadio::RadioStation& station);

    Q_INVOKABLE void TestStation_OnClick();
    Q_INVOKABLE void ContentDialog_PrimaryButtonClick();     // Save
    Q_INVOKABLE void ContentDialog_SecondaryButtonClick();   // Cancel
    Q_INVOKABLE void TextBox_OnEnter();                      // Enter in the name or genre box
    void ContentDialog_Closed() override;

    QString StationUrlText() const;
    QString StationName() const { return _station.StationName; }
    QString Genre() const { return _station.Genre; }
    static QStringList Genres();
    bool NameErrorVisible() const { return _nameErrorVisible; }
    bool IsBusy() const { return _busy; }
    QString TestMessage() const { return _testMessage; }
    const NetRadio::RadioStation& Station() const { return _station; }

    // The element that plays the test stream (made on the first test).
    Platform::MediaElementBase* RadioPlayer() const { return _radioPlayer; }
    // Replaces that element (owned by the caller); call before the test.
    void SetMediaElementForTesting(Platform::MediaElementBase* element);

signals:
    void SaveButtonClicked(const NetRadio::RadioStation& station);
    void ContentChanged();
    void StationChanged();

private:
    QString nameText() const;
    QString genreText() const;
    void save();
    void unload();
    void connectElement();
    void RadioPlayer_MediaOpened();
    void RadioPlayer_MediaFailed();
    void setTestResult(const char* key);

    NetRadio::RadioStation _station;
    QPointer<Platform::MediaElementBase> _radioPlayer;
    QList<QMetaObject::Connection> _elementConnections;
    bool _nameErrorVisible = false;
    bool _busy = false;
    bool _testing = false;
    QString _testMessage;
};

} // namespace Velmora::Views::Modals
